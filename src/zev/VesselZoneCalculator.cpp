/*
 * Works out the corridor a followed vessel may move in, tests positions against it and picks the
 * next chart centre. CalcZone has to run first: IsOutOfZone reads the box and corridor it leaves
 * behind, and NewCentre its look-ahead. CalcZone, Draw and the thread body hold Lock around the
 * zone, while IsOutOfZone and NewCentre take no lock of their own.
 */
#include "src/zev/VesselZoneCalculator.h"

#include "engine/geo/Geodesy.h"
#include "engine/pres/ColorsMap.h"
#include "platform/owl/DC.h"
#include "platform/win32/windows.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullSpeedKn = 20.0;
constexpr double kMinLookahead = 10.0;
constexpr double kCentreAhead = 0.95;
constexpr double kCorridorHalfWidth = 0.1;
constexpr int kCorridorColour = 22;

LONG Round(double v) {
    return static_cast<LONG>(std::lround(v));
}

POINT Add(const POINT& a, const POINT& b) {
    return {a.x + b.x, a.y + b.y};
}
POINT Sub(const POINT& a, const POINT& b) {
    return {a.x - b.x, a.y - b.y};
}

} // namespace

TVesselZoneCalculator::TVesselZoneCalculator(TMapWindow* window) : TThread("vessel zone"), Window(window) {}

TVesselZoneCalculator::~TVesselZoneCalculator() {
    TerminateAndWait();
}

void TVesselZoneCalculator::CalcZone() {
    const TVessel* vessel = Window ? Window->Vessel : nullptr;
    if (!vessel)
        return;
    TCriticalSection::Lock lock(Lock);
    const TRect client = Window->GetClientRect();
    // Half of the percentage as a fraction: 90 gives 0.45, so a client area of 1000 by 800 gets a
    // box reaching 450 and 360 pixels from the centre.
    const double f = ZonePercent * 0.005;
    const LONG hx = Round((client.right - client.left) * f);
    const LONG hy = Round((client.bottom - client.top) * f);
    ZoneRect = TZoneRect{-hx, -hy, hx, hy};

    // The look-ahead shrinks with speed below 20 knots: from 360 pixels, 5 knots leaves 90, and a
    // vessel at rest gets the minimum of 10, which keeps the corridor from collapsing to a point.
    double look = static_cast<double>(std::min(hx, hy));
    const double speed = vessel->speed.value;
    if (speed < kFullSpeedKn)
        look = look * speed / kFullSpeedKn;
    look = std::max(look, kMinLookahead);
    Lookahead = look;

    const std::uint32_t mode = Window->Mode;
    double vx = 0, vy = look;
    if (!(mode & MapMode::CourseUp)) {
        const double a = static_cast<double>(vessel->course.value) - Window->Rotation;
        vx = std::sin(a) * look;
        vy = std::cos(a) * look;
    }
    // The vessel starts behind the centre, opposite to its motion: moving up with a look-ahead of
    // 90 it sits at (0, -90).
    Offset = POINT{-Round(vx), -Round(vy)};

    if (!(mode & MapMode::RelativeMotion)) {
        // Perpendicular to the motion, a tenth of its length. For v = (0, 90) w is (-9, 0) and the
        // corners run (-9, -90), (-9, 0), (9, 0), (9, -90), the clockwise order that
        // PointInConvexPolygon needs.
        const POINT w{-Round(kCorridorHalfWidth * vy), Round(kCorridorHalfWidth * vx)};
        Corridor[0] = Add(Offset, w);
        Corridor[1] = w;
        Corridor[2] = POINT{-w.x, -w.y};
        Corridor[3] = Sub(Offset, w);
        return;
    }
    if (mode & MapMode::VesselCentred)
        Offset = POINT{0, 0};
    ZoneRect = TZoneRect{Offset.x - 1, Offset.y - 1, Offset.x + 1, Offset.y + 1};
    Corridor[0] = Add(Offset, POINT{-1, -1});
    Corridor[1] = Add(Offset, POINT{-1, 1});
    Corridor[2] = Add(Offset, POINT{1, 1});
    Corridor[3] = Add(Offset, POINT{1, -1});
}

bool TVesselZoneCalculator::IsOutOfZone(const GeoPoint& position) {
    if (!Window || !Window->Map || !(position & Window->Map->extent()))
        return true;
    POINT p{0, 0};
    if (!Window->Map->geoToPlane(&position, &p, 1) || !Window->MapToDevice(&p, &p, 1))
        return true;
    const bool inBox = ZoneRect.left <= p.x && p.x <= ZoneRect.right && ZoneRect.bottom <= p.y &&
                       p.y <= ZoneRect.top;
    return !(inBox && PointInConvexPolygon(p, Corridor, 4));
}

bool TVesselZoneCalculator::NewCentre(GeoPoint* out) {
    const TVessel* vessel = Window ? Window->Vessel : nullptr;
    if (!out || !vessel)
        return false;
    const std::uint32_t mode = Window->Mode;
    if (mode & MapMode::VesselCentred) {
        *out = vessel->position.value;
        return true;
    }
    if (!Window->Map)
        return false;
    // Measures how many miles 0.95 of the look-ahead spans on the screen; the point's direction is
    // of no account, since just its distance from the centre is taken.
    POINT ahead{0, -Round(kCentreAhead * Lookahead)};
    GeoPoint aheadGeo{};
    if (!Window->DeviceToMap(&ahead, &ahead, 1) || !Window->Map->planeToGeo(&ahead, &aheadGeo, 1))
        return false;
    double distanceNm = 0;
    IPC(aheadGeo, Window->Centre, &distanceNm, nullptr);
    const bool byHeading = (mode & MapMode::CourseUp) && (vessel->flags & OV_HEADING);
    const double direction = byHeading ? vessel->heading.value : vessel->course.value;
    return DPC(vessel->position.value, out, direction, distanceNm) != 0;
}

bool TVesselZoneCalculator::PointInConvexPolygon(const POINT& point, const POINT* points, int count) {
    for (int i = 0; i < count; ++i) {
        const POINT& cur = points[i];
        const POINT& prev = points[i == 0 ? count - 1 : i - 1];
        // A cross product, negative to the left of the edge from prev to cur. On the edge (-9,
        // -90) to (-9, 0), point (0, -45) gives 9 * 90 = 810 and (-20, -45) gives -990. The casts
        // keep the products from overflowing LONG.
        const double value = static_cast<double>(point.y - cur.y) * (prev.x - cur.x) +
                             static_cast<double>(point.x - cur.x) * (cur.y - prev.y);
        if (value < 0)
            return false;
    }
    return true;
}

void TVesselZoneCalculator::Draw(TDC& dc) {
    HPEN pen = CreatePen(PS_SOLID, 1, Sp57Color(kCorridorColour));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    POINT corridor[4];
    {
        TCriticalSection::Lock lock(Lock);
        std::copy(std::begin(Corridor), std::end(Corridor), corridor);
    }
    Polygon(dc, corridor, 4);
    // A pen still selected into a device context cannot be deleted, so the old objects go back
    // first.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

int TVesselZoneCalculator::Run() {
    while (!ShouldTerminate()) {
        if (Event.Wait(200) != WAIT_OBJECT_0)
            continue;
        Event.Reset();
        RecentreNeeded = 0;
        if (!Window || !Window->Vessel || !Window->Painter || Window->Painter->FramePending())
            continue;
        // The painter's lock comes before the calculator's; code that needs both must keep this
        // order to avoid a deadlock.
        TCriticalSection::Lock viewLock(*Window->Painter);
        TCriticalSection::Lock lock(Lock);
        RecentreNeeded = IsOutOfZone(Window->Vessel->position.value) ? 1 : 0;
        if (RecentreNeeded)
            NewCentre(&NewCentrePoint);
    }
    return 0;
}
