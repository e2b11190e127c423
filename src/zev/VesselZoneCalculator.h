// The zone of one map window in which the own vessel moves freely while the window follows it:
// a corridor, in device pixels (origin at the window's centre, y up), from where the vessel sits
// after a re-centre to the window's centre. When the vessel leaves it (or the window's engine
// map), the window re-centres the chart ahead of the vessel. In relative motion the zone is a
// 2-pixel box, so the vessel stays where it is on the screen.
//
// All calls come from the GUI thread; CalcZone writes the zone under the calculator's lock. The
// thread body is kept for a background test but the thread is never started: the map window
// asks the calculator directly.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/classlib/TCriticalSection.h"
#include "platform/classlib/TSyncObjects.h"
#include "platform/classlib/TThread.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>

class TDC;
class TMapWindow;

class TVesselZoneCalculator : public TThread {
public:
    static constexpr float kZonePercent = 90.0f;

    explicit TVesselZoneCalculator(TMapWindow* window);
    ~TVesselZoneCalculator() override;

    // The zone from the window's client size, mode and rotation and the vessel's course and
    // speed; nothing without a vessel.
    void CalcZone();
    // True when the chart should be re-centred for the vessel at position.
    bool IsOutOfZone(const GeoPoint& position);
    // The new centre: the vessel's position when it is kept centred, else 0.95 of the look-ahead
    // ahead of it along its heading (course up) or its course over ground. False without a map
    // or a vessel (out unchanged).
    bool NewCentre(GeoPoint* out);
    // Points on an edge count as inside; the polygon runs clockwise in the y-up plane.
    static bool PointInConvexPolygon(const POINT& point, const POINT* points, int count);
    // Outlines the corridor (1-pixel pen of engine colour 22, no fill).
    void Draw(TDC& dc);

    TCriticalSection Lock;
    TEventSemaphore Event{TEventSemaphore::ManualReset, false};
    std::uint8_t RecentreNeeded = 0;
    GeoPoint NewCentrePoint{};
    // The outer box of the zone, y up: bottom below top.
    struct TZoneRect {
        LONG left, bottom, right, top;
    };
    TZoneRect ZoneRect{-1, -1, -1, -1};
    POINT Offset{0, 0};
    POINT Corridor[4] = {};
    double Lookahead = 0;
    float ZonePercent = kZonePercent;
    TMapWindow* Window;

protected:
    int Run() override;
};
