/*
 * Tests the autopilot's output in two groups: reading and saving its settings, and the sentences
 * it writes once started. In the second group a pseudo-terminal takes the place of the serial
 * line: the autopilot opens the slave side, and the tests flush the output and read the master
 * side. StartOn builds a voyage plan, marks the voyage active and starts; route, way point and
 * steering sentences follow. Time comes from a manual clock, and the clock and the alarm are
 * process-wide, so TearDown has to take both back.
 */
#include "src/apilot/AutoPilot.h"
#include "src/framework/AutoPilotAlarmMessages.h"
#include "tests/src/framework/MessageServerFixture.h"

#include "platform/win32/comm/Comm.h"
#include "platform/win32/kernel/Clock.h"
#include "src/rps/RouteText.h"
#include "src/rps/VoyagePlan.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/apilot/AutopilotTerminal.h"
#include "tests/src/rps/RouteFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace RouteFixtures;

namespace {

constexpr const char* kSettings = "[AutoPilot]\nPresent=1\nCOMName=COM7\nBitRate=4800\nLeftBoard=5.0\n"
                                  "StarBoard=6.5\nShipConstant=20\n";

// Turns the constructor's result into text, so that accepted and refused settings fit into one
// table. Only TRouteFailure is caught; another exception would fail the test. The autopilot lives
// inside the try block and is gone before its directory.
std::string SettingsText(const char* ini) {
    TempDirectory dir;
    dir.Write("NMEA.INI", ini);
    try {
        TAutoPilot pilot((dir / "NMEA.INI").c_str());
        return "(accepted)";
    } catch (const TRouteFailure& failure) {
        return failure.what();
    }
}

TEST(AutoPilotSettingsTest, RequiredSettings) {
    // Each refused case lacks one setting, or holds a radius of 0.0, which counts as missing too.
    struct Case {
        const char* name;
        const char* ini;
        const char* text;
    } cases[] = {
        {"complete", kSettings, "(accepted)"},
        {"no autopilot needs no port",
         "[AutoPilot]\nPresent=0\nLeftBoard=5.0\nStarBoard=6.5\nShipConstant=20\n", "(accepted)"},
        {"port missing", "[AutoPilot]\nPresent=1\nBitRate=4800\nLeftBoard=5\nStarBoard=6\nShipConstant=20\n",
         "Missing required information : autopilot's COM port.\n\nRun configuration utillity."},
        {"baud rate missing",
         "[AutoPilot]\nPresent=1\nCOMName=COM7\nLeftBoard=5\nStarBoard=6\nShipConstant=20\n",
         "Missing required information : autopilot's COM port baud rate.\n\nRun configuration utillity."},
        {"radii required without an autopilot too", "[AutoPilot]\nPresent=0\nStarBoard=6\nShipConstant=20\n",
         "Missing required information : port turning circle radius.\n\nRun configuration utillity."},
        {"starboard radius", "[AutoPilot]\nLeftBoard=5\nStarBoard=0.0\nShipConstant=20\n",
         "Missing required information : starboard turning circle radius.\n\nRun configuration utillity."},
        {"ship constant", "[AutoPilot]\nLeftBoard=5\nStarBoard=6\n",
         "Missing required information : ship constant value.\n\nRun configuration utillity."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsText(c.ini), c.text);
    }
}

TEST(AutoPilotSettingsTest, ShippedSettingsAreComplete) {
    TAutoPilot pilot(ZEV_SOURCE_DIR "/data/NMEA.INI");
    EXPECT_FALSE(pilot.IsPresent());
    EXPECT_GT(pilot.GetShipConstant(), 0u);
}

TEST(AutoPilotSettingsTest, SavedSettingsReadBack) {
    TempDirectory dir;
    dir.Write("NMEA.INI", kSettings);
    {
        // This autopilot is destroyed before the second one reads the file, so the values found
        // later can only come from what was saved.
        TAutoPilot pilot((dir / "NMEA.INI").c_str());
        EXPECT_EQ(pilot.GetShipConstant(), 20u);
        EXPECT_STREQ(pilot.GetComName(), "COM7");
        pilot.SetComName("COM12");
        pilot.SetLeftBoard(3.25);
        pilot.SetBitRate(38400);
        pilot.SaveSettings();
    }
    TAutoPilot pilot((dir / "NMEA.INI").c_str());
    EXPECT_STREQ(pilot.GetComName(), "COM12");
    EXPECT_EQ(pilot.GetLeftBoard(), 3.25);
    // Not changed above, so saving also has to carry over the settings nobody touched.
    EXPECT_EQ(pilot.GetStarBoard(), 6.5);
    EXPECT_EQ(pilot.GetBitRate(), 38400u);
    EXPECT_EQ(pilot.GetApbPeriod(), 10u);
    EXPECT_EQ(pilot.GetPreTurnAlarm(), 30u);
}

// Locks around the list, so a report from another thread cannot collide with a count.
class RecordingAlarm : public IAutoPilotAlarm {
public:
    void AutoPilotOutputFailed(const std::string& text) override {
        std::lock_guard guard(lock);
        texts.push_back(text);
    }
    std::size_t Count() {
        std::lock_guard guard(lock);
        return texts.size();
    }
    std::mutex lock;
    std::vector<std::string> texts;
};

// The autopilot on COM7, a pseudo-terminal whose master side plays the autopilot.
class AutoPilotOutputTest : public testing::Test {
protected:
    void SetUp() override {
        char name[256];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        // The port, the clock and the alarm are all in place before the autopilot is constructed.
        setenv("ZEV_COM7", name, 1);
        InstallCommDevices();
        dir.Write("NMEA.INI", kSettings);
        Clock::Install(&clock);
        TAutoPilot::SetAlarm(&alarm);
        pilot = std::make_unique<TAutoPilot>((dir / "NMEA.INI").c_str());
    }
    void TearDown() override {
        // The autopilot goes first, as it may still be using the alarm, the clock and the line.
        // master can be -1 here when a test has closed it already; that close merely fails.
        pilot.reset();
        TAutoPilot::SetAlarm(nullptr);
        Clock::Install(nullptr);
        close(master);
        close(slave);
        unsetenv("ZEV_COM7");
    }

    // Everything the autopilot received so far, cut into sentences by the navigation's own NMEA
    // input, which checks each checksum.
    std::vector<std::string> Received() {
        pilot->Flush();
        return ReadSentences(master);
    }

    // nextIndex counts from 0 while the names in the sentences count from 1, so 2 makes WP3 the
    // next way point. The plan is built on the caller's route, which has to stay alive while the
    // plan is used. A failed assertion leaves only this helper, not the test that called it.
    void StartOn(TRoute& route, int nextIndex) {
        route.m_state = TRoute::StateCompleted;
        plan = std::make_unique<TVoyagePlan>(&route, TTime(), 0, route.WayPointAt(nextIndex), nullptr);
        pilot->SetVoyageActive(true);
        ASSERT_TRUE(pilot->Start());
    }

    TempDirectory dir;
    ManualClock clock;
    RecordingAlarm alarm;
    int master = -1, slave = -1;
    std::unique_ptr<TAutoPilot> pilot;
    std::unique_ptr<TVoyagePlan> plan;
};

// No voyage was made active, so Start refuses, and a sentence sent while stopped is dropped rather
// than kept for later.
TEST_F(AutoPilotOutputTest, NothingStartsWithoutAVoyage) {
    EXPECT_FALSE(pilot->Start());
    EXPECT_FALSE(pilot->IsRunning());
    pilot->SendWPL(Deg(1, 1), 1);
    EXPECT_TRUE(Received().empty());
}

TEST_F(AutoPilotOutputTest, RouteTransferOfAThreeLegRoute) {
    auto route = RouteThrough(
        {Deg(-(59 + 30.5 / 60), -(10 + 15.25 / 60)), Deg(-59.6, -10.1), Deg(-59.7, -10.0), Deg(-59.8, -9.9)},
        Template(), "Home, sweet*home");
    StartOn(*route, 0);
    pilot->SendRoute(*plan);
    EXPECT_TRUE(pilot->IsRouteSent());
    pilot->SendRoute(*plan); // once per start
    // Each leg gives its route sentence and then its starting point; the route's end comes last,
    // so four points make seven sentences. The comma and the asterisk are gone from the name,
    // since both have a meaning inside a sentence.
    const std::vector<std::string> expected = {
        "$INRTE,3,1,w,Home sweethome,WP1,WP2", "$INWPL,5930.500,S,01015.250,W,WP1",
        "$INRTE,3,2,w,Home sweethome,WP2,WP3", "$INWPL,5936.000,S,01006.000,W,WP2",
        "$INRTE,3,3,w,Home sweethome,WP3,WP4", "$INWPL,5942.000,S,01000.000,W,WP3",
        "$INWPL,5948.000,S,00954.000,W,WP4",
    };
    EXPECT_EQ(Received(), expected);
}

TEST_F(AutoPilotOutputTest, TransferScheduleFromTheNextWayPoint) {
    auto route = RouteThrough({Deg(1, 1), Deg(1, 2), Deg(1, 3), Deg(1, 4), Deg(1, 5)}, Template(), "R");
    // WP3 is next, so two of the four legs remain, and they are numbered anew as 1 and 2 of 2.
    StartOn(*route, 2);
    pilot->SendRoute(*plan);
    std::vector<std::string> kinds;
    // Keeps the fields of a route sentence after its header, and of a way point sentence only the
    // name behind the last comma.
    for (const std::string& s : Received())
        kinds.push_back(s.substr(0, 6) == "$INRTE" ? s.substr(7) : s.substr(s.rfind(',') + 1));
    EXPECT_EQ(kinds, (std::vector<std::string>{"2,1,w,R,WP3,WP4", "WP3", "2,2,w,R,WP4,WP5", "WP4", "WP5"}));
}

TEST_F(AutoPilotOutputTest, OnlyTheEndLeftNeverNamesWaypointZero) {
    auto longer = RouteThrough({Deg(1, 1), Deg(1, 2), Deg(1, 3)}, Template(), "R");
    // The next way point is the route's last, so no leg starts there; the sentence takes WP2 as
    // the start of the leg that leads to it. A route of one point has no such neighbour and names
    // WP1 alone.
    StartOn(*longer, 2);
    pilot->SendRoute(*plan);
    const auto sent = Received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "$INRTE,1,1,w,R,WP2,WP3");

    auto single = RouteThrough({Deg(1, 1)}, Template(), "One");
    // The route goes out once per start, so the output has to be stopped and started again to send
    // another.
    pilot->Stop();
    StartOn(*single, 0);
    pilot->SendRoute(*plan);
    const auto one = Received();
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0], "$INRTE,1,1,w,One,WP1");
    EXPECT_EQ(one[1].substr(one[1].rfind(',')), ",WP1");
}

TEST_F(AutoPilotOutputTest, SteeringOncePerPeriodArrivalOnlyFirst) {
    auto route = RouteThrough({Deg(1, 1), Deg(1, 2), Deg(1, 3)}, Template(), "R");
    StartOn(*route, 1);
    pilot->SetLeg(route->Legs()[0], 0);
    // Ten steps of 2 s against a period of 10 s: only steps 4 and 9 send. Step 4 is even and
    // passes 0.25, which gives R; step 9 is odd and passes -0.25, which gives L.
    for (int step = 0; step < 10; ++step) {
        clock.Advance(2000);
        pilot->SendAPB(step % 2 ? -0.25 : 0.25, pilot->GetLegCourse(), 2, 1.5, 1.6);
    }
    const auto sent = Received();
    ASSERT_EQ(sent.size(), 2u); // at 10 s and 20 s
    EXPECT_NE(sent[0].find(",R,N,A,V,"), std::string::npos) << sent[0];
    EXPECT_NE(sent[1].find(",L,N,V,V,"), std::string::npos) << sent[1];
    EXPECT_NE(sent[0].find(",WP2,"), std::string::npos);
}

TEST_F(AutoPilotOutputTest, PerpendicularAtTheLegsEnd) {
    auto route = RouteThrough({Deg(0, 0), Deg(0, 1)}, Template(), "R");
    pilot->SetLeg(route->Legs()[0], 0);
    // The leg follows the equator from 0 to 1 degree of longitude, so its course is due east, a
    // quarter turn in radians.
    const double east = RouteGeo::kPi / 2;
    pilot->CheckPerpendicular(Deg(0.01, 0.9), east);
    EXPECT_FALSE(pilot->IsPerpendicularPassed());
    EXPECT_TRUE(pilot->IsLegWatched());
    pilot->CheckPerpendicular(Deg(0.01, 0.5), -east); // sailing away from the leg: not watched
    EXPECT_FALSE(pilot->IsPerpendicularPassed());
    // Longitude 1.001 lies beyond the leg's end, and being slightly south of the track does not
    // matter. Once passed, the leg is no longer watched.
    pilot->CheckPerpendicular(Deg(-0.01, 1.001), east);
    EXPECT_TRUE(pilot->IsPerpendicularPassed());
    EXPECT_FALSE(pilot->IsLegWatched());
}

TEST_F(AutoPilotOutputTest, StalledAutopilotDoesNotHoldTheCaller) {
    auto route = RouteThrough({Deg(1, 1), Deg(1, 2)}, Template(), "R");
    StartOn(*route, 0);
    // The autopilot reads nothing: the line's buffer fills and the writer blocks in a write.
    for (int i = 0; i < 5000; ++i)
        pilot->SendWPL(Deg(1, 1), i);
    // Getting here at all shows that SendWPL returned each time although nobody was reading the
    // line.
    EXPECT_GE(alarm.Count(), 1u);
    EXPECT_NE(alarm.texts[0].find("autopilot"), std::string::npos);
    // Stopping abandons the blocked write at once.
    pilot->Stop();
    EXPECT_FALSE(pilot->IsRunning());
}

// The process-wide adapter posts a write failure to the installed message server's alarm class.
TEST_F(AutoPilotOutputTest, AWriteFailureOnAClosedLineIsAnAlarmOfTheMessageServer) {
    MessageServerFixture server;
    // Takes the place of the recording alarm that SetUp installed.
    TAutoPilot::SetAlarm(&TAutoPilotAlarmMessages::Instance());
    const int cls = server.ClassNamed("APilot");
    ASSERT_GT(cls, 0);
    auto route = RouteThrough({Deg(1, 1), Deg(1, 2)}, Template(), "R");
    StartOn(*route, 0);
    close(master); // the autopilot's side goes: every write fails
    // Keeps TearDown from closing a descriptor number that may meanwhile belong to something else.
    master = -1;
    // A failure shows up some time after SendWPL has returned, so the loop goes on sending until
    // the alarm is there, for at most 60 seconds. This is real time, because the manual clock does
    // not advance by itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; server.CountOfKind(cls, "APOut") == 0 && std::chrono::steady_clock::now() < deadline; ++i) {
        pilot->SendWPL(Deg(1, 1), i);
        std::this_thread::yield();
    }
    ASSERT_EQ(server.CountOfKind(cls, "APOut"), 1); // raised once per voyage
    EXPECT_NE(server.Texts(cls)[0].find("autopilot"), std::string::npos);
    ASSERT_FALSE(RecordedSounds().empty());
    EXPECT_EQ(RecordedSounds()[0].beepType, 0x30u);
    // Stops the output while server still exists; it is local to this test and is destroyed before
    // TearDown runs.
    pilot->Stop();
}

} // namespace
