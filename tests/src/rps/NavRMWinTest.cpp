// The route monitoring window docked in a controls zone of a headless layout, driven by the
// monitoring step with the real voyage plan and autopilot (not present: no port).
#include "src/rps/NavRMWin.h"

#include "platform/win32/kernel/Clock.h"
#include "src/apilot/AutoPilot.h"
#include "src/framework/PVControlsZone.h"
#include "src/rps/VoyageAlarms.h"
#include "src/rps/VoyagePlan.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/rps/RouteFixtures.h"
#include "tests/support/FakeMessageSink.h"
#include "tests/support/FilledBitmap.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace RouteFixtures;

namespace {

// Turns degrees into the radians that the geometry functions and the vessel's course take.
constexpr double kDeg = RouteGeo::kPi / 180;

// The desktop as the window's command target: counts the end-of-voyage commands.
class TCommandTarget : public TWindow {
public:
    explicit TCommandTarget(TWindow* parent) : TWindow(parent, "Desktop commands") {}
    // The comparison adds 1 for the end-of-voyage command and 0 for others; every command still
    // goes on to the base class.
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override {
        endOfVoyage += id == TNavRMWin::kEndOfVoyageCommand;
        return TWindow::EvCommand(id, control, notifyCode);
    }
    int endOfVoyage = 0;
};

// One monitoring window per test on a voyage that is already under way. The same autopilot object
// serves as the global one and as the plan's steering, so both see the same settings and leg
// state.
class NavRMWinTest : public testing::Test {
protected:
    void SetUp() override {
        Clock::Install(&clock);
        // Present=0 keeps the serial port out of it, while the turning circles of 0.5 NM to port
        // and 0.65 NM to starboard and the 36 s ship constant still shape the wheel-over point.
        dir.Write("NMEA.INI", "[AutoPilot]\nPresent=0\nLeftBoard=5.0\nStarBoard=6.5\nShipConstant=36\n");
        pilot = std::make_unique<TAutoPilot>((dir / "NMEA.INI").c_str());
        g_autoPilot = pilot.get();
        TVoyagePlan::SetSteering(pilot.get());
        RegisterVoyageAlarms();
        // Grey, green and red, handed to the window below; the fixture keeps the handles and
        // deletes them in TearDown.
        for (COLORREF colour : {RGB(128, 128, 128), RGB(0, 160, 0), RGB(255, 0, 0)})
            bitmaps.push_back(FilledBitmap(colour));
        zone = new TPVControlsZone(fixture.layout, 0, 100);
        zone->Create();
        fixture.layout->AddZone(zone, 0);
        const GeoPoint turn = Deg(10, 20);
        // The course changes from 350 to 10 degrees at the middle way point, a starboard turn of
        // 20 degrees. The template gives the channel a half width of 500 m.
        route = RouteThrough(
            {RouteGeo::Direct(turn, 170 * kDeg, 10), turn, RouteGeo::Direct(turn, 10 * kDeg, 10)},
            Template(500), "Harbour approach");
        route->m_state = TRoute::StateCompleted;
        plan = std::make_unique<TVoyagePlan>(route.get(), TTime(), 0, route->WayPointAt(1), nullptr);
        plan->m_currentLeg = route->Legs()[0]; // under way to the second way point
        target = new TCommandTarget(fixture.frame);
        target->Create();
        window = new TNavRMWin(zone, target, large, normal, bitmaps);
        fixture.system.PumpUntilIdle();
    }
    // The globals and the clock must be unhooked here, while the members they point to still
    // exist; those are destroyed only after this method returns.
    void TearDown() override {
        UnregisterVoyageAlarms();
        TVoyagePlan::SetSteering(nullptr);
        g_autoPilot = nullptr;
        for (HBITMAP bitmap : bitmaps)
            DeleteObject(bitmap);
        Clock::Install(nullptr);
    }
    // Advances the clock by two seconds, hands the window one vessel fix and lets the resulting
    // messages run, so a test can read the gadgets right afterwards.
    void Step(GeoPoint position, double courseDeg, double speedKn = 10) {
        clock.Advance(2000);
        window->UpdateMonitoring({true, true, true, position, courseDeg * kDeg, speedKn}, *plan);
        fixture.system.PumpUntilIdle();
    }
    std::string Text(int id) { return window->TextGadget(id)->GetValue(); }
    // In these tests 1 is the normal state and 2 the alarm state.
    unsigned State(int id) { return window->TextGadget(id)->GetState(); }
    void Shot(const char* name) {
        std::filesystem::create_directories("build/artefacts");
        EXPECT_TRUE(fixture.system.Screenshot(std::string("build/artefacts/") + name));
    }

    FakeMessageSink sink;
    LayoutFixture fixture;
    ManualClock clock;
    TempDirectory dir;
    std::unique_ptr<TAutoPilot> pilot;
    std::vector<HBITMAP> bitmaps;
    TFont large{"Arial", -16};
    TFont normal{"Arial", -12};
    TPVControlsZone* zone = nullptr;
    std::unique_ptr<TRoute> route;
    // Declared after the pilot and the route, hence destroyed before both, since it was built on a
    // plain pointer to the route.
    std::unique_ptr<TVoyagePlan> plan;
    TCommandTarget* target = nullptr;
    TNavRMWin* window = nullptr;
};

TEST_F(NavRMWinTest, DockedInTheControlsZoneShowingTheSteeringData) {
    EXPECT_EQ(window->GetParent(), zone);
    // Placeholder texts, before the first step has run.
    EXPECT_EQ(Text(TNavRMWin::EtaId), "00.00.00 00:00");
    EXPECT_EQ(Text(TNavRMWin::XteId), "XTE");
    const GeoPoint turn = route->WayPointAt(1)->m_position;
    // 5 NM back along the incoming leg, then 0.1 NM out on 260 degrees, which is to port of the
    // 350 degree course; hence the L.
    Step(RouteGeo::Direct(RouteGeo::Direct(turn, 170 * kDeg, 5), 260 * kDeg, 0.1), 350);
    EXPECT_EQ(Text(TNavRMWin::CaptionId), "Harbour approach, WP 2");
    EXPECT_EQ(Text(TNavRMWin::XteId), "XTE  0.10 NM  L");
    EXPECT_EQ(State(TNavRMWin::XteId), 1u);
    EXPECT_EQ(State(TNavRMWin::TtwopId), 1u);
    EXPECT_EQ(Text(TNavRMWin::TtwopId).substr(0, 6), "TTWOP ");
    EXPECT_EQ(Text(TNavRMWin::EtaId).substr(0, 4), "ETA ");
    // Half the 20 degree turn gives a tangent of 0.65 * tan 10 = 0.115 NM, and 36 s at 10 knots
    // are another 0.1 NM, so about 4.785 NM remain of the 5.
    EXPECT_NEAR(window->RangeGadget()->GetRange(), 5 - 0.65 * std::tan(10 * kDeg) - 0.1, 0.01);
    Shot("route-monitoring-normal.png");
}

// A caption wider than its gadget keeps the way point it names: the route's name gives up
// characters from its middle, so "Harbour approach 1, WP 2" never reads "Harbour approach 1, WP ]".
TEST_F(NavRMWinTest, ACaptionTooLongForItsGadgetKeepsItsWayPoint) {
    // The name has to be set before the step, which builds the caption from it.
    route->m_name = "Harbour approach north 1";
    const GeoPoint turn = route->WayPointAt(1)->m_position;
    Step(RouteGeo::Direct(RouteGeo::Direct(turn, 170 * kDeg, 5), 260 * kDeg, 0.1), 350);
    const TPvTextGadget& caption = *window->TextGadget(TNavRMWin::CaptionId);
    ASSERT_EQ(caption.GetValue(), "Harbour approach north 1, WP 2");
    TScreenDC dc;
    dc.SelectObject(static_cast<HFONT>(normal));
    const auto width = [&](const char* text) { return dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx; };
    // The first width holds the whole caption; the other two force it to be shortened.
    for (int room : {1000, 120, 80}) {
        SCOPED_TRACE(room);
        TValueTexts texts;
        // Formatted afresh for each width, because FitTexts shortens the texts in place.
        ASSERT_TRUE(caption.FormatTexts(texts));
        caption.FitTexts(texts, room);
        const std::string shown = texts.First;
        if (room == 1000) {
            EXPECT_EQ(shown, "Harbour approach north 1, WP 2") << "room enough: whole";
            continue;
        }
        EXPECT_LE(width(shown.c_str()), room) << shown;
        // The last six characters are the comma, the space and the way point's name.
        EXPECT_EQ(shown.substr(shown.size() - 6), ", WP 2") << shown;
        EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    }
}

// A step that works out no heading to steer (the one that switches to the next leg), and the
// window before its first step, show none: dashes where the digits stood, never "HTS 0.0\xB0",
// which reads as a course to steer north.
TEST_F(NavRMWinTest, AStepWithoutAHeadingToSteerShowsNone) {
    const GeoPoint turn = route->WayPointAt(1)->m_position;
    // Joins both texts of the range gadget, so that one search for digits covers the two.
    const auto shown = [&] {
        TValueTexts texts;
        EXPECT_TRUE(window->RangeGadget()->ShownTexts(texts));
        return std::string(texts.First) + " | " + texts.Second;
    };
    const auto hasDigit = [](const std::string& text) {
        return text.find_first_of("0123456789") != std::string::npos;
    };
    EXPECT_FALSE(hasDigit(shown())) << "before the first step: " << shown();
    Step(RouteGeo::Direct(RouteGeo::Direct(turn, 170 * kDeg, 5), 260 * kDeg, 0.1), 350);
    EXPECT_TRUE(hasDigit(shown())) << shown();

    // 0.1 NM beyond the turn on the new course is past the perpendicular through the way point, so
    // this step only switches the leg.
    Step(RouteGeo::Direct(turn, 10 * kDeg, 0.1), 10);
    ASSERT_EQ(plan->m_nextWayPoint, route->WayPointAt(2)) << "the leg switched";
    EXPECT_FALSE(hasDigit(shown())) << shown();
    EXPECT_NE(shown().find("HTS"), std::string::npos) << "the label stays: " << shown();

    // The next step already runs on the new leg and works out a heading again.
    Step(RouteGeo::Direct(turn, 10 * kDeg, 0.5), 10);
    EXPECT_TRUE(hasDigit(shown())) << "on the final leg: " << shown();
}

TEST_F(NavRMWinTest, AlarmsThenTheRouteEndFreezesTheWindow) {
    const GeoPoint turn = route->WayPointAt(1)->m_position;
    // Off the channel to starboard, five minutes from the wheel-over point.
    pilot->SetPreTurnAlarm(400);
    // 0.4 NM are about 741 m, well outside the 500 m half width, and the time to the wheel-over
    // point lies below the 400 s set for the alarm. One position thus raises both alarms.
    Step(RouteGeo::Direct(RouteGeo::Direct(turn, 170 * kDeg, 1), 80 * kDeg, 0.4), 350);
    EXPECT_EQ(State(TNavRMWin::TtwopId), 2u);
    EXPECT_EQ(State(TNavRMWin::XteId), 2u);
    EXPECT_EQ(Text(TNavRMWin::XteId), "XTE  0.40 NM  R");
    // At least one, as a single step can post this alarm twice: for the position outside the
    // channel and for the course leading out of it.
    EXPECT_GE(sink.Count("ExDev"), 1);
    EXPECT_GE(sink.Count("WPApp"), 1);
    Shot("route-monitoring-alarm.png");

    // Past the turn onto the final leg, then past the route's end.
    const GeoPoint end = route->WayPointAt(2)->m_position;
    // Switching to the final leg must not yet send the end-of-voyage command.
    Step(RouteGeo::Direct(turn, 10 * kDeg, 0.1), 10);
    EXPECT_EQ(plan->m_nextWayPoint, route->WayPointAt(2));
    EXPECT_EQ(target->endOfVoyage, 0);
    // 0.01 NM past the last way point is enough to end the route: the window finishes, the command
    // goes out once and the off-route alarm is posted.
    Step(RouteGeo::Direct(end, 10 * kDeg, 0.01), 10);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(target->endOfVoyage, 1);
    EXPECT_EQ(sink.Count("OffRt"), 1);
    EXPECT_EQ(sink.Count("WPApp"), 3) << "the approach, the turn and the arrival";
    const std::string caption = Text(TNavRMWin::CaptionId);
    // A position far from the route would change every text and post alarms again if the window
    // still took steps.
    Step(Deg(0, 0), 0);
    EXPECT_EQ(Text(TNavRMWin::CaptionId), caption) << "finished: nothing more is shown";
    EXPECT_EQ(sink.Count("OffRt"), 1);
}

} // namespace
