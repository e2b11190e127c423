// The map window following its own vessel from the navigation server's posts: re-centring ahead
// when the vessel leaves its zone and never while a frame is pending, course up by heading or by
// course over ground, and the auto scale from the radar range.
#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NaviRecords.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapScreen.h"
#include "src/zev/VesselZoneCalculator.h"
#include "tests/src/zev/MapWindowFixture.h"

#include <cmath>
#include <numbers>

namespace {

using namespace NVS;

constexpr double kRad = std::numbers::pi / 180;

class MapWindowFollow : public MapWindowFixture {
protected:
    MapWindowFollow() {
        StartDistribution();
        EXPECT_EQ(SetPrimaryAidByName("GPS"), 0);
    }
    ~MapWindowFollow() override {
        TearDown();
        StopDistribution();
    }
    // The window at 1:50,000 with its first frame shown, in the given mode.
    TMapWindow& Window(std::uint32_t mode) {
        TMapWindow& window = MakeAndSettle();
        window.Mode = mode;
        return window;
    }
    // A fix from the primary aid, handled by the window.
    void Publish(const GeoPoint& position, double courseDeg, double speedKn, const double* headingDeg) {
        const DWORD now = GetTickCount();
        gps.params.valid = NP_POSITION | NP_COURSE | NP_SPEED | (headingDeg ? NP_HEADING : 0);
        gps.params.position = position;
        gps.params.courseRad = static_cast<float>(courseDeg * kRad);
        gps.params.speedKn = static_cast<float>(speedKn);
        gps.params.headingRad = headingDeg ? static_cast<float>(*headingDeg * kRad) : 0.0f;
        gps.params.positionTick = gps.params.courseTick = gps.params.speedTick = gps.params.headingTick = now;
        PublishSource(&gps);
        m_system.PumpUntilIdle();
    }
    // The window shows the painter's view and the painter is idle.
    bool Settled() {
        const TMapWindow& window = *m_window;
        return PumpUntil([&] {
            const auto& painter = *window.Painter;
            return !(PainterFlags() & MapFrameFlags::ViewChanged) && !painter.FramePending() && window.Centre == painter.Centre &&
                   window.Rotation == painter.Rotation && window.Scale == painter.Scale;
        });
    }
    // Pixels on the painter's view from its centre to the point, y up.
    POINT PendingDevice(const GeoPoint& geo) {
        TMapWindow& window = *m_window;
        double distanceNm = 0, courseRad = 0;
        IPC(window.Painter->Centre, geo, &distanceNm, &courseRad);
        const double pixelsPerNm = 1852.0 / window.Painter->Scale * MapScreen().pixelsPerMetre.x;
        return {static_cast<LONG>(std::lround(distanceNm * pixelsPerNm * std::sin(courseRad))),
                static_cast<LONG>(std::lround(distanceNm * pixelsPerNm * std::cos(courseRad)))};
    }
    GeoPoint Start() const { return GeoPoint{deg2nrm(-76.4), deg2nrm(38.9)}; }

    TNaviSource gps{TalkerCode("GP"), "GPS", true};
};

TEST_F(MapWindowFollow, RecentresAheadOnLeavingTheZoneAndNeverWhileAFrameIsPending) {
    TMapWindow& window = Window(MapMode::Follow);
    Publish(Start(), 90, 25, nullptr);
    ASSERT_NE(window.Vessel, nullptr);
    ASSERT_NE(window.ZoneCalculator, nullptr);
    // 400 x 300: L = 135 pixels; the vessel now sits 0.95 L west of the new centre.
    const POINT placed = PendingDevice(Start());
    EXPECT_NEAR(placed.x, -0.95 * 135, 2);
    EXPECT_NEAR(placed.y, 0, 2);
    ASSERT_TRUE(Settled());
    const GeoPoint centre = window.Centre;

    // Along the corridor: no new centre.
    GeoPoint inside{};
    DPC(Start(), &inside, 90 * kRad, 0.3);
    Publish(inside, 90, 25, nullptr);
    EXPECT_EQ(window.Painter->Centre, centre);

    // Past the window's centre while a frame is being drawn: the sprite moves, the chart waits.
    m_db.Hold();
    window.SetScale(40000);
    m_system.PumpUntilIdle();
    ASSERT_TRUE(m_db.WaitUntilHeld());
    GeoPoint past{};
    DPC(centre, &past, 90 * kRad, 0.3);
    Publish(past, 90, 25, nullptr);
    EXPECT_EQ(window.Painter->Centre, centre);
    m_db.Open();
    ASSERT_TRUE(Settled());
    Publish(past, 90, 25, nullptr);
    EXPECT_NE(window.Painter->Centre, centre) << "the next update once the painter is idle";
    EXPECT_NEAR(PendingDevice(past).x, -0.95 * 135, 2);
}

TEST_F(MapWindowFollow, CourseUpTurnsByHeadingElseByCourse) {
    TMapWindow& window = Window(MapMode::Follow | MapMode::RelativeMotion | MapMode::CourseUp);
    // No heading yet: the chart turns to the course over ground.
    Publish(Start(), 80, 12, nullptr);
    EXPECT_NEAR(window.Painter->Rotation, 80 * kRad, 1e-5);
    ASSERT_TRUE(Settled());
    EXPECT_NEAR(window.Rotation, 80 * kRad, 1e-5) << "the turned frame was shown";

    // With a heading, on leaving the zone, by the heading.
    GeoPoint away{};
    DPC(Start(), &away, 80 * kRad, 1.0);
    const double heading = 30;
    Publish(away, 80, 12, &heading);
    EXPECT_NEAR(window.Painter->Rotation, 30 * kRad, 1e-5);
    EXPECT_TRUE(window.Mode & MapMode::CourseUp);
    ASSERT_TRUE(Settled());
    // Kept centred in relative motion: the vessel sits L = 81 pixels below the centre, on the
    // turned chart.
    POINT plane{}, device{};
    window.Map->geoToPlane(&away, &plane, 1);
    window.MapToDevice(&plane, &device, 1);
    EXPECT_NEAR(device.x, 0, 2);
    EXPECT_NEAR(device.y, -0.95 * 81, 2);
}

TEST_F(MapWindowFollow, AutoScaleShowsTwiceTheRadarRangeAcrossTheSmallerSide) {
    const TMapScreen screen = MapScreen();
    const long screenMm = screen.WidthMm(screen.pixels.cx);
    // The side that measures 95 mm on this screen.
    const long side95 = std::lround(95.0 * screen.pixels.cx / screenMm);
    ASSERT_EQ(std::lround(static_cast<double>(side95) * screenMm / screen.pixels.cx), 95);
    EXPECT_NEAR(TMapWindow::AutoScaleOfRange(6, side95), 232800, 1e-6);
    EXPECT_EQ(TMapWindow::AutoScaleOfRange(6, 10), 0.0);
    EXPECT_EQ(TMapWindow::AutoScaleOfRange(0, side95), 0.0);

    TMapWindow& window = Window(MapMode::Follow | MapMode::AutoScale);
    TRadarParams radar;
    radar.valid = 0x01;
    radar.rangeNm = 6;
    radar.rangeTick = radar.tick = GetTickCount();
    PublishRadar(radar);
    Publish(Start(), 0, 10, nullptr);
    EXPECT_NEAR(window.Painter->Scale, TMapWindow::AutoScaleOfRange(6, 300), 1e-6);
    EXPECT_EQ(window.Painter->Level, m_db.getLevel(std::lround(window.Painter->Scale)));
}

TEST_F(MapWindowFollow, OnlyStatesZeroAndThreeUpdateAndStateTwoReleasesTheSprite) {
    TMapWindow& window = Window(0);
    window.SendMessage(TMapWindow::NavigationServerMessage(), 1, 0);
    EXPECT_NE(window.ZoneCalculator, nullptr) << "made by the first update, even without a fix";
    EXPECT_EQ(window.Vessel, nullptr);
    Publish(Start(), 0, 10, nullptr);
    ASSERT_NE(window.Vessel, nullptr);
    window.SendMessage(TMapWindow::NavigationServerMessage(), 1, 0x10000000);
    EXPECT_NE(window.Vessel, nullptr);
    window.SendMessage(TMapWindow::NavigationServerMessage(), 1, 0x20000000);
    EXPECT_EQ(window.Vessel, nullptr);
}

TEST_F(MapWindowFollow, TheZoneFollowsTheWindowsSizeAndMotionMode) {
    TMapWindow& window = Window(0);
    Publish(Start(), 90, 25, nullptr);
    ASSERT_NE(window.ZoneCalculator, nullptr);
    const TVesselZoneCalculator& zone = *window.ZoneCalculator;
    auto expectZone = [&](TVesselZoneCalculator::TZoneRect rect, POINT offset) {
        EXPECT_EQ(zone.ZoneRect.left, rect.left);
        EXPECT_EQ(zone.ZoneRect.bottom, rect.bottom);
        EXPECT_EQ(zone.ZoneRect.right, rect.right);
        EXPECT_EQ(zone.ZoneRect.top, rect.top);
        EXPECT_EQ(zone.Offset.x, offset.x);
        EXPECT_EQ(zone.Offset.y, offset.y);
    };
    // 600 x 400 at full speed heading east: L = 180 pixels behind the centre.
    window.SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
    {
        SCOPED_TRACE("resized");
        expectZone({-270, -180, 270, 180}, {-180, 0});
        EXPECT_EQ(zone.Lookahead, 180);
    }
    window.SetModeBits(MapMode::RelativeMotion);
    {
        SCOPED_TRACE("relative motion");
        expectZone({-181, -1, -179, 1}, {-180, 0});
    }
    window.SetModeBits(MapMode::VesselCentred);
    {
        SCOPED_TRACE("vessel centred");
        expectZone({-1, -1, 1, 1}, {0, 0});
    }
    window.ClearModeBits(MapMode::RelativeMotion);
    {
        SCOPED_TRACE("true motion again");
        expectZone({-270, -180, 270, 180}, {-180, 0});
    }
}

} // namespace
