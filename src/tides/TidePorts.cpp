/*
 * Draws the tide stations of a map and finds the one inside a picking box. Both jobs walk the
 * stations through ForEachVisiblePort, so a pick considers the same stations that a drawing of
 * that map shows. The visitor steers the walk: drawing returns false to see them all, picking
 * returns true at its first hit.
 */
#include "src/tides/TidePorts.h"

#include "engine/geo/Angles.h"
#include "engine/geo/GeoRect.h"
#include "engine/map/Map.h"
#include "engine/pres/ColorsMap.h"
#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "engine/tide/TideData.h"
#include "platform/win32/windows.h"

#include <algorithm>

namespace {

// Calls visit(index, station, device point) for every station inside the map's visible
// rectangle, in index order, until it returns true; returns that index or -1.
template <class TVisit> int ForEachVisiblePort(const Geo::TMap& map, TVisit&& visit) {
    const int count = TD_GetNumPorts();
    const GeoRect& view = map.visibleRect();
    IndexFileStruct station{};
    for (int i = 0; i < count; ++i) {
        // A station that cannot be read is skipped without ending the walk. The one record is
        // reused, so a visitor that wants to keep it has to copy it.
        if (TD_GetTidePoint(i, &station) != 0)
            continue;
        const GeoPoint position = TidePortPosition(station);
        if (!(position & view))
            continue;
        POINT device{};
        map.geoToDevice(&position, &device, 1);
        if (visit(i, station, device))
            return i;
    }
    return -1;
}

} // namespace

char TidePortGlyph(std::int32_t scale) {
    // Tested from the largest scale down: 2,000,000 fails here and gets '[' from the next test.
    if (scale >= 5'000'000)
        return 'w';
    if (scale >= 1'000'000)
        return '[';
    return 'y';
}

GeoPoint TidePortPosition(const IndexFileStruct& station) {
    return GeoPoint{deg2nrm(station.lonArcMin / 60.0), deg2nrm(station.latArcMin / 60.0)};
}

void DrawTidePortGlyph(HDC dc, int paletteIndex, int x, int y, char glyph) {
    SetTextColor(dc, PALETTEINDEX(static_cast<WORD>(paletteIndex)));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x, y, &glyph, 1);
    SetBkMode(dc, oldMode);
}

void DrawTidePorts(TMapContext& context) {
    const Geo::TMap* map = context.getMap();
    HDC dc = context.getDC();
    if (map == nullptr || dc == nullptr || TD_GetNumPorts() <= 0)
        return;
    const int oldFont = GD_SelFont(kGdSymbolFont);
    // The low 16 bits serve as the palette index, the width that PALETTEINDEX takes.
    const int paletteIndex = static_cast<int>(_anSp57ColorsMap[kTidePortChartColour] & 0xFFFFu);
    const char glyph = TidePortGlyph(map->scale());
    // The symbol font's glyphs are drawn around their point on the baseline, as every chart
    // symbol is.
    const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    // Saved once around the walk, because DrawTidePortGlyph restores the background mode but not
    // the text colour.
    const COLORREF oldColour = GetTextColor(dc);
    ForEachVisiblePort(*map, [&](int, const IndexFileStruct&, const POINT& device) {
        DrawTidePortGlyph(dc, paletteIndex, device.x, device.y, glyph);
        return false;
    });
    SetTextColor(dc, oldColour);
    SetTextAlign(dc, oldAlign);
    GD_SelFont(oldFont);
}

int FindTidePort(const Geo::TMap& map, const RECT& deviceBox, IndexFileStruct* station) {
    // The box may have its corners in any order: x from 50 to 20 becomes 20 .. 50. Device y grows
    // downwards, and bottom here holds the smaller y.
    const LONG left = std::min(deviceBox.left, deviceBox.right), right = std::max(deviceBox.left, deviceBox.right);
    const LONG bottom = std::min(deviceBox.top, deviceBox.bottom), top = std::max(deviceBox.top, deviceBox.bottom);
    return ForEachVisiblePort(map, [&](int, const IndexFileStruct& found, const POINT& device) {
        // The edges count as inside. With several stations in the box the lowest index wins.
        if (device.x < left || device.x > right || device.y < bottom || device.y > top)
            return false;
        // Written only on a hit; a caller that needs just the index passes null.
        if (station != nullptr)
            *station = found;
        return true;
    });
}
