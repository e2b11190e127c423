// The leg object on a map window over a real harbour cell: inserting a way point by a click,
// the leg's properties keeping its label, cancelled dialogs changing nothing, Info and Check
// keeping the command while their dialogs are open, and what its menu offers in each mode, on
// and off the selected way.
#include "src/rps/LegUI.h"

#include "src/AppGlobals.h"
#include "src/rps/Leg.h"
#include "src/rps/LegCheckDlg.h"
#include "src/rps/PVRouteGrid.h"
#include "src/rps/RouteTableDlg.h"
#include "src/rps/RouteTableToggle.h"
#include "src/rps/RubberObjects.h"
#include "src/rps/WayPoint.h"
#include "tests/src/rps/RouteEditingFixture.h"

#include <functional>
#include <string>

using RouteFixtures::Dump;

namespace {

// The base fixture supplies the map window, the route, the charts and the recorded message boxes.
// This class adds only what the leg object needs: the global chart database, switched on by the
// one test that wants it, and two readers for the active object and its dialogs' texts.
class LegUITest : public RouteEditingFixture {
protected:
    // The leg check reads the program's chart database.
    void UseCharts(TPv50Db* charts) { g_pv50Db = charts; }
    // The global pointer is cleared before the base fixture is torn down, so it never outlasts the
    // database it points to and the next test starts without charts again.
    void TearDown() override {
        g_pv50Db = nullptr;
        RouteEditingFixture::TearDown();
    }
    // Null means either that no object is active or that the active one is not a leg object, so a
    // test asserts the result before going through it.
    TLegUI* ActiveLeg() const { return dynamic_cast<TLegUI*>(Caption().GetActiveUIObj()); }
    std::string ItemText(TWindow& dialog, int id) const {
        // The zeroed buffer makes a failed read come back as an empty string; a text longer than
        // 255 characters is cut.
        char text[256] = {};
        ::GetWindowTextA(Item(dialog, id), text, sizeof text);
        return text;
    }
};


TEST_F(LegUITest, InsertPutsAWayPointIntoTheLegWhereTheUserClicks) {
    REQUIRE_HARBOUR();
    Show(true);
    // All legs start out as checked, so that the insertion can be seen to reset the divided leg
    // and to leave its neighbour alone.
    MarkLegsSafe();
    TLeg* leg = Route().Legs()[1];
    // Differs from the 60 the legs have otherwise; the second half can only show 90 by taking it
    // from this leg.
    leg->m_halfWidthM = 90;
    // Kept now because the insertion redirects m_to to the new way point.
    TWayPoint* end = leg->m_to;
    Choose(new TLegUI(leg, m_window.get(), &Route(), nullptr), TLegUI::CmInsert);
    ASSERT_NE(Properties(), nullptr) << "the dialog on both templates";
    ASSERT_NE(Active()->Rubber(), nullptr);
    ASSERT_EQ(Active()->Rubber()->Anchors().size(), 2u) << "lines to the leg's two ends";
    const POINT click{ScreenOf(leg->m_from->m_position).x + 70, ScreenOf(leg->m_from->m_position).y + 60};
    ClickMapAt(click);

    // Four way points and the inserted one.
    ASSERT_EQ(Route().WayPoints().size(), 5u);
    // The existing leg object stays as the first half and now ends at the new way point; a new leg
    // runs from there to the old end. The chain is therefore leg, inserted, end, and pointers to
    // the leg remain usable.
    TWayPoint* inserted = leg->m_to;
    EXPECT_NE(inserted, end);
    EXPECT_EQ(inserted->m_position, GeoOf(click));
    // The divided leg starts at the second way point, so the new one becomes number 3.
    EXPECT_EQ(inserted->m_sequenceNumber, 3);
    ASSERT_NE(inserted->FirstOutgoing(), nullptr);
    EXPECT_EQ(inserted->FirstOutgoing()->m_to, end);
    EXPECT_EQ(inserted->FirstOutgoing()->m_halfWidthM, 90) << "the new half from the leg's parameters";
    EXPECT_EQ(leg->m_checkStatus, LegCheckUnknown) << "the first half runs elsewhere now";
    EXPECT_EQ(leg->m_checkedScale, -1.0);
    EXPECT_EQ(Route().Legs()[0]->m_checkStatus, LegCheckSafe);
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    Hide();
    // XOR drawing vanishes only when the same lines are drawn a second time. Had the route changed
    // without its picture being redrawn, hiding it would leave stray pixels on the chart.
    EXPECT_EQ(MapPixels(Front()), MapPixels(m_chartOnly)) << "the XOR picture followed the model";
}

TEST_F(LegUITest, PropertiesKeepTheLabelAndForgetTheCheck) {
    REQUIRE_HARBOUR();
    TLeg* leg = Route().Legs()[0];
    leg->m_label = "Severn narrows"; // as read from a route file
    Show(true);
    MarkLegsSafe();
    // A copy, since the corners are recomputed inside the leg itself.
    const GeoPoint corner = leg->m_corners[TLeg::StartRight];
    Choose(new TLegUI(leg, m_window.get(), &Route(), nullptr), kPropertiesCommand);
    ASSERT_NE(Properties(), nullptr);
    // Item 205 takes the half width of the channel in metres.
    TypeInto(*Properties(), 205, "150");
    ClickItem(*Properties(), IDOK);
    EXPECT_EQ(leg->m_halfWidthM, 150);
    EXPECT_EQ(leg->m_label, "Severn narrows");
    EXPECT_EQ(leg->m_checkStatus, LegCheckUnknown);
    EXPECT_EQ(leg->m_checkedScale, -1.0);
    EXPECT_NE(leg->m_corners[TLeg::StartRight], corner) << "the channel computed anew";
    EXPECT_TRUE(Route().m_modified);
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
}

TEST_F(LegUITest, CancelledDialogsLeaveTheRouteAsItWas) {
    REQUIRE_HARBOUR();
    // Each row types a value that would show up in the route if Cancel let it through.
    struct Row {
        const char* name;
        UINT command;
        int field;
        const char* text;
    } rows[] = {
        {"insert", TLegUI::CmInsert, 101, "Halfway"},
        {"properties", kPropertiesCommand, 205, "900"},
    };
    Show(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Graph and picture are taken anew for each row, so a change left by the first dialog is
        // reported under its own name and not blamed on the second.
        const std::string graph = Dump(Route());
        const auto picture = Front();
        TLeg* leg = Route().Legs()[1];
        Choose(new TLegUI(leg, m_window.get(), &Route(), nullptr), row.command);
        ASSERT_NE(Properties(), nullptr);
        TypeInto(*Properties(), row.field, row.text);
        ClickItem(*Properties(), IDCANCEL);
        EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
        EXPECT_EQ(Dump(Route()), graph);
        EXPECT_EQ(leg->m_halfWidthM, 60);
        // The picture is compared only once the window has settled, as pending repaints would make
        // the pixels differ for no fault of the dialog.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(MapPixels(Front()), MapPixels(picture)) << "no rubber node or change left";
    }
}

TEST_F(LegUITest, InfoShowsTheRouteTableOnTheLegsRowUntilItCloses) {
    REQUIRE_HARBOUR();
    Show(false);
    TLeg* leg = Route().Legs()[2];
    Choose(new TLegUI(leg, m_window.get(), &Route(), nullptr), TLegUI::CmInfo);
    ASSERT_NE(ActiveLeg(), nullptr);
    ASSERT_NE(ActiveLeg()->RouteTable(), nullptr);
    TRouteTableDlg* table = ActiveLeg()->RouteTable()->GetHostedDialog();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Grid().GetMode(), TPVRouteGrid::LegRows);
    // A leg has no row number of its own here: it is found by the way point it starts from.
    EXPECT_EQ(table->Grid().GetCurrentWayPoint(), leg->m_from) << "the leg's row is the current one";
    ClickMapAt({600, 300}); // the chart's clicks leave the table open
    EXPECT_NE(ActiveLeg(), nullptr);
    ::SendMessage(table->GetHandle(), WM_CLOSE, 0, 0);
    // The command's end is looked for only after the queue has run dry, because closing may leave
    // messages that still have to be handled.
    m_system.PumpUntilIdle();
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
}

// The check writes its findings into the leg while the command stays; closing the dialog ends
// it. Without a chart database the check cannot start: its text is shown and nothing stays.
TEST_F(LegUITest, CheckRunsTheLegCheckOnTheLegUntilItsDialogCloses) {
    REQUIRE_HARBOUR();
    Show(false);
    TLeg* leg = Route().Legs()[1];
    ASSERT_EQ(leg->m_checkStatus, LegCheckUnknown);

    // First run, with the global database still null.
    Choose(new TLegUI(leg, m_window.get(), &Route(), nullptr), TLegUI::CmCheck);
    ASSERT_NE(ActiveLeg(), nullptr);
    EXPECT_LE(ActiveLeg()->Command, 0) << "no command runs";
    EXPECT_EQ(ActiveLeg()->LegCheck(), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].text.empty()) << "the reason the check cannot start";
    EXPECT_EQ(leg->m_checkStatus, LegCheckUnknown);

    // Second run, with charts. The boxes are emptied first so that the later check for none counts
    // this run alone.
    UseCharts(m_db.get());
    boxes.clear();
    Choose(new TLegUI(leg, m_window.get(), &Route(), nullptr), TLegUI::CmCheck);
    ASSERT_NE(ActiveLeg(), nullptr);
    ASSERT_NE(ActiveLeg()->LegCheck(), nullptr);
    TLegCheckDlg* check = ActiveLeg()->LegCheck()->GetHostedDialog();
    ASSERT_NE(check, nullptr);
    // The check runs while messages are pumped, so the test waits for one of two outcomes: a
    // status text beginning with "Finished" or a button reading "Ignore". The result depends on
    // the chart, which is why only "no longer unknown" is asked of the leg afterwards.
    ASSERT_TRUE(PumpUntil([&] {
        return ItemText(*check, 102).rfind("Finished", 0) == 0 || ItemText(*check, 105) == "Ignore";
    })) << ItemText(*check, 102);
    EXPECT_NE(leg->m_checkStatus, LegCheckUnknown) << "the harbour's leg was checked";
    EXPECT_TRUE(Route().m_modified);
    ASSERT_NE(ActiveLeg(), nullptr) << "the findings stay on the screen";
    EXPECT_TRUE(boxes.empty());

    ::SendMessage(check->GetHandle(), WM_CLOSE, 0, 0);
    m_system.PumpUntilIdle();
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
}

TEST_F(LegUITest, TheMenusOfferWhatTheModeAndTheWayAllow) {
    REQUIRE_HARBOUR();
    TLeg* alternative = nullptr;
    // The second way from the first to the third way point gives a leg that is not on the selected
    // way, which the off-way rows need.
    Route().AddAlternativeWay(WayPoint(0), WayPoint(2), &RouteFixtures::Template(), &alternative);
    ASSERT_NE(alternative, nullptr);
    ASSERT_FALSE(alternative->m_onWay);
    struct Row {
        const char* name;
        TRoute::TState state;
        TLeg* leg;
        const char* items;
    } rows[] = {
        {"viewing, on the way", TRoute::StateCompleted, Route().Legs()[0], "Info | --- | Check..."},
        {"viewing, off the way", TRoute::StateCompleted, alternative, "Info | --- | Select way | --- | Check..."},
        {"editing, on the way", TRoute::StateEditing, Route().Legs()[0],
         "Insert | Deviation... | Check | --- | Properties... | --- | Check..."},
        {"editing, off the way", TRoute::StateEditing, alternative,
         "Insert | Deviation... | Check | --- | Select way | Delete way | --- | Properties... | --- | Check..."},
    };
    for (const Row& row : rows) {
        Route().m_state = row.state;
        // The object is built after the state is set and is never made the active one; it lives
        // for one row only. Comparing the whole menu as one string also pins the order and the
        // separators.
        TLegUI object(row.leg, m_window.get(), &Route(), nullptr);
        EXPECT_EQ(MenuItems(*object.GetPopupMenu()), row.items) << row.name;
    }
}

} // namespace
