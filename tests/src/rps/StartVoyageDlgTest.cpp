// The start-voyage dialog: the completed routes offered, the plan built and shown as the route
// and its direction are chosen, way points typed (numbers on the selected way, else names) or
// picked on the chart, the planned times refreshed at most every 5 seconds, OK refused while the
// plan has no next way point, and Cancel letting go of the plan, its route and the picks.
#include "src/rps/StartVoyageDlg.h"

#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/SelectRouteObjectUI.h"
#include "tests/src/rps/RouteObjectsFixture.h"

#include <filesystem>

namespace {

using namespace RouteDrawingFixture;

class StartVoyageDlgTest : public RouteObjectsFixture {
protected:
    StartVoyageDlgTest() {
        routes.WriteRoute("Done", {Deg(38.895, -76.41), Deg(38.90, -76.40), Deg(38.897, -76.39), Deg(38.893, -76.385)},
                          100, {"A", "0", "C", "D"});
        // Left being edited: saved as it is when its last reference goes.
        TRouteHandle* draft = routes.Db().CreateRoute("Draft");
        draft->route->AppendWayPoint(new TWayPoint(Deg(38.9, -76.4), 0, "X"), &LegTemplate(), nullptr, true);
        routes.Db().ReleaseRoute("Draft");
        routes.Db().ReleaseRoute("Draft");
        TVoyagePlan::SetFixSource(&vessel);
        MakeAndSettle();
    }
    ~StartVoyageDlgTest() override {
        host.reset();
        TVoyagePlan::SetFixSource(nullptr);
    }
    TStartVoyageDlg& Open(TVoyagePlan* plan = nullptr) {
        host = std::make_unique<TStartVoyageDialog>(layout, plan, font, &owner, 1031);
        host->Create();
        m_system.PumpUntilIdle();
        return *host->GetHostedDialog();
    }
    TStartVoyageDlg& Dialog() const { return *host->GetHostedDialog(); }
    HWND Item(int id) const { return ::GetDlgItem(Dialog().GetHandle(), id); }
    std::string Text(int id) const {
        char text[300] = "";
        ::GetDlgItemText(Dialog().GetHandle(), id, text, sizeof text);
        return text;
    }
    void Notify(int id, UINT code) {
        ::SendMessage(Dialog().GetHandle(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
        m_system.PumpUntilIdle();
    }
    void ChooseRoute(const char* name) {
        ::SendMessage(Item(TStartVoyageDlg::RoutesId), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(name));
        Notify(TStartVoyageDlg::RoutesId, CBN_SELCHANGE);
    }
    void ChooseOrder(int id) {
        ::CheckRadioButton(Dialog().GetHandle(), TStartVoyageDlg::DirectId, TStartVoyageDlg::IndirectId, id);
        Notify(id, BN_CLICKED);
    }
    // Focus into the edit, the text typed, and focus away, as the user tabs through it.
    void Enter(int id, const char* text) {
        Notify(id, EN_SETFOCUS);
        ::SetDlgItemText(Dialog().GetHandle(), id, text);
        Notify(id, EN_KILLFOCUS);
    }
    TWayPoint* Next() const {
        TLeg* leg = nullptr;
        return Dialog().GetPlan()->GetNextWayPoint(leg);
    }
    TSelectRouteObjectUI* PickIn(TMapWindow& window) const {
        return dynamic_cast<TSelectRouteObjectUI*>(window.Caption->GetActiveUIObj());
    }
    LONG References(const char* name) {
        TRouteHandle* handle = routes.Db().FindHandle(name);
        return handle ? handle->count : 0;
    }

    TFixAt vessel{Deg(38.894, -76.412)};
    TRecordingWindow owner;
    std::unique_ptr<TStartVoyageDialog> host;
};

using Texts = std::vector<std::string>;

TEST_F(StartVoyageDlgTest, OffersOnlyCompletedRoutesAndBuildsThePlanOfTheChosenOneInEachDirection) {
    Open();
    const HWND routesBox = Item(TStartVoyageDlg::RoutesId);
    ASSERT_EQ(::SendMessage(routesBox, CB_GETCOUNT, 0, 0), 1);
    char offered[64] = "";
    ::SendMessage(routesBox, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(offered));
    EXPECT_STREQ(offered, "Done");
    EXPECT_EQ(Dialog().GetPlan(), nullptr);

    ChooseRoute("Done");
    ASSERT_NE(Dialog().GetPlan(), nullptr);
    EXPECT_FALSE(Dialog().GetPlan()->IsReversed());
    EXPECT_EQ(m_window->RouteContexts.Find("Done"), TRouteContext("Done", false));
    EXPECT_EQ(Text(TStartVoyageDlg::StartWayPointId), "1  A");
    EXPECT_EQ(Text(TStartVoyageDlg::LastWayPointId), "4  D");

    ChooseOrder(TStartVoyageDlg::IndirectId);
    EXPECT_TRUE(Dialog().GetPlan()->IsReversed());
    EXPECT_EQ(Text(TStartVoyageDlg::StartWayPointId), "1  D") << "numbered afresh from the other end";
    EXPECT_EQ(Text(TStartVoyageDlg::LastWayPointId), "4  A");
    EXPECT_TRUE(m_window->RouteContexts.Find("Done"));

    ChooseOrder(TStartVoyageDlg::DirectId);
    EXPECT_FALSE(Dialog().GetPlan()->IsReversed());
    EXPECT_EQ(Text(TStartVoyageDlg::StartWayPointId), "1  A");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StartVoyageDlgTest, TypedWayPointsAreSequenceNumbersOnTheWayElseNames) {
    Open();
    ChooseRoute("Done");
    TRoute& route = *Dialog().GetPlan()->m_route;
    Enter(TStartVoyageDlg::StartWayPointId, "  3");
    EXPECT_EQ(Next(), route.WayPointAt(2));
    EXPECT_EQ(Text(TStartVoyageDlg::StartWayPointId), "3  C");

    struct Case {
        const char* typed;
        int index; // -1: not found
    };
    const Case cases[] = {
        {"4", 3},   // by number
        {"0", 1},   // no way point 0: the name "0"
        {"D", 3},   // a name
        {"9", -1},  // neither number nor name
        {"Zed", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        Dialog().GetPlan()->SetEndWayPoint(route.WayPointAt(2));
        Enter(TStartVoyageDlg::LastWayPointId, c.typed);
        if (c.index < 0) {
            EXPECT_EQ(boxes, Texts{"Start voyage: Way point not found"});
            EXPECT_EQ(Dialog().GetPlan()->m_endWayPoint, route.WayPointAt(2)) << "the last setting kept";
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(Dialog().GetPlan()->m_endWayPoint, route.WayPointAt(c.index));
        }
    }
}

TEST_F(StartVoyageDlgTest, AWayPointPickedOnTheChartBecomesTheStartAndIsNotParsedAgain) {
    Open();
    ChooseRoute("Done");
    TRoute& route = *Dialog().GetPlan()->m_route;
    Notify(TStartVoyageDlg::StartWayPointId, EN_SETFOCUS);
    EXPECT_EQ(Dialog().GetPickMode(), TStartVoyageDlg::PickStart);
    ASSERT_NE(PickIn(*m_window), nullptr);

    const POINT at = ScreenPoint(route.WayPointAt(1)->m_position);
    ClickAt(at);
    ClickAt(at);
    EXPECT_EQ(Next(), route.WayPointAt(1));
    EXPECT_EQ(Text(TStartVoyageDlg::StartWayPointId), "2  0");
    EXPECT_EQ(Dialog().GetPickMode(), TStartVoyageDlg::PickNone);
    EXPECT_EQ(PickIn(*m_window), nullptr);
    ::SetDlgItemText(Dialog().GetHandle(), TStartVoyageDlg::StartWayPointId, "nonsense");
    Notify(TStartVoyageDlg::StartWayPointId, EN_KILLFOCUS);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Next(), route.WayPointAt(1));
}

TEST_F(StartVoyageDlgTest, PlannedTimesRefreshAtMostEveryFiveSeconds) {
    Open();
    ChooseRoute("Done");
    // Whatever an earlier dialog refreshed at.
    m_system.Advance(5000);
    Dialog().UpdateTimes();
    const std::string departure = Text(TStartVoyageDlg::DepartureId);
    EXPECT_FALSE(departure.empty());
    EXPECT_FALSE(Text(TStartVoyageDlg::ArrivalId).empty());
    const TTime started = Dialog().GetPlan()->m_startTime;

    ::SetDlgItemText(Dialog().GetHandle(), TStartVoyageDlg::DepartureId, "");
    for (int second = 1; second < 5; ++second) {
        m_system.Advance(1000);
        Dialog().UpdateTimes();
        Dialog().UpdateTimes();
        EXPECT_EQ(Text(TStartVoyageDlg::DepartureId), "") << second;
    }
    m_system.Advance(1000);
    Dialog().UpdateTimes();
    EXPECT_FALSE(Text(TStartVoyageDlg::DepartureId).empty());
    EXPECT_EQ(Dialog().GetPlan()->m_startTime.Seconds(), started.Seconds() + 5);
}

TEST_F(StartVoyageDlgTest, OkIsRefusedWhileThePlanHasNoNextWayPointAndHandsTheRemarkOver) {
    Open();
    ChooseRoute("Done");
    vessel.valid = false;
    ChooseOrder(TStartVoyageDlg::IndirectId);
    EXPECT_EQ(boxes, Texts{": Data about own vessel are lost"});
    ASSERT_NE(Dialog().GetPlan(), nullptr);
    ASSERT_EQ(Next(), nullptr);
    boxes.clear();
    ::SendMessage(Dialog().GetHandle(), WM_COMMAND, IDOK, 0);
    m_system.PumpUntilIdle();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(owner.notifications.empty()) << "the dialog stays open";
    EXPECT_EQ(Dialog().GetResult(), 0);

    Enter(TStartVoyageDlg::StartWayPointId, "2");
    ::SetDlgItemText(Dialog().GetHandle(), TStartVoyageDlg::RemarkId, "Harbour to sea");
    ::SendMessage(Dialog().GetHandle(), WM_COMMAND, IDOK, 0);
    m_system.PumpUntilIdle();
    EXPECT_EQ(owner.notifications, std::vector<UINT>{1031});
    EXPECT_EQ(Dialog().GetResult(), TStartVoyageDlg::kResultOk);
    EXPECT_EQ(Dialog().GetRemark(), "Harbour to sea");
    EXPECT_EQ(Dialog().GetPlan()->m_remark, "Harbour to sea");

    // The desktop makes it the voyage: it outlives the dialog.
    TVoyagePlan* plan = Dialog().GetPlan();
    routes.Db().SetVoyage(plan);
    host.reset();
    EXPECT_EQ(routes.Db().GetVoyage(), plan);
    routes.Db().SetVoyage(nullptr);
}

// A typed way point the route does not have used to leave the plan's earlier one in place, and OK
// started the voyage from a way point the dialog no longer showed. OK now names the field and what
// the route has, and the dialog stays with the typed text; whether the field was left first (its
// own box) or OK came while it was still being typed into.
TEST_F(StartVoyageDlgTest, OkIsRefusedWhileAnEditNamesNoWayPointOfTheRoute) {
    enum TTyping { LeftTheField, StillInTheField };
    struct Case {
        int id;
        const char* typed;
        TTyping typing;
        const char* reason;
    };
    const Case cases[] = {
        {TStartVoyageDlg::StartWayPointId, "9", LeftTheField, "Start WP \"9\""},
        {TStartVoyageDlg::StartWayPointId, "9", StillInTheField, "Start WP \"9\""},
        {TStartVoyageDlg::StartWayPointId, "Zed", LeftTheField, "Start WP \"Zed\""},
        {TStartVoyageDlg::LastWayPointId, "5", LeftTheField, "Last WP \"5\""},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reason) + (c.typing == LeftTheField ? ", field left" : ", still in it"));
        ChooseRoute("Done");
        TRoute& route = *Dialog().GetPlan()->m_route;
        boxes.clear();
        Notify(c.id, EN_SETFOCUS);
        ::SetDlgItemText(Dialog().GetHandle(), c.id, c.typed);
        if (c.typing == LeftTheField)
            Notify(c.id, EN_KILLFOCUS);
        ::SendMessage(Dialog().GetHandle(), WM_COMMAND, IDOK, 0);
        m_system.PumpUntilIdle();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), "Start voyage: Can't start the voyage\nReason: Way point not found\n" +
                                    std::string(c.reason) +
                                    ": the route has 4 way points (1 to 4) and none of that name");
        EXPECT_EQ(boxes.size(), c.typing == LeftTheField ? 2u : 1u);
        EXPECT_TRUE(owner.notifications.empty()) << "the dialog stays open";
        EXPECT_EQ(Dialog().GetResult(), 0);
        EXPECT_EQ(Text(c.id), c.typed);
        EXPECT_EQ(Next(), route.WayPointAt(0));
        EXPECT_EQ(Dialog().GetPlan()->m_endWayPoint, route.WayPointAt(3));
    }
}

// A way point typed and then OK or Cancel clicked: the click that takes the focus from the field
// is the button's, which answers for the text itself. The field's own "Way point not found" took
// the press of OK (the box came up as the button took the focus) and answered a Cancel the
// mariner meant to throw the text away with.
TEST_F(StartVoyageDlgTest, AButtonClickedStraightFromAWayPointFieldAnswersForItsText) {
    struct Case {
        int button;
        std::size_t boxes;
        bool closes;
    } cases[] = {{IDOK, 1, false}, {IDCANCEL, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button == IDOK ? "OK" : "Cancel");
        Open();
        ChooseRoute("Done");
        for (int id : {TStartVoyageDlg::StartWayPointId, TStartVoyageDlg::LastWayPointId}) {
            if (::IsWindow(Dialog().GetHandle()) == FALSE)
                break;
            SCOPED_TRACE(id);
            boxes.clear();
            owner.notifications.clear();
            const auto centre = [&](int item) {
                RECT rect{};
                ::GetWindowRect(Item(item), &rect);
                return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            };
            m_system.Advance(1000);
            ClickAt(centre(id));
            ASSERT_EQ(::GetFocus(), Item(id));
            ::SetDlgItemText(Dialog().GetHandle(), id, "9");
            m_system.Advance(1000);
            ClickAt(centre(c.button));
            ASSERT_EQ(boxes.size(), c.boxes) << (boxes.empty() ? "" : boxes[0]);
            if (c.boxes == 1) {
                EXPECT_EQ(boxes[0].rfind("Start voyage: Can't start the voyage", 0), 0u) << boxes[0];
            }
            EXPECT_EQ(owner.notifications.empty(), !c.closes);
            if (c.closes)
                break;
        }
        host.reset();
        m_system.PumpUntilIdle();
    }
}

TEST_F(StartVoyageDlgTest, CancelLetsGoOfThePlanItsRouteTheShownRouteAndThePicksOfEveryWindow) {
    const GeoPoint centre = Deg(38.9, -76.4);
    TMapWindow second(nullptr, 50000ul, &centre, &m_db);
    second.Attr.Style = WS_POPUP | WS_VISIBLE;
    second.Attr.X = 410;
    second.Attr.W = 200;
    second.Attr.H = 150;
    second.Create();
    ASSERT_TRUE(PumpUntil([&] { return second.FrontIndex == 1; }));

    Open();
    ChooseRoute("Done");
    // The windows' painters hold the route while they draw it: count once both are idle.
    ASSERT_TRUE(Settled() && Settled(second));
    EXPECT_EQ(References("Done"), 1);
    ASSERT_TRUE(second.RouteContexts.Find("Done"));
    Notify(TStartVoyageDlg::LastWayPointId, EN_SETFOCUS);
    ASSERT_NE(PickIn(*m_window), nullptr);
    ASSERT_NE(PickIn(second), nullptr);

    ::SendMessage(Dialog().GetHandle(), WM_COMMAND, IDCANCEL, 0);
    m_system.PumpUntilIdle();
    EXPECT_EQ(owner.notifications, std::vector<UINT>{1031});
    EXPECT_EQ(Dialog().GetResult(), TStartVoyageDlg::kResultCancel);
    EXPECT_EQ(Dialog().GetPlan(), nullptr);
    ASSERT_TRUE(Settled() && Settled(second));
    EXPECT_EQ(References("Done"), 0);
    EXPECT_FALSE(m_window->RouteContexts.Find("Done"));
    EXPECT_FALSE(second.RouteContexts.Find("Done"));
    EXPECT_EQ(PickIn(*m_window), nullptr);
    EXPECT_EQ(PickIn(second), nullptr);
    host.reset();
    // A click where the pick was finds no dialog to answer.
    ClickAt(ScreenPoint(Deg(38.90, -76.40)));
    ClickAt(ScreenPoint(Deg(38.90, -76.40)));
}

TEST_F(StartVoyageDlgTest, OpenedWithAPlanShowsItsRouteAndWayPoints) {
    TRouteHandle* handle = routes.Db().GetRoute("Done");
    held.push_back("Done");
    auto* plan = new TVoyagePlan(handle->route, TTime(), 0, nullptr, nullptr);
    m_window->ShowRoute("Done", TRouteContext("Done", false));
    Open(plan);
    EXPECT_FALSE(::IsWindowVisible(Item(TStartVoyageDlg::RoutesId)));
    EXPECT_EQ(Text(TStartVoyageDlg::RouteNameId), "Done");
    EXPECT_EQ(Text(TStartVoyageDlg::StartWayPointId), "1  A");
    EXPECT_EQ(Text(TStartVoyageDlg::LastWayPointId), "4  D");
    m_system.Advance(5000);
    Dialog().UpdateTimes();
    EXPECT_FALSE(Text(TStartVoyageDlg::DepartureId).empty());
    ASSERT_TRUE(Settled());
    m_system.PumpUntilIdle();
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(m_system.Screenshot("build/artefacts/start-voyage-dialog.png"));
    host.reset();
    EXPECT_TRUE(m_window->RouteContexts.Find("Done")) << "a route the user showed stays shown";
}

} // namespace
