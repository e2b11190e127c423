// The desktop's logbook, route, tide and legend actions, with stand-in dialog hosts that record
// what the desktop asks of them: events logged into the current logbook, the log event dialog's
// event added or dropped, the logbook windows' toggles, the stored logbook going after its
// viewer, the tide dialog's close, the legend's safety texts and the route deletion's answers.
#include "src/AppGlobals.h"
#include "src/DesktopDialogMakers.h"
#include "src/VesselShape.h"
#include "src/framework/PVLayout.h"
#include "src/log/LogBook.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventDlg.h"
#include "src/rps/RouteDb.h"
#include "src/rps/WayPoint.h"
#include "src/zev/ChartLegend.h"
#include "src/zev/ChartLegendDlg.h"
#include "tests/src/app/NavigationFixture.h"
#include "tests/src/rps/RouteFixtures.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_log; // what the stand-ins were asked, in order

class TStandIn : public IDesktopDialog {
public:
    explicit TStandIn(std::string name) : m_name(std::move(name)) { s_log.push_back("open " + m_name); }
    ~TStandIn() override {
        // The suffix records whether the stored logbook still exists at the moment of closing,
        // which is how a test proves the order of destruction. The chooser closes with no stored
        // logbook, so its line has no suffix.
        s_log.push_back("close " + m_name + (StoredLogBook() != nullptr ? " (stored logbook there)" : ""));
    }

private:
    std::string m_name;
};

class TLogbookStandIn final : public ILogbookWindow {
public:
    TLogbookStandIn() { s_log.push_back("open logbook"); }
    ~TLogbookStandIn() override { s_log.push_back("close logbook"); }
    void SelectEvent(int index) override { s_log.push_back("select " + std::to_string(index)); }
    void FillList() override { s_log.push_back("fill"); }
};

class DesktopActionsTest : public NavigationFixture {
protected:
    DesktopActionsTest() : m_saved(DesktopDialogMakers()) {
        s_log.clear();
        TDesktopDialogMakers& makers = DesktopDialogMakers();
        makers.logbook = [](TPVLayout*, TLogBook&, const TFont&, TWindow*, UINT, UINT) {
            return new TLogbookStandIn;
        };
        // The id becomes part of the name, so the log shows which command the chooser was told to
        // notify with.
        makers.logbookChooser = [](TPVLayout*, const std::string&, const TFont&, TWindow*, UINT id) {
            return new TStandIn("chooser " + std::to_string(id));
        };
        makers.oldLogbookViewer = [](TPVLayout*, TLogBook*, const TFont&, TWindow*, UINT) {
            return new TStandIn("viewer");
        };
    }
    ~DesktopActionsTest() override {
        CloseDesktop();
        DesktopDialogMakers() = m_saved;
    }
    // Keeps the iterator's order, newest event first. An empty logbook gives an empty list.
    std::vector<int> EventTypes() const {
        std::vector<int> types;
        TLogBook::TEventsIterator events(*g_logBook);
        for (TLogEvent* event = events.current(); event != nullptr; event = events.next())
            types.push_back(event->type);
        return types;
    }

private:
    TDesktopDialogMakers m_saved;
};

} // namespace

TEST_F(DesktopActionsTest, EventsGoIntoTheCurrentLogbookAndTheLogbookWindowsToggle) {
    TECSDesktop& d = OpenDesktop();
    SetVessel({});
    PostVessel(0);
    d.LogQuickEvent(); // no logbook: nothing
    d.ShowLogbook(0);  // no logbook: the chooser, notified with 1015
    d.ShowLogbook(0);
    EXPECT_EQ(s_log, (std::vector<std::string>{"open chooser 1015", "close chooser 1015"}));
    s_log.clear();

    d.StartVoyage(nullptr);
    windows.PumpUntilIdle();
    ASSERT_NE(g_logBook, nullptr);
    // Counted after the voyage has started, so that events logged by the start itself do not
    // matter.
    const std::size_t before = EventTypes().size();
    // Command 1001 logs type 0 and then 1012 logs type 3. With the newest first, the list begins
    // 3, 0.
    d.SendMessage(WM_COMMAND, 1001, 0);
    d.SendMessage(WM_COMMAND, 1012, 0);
    std::vector<int> types = EventTypes();
    ASSERT_EQ(types.size(), before + 2);
    EXPECT_EQ(types[0], 3) << "man overboard, newest first";
    EXPECT_EQ(types[1], 0);

    // The log event dialog: Cancel drops its event, OK adds it.
    for (const int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        // Counted afresh on each pass, before the dialog opens: Cancel must leave the count as it
        // is and OK must raise it by one.
        const std::size_t count = EventTypes().size();
        d.ToggleLogEventDialog();
        TLogEventDialog* host = nullptr;
        // Other zones can sit on the bottom side too, so the cast picks out the log event dialog
        // by its type.
        for (auto* link = d.GetLayout()->GetZones(pvSideBottom).Head(); link != nullptr; link = link->next)
            if (auto* dialog = dynamic_cast<TLogEventDialog*>(link->item))
                host = dialog;
        ASSERT_NE(host, nullptr);
        TLogEventDlg* dialog = host->GetHostedDialog();
        ::SendMessageA(::GetDlgItem(dialog->GetHandle(), TLogEventDlg::kTypeId), CB_SETCURSEL, 1, 0);
        Click(::GetDlgItem(dialog->GetHandle(), button)); // on the screen, inside its zone
        EXPECT_EQ(EventTypes().size(), count + (button == IDOK ? 1 : 0));
    }

    // With a logbook its window opens with the event selected and is refilled by a repaint.
    d.ShowLogbook(2);
    d.RepaintMaps();
    // Command 1011 closes the logbook window that ShowLogbook opened, which adds the last entry to
    // the log.
    d.SendMessage(WM_COMMAND, 1011, 0);
    EXPECT_EQ(s_log, (std::vector<std::string>{"open logbook", "select 2", "fill", "close logbook"}));
    s_log.clear();

    // The viewer goes before the stored logbook it shows.
    StoredLogBook() = new TLogBook(*g_logBookDictionary, "stored\\", 0, 0);
    // With a stored logbook set, the first 1015 opens the viewer. The second closes it and deletes
    // the logbook, so the test does not free it.
    d.SendMessage(WM_COMMAND, 1015, 0);
    d.SendMessage(WM_COMMAND, 1015, 0);
    EXPECT_EQ(StoredLogBook(), nullptr);
    EXPECT_EQ(s_log, (std::vector<std::string>{"open viewer", "close viewer (stored logbook there)"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DesktopActionsTest, TheLegendGetsTheDraughtForMissingSafetyTextsAndTheTideCloseOpensNothing) {
    TECSDesktop& d = OpenDesktop();
    char draught[32];
    // Formatted with one decimal, the text the legend is expected to show: a draught of 8 gives
    // "8.0".
    std::snprintf(draught, sizeof draught, "%0.1f", GetVesselShape().Draft);
    const struct {
        const char* what;
        std::optional<std::string> contour, depth;
        std::string shownContour, shownDepth;
    } cases[] = {
        {"both missing", std::nullopt, std::nullopt, draught, draught},
        {"both there", "30", "12.5", "30", "12.5"},
        {"the depth missing", "20", std::nullopt, "20", draught},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The desktop takes the legend over. Nothing is closed between cases, so the second and
        // third reach a desktop that already shows one.
        auto* legend = new ChartLegend;
        (*legend)[ChartLegend::SafetyContour] = c.contour;
        (*legend)[ChartLegend::SafetyDepth] = c.depth;
        d.ShowLegend(legend);
        ASSERT_NE(d.GetLegend(), nullptr);
        const ChartLegend& shown = d.GetLegend()->GetHostedDialog()->GetLegend();
        EXPECT_EQ(shown[ChartLegend::SafetyContour], c.shownContour);
        EXPECT_EQ(shown[ChartLegend::SafetyDepth], c.shownDepth);
    }
    d.SendMessage(WM_COMMAND, 2004, 0);
    EXPECT_EQ(d.GetLegend(), nullptr);

    // Counted once the legend is gone. With no tide dialog open, neither close request may add a
    // zone.
    const std::size_t zones = d.GetLayout()->GetZones(pvSideBottom).Count();
    d.SendMessage(WM_COMMAND, 1055, 0);
    d.ShowTideInfo(TECSDesktop::kCloseTideInfo, 123);
    EXPECT_EQ(d.GetLayout()->GetZones(pvSideBottom).Count(), zones);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DesktopActionsTest, DeletingARouteAsksAndNoLeavesIt) {
    ASSERT_NE(g_routeDb, nullptr);
    TRouteHandle* handle = g_routeDb->CreateRoute("Trip");
    for (double east : {1.0, 2.0})
        handle->route->AppendWayPoint(new TWayPoint(DemoPosition(east), 0, ""), &RouteFixtures::Template(), nullptr,
                                      true);
    ASSERT_TRUE(g_routeDb->SaveRoute("Trip"));
    // The route is saved and then released, so the deletion meets a stored route that the test no
    // longer holds. The handle is not used after this.
    g_routeDb->ReleaseRoute("Trip");
    TECSDesktop& d = OpenDesktop();

    // The answer must be set before the call, because DeleteRoute asks its question before it
    // returns.
    answers = {IDNO};
    try {
        d.DeleteRoute("Trip");
        // Reached only if the call returns normally. A No leaves DeleteRoute by throwing an empty
        // text, so callers must be ready to catch a const char*.
        ADD_FAILURE() << "No is thrown to the caller";
    } catch (const char* text) {
        EXPECT_STREQ(text, "");
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Trip");
    EXPECT_EQ(boxes[0].text, "Do you really want to delete this route?");
    EXPECT_TRUE(g_routeDb->IsRouteName("Trip"));

    answers = {IDYES};
    EXPECT_TRUE(d.DeleteRoute("Trip"));
    EXPECT_FALSE(g_routeDb->IsRouteName("Trip"));
    // A null name gives false and does not throw.
    EXPECT_FALSE(d.DeleteRoute(nullptr));
}
