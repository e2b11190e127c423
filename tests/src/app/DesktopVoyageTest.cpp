// The desktop's voyage actions as one run of the voyage's states, with the real route database,
// logbook and autopilot, the start voyage dialog's stand-in that accepts at once, and the boxes
// answered through the hook: a log without route, a voyage with a plan, another start while it
// runs, the loss of the fix and the restore, the end.
#include "platform/win32/kernel/AtomicFile.h"
#include "src/AppGlobals.h"
#include "src/VirtKeyboard.h"
#include "src/framework/ValueGadgets.h"
#include "src/log/LogBook.h"
#include "src/rps/NavRMWin.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WayPoint.h"
#include "src/safety/SectorsWindow.h"
#include "tests/src/app/NavigationFixture.h"
#include "tests/src/rps/RouteFixtures.h"

#include <filesystem>
#include <string>

namespace {

using TVirtKeyboard = TECSDesktop::TVirtKeyboard;

class DesktopVoyageTest : public NavigationFixture {
protected:
    // A saved route eastwards along the demo position's latitude.
    static void MakeRoute(const char* name) {
        TRouteHandle* handle = g_routeDb->CreateRoute(name);
        ASSERT_NE(handle, nullptr);
        for (double east : {2.0, 6.0, 10.0})
            handle->route->AppendWayPoint(new TWayPoint(DemoPosition(east), 0, ""), &RouteFixtures::Template(),
                                          nullptr, true);
        ASSERT_TRUE(g_routeDb->SaveRoute(name));
        g_routeDb->ReleaseRoute(name);
    }
    static TVoyagePlan* PlanOf(const char* name) {
        TRouteHandle* handle = g_routeDb->GetRoute(name);
        auto* plan = new TVoyagePlan(handle->route, TTime(1767225600), 0, nullptr, nullptr);
        g_routeDb->ReleaseRoute(name);
        return plan;
    }
    std::string VoyageKey() const { return desktop->GetKeyboard()->GetButtonText(TVirtKeyboard::VoyageId); }
    bool KeyEnabled(int id) const { return desktop->GetKeyboard()->IsButtonEnabled(id); }
    int BoxesTitled(const char* title) const {
        int n = 0;
        for (const MessageBoxRecord& box : boxes)
            n += box.caption == title;
        return n;
    }
    void Start(TVoyagePlan* plan) {
        desktop->StartVoyage(plan);
        windows.PumpUntilIdle(); // the stand-in dialog's notification
    }
    void Fix(double east) {
        windows.Advance(2001);
        SetVessel({.position = DemoPosition(east), .courseRad = 1.5708, .speedKn = 10.0});
        PostVessel(0);
    }
};

} // namespace

TEST_F(DesktopVoyageTest, TheVoyageGoesThroughItsStatesWithItsLogbookMonitoringAndAutopilot) {
    ASSERT_NE(g_routeDb, nullptr);
    ASSERT_NE(g_autoPilot, nullptr);
    MakeRoute("Trip");
    MakeRoute("Other");
    TECSDesktop& d = OpenDesktop();
    ASSERT_NE(d.GetKeyboard(), nullptr);
    EXPECT_FALSE(KeyEnabled(TVirtKeyboard::LogEventId));
    Fix(0.0);
    ASSERT_TRUE(d.HasFix());
    EXPECT_TRUE(KeyEnabled(TVirtKeyboard::VoyageId));
    EXPECT_TRUE(KeyEnabled(TVirtKeyboard::NavModeId));
    EXPECT_TRUE(boxes.empty()) << "no stored voyage, no question";

    // "Voyage" without a route: a log only; pressed again, the log is finished.
    Start(nullptr);
    ASSERT_NE(g_logBook, nullptr);
    EXPECT_TRUE(g_logBook->IsLogRunning());
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_EQ(VoyageKey(), "End voyage");
    EXPECT_TRUE(KeyEnabled(TVirtKeyboard::LogEventId));
    EXPECT_TRUE(KeyEnabled(TVirtKeyboard::MobId));
    Start(nullptr);
    EXPECT_EQ(g_logBook, nullptr);
    EXPECT_EQ(VoyageKey(), "Voyage");
    EXPECT_FALSE(KeyEnabled(TVirtKeyboard::LogEventId));

    // A plan while a route-less log runs: that log ends and the voyage starts.
    Start(nullptr);
    TLogBook* routeLess = g_logBook;
    ASSERT_NE(routeLess, nullptr);
    Start(PlanOf("Trip"));
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);
    EXPECT_EQ(g_routeDb->GetVoyage()->m_route->m_name, "Trip");
    ASSERT_NE(g_navRMWin, nullptr);
    EXPECT_TRUE(g_autoPilot->IsVoyageActive());
    ASSERT_NE(g_logBook, nullptr);
    EXPECT_TRUE(g_logBook->IsLogRunning());
    EXPECT_EQ(g_logBook->RouteName(), "Trip");
    EXPECT_EQ(VoyageKey(), "End voyage");

    // Another route while it runs: No keeps the running voyage.
    const std::size_t before = boxes.size();
    answers = {IDNO};
    Start(PlanOf("Other"));
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().caption, "Start voyage");
    EXPECT_EQ(boxes.back().text, "There is already the voyage.Finish it?");
    EXPECT_EQ(g_routeDb->GetVoyage()->m_route->m_name, "Trip");
    EXPECT_NE(g_navRMWin, nullptr);

    // The route of the voyage cannot be deleted.
    EXPECT_FALSE(d.DeleteRoute("Trip"));
    EXPECT_EQ(boxes.back().caption, "Route deleting...");
    EXPECT_TRUE(g_routeDb->IsRouteName("Trip"));

    // The fix lost: the voyage is stored, its window goes, the logbook keeps going.
    TLogBook* voyageLog = g_logBook;
    const std::string logFile = voyageLog->IndexPath();
    windows.Advance(2001);
    SetVessel({.lost = OV_POSITION});
    PostVessel(2);
    EXPECT_FALSE(d.HasFix());
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_TRUE(g_routeDb->IsVoyageStored());
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_FALSE(g_autoPilot->IsVoyageActive());
    EXPECT_EQ(g_logBook, voyageLog);
    EXPECT_FALSE(KeyEnabled(TVirtKeyboard::VoyageId));

    // The fix back: the restore is offered; Yes continues the same logbook and its files. While
    // the question waits, the sectors window has the position the chart and the sensors show.
    bool sectorsHadPosition = false;
    MessageBoxHook fixtureHook;
    fixtureHook = SetMessageBoxHook([&](const MessageBoxRecord& box) {
        sectorsHadPosition = g_sectorsWindow != nullptr && g_sectorsWindow->HasPosition();
        return fixtureHook(box);
    });
    answers = {IDYES};
    Fix(1.0);
    SetMessageBoxHook(fixtureHook);
    EXPECT_TRUE(sectorsHadPosition) << "the sectors window said NO POSITION while the box waited";
    EXPECT_EQ(boxes.back().caption, "Restore voyage");
    EXPECT_EQ(boxes.back().text, "Stored voyage has been found. Restore it?");
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);
    EXPECT_EQ(g_routeDb->GetVoyage()->m_route->m_name, "Trip");
    EXPECT_NE(g_navRMWin, nullptr);
    EXPECT_TRUE(g_autoPilot->IsVoyageActive());
    EXPECT_EQ(g_logBook, voyageLog) << "one logbook object writes the log";
    EXPECT_TRUE(g_logBook->IsLogRunning());
    EXPECT_EQ(g_logBook->IndexPath(), logFile);
    EXPECT_EQ(VoyageKey(), "End voyage");

    // The route monitoring runs at most every 2 s: the heading to steer follows the position of
    // the last step.
    const auto at = [](double east, double northMinutes) {
        GeoPoint position = DemoPosition(east);
        position.lat += deg2nrm(northMinutes / 60.0);
        return position;
    };
    ASSERT_NE(g_navRMWin, nullptr);
    windows.Advance(2001);
    SetVessel({.position = at(2.5, 1.0), .courseRad = 1.5708, .speedKn = 10.0});
    PostVessel(0);
    const float bearing = g_navRMWin->RangeGadget()->GetBearing();
    windows.Advance(1000);
    SetVessel({.position = at(2.5, -1.0), .courseRad = 1.5708, .speedKn = 10.0});
    PostVessel(0);
    EXPECT_EQ(g_navRMWin->RangeGadget()->GetBearing(), bearing) << "1 s later: no step";
    windows.Advance(1001);
    PostVessel(0);
    EXPECT_NE(g_navRMWin->RangeGadget()->GetBearing(), bearing) << "2 s after the last step";

    // The end: nothing of the voyage is left.
    d.SendMessage(WM_COMMAND, 1032, 0);
    windows.PumpUntilIdle();
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_FALSE(g_routeDb->IsVoyageStored());
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_FALSE(g_autoPilot->IsVoyageActive());
    EXPECT_EQ(g_logBook, nullptr);
    EXPECT_EQ(VoyageKey(), "Voyage");
    EXPECT_EQ(BoxesTitled("Logbook"), 0) << "every log started";
    EXPECT_EQ(BoxesTitled("Voyage"), 0);
}

// The failures around the loss of the fix used to pass without a word: a voyage whose file could
// not be written then ended, its monitoring gone; a stored voyage that could not be read back was
// asked for and nothing ran. Each now says what happened and why.
TEST_F(DesktopVoyageTest, AVoyageThatCannotBeKeptOrRestoredThroughTheLossOfTheFixSaysWhy) {
    MakeRoute("Trip");
    OpenDesktop();
    Fix(0.0);
    Start(PlanOf("Trip"));
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);

    // The fix lost while the voyage file cannot be written: the voyage ends and says why.
    int refusedWrites = 0;
    AtomicFileFaults::Install([&](AtomicFileFaults::Step step) {
        refusedWrites += step == AtomicFileFaults::Step::Write;
        return step != AtomicFileFaults::Step::Write;
    });
    boxes.clear();
    windows.Advance(2001);
    SetVessel({.lost = OV_POSITION});
    PostVessel(2);
    AtomicFileFaults::Install(nullptr);
    ASSERT_GT(refusedWrites, 0);
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_FALSE(g_routeDb->IsVoyageStored());
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_FALSE(g_autoPilot->IsVoyageActive());
    ASSERT_EQ(BoxesTitled("Voyage"), 1);
    EXPECT_EQ(boxes.back().text.rfind("The voyage has ended: it could not be kept for the return of the fix\n"
                                      "Reason: Voyage writing error",
                                      0),
              0u)
        << boxes.back().text;

    // Another voyage stored through the loss of the fix, its file spoilt before the fix returns:
    // Yes to the restore says why nothing runs, and the file stays for another try.
    Fix(0.0);
    Start(PlanOf("Trip"));
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);
    windows.Advance(2001);
    SetVessel({.lost = OV_POSITION});
    PostVessel(2);
    ASSERT_TRUE(g_routeDb->IsVoyageStored());
    workspace.Dir().Write("routes/VOYAGE", "not a voyage");
    boxes.clear();
    answers = {IDYES};
    Fix(1.0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Stored voyage has been found. Restore it?");
    EXPECT_EQ(boxes[1].caption, "Restore voyage");
    EXPECT_EQ(boxes[1].text.rfind("Can't restore the voyage\nReason: Voyage file corrupted", 0), 0u)
        << boxes[1].text;
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_TRUE(g_routeDb->IsVoyageStored());
}
