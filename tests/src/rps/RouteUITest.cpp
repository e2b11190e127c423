// The route's object on the chart: its menu in each mode, the voyage start refused on routes not
// ready for one, the detail levels, Edit arming Append so that the next click adds a way point,
// Save drawing normally again and following the vessel, and a save that fails keeping the route
// in editing.
#include "src/rps/RouteUI.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/window/Hooks.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/WayPointPropertiesDlg.h"
#include "tests/src/rps/RouteObjectsFixture.h"

#include <filesystem>

namespace {

using namespace RouteDrawingFixture;

class RouteUITest : public RouteObjectsFixture {
protected:
    RouteUITest() {
        routes.WriteRoute("Done", {Deg(38.895, -76.41), Deg(38.90, -76.40), Deg(38.897, -76.39)}, 100);
        TVoyagePlan::SetFixSource(&vessel);
    }
    ~RouteUITest() override {
        if (routes.Db().GetVoyage() != nullptr)
            routes.Db().SetVoyage(nullptr);
        TVoyagePlan::SetFixSource(nullptr);
    }
    std::vector<std::string> MenuTexts(TPvUIObj& object) {
        std::unique_ptr<TPopupMenu> menu = object.GetPopupMenu();
        std::vector<std::string> texts;
        for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
            char text[64] = "";
            menu->GetMenuString(static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            texts.push_back(menu->GetMenuItemID(i) == 0 ? "-" : text);
        }
        return texts;
    }

    TFixAt vessel{Deg(38.894, -76.412)};
};

using Texts = std::vector<std::string>;

TEST_F(RouteUITest, MenusOfferWhatTheModeAllows) {
    TRoute& route = Show("Done", false);
    TVoyagePlan plan;
    {
        SCOPED_TRACE("viewing, no voyage");
        TRouteUI ui(&route, m_window.get(), nullptr);
        EXPECT_EQ(MenuTexts(ui), (Texts{"Info", "Start voyage", "Details", "-", "Start WP", "End WP", "-", "Edit", "Hide"}));
    }
    {
        SCOPED_TRACE("viewing the voyage's route: its own object follows");
        TRouteUI ui(&route, m_window.get(), &plan);
        EXPECT_EQ(MenuTexts(ui), (Texts{"Info", "Details", "-", "Start WP", "End WP"}));
        ASSERT_NE(ui.Next, nullptr);
        EXPECT_EQ(ui.Next->Name, "Voyage");
        EXPECT_EQ(MenuTexts(*ui.Next), (Texts{"Info", "Finish", "Change order"}));
    }
    routes.Db().SetVoyage(new TVoyagePlan(&route, TTime(), 0, route.WayStart(false), nullptr));
    {
        SCOPED_TRACE("viewing another route during a voyage");
        TRouteUI ui(&route, m_window.get(), nullptr);
        EXPECT_EQ(MenuTexts(ui), (Texts{"Info", "Details", "-", "Start WP", "End WP", "-", "Edit", "Hide"}));
    }
    route.m_state = TRoute::StateEditing;
    {
        SCOPED_TRACE("editing");
        TRouteUI ui(&route, m_window.get(), nullptr);
        EXPECT_TRUE(ui.Editing());
        EXPECT_EQ(MenuTexts(ui), (Texts{"Append", "Info", "-", "Start WP", "End WP", "-", "Save", "Check"}));
    }
    route.m_state = TRoute::StateCompleted;
}

TEST_F(RouteUITest, StartVoyageRefusesRoutesNotReadyAndHandsAReadyOneToTheDesktop) {
    MakeAndSettle();
    routes.Db().CreateRoute("Empty");
    held.push_back("Empty");
    routes.WriteRoute("Unfinished", {Deg(38.895, -76.41), Deg(38.90, -76.40)}, 100);
    struct Case {
        const char* route;
        const char* refusal; // null: started
    };
    const Case cases[] = {
        {"Empty", "This route is empty"},
        {"Unfinished", "Editing of this route is not completed"},
        {"Done", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        TRoute& route = Show(c.route, false);
        if (c.refusal != nullptr)
            route.m_state = TRoute::StateEditing;
        boxes.clear();
        desk.calls.clear();
        Activate(new TRouteUI(&route, m_window.get(), nullptr));
        Choose(TRouteUI::CmStartVoyage);
        EXPECT_EQ(Caption().GetActiveUIObj(), nullptr) << "the command ended";
        if (c.refusal != nullptr) {
            // No application here: the system's own title stands in.
            EXPECT_EQ(boxes, (Texts{std::string("Error: ") + c.refusal}));
            EXPECT_TRUE(desk.calls.empty());
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(desk.calls, Texts{"start voyage"});
        ASSERT_EQ(desk.plans.size(), 1u);
        EXPECT_EQ(desk.plans[0]->m_route, &route);
        EXPECT_FALSE(desk.plans[0]->IsReversed());
        EXPECT_EQ(m_window->RouteContexts.Find("Done"), TRouteContext("Done", false));
    }
}

// The details dialog is modal: a key injected before it opens is retrieved by its loop, and the
// keyboard hook then chooses in it.
int s_sliderPosition = 0;
HHOOK s_hook = nullptr;
LRESULT CALLBACK ChooseDetail(int code, WPARAM key, LPARAM data) {
    HWND dialog = ::GetActiveWindow();
    if (code != HC_ACTION || key != VK_F12 || dialog == nullptr || ::GetDlgItem(dialog, 111) == nullptr)
        return ::CallNextHookEx(s_hook, code, key, data);
    ::SendDlgItemMessage(dialog, 111, TBM_SETPOS, TRUE, s_sliderPosition);
    ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
    return 1;
}

TEST_F(RouteUITest, DetailsDrawLowAndNormalInXorAndHighNormally) {
    TRoute& route = Show("Done", false);
    struct Case {
        const char* name;
        int position;
        bool xored;
    };
    const Case cases[] = {{"Low", 0, true}, {"Norm", 2, true}, {"High", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_sliderPosition = c.position;
        Activate(new TRouteUI(&route, m_window.get(), nullptr));
        s_hook = ::SetWindowsHookEx(WH_KEYBOARD, ChooseDetail, nullptr, ::GetCurrentThreadId());
        ::PostMessage(Caption().GetHandle(), WM_COMMAND, TRouteUI::CmDetails, 0);
        Inject::KeyPress(VK_F12);
        const bool ended = PumpUntil([&] { return Caption().GetActiveUIObj() == nullptr; });
        ::UnhookWindowsHookEx(s_hook);
        ASSERT_TRUE(ended);
        const auto context = m_window->RouteContexts.Find("Done");
        ASSERT_TRUE(context);
        EXPECT_EQ(context->Detail, c.position - 2);
        EXPECT_EQ(context->Xor != 0, c.xored);
    }
}

TEST_F(RouteUITest, EditArmsAppendSoThatTheFirstClickAddsAWayPoint) {
    TRoute& route = Show("Done", false);
    m_window->SetModeBits(MapMode::Follow);
    auto* ui = Activate(new TRouteUI(&route, m_window.get(), nullptr));
    Choose(TRouteUI::CmEdit);
    EXPECT_EQ(route.m_state, TRoute::StateEditing);
    EXPECT_TRUE(Xor("Done"));
    EXPECT_EQ(m_window->Mode & MapMode::Follow, 0u);
    ASSERT_EQ(Caption().GetActiveUIObj(), ui);
    EXPECT_EQ(ui->Command, TRouteUI::CmAppend);
    EXPECT_NE(ui->Properties(), nullptr);
    EXPECT_NE(ui->Rubber(), nullptr);
    EXPECT_EQ(desk.calls, Texts{"route dialog"});

    // Centred on the last way point: a click a little north-west of it, in the frame drawn there.
    const GeoPoint last = route.m_last->m_position;
    ASSERT_TRUE(PumpUntil([&] { return m_window->Centre == last; }));
    ASSERT_TRUE(Settled());
    const GeoPoint target = Deg(38.899, -76.392);
    const POINT click = ScreenPoint(target);
    ClickAt(click);
    ASSERT_EQ(route.WayPoints().size(), 4u);
    GeoPoint clicked{};
    POINT client = click;
    ::ScreenToClient(m_window->GetHandle(), &client);
    ASSERT_TRUE(m_window->ClientToGeo(client, clicked));
    EXPECT_EQ(route.m_last->m_position, clicked) << "placed where the cursor stood";
    EXPECT_EQ(route.m_last->FirstIncoming()->m_from, route.WayPointAt(2));
    EXPECT_EQ(ui->Command, TRouteUI::CmAppend) << "each further click appends again";
}

// A second click on the spot of the last way point would make a leg without a course: it is
// refused with a box, the route keeps its way points, and the next click elsewhere appends.
TEST_F(RouteUITest, AWayPointOnThePreviousOneIsRefusedAndAppendingGoesOn) {
    TRoute& route = Show("Done", false);
    auto* ui = Activate(new TRouteUI(&route, m_window.get(), nullptr));
    Choose(TRouteUI::CmEdit);
    const GeoPoint last = route.m_last->m_position;
    ASSERT_TRUE(PumpUntil([&] { return m_window->Centre == last; }));
    ASSERT_TRUE(Settled());
    const POINT click = ScreenPoint(Deg(38.899, -76.392));
    ClickAt(click);
    ASSERT_EQ(route.WayPoints().size(), 4u);
    boxes.clear();
    // Two clicks, not a double click.
    m_system.Advance(1000);
    ClickAt(click);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The way point lies on the previous one"), std::string::npos) << boxes[0];
    EXPECT_EQ(route.WayPoints().size(), 4u);
    EXPECT_EQ(route.Legs().size(), 3u);
    for (const TLeg* leg : route.Legs())
        EXPECT_TRUE(leg->m_channelComputed);
    EXPECT_EQ(ui->Command, TRouteUI::CmAppend);
    EXPECT_NE(ui->Rubber(), nullptr);

    m_system.Advance(1000);
    ClickAt(ScreenPoint(Deg(38.902, -76.385)));
    EXPECT_EQ(route.WayPoints().size(), 5u);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(RouteUITest, SaveDrawsNormallyAndFollowsAgainOrKeepsEditingWhenTheFileCannotBeWritten) {
    TRoute& route = Show("Done", true);
    route.m_state = TRoute::StateEditing;
    route.m_modified = true;
    m_window->ClearModeBits(MapMode::Follow);
    // A directory where the route's file goes: the file cannot be written.
    const std::filesystem::path file = std::filesystem::path(routes.Directory()) / "Done";
    ASSERT_TRUE(std::filesystem::remove(file));
    std::filesystem::create_directory(file);
    auto* ui = Activate(new TRouteUI(&route, m_window.get(), nullptr));
    Choose(TRouteUI::CmSave);
    EXPECT_EQ(boxes, Texts{"Error: Can't save this route"});
    EXPECT_EQ(route.m_state, TRoute::StateEditing);
    EXPECT_TRUE(Xor("Done"));
    EXPECT_EQ(m_window->Mode & MapMode::Follow, 0u);
    ASSERT_EQ(Caption().GetActiveUIObj(), ui) << "still the active object";
    EXPECT_EQ(ui->Command, -1);
    EXPECT_TRUE(ui->Editing());

    std::filesystem::remove(file);
    Choose(TRouteUI::CmSave);
    EXPECT_EQ(route.m_state, TRoute::StateCompleted);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_FALSE(Xor("Done"));
    EXPECT_NE(m_window->Mode & MapMode::Follow, 0u);
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    EXPECT_EQ(desk.calls, Texts{"route dialog"});
}

// The route dialog's Save goes through the caption while Append may still run: saving completes
// the route, so no click could place the way point its rubber leg offers.
TEST_F(RouteUITest, SaveFromTheRouteDialogEndsTheAppendAndTakesItsRubberAway) {
    TRoute& route = Show("Done", false);
    auto* ui = Activate(new TRouteUI(&route, m_window.get(), nullptr));
    Choose(TRouteUI::CmEdit);
    ASSERT_EQ(ui->Command, TRouteUI::CmAppend);
    ASSERT_NE(ui->Rubber(), nullptr);
    ASSERT_FALSE(m_window->RubberObjects.IsEmpty());

    Caption().SaveRoute("Done");
    EXPECT_EQ(route.m_state, TRoute::StateCompleted);
    EXPECT_FALSE(Xor("Done"));
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    EXPECT_TRUE(m_window->RubberObjects.IsEmpty()) << "no rubber leg left on the pointer";
}

TEST_F(RouteUITest, FinishOfTheVoyagesObjectEndsTheVoyageThroughTheDesktop) {
    TRoute& route = Show("Done", false);
    TVoyagePlan plan;
    Activate(new TRouteUI(&route, m_window.get(), &plan));
    Choose(6073);
    EXPECT_EQ(desk.calls, Texts{"end voyage"});
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
}

} // namespace
