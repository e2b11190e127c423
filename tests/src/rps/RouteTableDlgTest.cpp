// The route table on a fixture route with an alternative way: the rows along the selected way
// in both modes, with and without a voyage plan, reversed; the leg-check texts; "Go to..."; the
// refresh that follows the own vessel during a voyage on the manual clock.
#include "src/rps/RouteTableDlg.h"

#include "platform/win32/controls/CommonControls.h"
#include "src/framework/TimeTexts.h"
#include "src/rps/RouteTableToggle.h"
#include "tests/src/rps/RouteDialogFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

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
    // Every cell of the column is drawn whole: its text is no wider than the column inside its
    // padding, so the grid never cuts it with "...".
    bool Fits(int column) const {
        const HWND grid = Dlg().Grid().GetHandle();
        const HDC dc = ::GetDC(grid);
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(grid, WM_GETFONT, 0, 0)));
        const int room = int(::SendMessage(grid, LVM_GETCOLUMNWIDTH, WPARAM(column), 0)) - 2 * 4;
        bool fits = true;
        for (const std::string& cell : Column(column)) {
            SIZE extent{};
            ::GetTextExtentPoint32(dc, cell.c_str(), int(cell.size()), &extent);
            if (extent.cx > room) {
                ADD_FAILURE() << "\"" << cell << "\" is " << extent.cx << " pixels in " << room;
                fits = false;
            }
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(grid, dc);
        return fits;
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
    // Positions as the other read-outs show them, whole in their columns (the stored form with
    // six decimals of minutes did not fit and was cut).
    EXPECT_EQ(f.Column(1)[4], "10\xB0" "30.000'N");
    EXPECT_EQ(f.Column(2)[4], "1\xB0" "30.000'E");
    EXPECT_EQ(f.Column(2)[0], "0\xB0" "00.000'E");
    EXPECT_TRUE(f.Fits(1));
    EXPECT_TRUE(f.Fits(2));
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
    EXPECT_EQ(f.Column(1)[3], "10\xB0" "00.000'N:1\xB0" "30.000'E");
    EXPECT_TRUE(f.Fits(1));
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
    EXPECT_EQ(f.Column(1)[0], "10\xB0" "30.000'N:1\xB0" "30.000'E");
    EXPECT_NE(f.Static(106), "unknown");
}

// Docked beside a zone that leaves it too little width, the table scrolls along the bottom
// instead of lying under the zone: the bar is below the whole height of the dialog, and
// scrolling to the end shows the dialog's right edge (route name, times, "Legs") in the zone.
TEST(RouteTableDlg, ADockedTableWiderThanItsZoneScrolls) {
    struct Case {
        const char* name;
        int rightZonePx;
        bool scrolls;
    } cases[] = {{"room enough", 0, false}, {"beside a wide zone", 700, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteTableFixture f;
        TTestZone* right = c.rightZonePx > 0 ? f.AddZone(pvSideRight, 0, c.rightZonePx) : nullptr;
        f.Open(nullptr);
        TRouteTableDialog& zone = *f.table;
        const HWND dialog = f.Dlg().GetHandle();
        const auto clientOnScreen = [&] {
            TRect client = zone.GetClientRect();
            POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
            ::MapWindowPoints(zone.GetHandle(), nullptr, corners, 2);
            return TRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        };
        RECT shown{};
        ::GetWindowRect(dialog, &shown);
        TRect client = clientOnScreen();
        EXPECT_EQ((::GetWindowLongPtrA(zone.GetHandle(), GWL_STYLE) & WS_HSCROLL) != 0, c.scrolls);
        EXPECT_EQ(shown.top, client.top);
        EXPECT_LE(shown.bottom, client.bottom) << "the whole height above the bar";
        if (right != nullptr) {
            EXPECT_LE(zone.GetWindowRect().right, LayoutRect(*right).left) << "never under the other zone";
        }
        if (!c.scrolls) {
            EXPECT_LE(shown.right, client.right);
            continue;
        }
        EXPECT_GT(shown.right, client.right);
        ::SendMessage(zone.GetHandle(), WM_HSCROLL, SB_RIGHT, 0);
        f.system.PumpUntilIdle();
        ::GetWindowRect(dialog, &shown);
        EXPECT_EQ(shown.right, client.right) << "scrolled to its right edge";
        RECT legs{};
        ::GetWindowRect(f.Dlg().GetDlgItem(108), &legs);
        EXPECT_GE(legs.left, client.left);
        EXPECT_LE(legs.right, client.right);
        ::SendMessage(zone.GetHandle(), WM_HSCROLL, SB_LINELEFT, 0);
        ::SendMessage(zone.GetHandle(), WM_HSCROLL, SB_LEFT, 0);
        f.system.PumpUntilIdle();
        ::GetWindowRect(dialog, &shown);
        EXPECT_EQ(shown.left, client.left);
    }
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

// The route's name shows on its one line, whole when the screen gives it room: "Harbour
// approach 1" lost its "1" to a second line the label could not show, and two routes read alike.
// A name longer than the room is shortened in its middle, keeping its start and its end.
TEST(RouteTableDlg, TheRoutesNameShowsOnItsLineWithItsEnd) {
    struct Case {
        const char* name;
        bool whole;
    } cases[] = {
        {"Harbour approach 1", true},
        {"Severn River northbound 2", true},
        {"Severn River northbound leg 2", false},
        {"Chesapeake Bay Bridge to Thomas Point Shoal light, night passage 12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteDialogFixture f;
        f.MakeRoute(c.name);
        TRouteTableDialog table(c.name, nullptr, f.layout, *f.font, &f.owner, kNotifyId);
        table.Create();
        f.system.PumpUntilIdle();
        const HWND label = table.GetHostedDialog()->GetDlgItem(103);
        char text[128] = {};
        ::GetWindowTextA(label, text, sizeof text);
        const std::string shown = text, name = c.name;
        if (c.whole) {
            EXPECT_EQ(shown, name);
        } else {
            const std::size_t dots = shown.find("...");
            ASSERT_NE(dots, std::string::npos) << shown;
            EXPECT_GE(dots, 4u) << shown;
            EXPECT_EQ(name.substr(0, dots), shown.substr(0, dots));
            const std::string back = shown.substr(dots + 3);
            EXPECT_GE(back.size(), 4u) << shown;
            EXPECT_EQ(name.substr(name.size() - back.size()), back);
        }
        HDC dc = ::GetDC(label);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(label, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        RECT client{};
        ::GetClientRect(label, &client);
        EXPECT_LE(extent.cx, client.right);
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
