// The route's object on the chart: its menu in each mode, the voyage start refused on routes not
// ready for one, the detail levels, Edit arming Append so that the next click adds a way point,
// refusals while appending (a way point on the previous one, a typed position that gives no
// place) after which the editing goes on, Save drawing normally again and following the vessel,
// and a save that fails keeping the route in editing.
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
    // "Done" in editing, Append armed by Edit and the window settled on its last way point.
    TRouteUI* StartEditing(TRoute& route) {
        auto* ui = Activate(new TRouteUI(&route, m_window.get(), nullptr));
        Choose(TRouteUI::CmEdit);
        const GeoPoint last = route.m_last->m_position;
        EXPECT_TRUE(PumpUntil([&] { return m_window->Centre == last; }));
        EXPECT_TRUE(Settled());
        return ui;
    }
    // The docked way-point panel of the running Append, open, or null.
    static TWayPointPropertiesDlg* Panel(const TRouteUI& ui) {
        TWayPointPropertiesDlg* panel = ui.Properties() ? ui.Properties()->GetHostedDialog() : nullptr;
        return panel != nullptr && panel->GetHandle() != nullptr && ::IsWindowVisible(panel->GetHandle())
                   ? panel
                   : nullptr;
    }
    static std::string PanelText(const TRouteUI& ui, int id) {
        char text[64] = "";
        ::GetWindowTextA(Panel(ui)->GetDlgItem(id), text, sizeof text);
        return text;
    }
    // Typed as the mariner does: the field clicked, its text deleted, the new one keyed in.
    void TypeIntoPanel(const TRouteUI& ui, int id, const std::string& text) {
        ClickPanelItem(ui, id);
        Inject::KeyPress(VK_END);
        for (std::size_t i = PanelText(ui, id).size(); i > 0; --i)
            Inject::KeyPress(VK_BACK);
        Inject::Text(text);
        m_system.PumpUntilIdle();
    }
    void ClickPanelItem(const TRouteUI& ui, int id) {
        RECT rect{};
        ::GetWindowRect(Panel(ui)->GetDlgItem(id), &rect);
        m_system.Advance(1000); // not a double click with the click before
        ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    static std::vector<GeoPoint> Positions(const TRoute& route) {
        std::vector<GeoPoint> positions;
        for (const TWayPoint* wayPoint : route.WayPoints())
            positions.push_back(wayPoint->m_position);
        return positions;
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
    EXPECT_EQ(route.m_last->m_position, GeoAt(click)) << "placed where the cursor stood";
    EXPECT_EQ(route.m_last->FirstIncoming()->m_from, route.WayPointAt(2));
    EXPECT_EQ(ui->Command, TRouteUI::CmAppend) << "each further click appends again";
}

// A second click on the spot of the last way point would make a leg without a course: it is
// refused with a box, the route keeps its way points, and the next click elsewhere appends.
TEST_F(RouteUITest, AWayPointOnThePreviousOneIsRefusedAndAppendingGoesOn) {
    TRoute& route = Show("Done", false);
    TRouteUI* ui = StartEditing(route);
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

// A position typed into the way-point panel that no place has (95 degrees and 70 minutes of
// latitude, the tester's) once made OK close the panel, kept the way point on the previous one
// and so refused it there, and took every later click for that OK again. Now the OK is refused
// naming the field, the panel stays with the mariner's text, the route is unchanged, and a click
// still places the next way point; a right click ends the editing.
TEST_F(RouteUITest, AnImpossibleTypedPositionIsRefusedAtOkAndAClickStillPlaces) {
    TRoute& route = Show("Done", false);
    TRouteUI* ui = StartEditing(route);
    ASSERT_NE(Panel(*ui), nullptr);
    const std::vector<GeoPoint> before = Positions(route);
    struct Row {
        int id;
        const char* typed;
        const char* named;  // the field, as the box names it
        const char* reason; // what is wrong, as the box says it
    };
    const Row rows[] = {
        {501, "95 70.000 N", "latitude \"95 70.000 N\"", "minutes must be below 60"},
        {501, "38 53.820 E", "latitude \"38 53.820 E\"", "N or S"},
        {502, "181 00.000 W", "longitude \"181 00.000 W\"", "at most 180 degrees"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        const std::string shown = PanelText(*ui, row.id);
        boxes.clear();
        TypeIntoPanel(*ui, row.id, row.typed);
        ClickPanelItem(*ui, IDOK);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(row.named), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(row.reason), std::string::npos) << boxes[0];
        EXPECT_EQ(boxes[0].find("previous one"), std::string::npos) << boxes[0];
        ASSERT_NE(Panel(*ui), nullptr) << "the panel stays open";
        EXPECT_EQ(PanelText(*ui, row.id), row.typed) << "with the mariner's text";
        EXPECT_EQ(Positions(route), before);
        EXPECT_EQ(ui->Command, TRouteUI::CmAppend);
        TypeIntoPanel(*ui, row.id, shown);
    }

    boxes.clear();
    const POINT click = ScreenPoint(Deg(38.899, -76.392));
    ClickAt(click);
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    ASSERT_EQ(route.WayPoints().size(), 4u);
    EXPECT_EQ(route.m_last->m_position, GeoAt(click)) << "placed where the pointer stood";
    ASSERT_NE(Panel(*ui), nullptr);

    m_system.Advance(1000);
    Inject::Click(click.x + 40, click.y + 40, MouseButton::Right);
    m_system.PumpUntilIdle();
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr) << "a right click ends the editing";
    EXPECT_EQ(route.WayPoints().size(), 4u);
}

// The previous way point's own position typed and OK pressed: the OK closes the panel, the way
// point is refused on its neighbour, and the panel comes back on the templates for the next try
// instead of leaving an empty strip and a closed dialog whose OK every later click repeated. The
// next click places, and Escape in the panel still ends the editing.
TEST_F(RouteUITest, ATypedPositionOnThePreviousWayPointIsRefusedAndThePanelComesBack) {
    TRoute& route = Show("Done", false);
    TRouteUI* ui = StartEditing(route);
    ASSERT_NE(Panel(*ui), nullptr);
    const std::vector<GeoPoint> before = Positions(route);
    TypeIntoPanel(*ui, 101, "Buoy");
    // The panel shows the last way point's position: typing the same text enters it exactly.
    TypeIntoPanel(*ui, 501, PanelText(*ui, 501));
    boxes.clear();
    ClickPanelItem(*ui, IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The way point lies on the previous one"), std::string::npos) << boxes[0];
    EXPECT_EQ(Positions(route), before);
    ASSERT_NE(Panel(*ui), nullptr) << "the panel is back";
    EXPECT_EQ(PanelText(*ui, 101), "Buoy") << "with what the mariner typed";

    for (const GeoPoint& target : {Deg(38.899, -76.392), Deg(38.902, -76.385)}) {
        m_system.Advance(1000);
        ClickAt(ScreenPoint(target));
    }
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(route.WayPoints().size(), 5u) << "each click places a way point";
    EXPECT_EQ(route.WayPointAt(3)->m_name, "Buoy");
    EXPECT_NE(route.WayPointAt(3)->m_position, before.back());

    ASSERT_NE(Panel(*ui), nullptr);
    ClickPanelItem(*ui, 101);
    Inject::KeyPress(VK_ESCAPE);
    // The program's loop hands keys to its modeless dialogs first.
    const HWND panel = Panel(*ui)->GetHandle();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!::IsWindow(panel) || !::IsDialogMessage(panel, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr) << "Escape in the panel ends the editing";
    EXPECT_EQ(route.WayPoints().size(), 5u);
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
