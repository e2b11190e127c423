// The own vessel's zone in an 800 x 600 map window without a painter: the corridor and the
// look-ahead by speed and mode, which vessel positions leave the zone, and the new centre.
#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapWindow.h"
#include "src/zev/VesselZoneCalculator.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/support/WindowTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<int, int>;
// EXPECT_EQ needs operands that compare and print, which std::pair gives and the plain POINT
// struct does not.
Pair Of(const POINT& p) {
    return {p.x, p.y};
}
std::vector<Pair> Of(const POINT* points, int count) {
    std::vector<Pair> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Of(points[i]));
    return out;
}

class VesselZone : public ::testing::Test {
protected:
    // The window has to exist at its full size before a calculator is built on it. At 800 x 600
    // the half sizes are 400 and 300, and the zones expected below reach 360 and 270, nine tenths
    // of each.
    VesselZone() : resources(), window(nullptr, 50000.0, kCentre, 5, nullptr) {
        window.Attr.Style = WS_POPUP | WS_VISIBLE;
        window.Attr.W = 800;
        window.Attr.H = 600;
        window.Create();
        window.Mode = 0;
        zone = std::make_unique<TVesselZoneCalculator>(&window);
    }
    // Releases the calculator while the window it was given a pointer to is still alive.
    ~VesselZone() override { zone.reset(); }

    // Puts the vessel at the map's centre. The vessel object is created on the first call and
    // reused after that, so each call has to set the whole state a test relies on.
    void MakeVessel(double speedKn, double courseDeg) {
        if (!window.Vessel)
            window.Vessel = new TVessel(window, window, &window);
        // Assigned, not or-ed in: this clears an OV_HEADING left by an earlier case, which the
        // "course up without heading" case depends on.
        window.Vessel->flags = OV_POSITION | OV_COURSE | OV_SPEED;
        window.Vessel->position.value = kCentre;
        window.Vessel->speed.value = static_cast<float>(speedKn);
        // The course is held in radians, so 90 degrees is stored as about 1.571.
        window.Vessel->course.value = static_cast<float>(courseDeg * std::numbers::pi / 180);
    }
    // Goes from device pixels to the map plane and on to a geographic position, converting in
    // place in the first step. DeviceOf runs the same two steps backwards.
    GeoPoint GeoOf(POINT device) {
        POINT plane = device;
        window.DeviceToMap(&plane, &plane, 1);
        GeoPoint geo{};
        window.Map->planeToGeo(&plane, &geo, 1);
        return geo;
    }
    POINT DeviceOf(const GeoPoint& geo) {
        POINT p{};
        window.Map->geoToPlane(&geo, &p, 1);
        window.MapToDevice(&p, &p, 1);
        return p;
    }

    static inline const GeoPoint kCentre{deg2nrm(-76.4), deg2nrm(38.9)};
    // Declared ahead of the window, so it is built first and destroyed last: the window lives
    // wholly within the test screen and the manual clock.
    TestWindowSystem system{1024, 768};
    TInstalledZevResources resources;
    TMapWindow window;
    std::unique_ptr<TVesselZoneCalculator> zone;
};

// Device coordinates here have their origin at the window's centre with y growing upwards. A
// vessel heading north therefore sits below the centre, at a negative y, to leave the view open
// ahead of it.
TEST_F(VesselZone, CorridorAndLookaheadBySpeedAndMode) {
    struct Case {
        const char* name;
        double speedKn;
        std::uint32_t mode;
        TVesselZoneCalculator::TZoneRect zoneRect;
        double lookahead;
        Pair offset;
        std::vector<Pair> corridor;
    };
    // The look-ahead is 270 at 25 knots, half of that at 10 knots, and no less than 10 at 0.5
    // knots. The corridor runs from the offset to the centre, with a tenth of the look-ahead on
    // each side: 13.5 rounds to 14 at 10 knots. In relative motion the zone shrinks to one pixel
    // around the offset, (0, -270) giving -271 to -269, and with the vessel centred that offset is
    // (0, 0) while the look-ahead stays 270.
    const Case cases[] = {
        {"25 kn north up", 25, 0, {-360, -270, 360, 270}, 270, {0, -270}, {{-27, -270}, {-27, 0}, {27, 0}, {27, -270}}},
        {"10 kn", 10, 0, {-360, -270, 360, 270}, 135, {0, -135}, {{-14, -135}, {-14, 0}, {14, 0}, {14, -135}}},
        {"0.5 kn keeps 10 pixels", 0.5, 0, {-360, -270, 360, 270}, 10, {0, -10}, {{-1, -10}, {-1, 0}, {1, 0}, {1, -10}}},
        {"relative motion", 25, MapMode::RelativeMotion, {-1, -271, 1, -269}, 270, {0, -270},
         {{-1, -271}, {-1, -269}, {1, -269}, {1, -271}}},
        {"vessel centred", 25, MapMode::RelativeMotion | MapMode::VesselCentred, {-1, -1, 1, 1}, 270, {0, 0},
         {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before CalcZone, since the result depends on it as well as on the
        // vessel.
        window.Mode = c.mode;
        MakeVessel(c.speedKn, 0);
        zone->CalcZone();
        EXPECT_EQ(zone->ZoneRect.left, c.zoneRect.left);
        EXPECT_EQ(zone->ZoneRect.bottom, c.zoneRect.bottom);
        EXPECT_EQ(zone->ZoneRect.right, c.zoneRect.right);
        EXPECT_EQ(zone->ZoneRect.top, c.zoneRect.top);
        EXPECT_DOUBLE_EQ(zone->Lookahead, c.lookahead);
        EXPECT_EQ(Of(zone->Offset), c.offset);
        EXPECT_EQ(Of(zone->Corridor, 4), c.corridor);
    }
}

// No MakeVessel call comes first, so the values checked are the ones the calculator started with.
TEST_F(VesselZone, WithoutAVesselTheZoneStaysAsItWas) {
    zone->CalcZone();
    EXPECT_EQ(zone->ZoneRect.left, -1);
    EXPECT_EQ(zone->ZoneRect.top, -1);
    EXPECT_EQ(zone->Lookahead, 0);
}

// At 25 knots north the corridor spans x from -27 to 27 and y from -270 to 0. Points on its edge,
// such as (0, -270) and (27, -100), stay in. (30, -100) is out although it lies well inside the
// 360 by 270 rectangle, so the corridor decides here and not the rectangle alone.
TEST_F(VesselZone, PositionsLeavingTheZone) {
    MakeVessel(25, 0);
    zone->CalcZone();
    struct Case {
        POINT device;
        bool out;
    };
    for (const Case& c : {Case{{0, -100}, false}, Case{{0, -270}, false}, Case{{27, -100}, false},
                          Case{{30, -100}, true}, Case{{0, 10}, true}, Case{{0, -280}, true}}) {
        SCOPED_TRACE(testing::Message() << c.device.x << ", " << c.device.y);
        EXPECT_EQ(zone->IsOutOfZone(GeoOf(c.device)), c.out);
    }
    // Beyond the engine map's extent, whatever the zone.
    EXPECT_TRUE(zone->IsOutOfZone(GeoPoint{deg2nrm(-70.0), deg2nrm(38.9)}));

    // Kept centred: a move of two pixels re-centres, one does not.
    window.Mode = MapMode::RelativeMotion | MapMode::VesselCentred;
    // The zone is computed only on request, so the new mode needs another CalcZone before
    // positions are tested against it.
    zone->CalcZone();
    EXPECT_FALSE(zone->IsOutOfZone(GeoOf({1, 1})));
    EXPECT_TRUE(zone->IsOutOfZone(GeoOf({0, 2})));
}

TEST_F(VesselZone, TheNewCentreLiesAheadAlongCourseOrHeading) {
    struct Case {
        const char* name;
        std::uint32_t mode;
        double courseDeg, headingDeg;
        bool headingValid;
        double expectedDeg; // the direction from the vessel to the new centre on the screen
    };
    for (const Case& c : {Case{"course", 0, 90, 0, true, 90},
                          Case{"course up by heading", MapMode::RelativeMotion | MapMode::CourseUp, 90, 45, true, 45},
                          Case{"course up without heading", MapMode::RelativeMotion | MapMode::CourseUp, 90, 45, false, 90}}) {
        SCOPED_TRACE(c.name);
        window.Mode = c.mode;
        MakeVessel(25, c.courseDeg);
        // Set in every case, even where the flag is left off: the third case has a heading of 45
        // degrees that must be ignored in favour of the course of 90.
        window.Vessel->heading.value = static_cast<float>(c.headingDeg * std::numbers::pi / 180);
        if (c.headingValid)
            window.Vessel->flags |= OV_HEADING;
        zone->CalcZone();
        GeoPoint centre{};
        ASSERT_TRUE(zone->NewCentre(&centre));
        const POINT p = DeviceOf(centre);
        const double a = c.expectedDeg * std::numbers::pi / 180;
        // The angle runs clockwise from straight up, hence sine for x and cosine for y. The
        // distance is 0.95 * 270 = 256.5 pixels, so a course of 90 expects about (256.5, 0) and a
        // heading of 45 about (181, 181). Two pixels of tolerance absorb the rounding of the
        // conversions.
        EXPECT_NEAR(p.x, 0.95 * 270 * std::sin(a), 2.0);
        EXPECT_NEAR(p.y, 0.95 * 270 * std::cos(a), 2.0);
    }
    window.Mode = MapMode::RelativeMotion | MapMode::VesselCentred;
    // Off the window's centre, so that returning the old centre would fail. The result must equal
    // the vessel's position exactly, without any look-ahead.
    window.Vessel->position.value = GeoOf({40, -20});
    GeoPoint centre{};
    ASSERT_TRUE(zone->NewCentre(&centre));
    EXPECT_EQ(centre, window.Vessel->position.value);
}

TEST(VesselZonePolygon, EdgesCountAsInside) {
    // Listed in the same turning direction as the corridor's corners in the cases above.
    const POINT square[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    EXPECT_TRUE(TVesselZoneCalculator::PointInConvexPolygon({0, 0}, square, 4));
    EXPECT_TRUE(TVesselZoneCalculator::PointInConvexPolygon({1, 1}, square, 4));
    EXPECT_TRUE(TVesselZoneCalculator::PointInConvexPolygon({-1, 0}, square, 4));
    EXPECT_FALSE(TVesselZoneCalculator::PointInConvexPolygon({2, 0}, square, 4));
    // With a count of 0 there is no edge to be outside of, so even a point far from the square is
    // reported as inside.
    EXPECT_TRUE(TVesselZoneCalculator::PointInConvexPolygon({5, 5}, square, 0));
}

} // namespace
