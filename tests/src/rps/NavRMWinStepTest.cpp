// The route monitoring step on synthetic routes: a fixed own vessel moved step by step, the real
// voyage plan and the real autopilot on a pseudo-terminal, the voyage alarms on a recording
// message sink.
#include "src/rps/NavRMWinStep.h"

#include "platform/win32/comm/Comm.h"
#include "platform/win32/kernel/Clock.h"
#include "src/apilot/AutoPilot.h"
#include "src/framework/TimeTexts.h"
#include "src/rps/VoyageAlarms.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WheelOver.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/apilot/AutopilotTerminal.h"
#include "tests/src/rps/RouteFixtures.h"
#include "tests/support/FakeMessageSink.h"

#include <cmath>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <unistd.h>

using namespace RouteFixtures;

namespace {

constexpr double kDeg = RouteGeo::kPi / 180;
// Port circle 0.5 NM, starboard 0.65 NM, ship constant 36 s.
constexpr const char* kSettings = "[AutoPilot]\nPresent=1\nCOMName=COM9\nBitRate=4800\nLeftBoard=5.0\n"
                                  "StarBoard=6.5\nShipConstant=36\n";

std::vector<std::string> Fields(const std::string& sentence) {
    std::vector<std::string> fields;
    std::stringstream in(sentence.substr(0, sentence.find('*')));
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

class MonitoringTest : public testing::Test {
protected:
    void SetUp() override {
        char name[256];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        setenv("ZEV_COM9", name, 1);
        InstallCommDevices();
        dir.Write("NMEA.INI", kSettings);
        Clock::Install(&clock);
        pilot = std::make_unique<TAutoPilot>((dir / "NMEA.INI").c_str());
        TVoyagePlan::SetSteering(pilot.get());
        RegisterVoyageAlarms();
    }
    void TearDown() override {
        UnregisterVoyageAlarms();
        TVoyagePlan::SetSteering(nullptr);
        plan.reset();
        pilot.reset();
        Clock::Install(nullptr);
        close(master);
        close(slave);
        unsetenv("ZEV_COM9");
    }

    // A voyage from the way point at `nextIndex`, joined as after a voyage start when `joining`.
    void StartVoyage(TRoute& route, int nextIndex, int reversed = 0, bool joining = false) {
        route.m_state = TRoute::StateCompleted;
        plan = std::make_unique<TVoyagePlan>(&route, TTime(), reversed, route.WayPointAt(nextIndex), nullptr);
        pilot->SetVoyageActive(true);
        pilot->AssignLeg(nullptr, 0); // a fresh voyage
        if (joining) {
            pilot->ResetLeg(); // joins the leg from its first way point on
        } else {
            // Under way on the leg that ends at the way point.
            plan->m_currentLeg = route.Legs()[std::size_t(reversed ? nextIndex : nextIndex - 1)];
        }
    }
    TMonitoringReadout Step(GeoPoint position, double courseDeg, double speedKn = 10) {
        clock.Advance(2000);
        sink.ClearLog();
        const TVesselFix fix{true, true, true, position, courseDeg * kDeg, speedKn};
        return RunMonitoringStep(fix, *plan, *pilot);
    }
    std::vector<std::string> Posted() {
        std::vector<std::string> posts;
        for (const std::string& entry : sink.Log())
            if (entry.rfind("post ", 0) == 0)
                posts.push_back(entry.substr(5, entry.find(':') - 5));
        return posts;
    }
    std::vector<std::string> Received() {
        pilot->Flush();
        return ReadSentences(master);
    }
    double DistanceFrom(const GeoPoint& p) { return RouteGeo::Inverse(plan->m_wheelOverPoint, p).distNm; }

    FakeMessageSink sink;
    TempDirectory dir;
    ManualClock clock;
    int master = -1, slave = -1;
    std::unique_ptr<TAutoPilot> pilot;
    std::unique_ptr<TVoyagePlan> plan;
};

// W1 -> W2 on 350 degrees, W2 -> W3 on 10 degrees, legs of 10 NM.
std::unique_ptr<TRoute> AcrossNorth(const TLeg& legs = Template()) {
    const GeoPoint turn = Deg(10, 20);
    return RouteThrough({RouteGeo::Direct(turn, 170 * kDeg, 10), turn, RouteGeo::Direct(turn, 10 * kDeg, 10),
                         RouteGeo::Direct(turn, 10 * kDeg, 20)},
                        legs, "North");
}

TEST_F(MonitoringTest, StarboardTurnAcrossNorthWheelsOverItsTangentBeforeTheWayPoint) {
    auto route = AcrossNorth();
    StartVoyage(*route, 1);
    const GeoPoint turn = route->WayPointAt(1)->m_position;
    const TMonitoringReadout out = Step(RouteGeo::Direct(turn, 170 * kDeg, 5), 350);
    ASSERT_TRUE(plan->m_wheelOverValid);
    EXPECT_NEAR(DistanceFrom(turn), 0.65 * std::tan(10 * kDeg), 1e-4);
    EXPECT_NEAR(RouteGeo::Inverse(plan->m_wheelOverPoint, turn).courseRad / kDeg, 350, 0.01);
    EXPECT_EQ(out.caption, "North, WP 2");
    // 5 NM less the tangent, less 36 s at 10 kn; on the leg course, no side yet.
    EXPECT_NEAR(out.dtwopNm, 5 - 0.65 * std::tan(10 * kDeg) - 0.1, 1e-3);
    EXPECT_NEAR(out.htsDeg, 350, 0.01);
    EXPECT_EQ(out.ttwopS, std::uint32_t(out.dtwopNm / 10 * 3600));
    EXPECT_FALSE(out.approaching);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(MonitoringTest, PassingThePerpendicularSwitchesOnceWhileTheTurnGoesOn) {
    const GeoPoint turn = Deg(10, 20);
    auto route =
        RouteThrough({RouteGeo::Direct(turn, 170 * kDeg, 10), turn, RouteGeo::Direct(turn, 120 * kDeg, 10),
                      RouteGeo::Direct(turn, 120 * kDeg, 20)});
    StartVoyage(*route, 1);
    Step(RouteGeo::Direct(turn, 350 * kDeg, 0.1), 350);
    ASSERT_EQ(plan->m_nextWayPoint, route->WayPointAt(2)) << "past the perpendicular through the way point";
    // Still on the old heading, more than 90 degrees off the new leg: nothing to tell yet.
    Step(RouteGeo::Direct(turn, 350 * kDeg, 0.15), 350);
    EXPECT_EQ(plan->m_nextWayPoint, route->WayPointAt(2));
}

TEST_F(MonitoringTest, HairpinWheelOverStaysOnItsIncomingLeg) {
    const GeoPoint turn = Deg(10, 20);
    auto route =
        RouteThrough({RouteGeo::Direct(turn, 270 * kDeg, 0.3), turn, RouteGeo::Direct(turn, 271 * kDeg, 2)});
    StartVoyage(*route, 1);
    Step(RouteGeo::Direct(turn, 270 * kDeg, 0.2), 90);
    ASSERT_TRUE(plan->m_wheelOverValid);
    EXPECT_NEAR(DistanceFrom(route->WayPointAt(0)->m_position), 0, 1e-4)
        << "at the leg's start at the latest";
}

TEST_F(MonitoringTest, ReversedVoyageFindsTheTurnsEndByNumber) {
    // Sailed from W4 back to W1, numbered 1 to 4 that way: at W2 the course turns from 190 to
    // 170 degrees, to port; the turn's end W1 is number 4 but first in the route's list.
    auto route = AcrossNorth();
    StartVoyage(*route, 1, 1);
    const GeoPoint turn = route->WayPointAt(1)->m_position;
    EXPECT_EQ(plan->m_nextWayPoint->m_sequenceNumber, 3);
    Step(RouteGeo::Direct(turn, 10 * kDeg, 5), 190);
    ASSERT_TRUE(plan->m_wheelOverValid);
    EXPECT_NEAR(DistanceFrom(turn), 0.5 * std::tan(10 * kDeg), 1e-4) << "port circle";
    EXPECT_NEAR(RouteGeo::Inverse(turn, plan->m_wheelOverPoint).courseRad / kDeg, 10, 0.01);
}

TEST_F(MonitoringTest, JoiningInsideTheCircleSwitchesAtOnce) {
    auto route = AcrossNorth(Template(0));
    StartVoyage(*route, 0, 0, true);
    // Just to starboard of W1, inside the starboard circle.
    const GeoPoint start = route->WayPointAt(0)->m_position;
    const TMonitoringReadout out = Step(RouteGeo::Direct(start, 80 * kDeg, 0.3), 350);
    EXPECT_FALSE(pilot->IsResetPending());
    EXPECT_EQ(plan->m_nextWayPoint, route->WayPointAt(1));
    EXPECT_FALSE(plan->m_wheelOverValid);
    EXPECT_EQ(Posted(), std::vector<std::string>{"WPApp"});
    EXPECT_FALSE(out.rangeUpdated);
    EXPECT_LT(out.dtwopNm, 0);
    EXPECT_EQ(out.ttwopS, TTime::Unreachable);
    EXPECT_FALSE(out.eta.IsTime());
}

// The arrival is the time to the wheel-over point plus the legs after the next way point; a
// vessel at rest or off the heading to steer has neither. Turning away on the last leg once
// gave an arrival of now, as if the route end had been reached.
TEST_F(MonitoringTest, ArrivalAndTimeToGoAlongAThreeLegRoute) {
    auto route = AcrossNorth();
    pilot->SetPreTurnAlarm(4000);
    const double shipConstantNm = 36 * 10 / 3600.0;
    const double tangentNm = 0.65 * std::tan(10 * kDeg); // the wheel-over point before the turn
    const double beforeTurnNm = tangentNm + shipConstantNm;
    struct Case {
        const char* name;
        int next;          // index of the next way point
        double legDeg;     // the course of the leg ending there
        double courseDeg;  // the vessel's course, 5 NM before the way point on the track
        double speedKn;
        double dtwopNm;    // negative: not reachable on this course
        double followingS; // the legs after the next way point, at the speed; negative: none
    } cases[] = {
        {"first leg, under way", 1, 350, 350, 10, 5 - beforeTurnNm, 7200},
        {"first leg, at rest", 1, 350, 350, 0, 5 - tangentNm, -1},
        {"first leg, 40 degrees off the heading", 1, 350, 30, 10, -1, -1},
        {"second leg, no turn at its end", 2, 10, 10, 10, 5 - shipConstantNm, 3600},
        {"last leg, towards the route end", 3, 10, 10, 10, 5, 0},
        {"last leg, turned away", 3, 10, 190, 10, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartVoyage(*route, c.next);
        const GeoPoint at = RouteGeo::Direct(route->WayPointAt(c.next)->m_position, (c.legDeg + 180) * kDeg, 5);
        const TMonitoringReadout out = Step(at, c.courseDeg, c.speedKn);
        const TTime now;
        char eta[64] = "", ttwop[64] = "";
        FormatEtaText(out.eta, eta, sizeof eta);
        const unsigned long toGo = out.ttwopS;
        FormatTimeSpanText(toGo, ttwop, sizeof ttwop);
        ASSERT_TRUE(out.rangeUpdated);
        EXPECT_EQ(out.dtwopNm >= 0, c.dtwopNm >= 0);
        if (c.dtwopNm >= 0) {
            EXPECT_NEAR(out.dtwopNm, c.dtwopNm, 1e-3);
        }
        const bool timed = c.followingS >= 0;
        EXPECT_EQ(out.approaching, timed) << "an unknown time never alarms";
        EXPECT_EQ(Posted() == std::vector<std::string>{"WPApp"}, timed);
        if (!timed) {
            EXPECT_STREQ(ttwop, "reachless");
            EXPECT_STREQ(eta, "reachless");
            continue;
        }
        EXPECT_NEAR(double(out.ttwopS), c.dtwopNm / c.speedKn * 3600, 2.0);
        ASSERT_TRUE(out.eta.IsTime()) << eta;
        EXPECT_NEAR(double(out.eta.Seconds()) - now.Seconds(), out.ttwopS + c.followingS, 1.0);
    }
}

TEST_F(MonitoringTest, FinalLegArrivalEndsTheRoute) {
    auto route = RouteThrough({Deg(10, 20), Deg(10, 20.2)}, Template(), "Last");
    StartVoyage(*route, 1);
    const GeoPoint end = route->WayPointAt(1)->m_position;
    TMonitoringReadout out = Step(RouteGeo::Direct(end, 270 * kDeg, 0.05), 90);
    EXPECT_TRUE(pilot->IsFinalLeg());
    EXPECT_NEAR(out.dtwopNm, 0.05, 1e-4) << "no ship-constant advance";
    EXPECT_EQ(out.step, TMonitoringReadout::Shown);
    out = Step(RouteGeo::Direct(end, 90 * kDeg, 0.01), 90);
    EXPECT_EQ(out.step, TMonitoringReadout::RouteEnd);
    EXPECT_EQ(Posted(), (std::vector<std::string>{"WPApp", "OffRt"}));
}

TEST_F(MonitoringTest, PlanWithoutNextWayPointShowsUnknown) {
    auto route = AcrossNorth();
    StartVoyage(*route, 1);
    plan->m_nextWayPoint = nullptr;
    plan->m_currentLeg = nullptr;
    const TMonitoringReadout out = Step(Deg(10, 20), 0);
    EXPECT_EQ(out.caption, "Unknown");
    EXPECT_EQ(out.step, TMonitoringReadout::NoWayPoint);
}

TEST_F(MonitoringTest, ChannelAlarms) {
    auto channelled = AcrossNorth(Template(500));
    auto open = AcrossNorth(Template(0));
    struct Case {
        const char* name;
        TRoute* route;
        double offTrackNm; // to starboard, negative to port
        double courseDeg;
        std::vector<std::string> posts;
    } cases[] = {
        {"inside, on the leg course", channelled.get(), 0.1, 350, {}},
        {"outside the limit, course converging", channelled.get(), 0.5, 351, {"ExDev", "ExDev"}},
        {"course leaving through the right corner", channelled.get(), 0.1, 40, {"ExDev"}},
        {"left of the track heading back", channelled.get(), -0.1, 20, {}},
        {"no channel, far off and leaving", open.get(), 2, 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartVoyage(*c.route, 1);
        const GeoPoint onTrack = RouteGeo::Direct(c.route->WayPointAt(1)->m_position, 170 * kDeg, 5);
        const double side = c.offTrackNm < 0 ? 260 : 80;
        const TMonitoringReadout out =
            Step(RouteGeo::Direct(onTrack, side * kDeg, std::fabs(c.offTrackNm)), c.courseDeg);
        EXPECT_EQ(Posted(), c.posts);
        EXPECT_EQ(out.exceeded, c.offTrackNm == 0.5);
    }
}

TEST_F(MonitoringTest, SteeringSentencesAgreeWithTheWindow) {
    auto route = AcrossNorth();
    StartVoyage(*route, 1);
    ASSERT_TRUE(pilot->Start());
    clock.Advance(20000);
    const GeoPoint onTrack = RouteGeo::Direct(route->WayPointAt(1)->m_position, 170 * kDeg, 5);
    const TMonitoringReadout out = Step(RouteGeo::Direct(onTrack, 80 * kDeg, 0.25), 350);
    std::vector<std::string> apb;
    for (const std::string& s : Received())
        if (s.rfind("$INAPB", 0) == 0)
            apb = Fields(s);
    ASSERT_EQ(apb.size(), 15u);
    EXPECT_NEAR(std::stod(apb[3]), std::fabs(out.xteNm), 0.001);
    EXPECT_EQ(apb[4], "L") << "right of the track steers left";
    EXPECT_EQ(CrossTrackText(out.xteNm).substr(12), "  R");
    EXPECT_EQ(apb[10], "WP2");
    EXPECT_NEAR(std::stod(apb[13]), out.htsDeg, 0.001);
}

TEST(MonitoringTexts, CrossTrackSides) {
    EXPECT_EQ(CrossTrackText(0.0), "XTE  0.00 NM");
    EXPECT_EQ(CrossTrackText(-0.254), "XTE  0.25 NM  R");
    EXPECT_EQ(CrossTrackText(12.5), "XTE 12.50 NM  L");
}

TEST(MonitoringTexts, HeadingToSteer) {
    struct Case {
        double cogDeg, legDeg;
        bool right;
        double htsDeg;
    } cases[] = {
        {350, 20, false, 20}, // 30 degrees across north: the leg
        {0, 59, true, 59},    {0, 61, true, 45},     {0, 61, false, 315},
        {300, 0, true, 345},  {20, 200, false, 335},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cogDeg << " " << c.legDeg);
        EXPECT_NEAR(HeadingToSteer(c.cogDeg * kDeg, c.legDeg * kDeg, c.right) / kDeg, c.htsDeg, 1e-6);
    }
}

TEST(VoyageAlarms, SharedRegistrationIsMadeOnceAndRemovedByTheLastUser) {
    FakeMessageSink sink;
    RegisterVoyageAlarms();
    RegisterVoyageAlarms();
    const auto kinds = sink.Kinds();
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[1].name, "OffRt");
    EXPECT_EQ(kinds[1].text, "Off route");
    EXPECT_EQ(kinds[3].flags, 0x40000110u);
    EXPECT_EQ(kinds[2].timeoutSec, 10u);
    EXPECT_EQ(kinds[2].sound, 0x30u);
    EXPECT_GE(sink.IndicatorOf(""), 0);
    UnregisterVoyageAlarms();
    EXPECT_EQ(sink.Registered(), 5u);
    PostVoyageAlarm(TVoyageAlarm::OffRoute);
    EXPECT_EQ(sink.Count("OffRt"), 1);
    UnregisterVoyageAlarms();
    EXPECT_EQ(sink.Registered(), 0u);
    EXPECT_EQ(sink.IndicatorOf(""), -1);
    UnregisterVoyageAlarms(); // one too many changes nothing
    RegisterVoyageAlarms();
    EXPECT_EQ(sink.Registered(), 5u);
    UnregisterVoyageAlarms();
}

} // namespace
