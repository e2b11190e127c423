/*
 * Works out which parallels and meridians cross the view, then paints them. LayOutGrid deals in
 * numbers alone: it picks a spacing per axis from the span and lists the tick values, with a phase
 * that tells majors from minors. DrawGrid gives it the view's geographic bounds, projects each
 * tick back to the map plane and draws lines, labels, frame and distance bar. The bar runs between
 * the first and last latitude ticks, so it depends on the layout too.
 */
#include "src/zev/MapGrid.h"

#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "engine/pres/ColorsMap.h"
#include "platform/owl/DC.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/windows.h"
#include "src/zev/MapFrame.h"
#include "src/zev/MapWindowCore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace MapGrid;

// The order matters: GridStepIndex needs ascending values, and GridLabelForm cuts the table at
// index 8 (300, one minute) and index 16 (18000, one degree). Each entry divides by kMinorSteps
// without remainder, down to 5 / 5 = 1.
const float GridSteps[kStepCount] = {
    5,      10,     15,     25,     50,     75,     100,    150,     300,     // 1" to 1'
    600,    900,    1500,   3000,   4500,   6000,   9000,                    // 2' to 30'
    18000,  36000,  90000,  180000, 270000, 360000, 540000, 810000, 1080000, // 1 to 60 degrees
    1620000,                                                                  // 90 degrees
};

// A latitude span of one degree is 18000 units; over divisor 2 that is 9000, which index 15 (30')
// just holds, as equality is accepted. The entry at last is not compared, only returned as the
// fallback.
int GridStepIndex(double spanUnits, double divisor, int last) {
    for (int i = 0; i < last; ++i)
        if (spanUnits / divisor <= GridSteps[i])
            return i;
    return last;
}

unsigned GridLabelForm(int stepIndex) {
    return stepIndex < 8 ? GridDegreesMinutesSeconds : stepIndex < 16 ? GridDegreesMinutes : GridDegrees;
}

namespace {

void ChooseSpacing(TGridAxis& axis, int index) {
    axis.step = GridSteps[index];
    axis.minor = axis.step / kMinorSteps;
    axis.form = GridLabelForm(index);
}

// Into [-180, 180) degrees of grid units.
double NormalisedLongitude(double units) {
    while (units < -kUnits180)
        units += kUnits360;
    // The range is half open, so 180 degrees becomes -180 and that meridian has a single value.
    while (units >= kUnits180)
        units -= kUnits360;
    return units;
}

} // namespace

bool LayOutGrid(double lon1Deg, double lat1Deg, double lon2Deg, double lat2Deg, TGridLayout& layout) {
    layout = {};
    // A view from 170 to -170 becomes 170 to 190, so that east stays above west; the ticks are
    // wrapped back one by one at the end.
    if (lon1Deg > lon2Deg)
        lon2Deg += 360.0;
    const double latSpan = (lat2Deg - lat1Deg) * kUnitsPerDegree;
    // Written as a negation so that a NaN bound fails as well.
    if (!(latSpan > 0 && latSpan < kUnits180))
        return false;

    TGridAxis& lat = layout.latitudes;
    ChooseSpacing(lat, GridStepIndex(latSpan, 2.0, kStepCount - 2));
    // The ticks below the south pole are skipped a minor step at a time, so that the majors
    // stay on whole multiples of the spacing.
    double first = lat.step * std::floor(lat1Deg * kUnitsPerDegree / lat.step);
    // For -80 to 80 the spacing is 60 degrees and the walk starts at -120. Three steps of 12
    // degrees bring it to -84, and firstCount = 3 keeps the phase: i = 2, at -60, is the first
    // major.
    while (first <= -kUnits90) {
        first += lat.minor;
        ++lat.firstCount;
    }
    double last = lat.step * std::ceil(lat2Deg * kUnitsPerDegree / lat.step);
    while (last >= kUnits90)
        last -= lat.minor;
    for (double value = first; value <= last; value += lat.minor)
        lat.ticks.push_back(value);
    // DrawGrid takes front() and back() of this list, so it must hold at least one value.
    if (lat.ticks.empty())
        lat.ticks.push_back(first);

    TGridAxis& lon = layout.longitudes;
    double lonSpan = (lon2Deg - lon1Deg) * kUnitsPerDegree;
    if (lonSpan < 0)
        lonSpan += kUnits360;
    ChooseSpacing(lon, GridStepIndex(lonSpan, 3.0, kStepCount - 1));
    const double west = lon.step * std::floor(lon1Deg * kUnitsPerDegree / lon.step);
    const double east = lon.step * std::floor(lon2Deg * kUnitsPerDegree / lon.step) + lon.step;
    // From the spacing at or west of the view to the first one past it, never more than once
    // round: a view inside one spacing still gets that spacing's ticks and no more.
    const auto count = static_cast<int>(std::min(east - west, kUnits360) / lon.minor);
    lon.ticks.reserve(static_cast<std::size_t>(count));
    // The east end is left out: 170 to 190 gives a 10-degree spacing, west 170, east 200 and 15
    // ticks from 170 to 198, the last stored as -162. Majors go by index, so wrapping the value
    // does not disturb them.
    for (int k = 0; k < count; ++k)
        lon.ticks.push_back(NormalisedLongitude(west + k * lon.minor));
    return true;
}

int FormatGridLabel(int value, char* buffer, unsigned form) {
    // Integer division drops any part of a second. The cap of 648000 seconds is 180 degrees, which
    // keeps the text within the buffer. A value of 189000 gives 37800 seconds, or 10 30' in the
    // degrees and minutes form.
    const long seconds = std::min(std::labs(static_cast<long>(value / 5)), 648000L);
    const int s = static_cast<int>(seconds % 60);
    const int m = static_cast<int>((seconds / 60) % 60);
    const int d = static_cast<int>(seconds / 3600);
    switch (form) {
    case GridDegrees:
        std::snprintf(buffer, 16, "%d", d);
        break;
    case GridDegreesMinutes:
        std::snprintf(buffer, 16, "%d %02d'", d, m);
        break;
    case GridDegreesMinutesSeconds:
        std::snprintf(buffer, 16, "%d %02d'%02d\"", d, m, s);
        break;
    default:
        buffer[0] = '\0';
    }
    return 0;
}

TGridBar GridBarOf(double scale) {
    TGridBar bar;
    bar.shown = scale <= 3500000.0;
    const bool small = scale < 80000.0;
    bar.segmentNm = small ? 0.5 : 5.0;
    bar.colour = small ? 3 : 0;
    return bar;
}

namespace {

std::int32_t GridUnitsToNrm(double units) {
    return deg2nrm(units / kUnitsPerDegree);
}

double NrmToGridUnits(std::int32_t nrm) {
    return nrm2deg(nrm) * kUnitsPerDegree;
}

HFONT NewGridFont(bool fullDetail) {
    LOGFONTA font{};
    font.lfHeight = fullDetail ? -40 : -12;
    font.lfWeight = fullDetail ? 500 : 100;
    std::strcpy(font.lfFaceName, "Arial");
    return CreateFontIndirect(&font);
}

// Made once and kept: a font made anew would read its face again for every frame (about 3 ms
// of a 12 ms harbour frame). Fonts may be used by several painters at once.
HFONT GridFont(bool fullDetail) {
    // Both fonts are made on the first call, and C++ makes that initialisation thread-safe.
    // Callers only select the handle; deleting it would break later frames.
    static const HFONT s_fonts[2] = {NewGridFont(false), NewGridFont(true)};
    return s_fonts[fullDetail ? 1 : 0];
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void Frame(HDC dc, const RECT& view, int inset) {
    // Rectangle also fills with the selected brush, so a hollow one must be in place. view.top is
    // the lower edge here, which is why adding the inset shrinks the frame.
    Rectangle(dc, view.left + inset, view.top + inset, view.right - inset, view.bottom - inset);
}

} // namespace

// view is {x1 left, y1 bottom, x2 right, y2 top} in the frame's centre-origin, y-up DC. The grid
// is laid out in the north-up map plane, whose coordinates are used as the DC's.
void TMapWindowCore::DrawGrid(TDC& dc, const TRect& view) {
    Geo::TMap* map = Map.get();
    if (!map)
        return;
    GeoRect g = GeoRect::wholeWorld();
    if (!map->planeRectsToGeo(&view, &g, 1))
        g = GeoRect::wholeWorld();
    TGridLayout layout;
    if (!LayOutGrid(nrm2deg(g.min.lon), nrm2deg(g.min.lat), nrm2deg(g.max.lon), nrm2deg(g.max.lat), layout))
        return;

    const HDC hdc = dc.GetHDC();
    // These pens live until the function returns, so the old pen must be back in the DC before
    // they are destroyed.
    const TPen gridPen(Sp57Color(0), 1, PS_SOLID);
    const TPen middlePen(Sp57Color(1), 1, PS_SOLID);
    const HGDIOBJ oldPen = SelectObject(hdc, gridPen);
    const HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    const HGDIOBJ oldFont = SelectObject(hdc, GridFont((Options & MapOptions::FullDetail) != 0));
    const UINT oldAlign = SetTextAlign(hdc, TA_BOTTOM);
    const COLORREF oldTextColour = SetTextColor(hdc, Sp57Color(0));
    const int oldBkMode = SetBkMode(hdc, TRANSPARENT);
    char label[16];

    const TGridAxis& lats = layout.latitudes;
    for (std::size_t i = 0; i < lats.ticks.size(); ++i) {
        const GeoPoint point{g.min.lon, GridUnitsToNrm(lats.ticks[i])};
        POINT plane{};
        map->geoToPlane(&point, &plane, 1);
        if (lats.IsMajor(i)) {
            Line(hdc, view.left, plane.y, view.right, plane.y);
            FormatGridLabel(static_cast<int>(std::lround(lats.ticks[i])), label, lats.form);
            TextOutA(hdc, view.left + 6, plane.y, label, static_cast<int>(std::strlen(label)));
        } else {
            Line(hdc, view.left, plane.y, view.left + 8, plane.y);
            Line(hdc, view.right, plane.y, view.right - 8, plane.y);
        }
    }
    const TGridAxis& lons = layout.longitudes;
    for (std::size_t i = 0; i < lons.ticks.size(); ++i) {
        const GeoPoint point{GridUnitsToNrm(lons.ticks[i]), g.min.lat};
        POINT plane{};
        map->geoToPlane(&point, &plane, 1);
        if (lons.IsMajor(i)) {
            Line(hdc, plane.x, view.top, plane.x, view.bottom);
            FormatGridLabel(static_cast<int>(std::lround(lons.ticks[i])), label, lons.form);
            TextOutA(hdc, plane.x + 2, view.top + 6, label, static_cast<int>(std::strlen(label)));
        } else {
            Line(hdc, plane.x, view.top, plane.x, view.top + 8);
            Line(hdc, plane.x, view.bottom, plane.x, view.bottom - 8);
        }
    }

    // gridPen is still selected here, so the outermost and innermost lines take colour 0 and the
    // two between them colour 1.
    Frame(hdc, view, 0);
    Frame(hdc, view, 3);
    SelectObject(hdc, middlePen);
    Frame(hdc, view, 1);
    Frame(hdc, view, 2);

    const TGridBar bar = GridBarOf(Scale);
    if (bar.shown) {
        const TPen barPen(Sp57Color(bar.colour), 1, PS_SOLID);
        const double south = lats.ticks.front(), north = lats.ticks.back();
        POINT corner{view.left + 1, view.top + 1};
        // The view's lower left corner supplies the bar's longitude; its latitude is then replaced
        // by the first tick, so that segments are counted from a grid value.
        DeviceToMap(&corner, &corner, 1);
        GeoPoint at{};
        map->planeToGeo(&corner, &at, 1);
        at.lat = GridUnitsToNrm(south);
        auto deviceOf = [&](const GeoPoint& geo) {
            POINT p{};
            map->geoToPlane(&geo, &p, 1);
            MapToDevice(&p, &p, 1);
            return p;
        };
        POINT q = deviceOf(at);
        // Along a meridian the latitude leaves [south, north] within one round of the earth.
        for (int segment = 0;; ++segment) {
            const POINT p = q;
            DPC(at, &at, 0.0, bar.segmentNm);
            q = deviceOf(at);
            SelectObject(hdc, segment % 2 == 0 ? static_cast<HGDIOBJ>(barPen) : static_cast<HGDIOBJ>(middlePen));
            Line(hdc, p.x, p.y, q.x, q.y);
            Line(hdc, p.x + 1, p.y, q.x + 1, q.y);
            const double lat = NrmToGridUnits(at.lat);
            // Tested after drawing, so at least one segment appears and the last may run past
            // north. The start is not tested, since rounding to nrm could put it just below south.
            if (!(south <= lat && lat <= north))
                break;
        }
        // barPen is destroyed at the end of this block and must not be selected by then.
        SelectObject(hdc, gridPen);
    }

    SetBkMode(hdc, oldBkMode);
    SetTextColor(hdc, oldTextColour);
    SetTextAlign(hdc, oldAlign);
    SelectObject(hdc, oldFont);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
}
