// The route table on a fixture route with an alternative way: the rows along the selected way
// in both modes, with and without a voyage plan, reversed; the leg-check texts; "Go to..."; the
// refresh that follows the own vessel during a voyage on the manual clock.
#include "src/rps/RouteTableDlg.h"

#include "src/framework/TimeTexts.h"
#include "src/rps/RouteTableToggle.h"
#include "tests/src/rps/RouteDialogFixtures.h"

#include <gtest/gtest.h>

using namespace RouteFixtures;

namespace {

constexpr UINT kNotifyId = 1054;

struct RouteTableFixture : RouteDialogFixture {
    // W1 .. W4 east along 10 N, W5 half a degree north of W4; an alternative way W1 -> A.
    RouteTableFixture() {
        TRouteHandle* handle = db->CreateRoute("Passage");
        route = handle->route;
        for (double lon : {0.0, 0.5, 1.0, 1.5})
            route->AppendWayPoint(
                new TWayPoint(Deg(10, lon), 0, ("W" + std::to_string(route->WayPoints().size() + 1)).c_str()),
                &Template(), nullptr, true);
        route->AppendWayPoint(new TWayPoint(Deg(10.5, 1.5), 0, "W5"), &Template(), nullptr, true);
        route->AddAlternativeWay(route->WayPointAt(0), new TWayPoint(Deg(9.5, 0.5), 0, "A"), &Template(),
                                 nullptr);
        route->WayPointAt(1)->m_turnRadiusM = 250;
        route->WayPointAt(1)->m_remark = "pilot on board";
        db->SaveRoute("Passage");
    }
    ~RouteTableFixture() {
        Close();
        db->ReleaseRoute("Passage");
    }
    TLeg* WayLeg(int fromIndex) const { return TRoute::NextLeg(route->WayPointAt(fromIndex), false); }

    void Open(TVoyagePlan* plan, TPVRouteGrid::TMode mode = TPVRouteGrid::WayPointRows) {
        table = new TRouteTableDialog("Passage", plan, layout, *font, &owner, kNotifyId, mode, 0);
        table->Create();
        owner.onNotify = [this](UINT) { Close(); };
        system.PumpUntilIdle();
    }
    void Close() {
        delete table;
        table = nullptr;
    }
    TRouteTableDlg& Dlg() const { return *table->GetHostedDialog(); }
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < Dlg().Grid().GetItemCount(); ++row)
            cells.push_back(Dlg().Grid().GetItemText(row, column));
        return cells;
    }
    std::string Static(int id) const {
        char text[128] = {};
        ::GetWindowTextA(Dlg().GetDlgItem(id), text, sizeof text);
        return text;
    }
    static std::string Span(std::uint32_t seconds) {
        char text[kTimeTextSize] = {};
        const unsigned long value = seconds;
        FormatTimeSpanText(value, text, sizeof text);
        return text;
    }

    TRoute* route = nullptr;
    TRouteTableDialog* table = nullptr;
};

TEST(RouteTableDlg, WayPointRowsAlongTheSelectedWayWithoutAPlan) {
    RouteTableFixture f;
    f.Open(nullptr);
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"1", "2", "3", "4", "5"})); // not the alternative's "A"
    EXPECT_EQ(f.Column(3), (std::vector<std::string>{"W1", "W2", "W3", "W4", "W5"}));
    EXPECT_EQ(f.Column(1)[4], RouteGeo::LatitudeText(Deg(10.5, 1.5).lat));
    EXPECT_EQ(f.Column(2)[4], RouteGeo::LongitudeText(Deg(10.5, 1.5).lon));
    // Times to go from the route's start at the leg speeds (10 kn): two legs of about 29.55 NM.
    const std::vector<std::string> ttg = f.Column(4);
    EXPECT_EQ(ttg[0], "unknown");
    EXPECT_EQ(ttg[2], " 5h 55m");
    EXPECT_EQ(f.Column(5), std::vector<std::string>(5, "unknown"));
    EXPECT_EQ(f.Column(6), (std::vector<std::string>{"unknown", "250", "unknown", "unknown", "unknown"}));
    EXPECT_EQ(f.Column(7)[1], "pilot on board");
    EXPECT_EQ(f.Static(103), "Passage");
    EXPECT_EQ(f.Static(104), "    118.7");
    EXPECT_EQ(f.Static(106), "unknown");
    EXPECT_EQ(f.Static(108), "Legs");
    f.Artefact("route-table.png");
}

TEST(RouteTableDlg, LegRowsShowTheCheckSpeedAndCourse) {
    RouteTableFixture f;
    // Checked through every level; stopped after some levels; dangerous; never checked.
    f.WayLeg(0)->m_checkStatus = LegCheckSafe;
    f.WayLeg(0)->m_checkedScale = -1.0;
    f.WayLeg(1)->m_checkStatus = LegCheckSafe;
    f.WayLeg(1)->m_checkedScale = 50000.0;
    f.WayLeg(2)->m_checkStatus = LegCheckDanger;
    f.WayLeg(2)->m_checkedScale = 22000.0;
    f.WayLeg(3)->m_speedKn = 0;
    f.WayLeg(3)->m_halfWidthM = 0;
    f.Open(nullptr);
    f.Click(f.Dlg().GetDlgItem(108));
    EXPECT_EQ(f.Static(108), "WPs");
    EXPECT_EQ(f.Column(0), (std::vector<std::string>{"Safe", "Unknown", "Danger.", "Unknown"}));
    EXPECT_EQ(f.Column(1)[3], RouteGeo::LatitudeText(Deg(10, 1.5).lat).substr(0, 16) + ":" +
                                  RouteGeo::LongitudeText(Deg(10, 1.5).lon).substr(0, 16));
    EXPECT_EQ(f.Column(2), (std::vector<std::string>{"500", "500", "500", "unknown"}));
    EXPECT_EQ(f.Column(3)[3], "  0.0\xB0"); // due north
    EXPECT_NEAR(std::stod(f.Column(4)[3]), 29.86, 0.01);
    EXPECT_EQ(f.Column(5), (std::vector<std::string>{"10", "10", "10", "unknown"}));
    EXPECT_EQ(f.Column(6)[3], "unknown");
    EXPECT_EQ(f.Column(6)[0], RouteTableFixture::Span(f.WayLeg(0)->GetPassageTime(0.0)));
}

TEST(RouteTableDlg, AReversedVoyageRunsBackwardsWithItsTimes) {
    RouteTableFixture f;
    auto* plan = new TVoyagePlan(f.route, TTime(1767225600), 1, nullptr, nullptr);
    f.db->SetVoyage(plan);
    f.vessel.position = Deg(10.5, 1.5);
    f.Open(plan);
    EXPECT_EQ(f.Column(3), (std::vector<std::string>{"W5", "W4", "W3", "W2", "W1"}));
    EXPECT_NE(f.Column(5)[4], "unknown");
    f.Click(f.Dlg().GetDlgItem(108));
    // Each leg's entry is its second way point.
    EXPECT_EQ(f.Column(1)[0], RouteGeo::LatitudeText(Deg(10.5, 1.5).lat).substr(0, 16) + ":" +
                                  RouteGeo::LongitudeText(Deg(10.5, 1.5).lon).substr(0, 16));
    EXPECT_NE(f.Static(106), "unknown");
}

TEST(RouteTableDlg, GoToCentresTheMainMapOnTheRow) {
    RouteTableFixture f;
    f.Open(nullptr, TPVRouteGrid::LegRows);
    // "Go to..." on a leg row: the leg's entry way point.
    f.Dlg().SelectLeg(f.WayLeg(1));
    f.Click(f.Dlg().GetDlgItem(102));
    ASSERT_EQ(f.host->centred.size(), 1u);
    EXPECT_EQ(f.host->centred[0], f.route->WayPointAt(1)->m_position);
    f.Dlg().CmToggleMode();
    f.Dlg().SelectWayPoint(f.route->WayPointAt(4));
    f.Dlg().CmGoTo();
    ASSERT_EQ(f.host->centred.size(), 2u);
    EXPECT_EQ(f.host->centred[1], f.route->WayPointAt(4)->m_position);
}

TEST(RouteTableDlg, DuringAVoyageTheTimesFollowTheVesselEveryTenSeconds) {
    RouteTableFixture f;
    auto* plan = new TVoyagePlan(f.route, TTime(1767225600), 0, nullptr, nullptr);
    f.db->SetVoyage(plan);
    f.Open(plan);
    const std::string before = f.Column(4)[4];
    const UINT message = ::RegisterWindowMessageA("NAVIGATION SERVER MESSAGE");
    f.vessel.speedKn = 20.0; // the vessel speeds up
    f.system.Advance(5000);
    ::SendMessage(f.Dlg().GetHandle(), message, 1, 0);
    EXPECT_EQ(f.Column(4)[4], before); // at most every 10 s
    f.system.Advance(5000);
    ::SendMessage(f.Dlg().GetHandle(), message, 1, 0);
    EXPECT_NE(f.Column(4)[4], before);
}

TEST(RouteTableDlg, AnUnknownRouteCannotBeOpened) {
    RouteDialogFixture f;
    try {
        TRouteTableDialog host("Nowhere", nullptr, f.layout, *f.font, &f.owner, kNotifyId);
        ADD_FAILURE() << "opened";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Cannot create dialog window");
    }
}

TEST(RouteTableDlg, DoneAndCancelNotifyTheOwner) {
    for (int id : {IDOK, IDCANCEL}) {
        RouteTableFixture f;
        f.Open(nullptr);
        int result = 0;
        f.owner.onNotify = [&](UINT) {
            result = f.Dlg().GetResult();
            f.Close();
        };
        ::SendMessage(f.Dlg().GetHandle(), WM_COMMAND, id, 0);
        f.system.PumpUntilIdle();
        EXPECT_EQ(result, id == IDOK ? 1 : 2);
        EXPECT_EQ(f.owner.notifications, std::vector<UINT>{kNotifyId});
    }
}

TEST(RouteTableToggle, OpensWithTheVoyagesPlanAndRefillsOnChanges) {
    RouteTableFixture f;
    TRouteTableToggle toggle(f.layout, *f.font, &f.owner);
    TRoute::SetRouteTableRefresh(&toggle);
    toggle.Toggle("Nowhere");
    EXPECT_EQ(toggle.Table(), nullptr);

    auto* plan = new TVoyagePlan(f.route, TTime(1767225600), 0, nullptr, nullptr);
    f.db->SetVoyage(plan);
    toggle.Toggle("Passage");
    ASSERT_NE(toggle.Table(), nullptr);
    TRouteTableDlg& table = *toggle.Table()->GetHostedDialog();
    EXPECT_EQ(table.Grid().GetPlan(), plan);
    EXPECT_TRUE(toggle.Shows("Passage"));
    EXPECT_EQ(table.Grid().GetItemCount(), 5);

    // An edit of the route shows in the table at once.
    f.route->AppendWayPoint(new TWayPoint(Deg(11, 1.5), 0, "W6"), &Template(), nullptr, true);
    EXPECT_EQ(table.Grid().GetItemCount(), 6);
    EXPECT_EQ(table.Grid().GetItemText(5, 3), "W6");

    toggle.Toggle("Passage");
    EXPECT_EQ(toggle.Table(), nullptr);
    TRoute::SetRouteTableRefresh(nullptr);
}

} // namespace
