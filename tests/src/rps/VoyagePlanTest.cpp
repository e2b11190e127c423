/*
 * Sails a voyage plan along a four-point route with the vessel's fix, the steering state and the
 * clock under the test's control, and checks the leg it picks, its numbering, track error, times
 * and arrival. The fixture installs these sources for all plans before a test builds one and takes
 * them away afterwards. Tests that leave the start way point null set the vessel first, because
 * the constructor then locates the current leg from the fix. Moving the vessel later changes what
 * the same plan answers. Plans also write sequence numbers into the shared route.
 */
#include "src/rps/VoyagePlan.h"
#include "tests/src/rps/RouteFixtures.h"

#include "platform/win32/kernel/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RouteFixtures;

namespace {

// Radians per degree: fixes and bearings are in radians, while the tables are written in degrees.
constexpr double kDeg = RouteGeo::kPi / 180;

class FixedFix : public IVesselFixSource {
public:
    // Returns the present value at each call, so a test can alter fix after the plan was built and
    // the next query sees it.
    TVesselFix CurrentFix() const override { return fix; }
    TVesselFix fix;
};

// With the defaults no final leg or reset is reported and the ship constant takes nothing off the
// times.
class FixedSteering : public IVoyageSteering {
public:
    bool IsFinalLeg() const override { return finalLeg; }
    bool IsResetPending() const override { return resetPending; }
    std::uint32_t GetShipConstant() const override { return shipConstant; }
    bool finalLeg = false;
    bool resetPending = false;
    std::uint32_t shipConstant = 0;
};

// Four way points eastwards along the equator, legs of half a degree (about 30 NM).
class VoyagePlanTest : public testing::Test {
protected:
    void SetUp() override {
        Clock::Install(&clock);
        TVoyagePlan::SetFixSource(&vessel);
        TVoyagePlan::SetSteering(&steering);
        route = RouteThrough({Deg(0, 0), Deg(0, 0.5), Deg(0, 1), Deg(0, 1.5)});
        // Without this the constructor refuses the route as still being edited.
        route->m_state = TRoute::StateCompleted;
    }
    // The installed pointers refer to members of this fixture, so they must be cleared before it
    // is destroyed.
    void TearDown() override {
        TVoyagePlan::SetFixSource(nullptr);
        TVoyagePlan::SetSteering(nullptr);
        Clock::Install(nullptr);
    }
    // The default course is east, along the route from W(0) to W(3), and the speed is in knots.
    void VesselAt(GeoPoint position, double courseDeg = 90, double speedKn = 10) {
        vessel.fix = {true, true, true, position, courseDeg * kDeg, speedKn};
    }
    // Indices follow the route as drawn, whichever way it is sailed; L(i) joins W(i) and W(i + 1).
    TWayPoint* W(int index) { return route->WayPointAt(index); }
    TLeg* L(int index) { return route->Legs()[std::size_t(index)]; }

    ManualClock clock;
    FixedFix vessel;
    FixedSteering steering;
    std::unique_ptr<TRoute> route;
};

TEST_F(VoyagePlanTest, StartIsRefusedForRoutesThatCannotBeSailed) {
    // A good fix is in place, so the refusals below come from the route alone.
    VesselAt(Deg(0, 0.25));
    struct Case {
        const char* name;
        TRoute* route;
        const char* text;
    };
    TRoute empty("Empty");
    // Marked completed so that emptiness is the only reason left to refuse it.
    empty.m_state = TRoute::StateCompleted;
    auto editing = RouteThrough({Deg(0, 0), Deg(0, 1)});
    const Case cases[] = {
        {"no route", nullptr, "You are to specify the route"},
        {"empty", &empty, "This route is empty"},
        {"being edited", editing.get(), "Editing of this route is not completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TVoyagePlan plan(c.route, TTime(), 0, nullptr, nullptr);
            // The constructor must throw; reaching the next line is the failure.
            ADD_FAILURE();
        } catch (const TRouteFailure& failure) {
            EXPECT_STREQ(failure.what(), c.text);
        }
    }
}

// At longitude 0.75 the vessel is between W(1) at 0.5 and W(2) at 1, so the leg is L(1) in both
// directions, but the next way point is W(2) forwards and W(1) reversed. Ten degrees north is
// about 600 NM off, and the plan falls back to the first leg and way point in the sailing
// direction.
TEST_F(VoyagePlanTest, LocatesTheCurrentLegFromTheVessel) {
    struct Case {
        const char* name;
        GeoPoint vessel;
        int reversed;
        int currentLeg;
        int nextWayPoint;
    } cases[] = {
        {"abeam the middle leg", Deg(0.01, 0.75), 0, 1, 2},
        {"abeam the middle leg, reversed", Deg(0.01, 0.75), 1, 1, 1},
        {"before the first way point", Deg(0, -0.1), 0, 0, 0},
        {"beyond the last way point, reversed: its start", Deg(0, 1.6), 1, 2, 3},
        {"beyond the last way point: it is still ahead", Deg(0, 1.6), 0, 2, 3},
        {"no leg within 100 NM", Deg(10, 0.75), 0, 0, 0},
        {"no leg within 100 NM, reversed", Deg(10, 0.75), 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VesselAt(c.vessel);
        TVoyagePlan plan(route.get(), TTime(), c.reversed, nullptr, nullptr);
        EXPECT_EQ(plan.m_currentLeg, L(c.currentLeg));
        EXPECT_EQ(plan.m_nextWayPoint, W(c.nextWayPoint));
        EXPECT_EQ(plan.m_endWayPoint, c.reversed ? W(0) : W(3));
        EXPECT_EQ(plan.m_endIndex, c.reversed ? 0 : 3);
        EXPECT_EQ(plan.m_routeName, "Test");
    }
}

TEST_F(VoyagePlanTest, ReversedPlanNumbersFromTheLastWayPoint) {
    VesselAt(Deg(0, 1.6));
    TVoyagePlan plan(route.get(), TTime(), 1, nullptr, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(W(i)->m_sequenceNumber, 4 - i);
    // Switching the order renumbers the same way points in place and moves the end back to W(3).
    plan.SetOrder(0, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(W(i)->m_sequenceNumber, i + 1);
    EXPECT_EQ(plan.m_endWayPoint, W(3));
}

TEST_F(VoyagePlanTest, LostOrStalePositionLocatesNothing) {
    VesselAt(Deg(0, 0.75));
    vessel.fix.positionValid = false; // lost: not fresh
    try {
        TVoyagePlan plan(route.get(), TTime(), 0, nullptr, nullptr);
        ADD_FAILURE();
    } catch (const TRouteFailure& failure) {
        EXPECT_STREQ(failure.what(), "Data about own vessel are lost");
    }
    // From a given way point the plan starts all the same, but its times are unknown.
    TVoyagePlan plan(route.get(), TTime(), 0, W(1), nullptr);
    // A given start way point replaces the search by position, so no fix is needed to build the
    // plan.
    EXPECT_EQ(plan.m_nextWayPoint, W(1));
    EXPECT_EQ(plan.GetTimeToGo(nullptr), TVoyagePlan::UnknownTime);
    // The ETA carries the marker itself as its seconds, so callers must test for it before
    // treating it as a time.
    EXPECT_EQ(plan.GetETA(nullptr).Seconds(), TVoyagePlan::UnknownTime);
}

TEST_F(VoyagePlanTest, CrossTrackErrorAndArrival) {
    VesselAt(Deg(0, 0.75));
    TVoyagePlan plan(route.get(), TTime(), 0, nullptr, nullptr);
    struct Case {
        const char* name;
        GeoPoint position;
        // Positive to port of the track and negative to starboard; sailing east, port is north. Of
        // the offsets below, 0.2 NM is still inside the limit and 0.5 NM is outside.
        double xteNm;
        bool outside;
        bool arrived;
    } cases[] = {
        {"on the track", Deg(0, 0.75), 0.0, false, false},
        {"0.5 NM to starboard", RouteGeo::Direct(Deg(0, 0.75), 180 * kDeg, 0.5), -0.5, true, false},
        {"0.2 NM to port", RouteGeo::Direct(Deg(0, 0.75), 0, 0.2), 0.2, false, false},
        {"abeam the next way point", RouteGeo::Direct(Deg(0, 1), 0, 0.2), 0.0, false, true},
        {"past the next way point", Deg(0, 1.01), 0.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error starts at 99, so an output left unwritten fails the comparison.
        double xte = 99, bearing = 0, distance = 0;
        bool arrived = false;
        const bool outside = plan.CheckPosition(c.position, xte, bearing, distance, arrived);
        if (!c.arrived) {
            EXPECT_NEAR(xte, c.xteNm, 0.002);
        }
        EXPECT_EQ(outside, c.outside);
        EXPECT_EQ(arrived, c.arrived);
        // The distance is measured to the next way point and stays positive after it has been
        // passed.
        EXPECT_NEAR(distance, RouteGeo::Inverse(c.position, W(2)->m_position).distNm, 1e-9);
    }
}

TEST_F(VoyagePlanTest, TimesToGoAndEta) {
    VesselAt(Deg(0, 0.75), 90, 10);
    TVoyagePlan plan(route.get(), TTime(), 0, nullptr, nullptr);
    double toNext = 0, lastLeg = 0;
    toNext = RouteGeo::Inverse(Deg(0, 0.75), W(2)->m_position).distNm;
    L(2)->GetCourse(lastLeg);
    // About 15 NM at 10 knots gives some 5400 s, and the last leg of about 30 NM another 10800 s.
    const std::uint32_t t0 = std::uint32_t(toNext / 10 * 3600);
    const std::uint32_t t1 = std::uint32_t(lastLeg / 10 * 3600);
    EXPECT_NEAR(double(plan.GetTimeToGo(W(2))), t0, 2);
    EXPECT_NEAR(double(plan.GetTimeToGo(nullptr)), t0 + t1, 2);
    // Despite the whole route lying ahead, this distance reaches only to the next way point.
    EXPECT_NEAR(plan.GetDistanceToGo(Deg(0, 0.75)), toNext, 1e-6);
    const TTime now;
    EXPECT_NEAR(double(plan.GetETA(nullptr).Seconds()), double(now.Seconds()) + t0 + t1, 2);
    EXPECT_NEAR(double(plan.m_eta.Seconds()), double(now.Seconds()) + t0 + t1, 2);

    // Way points behind: passed, and the ETA carries the value itself.
    EXPECT_EQ(plan.GetTimeToGo(W(1)), TVoyagePlan::PassedTime);
    EXPECT_EQ(plan.GetETA(W(0)).Seconds(), TVoyagePlan::PassedTime);

    // Heading away from the target, or stopped: unknown.
    VesselAt(Deg(0, 0.75), 270, 10);
    // No speed is made good towards the target, so no time can be given.
    EXPECT_EQ(plan.GetTimeToGo(nullptr), TVoyagePlan::UnknownTime);
    VesselAt(Deg(0, 0.75), 90, 0);
    EXPECT_EQ(plan.GetTimeToGo(nullptr), TVoyagePlan::UnknownTime);

    EXPECT_EQ(plan.GetTimeToGoAtSpeed(0.0), TVoyagePlan::UnknownTime);
    EXPECT_EQ(plan.GetTimeToGoAtSpeed(-3.0), TVoyagePlan::UnknownTime);
    // The time at a given speed covers the legs after the next way point, here only L(2), and
    // leaves out the way to W(2).
    EXPECT_EQ(plan.GetTimeToGoAtSpeed(10.0), std::uint32_t(lastLeg / 10 * 3600));
}

TEST_F(VoyagePlanTest, WheelOverCloserThanTheShipConstantIsDueNotUnreachable) {
    VesselAt(Deg(0, 0.75), 90, 10);
    TVoyagePlan plan(route.get(), TTime(), 0, nullptr, nullptr);
    // Set by hand so that the ETA is taken to the wheel-over point instead of the way point some
    // 15 NM ahead.
    plan.m_wheelOverValid = true;
    plan.m_wheelOverPoint = Deg(0, 0.76); // 0.6 NM ahead: 216 s at 10 kn
    steering.shipConstant = 600;
    TTime eta;
    // 216 s less a constant of 600 s would be negative; the result stops at 0, and the ETA is
    // still a real time.
    EXPECT_EQ(plan.GetNextETA(Deg(0, 0.75), 10, 90 * kDeg, eta), 0u);
    EXPECT_TRUE(eta.IsTime());
    steering.shipConstant = 60;
    const std::uint32_t t = plan.GetNextETA(Deg(0, 0.75), 10, 90 * kDeg, eta);
    // With the smaller constant the difference is positive and is returned as it is: 156 s.
    EXPECT_NEAR(double(t), 216 - 60, 3);
}

TEST_F(VoyagePlanTest, AdvancesToTheEndOfTheRoute) {
    // The start way point is given, so this works without a vessel position.
    TVoyagePlan plan(route.get(), TTime(), 0, W(0), nullptr);
    TLeg* leg = nullptr;
    EXPECT_EQ(plan.NextWayPoint(leg), W(1));
    EXPECT_EQ(leg, L(0));
    EXPECT_EQ(plan.NextWayPoint(leg), W(2));
    EXPECT_EQ(plan.NextWayPoint(leg), W(3));
    // Past the end both the way point and the leg come back null.
    EXPECT_EQ(plan.NextWayPoint(leg), nullptr);
    EXPECT_EQ(leg, nullptr);
}

TEST(VoyageAnglesTest, DifferencesAreReducedTheShortWay) {
    struct Case {
        double aDeg, bDeg, expectedDeg;
    } cases[] = {{350, 10, -20}, {10, 350, 20}, {180, -180, 0}, {90, 0, 90}, {-170, 170, 20}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aDeg << " - " << c.bDeg);
        // A raw difference beyond half a turn is brought back by a full one: 350 - 10 = 340
        // becomes -20, and 180 - (-180) = 360 becomes 0.
        EXPECT_NEAR(RouteGeo::ReducedDifference(c.aDeg * kDeg, c.bDeg * kDeg) / kDeg, c.expectedDeg, 1e-6);
    }
}

} // namespace
