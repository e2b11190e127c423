/*
 * Draws way points, legs and channel borders of the route database into a map's device context,
 * whose y axis points up. A routine takes its item out of the database object, returns without
 * drawing when something is missing, and picks colour and style by whether the context is in XOR
 * mode. Fonts, alignment and background mode are put back afterwards, since other drawing shares
 * the device context.
 */
#include "src/rps/RouteDrawRoutines.h"

#include "engine/pres/ColorsMap.h"
#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/rps/Leg.h"
#include "src/rps/RouteDbObjects.h"
#include "src/rps/RouteGeo.h"
#include "src/rps/WayPoint.h"
#include "src/zev/MapLabelPlacement.h"
#include "src/zev/MapLineDrawing.h"

#include <charconv>
#include <vector>

namespace {

template <typename Item> const Item* ItemOf(TGdbObject* object) {
    // Both casts are unchecked, so a routine may be given only objects whose item is of its own
    // type.
    return object ? static_cast<const Item*>(static_cast<TRouteDb::TObject*>(object)->Item()) : nullptr;
}

WORD PaletteIndexOf(int colour) {
    return static_cast<WORD>(_anSp57ColorsMap[colour] & 0xFFFFu);
}

int RouteColourOf(const TMapContext& context) {
    return context.isXor() ? kRouteXorColour : kRouteColour;
}

HGDIOBJ LabelFont() {
    HFONT font = GetSmallFont();
    return font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT);
}

// The XOR label: the text rendered white on black into a monochrome bitmap and inverted onto
// the picture with the route colour, so that only the text's pixels change.
void InvertLabel(TMapContext& context, const std::string& text, int x, int y, SIZE size) {
    HDC dc = context.getDC();
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP mask = memory ? CreateBitmap(size.cx, size.cy, 1, 1, nullptr) : nullptr;
    if (mask) {
        HGDIOBJ oldBitmap = SelectObject(memory, mask);
        HGDIOBJ oldFont = SelectObject(memory, LabelFont());
        SetBkMode(memory, OPAQUE);
        SetTextColor(memory, RGB(255, 255, 255));
        SetBkColor(memory, RGB(0, 0, 0));
        // Drawn while the memory context still has its default mapping, y down; the flip below
        // serves the copy alone.
        TextOut(memory, 0, 0, text.data(), static_cast<int>(text.size()));
        // The map's orientation, y up, so that the bitmap lands upright on the y-up picture.
        SetMapMode(memory, MM_ANISOTROPIC);
        // Takes effect only once MM_ANISOTROPIC is set. With the origin below, y maps to size.cy -
        // y: for a height of 12, 0 is the bottom edge and 12 the top.
        SetViewportExtEx(memory, 1, -1, nullptr);
        SetViewportOrgEx(memory, 0, size.cy, nullptr);
        // In a copy from a monochrome bitmap GDI turns 1 bits into the target's background colour
        // and 0 bits into its text colour. The text's pixels become the route colour and the rest
        // black, which XOR leaves unchanged.
        const COLORREF oldBk = SetBkColor(dc, Sp57Color(RouteColourOf(context)));
        const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        // Drawing the same label again at the same place restores the picture.
        BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCINVERT);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        SelectObject(memory, oldFont);
        // Deselected first, because GDI does not delete a bitmap that is still selected.
        SelectObject(memory, oldBitmap);
        DeleteObject(mask);
    }
    if (memory)
        DeleteDC(memory);
}

void DrawWayPointLabel(TMapContext& context, const TWayPoint& wayPoint, POINT p, int r) {
    const std::int32_t details = context.getDetails();
    const int zoom = context.getZoom();
    const std::string text = WayPointLabel(wayPoint, details, zoom);
    if (text.empty())
        return;
    HDC dc = context.getDC();
    HGDIOBJ oldFont = SelectObject(dc, LabelFont());
    SIZE size{};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    if (context.isXor()) {
        // By default centred above the mark with a gap of 2; a width of 31 starts 16 to the left.
        // Moving it to suit the legs also needs zoom 0 or more here, unlike in the normal branch.
        int x = p.x - (size.cx + 1) / 2, y = p.y + r + 2;
        if (details >= 0 && zoom >= 0)
            PlaceWayPointLabel(wayPoint, p.x, p.y, x, y, size, r);
        if (size.cx > 0 && size.cy > 0)
            InvertLabel(context, text, x, y, size);
    } else {
        int x = p.x, y = p.y + r + 2;
        if (details >= 0)
            PlaceWayPointLabel(wayPoint, p.x, p.y, x, y, size, r);
        const COLORREF oldText = SetTextColor(dc, Sp57Color(kRouteColour));
        const int oldBk = SetBkMode(dc, TRANSPARENT);
        // Makes x, y the text's lower left corner, as it is for the bitmap in XOR mode.
        const UINT oldAlign = SetTextAlign(dc, TA_BOTTOM | TA_LEFT);
        TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
        SetTextAlign(dc, oldAlign);
        SetBkMode(dc, oldBk);
        SetTextColor(dc, oldText);
    }
    SelectObject(dc, oldFont);
}

} // namespace

// A routine's position is its index; entry 0 is null and must not be called.
const TPresDrawFunc g_routeDrawRoutines[kRouteDrawRoutineCount] = {
    nullptr, PresentWayPoint, PresentLeg, PresentChannelBorders, PresentChannelArea,
};

// The caller must have selected the symbol font. The text colour stays set on return.
void DrawSymbolGlyph(HDC dc, WORD paletteIndex, int x, int y, char character) {
    const int oldBk = SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    SetTextColor(dc, PALETTEINDEX(paletteIndex));
    TextOut(dc, x, y, &character, 1);
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldBk);
}

std::string WayPointLabel(const TWayPoint& wayPoint, std::int32_t details, int zoom) {
    std::string label;
    if (wayPoint.m_sequenceNumber >= 0) {
        char digits[16];
        // to_chars writes no terminating zero, so the end pointer gives the length.
        const auto end = std::to_chars(digits, digits + sizeof digits, wayPoint.m_sequenceNumber).ptr;
        label.assign(digits, end);
        label += ' ';
    }
    // The number and its space count towards the limit: after "12 " the name gets three characters
    // fewer.
    if (details >= 0 && zoom >= -1 && !wayPoint.m_name.empty())
        label.append(wayPoint.m_name, 0, kWayPointLabelChars - label.size());
    return label;
}

void PlaceWayPointLabel(const TWayPoint& wayPoint, int px, int py, int& x, int& y, SIZE size, int r) {
    unsigned taken = 0;
    auto mark = [&](const TWayPoint* other) {
        if (!other)
            return;
        // Equal latitude counts as south and a zero longitude difference as west, so each
        // neighbour falls into exactly one quadrant.
        const bool south = other->m_position.lat <= wayPoint.m_position.lat;
        const bool west = RouteGeo::LonDifference(wayPoint.m_position.lon, other->m_position.lon) <= 0;
        taken |= MapLabelQuadrant::Of(south, west);
    };
    for (const TLeg* leg : wayPoint.Incoming())
        mark(leg ? leg->m_from : nullptr);
    for (const TLeg* leg : wayPoint.Outgoing())
        mark(leg ? leg->m_to : nullptr);
    PlaceMapLabel(taken, px, py, x, y, size, r);
}

void PresentWayPoint(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry) {
    const TWayPoint* wayPoint = ItemOf<TWayPoint>(object);
    if (!context || !wayPoint || !geometry || geometry->type() != Geo::MapObject::Point || !context->getDC())
        return;
    HDC dc = context->getDC();
    const POINT p = geometry->point();
    // In normal mode r only sets the label's distance, since the mark is then a font glyph.
    const int r = wayPoint->m_onWay ? 6 : 4;
    TMapStroke stroke(*context, RouteColourOf(*context), wayPoint->m_onWay ? 2 : 1);
    if (context->isXor()) {
        Ellipse(dc, p.x - r, p.y - r, p.x + r, p.y + r);
    } else {
        // Into this context's DC: GD_SelFont would pick the thread's newest context, which
        // the immediate drawing's caller need not have made last.
        HGDIOBJ oldFont = SelectObject(dc, GD_GetFont(kGdSymbolFont));
        // The halo goes first so that the mark lies on top of it.
        DrawSymbolGlyph(dc, PaletteIndexOf(kWayPointHaloColour), p.x, p.y, static_cast<char>(kWayPointHaloGlyph));
        DrawSymbolGlyph(dc, PaletteIndexOf(kRouteColour), p.x, p.y, static_cast<char>(kWayPointMarkGlyph));
        SelectObject(dc, oldFont);
    }
    DrawWayPointLabel(*context, *wayPoint, p, r);
}

void PresentLeg(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry) {
    const TLeg* leg = ItemOf<TLeg>(object);
    if (!context || !leg || !geometry || !context->getDC())
        return;
    TMapStroke stroke(*context, RouteColourOf(*context), leg->m_onWay ? 2 : 1);
    DrawMapLineParts(context->getDC(), *geometry);
}

void PresentChannelBorders(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry) {
    // The item is fetched only as a check; the lines come from the geometry.
    if (!context || !ItemOf<TLeg>(object) || !geometry || !context->getDC())
        return;
    if (context->scale() > kChannelBordersMaxScale)
        return;
    HDC dc = context->getDC();
    const bool dotted = context->getDetails() >= 0 && !context->isXor();
    // Width 1 matters: ordinary GDI pens draw dots only at that width.
    TMapStroke stroke(*context, RouteColourOf(*context), 1, dotted ? PS_DOT : PS_SOLID);
    // The gaps of the dots show the chart.
    const int oldBk = dotted ? SetBkMode(dc, TRANSPARENT) : 0;
    DrawMapLineParts(dc, *geometry);
    if (dotted)
        SetBkMode(dc, oldBk);
}

// Draws nothing, yet fills its table slot so that its index can be called.
void PresentChannelArea(TMapContext*, TGdbObject*, Geo::MapObject*) {}
