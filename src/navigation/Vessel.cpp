/*
 * Draws the own ship on a chart window and removes it by painting the same image a second time.
 * UpdateFromOwnVessel takes the master's data, samples the track and leaves the new geometry in
 * m_new. Redraw compares that and the live record with m_drawn and m_snapshot; if the image would
 * change, it is erased, Update takes both over, and it is drawn again. Paint takes the ship's data
 * from m_drawn and m_snapshot, so these may change only while the image is off the screen. The
 * vessels share one list, for RefreshAll, and one set of pens.
 */
#include "src/navigation/Vessel.h"

#include "engine/geo/Geodesy.h"
#include "engine/map/Map.h"
#include "engine/pres/ColorsMap.h"
#include "platform/owl/DC.h"
#include "platform/win32/windows.h"
#include "src/VesselShape.h"
#include "src/navigation/SymbolTurn.h"
#include "src/zev/MapWindowCore.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr DWORD kHeadingGood = OV_HEADING;
// Masking with the valid and the lost bit and comparing with the valid bit tests both at once: of
// 0x100010, only 0x10 passes, while 0x100010 (lost) and 0 (never valid) fail.
constexpr DWORD kHeadingMask = OV_HEADING | (OV_HEADING << OV_LOST_SHIFT);
constexpr DWORD kCourseMask = OV_COURSE | (OV_COURSE << OV_LOST_SHIFT);
constexpr DWORD kRadarItems = NVS::RP_RANGE | NVS::RP_RING2 | NVS::RP_RING3;

// The symbol in pixels before rotation: +y along the course over ground, +x to starboard. p11..p14
// (the speed arrow) and p15, p16 (the heading line) depend on the data.
constexpr POINT kSymbol[17] = {{0, 13},  {0, 4},  {0, 7},    {0, 12},  {-5, 43}, {6, 43},
                               {-5, 73}, {6, 73}, {-5, 103}, {6, 103}, {0, 0},   {0, 0},
                               {0, 0},   {0, 0},  {0, 13},   {0, 58},  {0, 103}};

enum EPen { P1, P2, P3, P4, P5, kPenCount };
HPEN s_pens[kPenCount] = {};
TVessel* s_vessels = nullptr;

// The first pen stands for the whole set. FreePens clears every handle, so a later paint would
// create them anew.
void CreatePens() {
    if (s_pens[P1])
        return;
    s_pens[P1] = CreatePen(PS_SOLID, 1, Sp57Color(kSp57XorColor0));
    s_pens[P2] = CreatePen(PS_SOLID, 1, Sp57Color(kSp57XorColor2));
    s_pens[P3] = CreatePen(PS_SOLID, 1, Sp57Color(kSp57XorColor4));
    s_pens[P4] = CreatePen(PS_SOLID, 2, Sp57Color(kSp57XorColor2));
    s_pens[P5] = CreatePen(PS_SOLID, 2, Sp57Color(kSp57XorColor0));
}

// Ellipse also fills with the selected brush; Paint selects the null brush, so only the outline
// appears.
void Circle(HDC dc, POINT centre, int radius) {
    Ellipse(dc, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

void Line(HDC dc, POINT from, POINT to) {
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

int DistancePx(POINT a, POINT b) {
    return static_cast<int>(std::lround(std::hypot(double(a.x - b.x), double(a.y - b.y))));
}

// The screen direction of a point seen from the centre, clockwise from up (y up).
double ScreenDirection(POINT centre, POINT p) {
    const int dx = p.x - centre.x, dy = p.y - centre.y;
    // On the vertical axis, points at or below the centre give pi, so two equal points do too. Off
    // the axes, dx = 10 and dy = 10 give pi/2 - pi/4 = pi/4, up and to the right.
    if (dx == 0)
        return dy < 1 ? kPi : 0.0;
    if (dy == 0)
        return dx < 1 ? -kPi / 2 : kPi / 2;
    return kPi / 2 - std::atan2(double(dy), double(dx));
}

} // namespace

TVessel::TVessel(TMapWindowCore& view, TSpriteOwner& trackOwner, TWindow* window)
    : m_view(view), m_window(window), m_track(trackOwner, kTrackPoints, _anSp57ColorsMap[kTrackColour]) {
    // Both blocks start out equal in every byte, the spare field included, because Redraw compares
    // them with memcmp.
    for (TVesselGeometry* g : {&m_drawn, &m_new}) {
        std::memset(g, 0, sizeof *g);
        g->centre = {32768, 32768};
        for (POINT& p : g->p)
            p = {32768, 32768};
    }
    m_nextVessel = s_vessels;
    s_vessels = this;
}

TVessel::~TVessel() {
    // Walks the links rather than the vessels, so removing the head needs no case of its own.
    for (TVessel** link = &s_vessels; *link; link = &(*link)->m_nextVessel) {
        if (*link == this) {
            *link = m_nextVessel;
            break;
        }
    }
}

// Vessels that are on no stack are skipped. The data is refreshed first, so that the stack finds
// the new geometry when it updates the sprite.
void TVessel::RefreshAll() {
    for (TVessel* vessel = s_vessels; vessel; vessel = vessel->m_nextVessel) {
        if (!vessel->Stack)
            continue;
        vessel->UpdateFromOwnVessel();
        vessel->Stack->UpdateSprite(vessel);
    }
}

void TVessel::FreePens() {
    for (HPEN& pen : s_pens) {
        if (pen)
            DeleteObject(pen);
        pen = nullptr;
    }
}

// Fails without a map or when either conversion fails; the caller must not use the point then.
bool TVessel::ToDevice(const GeoPoint& point, POINT& out) const {
    POINT plane;
    if (!m_view.Map || !m_view.Map->geoToPlane(&point, &plane, 1))
        return false;
    return m_view.MapToDevice(&plane, &out, 1);
}

// An index out of range falls back to the first interval, 10 s.
void TVessel::SetIntervalIndex(int index) {
    m_intervalIndex = index >= 0 && index < kTrackIntervalCount ? index : 0;
}

// Without a stack only the wish is recorded. The track's own Stack pointer keeps it from being
// added twice or removed when it is not there.
void TVessel::ShowTrack(bool shown) {
    if (shown == m_trackShown)
        return;
    m_trackShown = shown;
    if (shown) {
        if (Stack && !m_track.Stack)
            Stack->Add(&m_track);
    } else if (m_track.Stack) {
        m_track.Stack->Remove(&m_track);
    }
}

void TVessel::UpdateFromOwnVessel() {
    // The qualified name matters: a plain Update() here would be the sprite's step that takes over
    // the drawn geometry.
    TOwnVessel::Update();
    if (!m_view.Map)
        return;

    // The clock is the position's own tick, so a silent source adds no points. The unsigned
    // difference survives the wrap of the tick count: from 0xFFFFF000 to 0x1800 is 10240 ms,
    // enough for the 10 s interval.
    if (position.tick - m_lastSampleTick >= kTrackIntervals[m_intervalIndex].periodMs) {
        m_lastSampleTick = position.tick;
        m_track.AddPoint(position.value);
    }
    if (radarFlags & kRadarItems)
        Flags |= kChanged;

    // If the position cannot be converted, the symbol keeps its previous centre.
    POINT centre;
    if (ToDevice(position.value, centre))
        m_new.centre = centre;

    // The heading line only for a heading that is valid and not lost: a stale heading would point
    // the line (and the radar sectors) where the ship no longer heads.
    m_new.headingLine = (flags & kHeadingMask) == kHeadingGood ? 1 : 0;
    // The points are turned in place further down, so each update must start again from the
    // unturned symbol.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16})
        m_new.p[i] = kSymbol[i];

    const float sog = speed.value;
    // Puts the arrow between the cross marks at 43, 73 and 103: up to 6 knots its tip is at 13 +
    // 19 = 32, up to 13 knots at 62, above that at 92. A speed of -1 falls in the lowest class.
    int v = 13;
    m_new.speedClass = 1;
    if (sog > 6.0f) {
        m_new.speedClass = sog > 13.0f ? 3 : 2;
        v = sog > 13.0f ? 73 : 43;
    }
    m_new.p[10] = {0, v + 10};
    m_new.p[11] = {-5, v + 10};
    m_new.p[12] = {0, v + 19};
    m_new.p[13] = {5, v + 10};

    m_new.p[14] = kSymbol[14];
    m_new.p[15] = kSymbol[15];
    if (m_new.headingLine) {
        // The heading line is turned here by heading minus course only, as the turn of the whole
        // symbol adds the course. With heading 1.5 and course 1.2 it gets 0.3 now and 1.2 later.
        // Below 0.05 rad, about 3 degrees, it is left out, as it would nearly cover the course
        // line.
        const double d = double(heading.value) - double(course.value);
        if (std::fabs(d) < 0.05) {
            m_new.headingLine = 0;
        } else {
            const double s = std::sin(d), c = std::cos(d);
            m_new.p[14] = TurnedSymbolPoint(kSymbol[14], s, c, {0, 0});
            m_new.p[15] = TurnedSymbolPoint(kSymbol[15], s, c, {0, 0});
        }
    }

    const double a = double(course.value) - m_view.GetRotation(true);
    m_rotationSin = std::sin(a);
    m_rotationCos = std::cos(a);
    // Must come last: it turns all 17 points about the symbol's origin and moves them to the
    // centre, after which they are device pixels.
    for (POINT& p : m_new.p)
        p = TurnedSymbolPoint(p, m_rotationSin, m_rotationCos, m_new.centre);
    Flags |= kChanged;
}

void TVessel::Release() {
    if (m_track.Stack)
        m_track.Stack->Remove(&m_track);
    TSprite::Release();
}

void TVessel::Draw() {
    HDC hdc = BeginDraw();
    if (!hdc)
        return;
    TDC dc(hdc);
    Paint(dc);
}

void TVessel::Erase() {
    EraseByDrawingAgain();
}

void TVessel::Update() {
    if (!IsChanged())
        return;
    // Geometry and record are taken over together, since Paint combines them. If one were newer
    // than the other, the next Erase would paint a different image and leave traces.
    m_drawn = m_new;
    m_snapshot = static_cast<const TOwnVessel&>(*this);
    Flags &= ~kChanged;
}

void TVessel::Redraw() {
    if (std::memcmp(&m_new, &m_drawn, sizeof m_new) == 0 && !PaintedDataDiffers()) {
        // The image would be the same: the snapshot it was drawn from stays, so that Erase still
        // removes exactly what is on the screen.
        Flags &= ~kChanged;
        return;
    }
    TSprite::Redraw();
}

// Covers what the geometry block does not show. The radar flags are compared whole, changed bits
// included, so a redraw may at times paint the same image again.
bool TVessel::PaintedDataDiffers() const {
    const TOwnVessel& s = m_snapshot;
    constexpr DWORD kPaintedFlags = kHeadingMask | kCourseMask;
    if ((flags & kPaintedFlags) != (s.flags & kPaintedFlags) || radarFlags != s.radarFlags)
        return true;
    if (range.value != s.range.value || ring2.value != s.ring2.value || ring3.value != s.ring3.value ||
        std::memcmp(sectors, s.sectors, sizeof sectors) != 0)
        return true;
    if (secondaryId.code != s.secondaryId.code || secondary.valid != s.secondary.valid ||
        secondary.lost != s.secondary.lost || !(secondary.position == s.secondary.position))
        return true;
    // The outline's direction.
    return heading.value != s.heading.value || course.value != s.course.value;
}

void TVessel::Paint(TDC& dc) {
    const Geo::TMap* map = m_view.Map.get();
    // What is painted is the snapshot: the record the image on the screen stands for.
    if (!map || !(m_snapshot.position.value & map->visibleRect()))
        return;
    HDC hdc = dc.GetHDC();
    if (!hdc)
        return;
    CreatePens();
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(hdc, s_pens[P1]);
    // In XOR mode a second identical pass restores the pixels underneath, which is what Erase
    // relies on.
    const int oldRop = SetROP2(hdc, R2_XORPEN);

    const DWORD f = m_snapshot.flags;
    const bool headingGood = (f & kHeadingMask) == kHeadingGood;
    const bool courseGood = (f & kCourseMask) == OV_COURSE;
    // The outline is used only if the ship is large enough on the screen: a Starboard of 20 gives
    // 5 pixels at scale 20000, but 2 at 50000, which is too small and leads to the circles.
    const double starboardPx = GetVesselShape().Starboard / double(map->scale()) * 5000.0;
    if (map->scale() <= 500000 && (headingGood || courseGood) && static_cast<int>(starboardPx) > 2) {
        PaintOutline(dc, headingGood ? m_snapshot.heading.value : m_snapshot.course.value);
    } else {
        SelectObject(hdc, s_pens[P5]);
        for (int radius : {3, 7, 12})
            Circle(hdc, m_drawn.centre, radius);
    }

    SelectObject(hdc, s_pens[P1]);
    const POINT* p = m_drawn.p;
    if (m_drawn.headingLine)
        Line(hdc, p[14], p[15]);
    Line(hdc, p[1], p[16]);
    for (int i : {4, 6, 8})
        Line(hdc, p[i], p[i + 1]);
    Polyline(hdc, p + 11, 3);

    if (m_drawn.arpaCircles) {
        // A ring whose item is missing or stale holds no radius (a lost one holds -1).
        const DWORD radar = m_snapshot.radarFlags;
        auto good = [radar](DWORD bit) { return (radar & bit) && !(radar & (bit << OV_LOST_SHIFT)); };
        if (good(NVS::RP_RING2))
            DrawRangeRing(dc, m_snapshot.ring2.value, 4, false);
        SelectObject(hdc, s_pens[P3]);
        if (good(NVS::RP_RING3))
            DrawRangeRing(dc, m_snapshot.ring3.value, 4, false);
        // The sectors are drawn only with a good range, which is their radius.
        if (good(NVS::RP_RANGE)) {
            DrawRangeRing(dc, m_snapshot.range.value, 12, true);
            SelectObject(hdc, s_pens[P1]);
            PaintSectors(dc);
        }
    }

    POINT aid;
    if (m_snapshot.secondaryId.code != 0 && m_snapshot.secondary.HasGood(NVS::NP_POSITION) &&
        (m_snapshot.secondary.position & map->visibleRect()) &&
        ToDevice(m_snapshot.secondary.position, aid)) {
        SelectObject(hdc, s_pens[P4]);
        Circle(hdc, aid, 3);
        Circle(hdc, aid, 7);
    }

    // The shared pens must not stay selected, because GDI does not delete a pen that is selected
    // into a device context.
    SetROP2(hdc, oldRop);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
}

// Places each outline point on the earth by bearing and distance from the ship, then converts it.
// If one point fails, nothing is drawn, as the drawing starts only after the loop. The first point
// is repeated to close the line.
void TVessel::PaintOutline(TDC& dc, double directionRad) {
    const TVesselShape& shape = GetVesselShape();
    POINT points[kOutlinePointCount + 1];
    for (int i = 0; i < kOutlinePointCount; ++i) {
        GeoPoint at;
        const TVesselOutlinePoint& o = shape.Outline[i];
        if (!DPC(m_snapshot.position.value, &at, directionRad + o.angleRad, o.distM / kMetresPerNm) ||
            !ToDevice(at, points[i]))
            return;
    }
    points[kOutlinePointCount] = points[0];
    Polyline(dc.GetHDC(), points, kOutlinePointCount + 1);
    Circle(dc.GetHDC(), m_drawn.centre, 3);
}

void TVessel::PaintSectors(TDC& dc) {
    // Sectors are given relative to the heading: without a good one they cannot be placed.
    if ((m_snapshot.flags & kHeadingMask) != kHeadingGood)
        return;
    const Geo::TMap& map = *m_view.Map;
    const double rangeNm = m_snapshot.range.value;
    const double headingRad = m_snapshot.heading.value;
    const POINT centre = m_drawn.centre;
    for (int i = 0; i < 4; ++i) {
        const NVS::TRadarSector& sector = m_snapshot.sectors[i];
        const DWORD f = m_snapshot.radarFlags;
        // The lost bit of sector i is 0x80000 << i, so 0x400000 for sector 3. Equal limits mean an
        // empty sector.
        if (!(f & (NVS::RP_SECTOR0 << i)) || (f & (0x80000u << i)) || sector.fromRad == sector.toRad)
            continue;
        GeoPoint north;
        POINT northPx;
        if (!DPC(m_snapshot.position.value, &north, 0.0, rangeNm) || !(north & map.outerRect()) ||
            !ToDevice(north, northPx))
            continue;
        // The radius is the same for every sector, so if it shrinks to zero pixels the rest need
        // not be tried.
        if (northPx.x == centre.x && northPx.y == centre.y)
            break;
        const int r = DistancePx(northPx, centre);
        GeoPoint from, to;
        POINT fromPx, toPx;
        if (!DPC(m_snapshot.position.value, &from, headingRad + sector.fromRad, rangeNm) ||
            !DPC(m_snapshot.position.value, &to, headingRad + sector.toRad, rangeNm))
            continue;
        if (!(from & map.outerRect()) || !(to & map.outerRect()) || !ToDevice(from, fromPx) ||
            !ToDevice(to, toPx))
            continue;
        SelectObject(dc.GetHDC(), s_pens[P2]);
        // Pie takes only the directions of the two end points; the box, 2 pixels smaller than the
        // ring, sets the size.
        Pie(dc.GetHDC(), centre.x - (r - 2), centre.y - (r - 2), centre.x + (r - 2), centre.y + (r - 2),
            fromPx.x, fromPx.y, toPx.x, toPx.y);
    }
}

void TVessel::DrawRangeRing(TDC& dc, double radiusNm, int ticks, bool marks) {
    const Geo::TMap* map = m_view.Map.get();
    if (!map || ticks <= 0 || ticks > 360)
        return;
    // Rounds up to a multiple of four (5 becomes 8, 12 stays), so that points fall due north,
    // east, south and west. The limit of 360 above keeps n within the array.
    const int n = (ticks + 3) & ~3;
    GeoPoint points[360];
    bool anyVisible = false;
    for (int i = 0; i < n; ++i) {
        // One point that fails or lies outside the map's outer rectangle drops the whole ring.
        if (!DPC(m_snapshot.position.value, &points[i], i * 2.0 * kPi / n, radiusNm) ||
            !(points[i] & map->outerRect()))
            return;
        anyVisible = anyVisible || (points[i] & map->visibleRect());
    }
    if (!anyVisible)
        return;
    POINT north;
    const POINT centre = m_drawn.centre;
    if (!ToDevice(points[0], north) || (north.x == centre.x && north.y == centre.y))
        return;
    HDC hdc = dc.GetHDC();
    const int r = DistancePx(north, centre);
    Circle(hdc, centre, r);
    if (!marks)
        return;
    // Marks are counted from where north lies on the screen, so they turn with the view. With 12
    // ticks they stand 30 degrees apart, and the triangle marks north.
    const double a0 = ScreenDirection(centre, north);
    for (int i = 0; i < n; ++i) {
        const double a = a0 + i * 2.0 * kPi / n;
        const double s = std::sin(a), c = std::cos(a);
        if (i == 0) {
            const POINT triangle[3] = {TurnedSymbolPoint({0, r - 4}, s, c, centre),
                                       TurnedSymbolPoint({3, r - 10}, s, c, centre),
                                       TurnedSymbolPoint({-3, r - 10}, s, c, centre)};
            Polygon(hdc, triangle, 3);
        } else {
            Line(hdc, TurnedSymbolPoint({0, r - 4}, s, c, centre),
                 TurnedSymbolPoint({0, r - 10}, s, c, centre));
        }
    }
    // The marks begin at r - 4, just inside this circle; where lines overlap, XOR would cancel
    // them.
    Circle(hdc, centre, r - 3);
}
