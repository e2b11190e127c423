/*
 * Turns the commands of a route's menu into changes of the route, its drawing on the map and the
 * next active object. BeginCommand prepares a command and the response table's handler carries it
 * out. Append goes round: MakeRubber gives the figure at the cursor, CmAppendWayPoint turns the
 * placement into a way point copied from the template, then asks for the next. CmEditRoute goes
 * straight on to Append, and a successful CmSaveRoute sets the map following again.
 */
#include "src/rps/RouteUI.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/windows.h"
#include "src/framework/UIHandlerWindow.h"
#include "src/rps/Leg.h"
#include "src/rps/Route.h"
#include "src/rps/RouteChoiceDlgs.h"
#include "src/rps/RouteContext.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/rps/RouteObjectsDesk.h"
#include "src/rps/RouteUIMenus.h"
#include "src/rps/RouteTableDlg.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/VoyagePlanUI.h"
#include "src/rps/RubberObjects.h"
#include "src/rps/WayPointPropertiesDlg.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"

#include <memory>

namespace {

constexpr const char* kOnThePreviousWayPoint =
    "The way point lies on the previous one: a leg needs two places.\nPlace it elsewhere.";
constexpr const char* kOnTheNextWayPoint =
    "The way point lies on the next one: a leg needs two places.\nPlace it elsewhere.";

} // namespace

DEFINE_RESPONSE_TABLE1(TRouteUI, TPvUIObj)
EV_COMMAND(CmAppend, CmAppendWayPoint),
EV_COMMAND(CmInfo, CmShowInfo),
EV_COMMAND(CmStartVoyage, CmStartTheVoyage),
EV_COMMAND(CmDetails, CmChangeDetails),
EV_COMMAND(CmStartWP, CmCentreOnStart),
EV_COMMAND(CmEndWP, CmCentreOnEnd),
EV_COMMAND(CmEdit, CmEditRoute),
EV_COMMAND(CmSave, CmSaveRoute),
EV_COMMAND(CmHide, CmHideRoute),
EV_COMMAND(CmEndOnly, CmJustEnd),
END_RESPONSE_TABLE;

TRouteUI::TRouteUI(TRoute* route, TMapWindow* mapWindow, TVoyagePlan* plan)
    : TRouteObjectUI(kMenuId, "Route", mapWindow, route, plan) {
    if (plan != nullptr)
        Next = std::make_unique<TVoyagePlanUI>(plan, mapWindow);
}

TRouteUI::~TRouteUI() = default;

MenuSpec TRouteUI::MenuTemplate() {
    MenuSpec menu;
    // GetPopupMenu addresses these items by position, separators included, so adding or moving one
    // means changing its three keep lists as well.
    menu.items = {
        {"Append", CmAppend, 0, {}},
        {"Info", CmInfo, 0, {}},
        {"Start voyage", CmStartVoyage, 0, {}},
        {"Details", CmDetails, 0, {}},
        MenuItemSpec::Separator(),
        {"Start WP", CmStartWP, 0, {}},
        {"End WP", CmEndWP, 0, {}},
        MenuItemSpec::Separator(),
        {"Edit", CmEdit, 0, {}},
        {"Save", CmSave, 0, {}},
        {"Hide", CmHide, 0, {}},
        {"Check", CmCheck, 0, {}},
    };
    return menu;
}

// Prunes a copy, since the deleted items are needed again in another mode. When viewing, Start
// voyage is kept only while the database, if there is one, holds no voyage.
std::unique_ptr<TPopupMenu> TRouteUI::GetPopupMenu() {
    // Append, Info, Start voyage, Details, -, Start WP, End WP, -, Edit, Save, Hide, Check.
    auto menu = std::make_unique<TPopupMenu>(*Menu);
    // Tested first, so a voyage's route being edited gets the editing items: positions 0, 1, 4 to
    // 7, 9 and 11 are Append, Info, both separators, both ends, Save and Check.
    if (Editing())
        RouteUIMenus::KeepItems(*menu, {true, true, false, false, true, true, true, true, false, true, false, true});
    else if (Plan() != nullptr)
        RouteUIMenus::KeepItems(*menu, {false, true, false, true, true, true, true, false, false, false, false, false});
    else
        RouteUIMenus::KeepItems(*menu, {false, true, g_routeDb == nullptr || g_routeDb->GetVoyage() == nullptr, true,
                                        true, true, true, true, true, false, true, false});
    return menu;
}

bool TRouteUI::BeginCommand(int command) {
    TEventInfo info(WM_COMMAND, static_cast<UINT>(command));
    // A command without a handler is refused before anything has been started.
    if (command <= 0 || !Find(info))
        return false;
    TRouteObjectUI::BeginCommand(command);
    // Must be set before ShowRubber, as MakeRubber gives nothing while it is false.
    m_appending = command == CmAppend;
    switch (command) {
    case CmAppend:
        ShowRubber();
        // Properties already open keep their texts; opening them afresh empties the names first.
        if (Properties() == nullptr)
            OfferTemplates();
        return true;
    case CmInfo:
        return OpenRouteTable(TPVRouteGrid::WayPointRows, CmInfo);
    default:
        return true;
    }
}

void TRouteUI::CmShowInfo() {
    if (RouteTableClosed())
        End();
}

void TRouteUI::CmStartTheVoyage() {
    std::unique_ptr<TVoyagePlan> plan;
    try {
        plan = std::make_unique<TVoyagePlan>(Route(), TTime(), 0, nullptr, nullptr);
    } catch (...) {
        Refuse();
        return;
    }
    // A copy, so it stays valid whatever StartVoyage does to the route.
    const std::string name = Route()->m_name;
    // release gives the plan up to the desk; this function no longer deletes it.
    RouteObjectsDesk().StartVoyage(plan.release());
    TMapWindow::ShowRouteInAllWindows(name.c_str(), TRouteContext(name.c_str(), false));
    End();
}

void TRouteUI::CmChangeDetails() {
    TRouteEditDock dock;
    TRouteDetailsDlg dialog(Window(), RouteEditDock(dock) ? static_cast<HFONT>(*dock.Font) : nullptr);
    if (dialog.Execute() != IDOK) {
        Replace(this);
        return;
    }
    const char* name = Route()->m_name.c_str();
    Window()->ShowRoute(name, TRouteContext::WithDetail(name, dialog.GetDetail()));
    End();
}

void TRouteUI::CentreOnEnd(bool last) {
    // Without such an end the map stays where it is, and the command still ends.
    if (TWayPoint* end = last ? Route()->WayEnd(false) : Route()->WayStart(false))
        Window()->SetCentre(end->m_position);
    End();
}

void TRouteUI::CmEditRoute() {
    TRoute& route = *Route();
    try {
        // Write access lasts for this block alone and is given back before the redrawing below. If
        // it can't be had, the state stays unchanged.
        TRouteWriteAccess access(route);
        route.m_state = TRoute::StateEditing;
    } catch (...) {
        Refuse();
        return;
    }
    route.SetModified();
    if (TWayPoint* last = route.WayEnd(false))
        Window()->SetCentre(last->m_position);
    Window()->ShowRoute(route.m_name.c_str(), TRouteContext(route.m_name.c_str(), true));
    Window()->ClearModeBits(MapMode::Follow);
    // Chosen before Append is activated, because MakeRubber and CmAppendWayPoint read it.
    AppendEnd = AppendAfterLast;
    // There is no End on this path: the object stays active and goes on with Append.
    if (auto* handler = dynamic_cast<TUIHandlerWindow*>(Handler)) {
        handler->SetActiveUIObj(this, CmAppend);
        Arming();
    }
    RouteObjectsDesk().UpdateRouteDialog();
}

void TRouteUI::CmSaveRoute() {
    const char* name = Route()->m_name.c_str();
    // A failed save returns before the view and the Follow bit change, so the editing view stays.
    if (g_routeDb == nullptr || !g_routeDb->SaveRoute(name)) {
        ShowRouteRefusal(Window(), "Can't save this route");
        Replace(this);
        return;
    }
    Window()->ShowRoute(name, TRouteContext(name, false));
    Window()->SetModeBits(MapMode::Follow);
    End();
    RouteObjectsDesk().UpdateRouteDialog();
}

void TRouteUI::CmHideRoute() {
    Window()->HideRoute(Route()->m_name.c_str());
    End();
    RouteObjectsDesk().UpdateRouteDialog();
}

std::unique_ptr<TRouteRubberObject> TRouteUI::MakeRubber(const GeoPoint& cursor) {
    if (!m_appending || Route() == nullptr)
        return nullptr;
    const TRoute& route = *Route();
    if (route.m_first == nullptr) {
        WayPointTemplate().m_position = cursor;
        return std::make_unique<TWayPointRO>(*Window(), cursor);
    }
    // Whatever is not AppendBeforeFirst, AppendNone included, means the last way point.
    const TWayPoint* end = AppendEnd == AppendBeforeFirst ? route.m_first : route.m_last;
    WayPointTemplate().m_position = end->m_position;
    return std::make_unique<TRubberLeg>(*Window(), cursor, end->m_position);
}

// Just these three texts are emptied; the templates' other fields are left as they are.
void TRouteUI::OfferTemplates() {
    WayPointTemplate().m_name.clear();
    WayPointTemplate().m_remark.clear();
    LegTemplate().m_label.clear();
    ShowTemplates();
}

void TRouteUI::ShowTemplates() {
    TWayPointPropertiesDlg* open = Properties() ? Properties()->GetHostedDialog() : nullptr;
    // A dialog object can be there without a window, and then the properties are opened anew.
    if (open != nullptr && open->GetHandle() != nullptr)
        open->SetObjects(&WayPointTemplate(), &LegTemplate());
    else
        OpenProperties(&WayPointTemplate(), &LegTemplate(), CmAppend);
}

void TRouteUI::CmAppendWayPoint() {
    int result = 0;
    if (!TakePlacement(result))
        return;
    // Comes before PlacedPosition, which is handed the template's position as this call left it.
    ApplyProperties();
    // The dialog refuses OK without a typed position that reads.
    WayPointTemplate().m_position = PlacedPosition(result, WayPointTemplate().m_position);

    TRoute& route = *Route();
    const bool beforeFirst = AppendEnd == AppendBeforeFirst;
    // A way point on top of its neighbour makes a leg without a course: refused, and the
    // mariner goes on placing this way point.
    const TWayPoint* neighbour = beforeFirst ? route.m_first : route.m_last;
    if (neighbour != nullptr && TLeg::Coincide(neighbour->m_position, WayPointTemplate().m_position)) {
        ShowRouteRefusal(Window(), beforeFirst ? kOnTheNextWayPoint : kOnThePreviousWayPoint);
        RemoveRubber();
        ShowRubber();
        // An OK closed the dialog: it opens again on the templates, which keep what was typed.
        // Left closed, its OK would stand for every later click, and the empty zone with it.
        if (result == TPVDockedDlg::kResultOk)
            ShowTemplates();
        return;
    }
    auto wayPoint = std::make_unique<TWayPoint>(WayPointTemplate());
    TLeg* endLeg = nullptr;
    // The leg now at the growing end, if there is one. It is drawn before the append and again
    // afterwards, on refusal too, since CalcChannelLimits works out its channel anew in between.
    if (route.m_first != nullptr)
        endLeg = beforeFirst ? route.m_first->FirstOutgoing() : route.m_last->FirstIncoming();
    TRouteEditDrawing drawing(Window(), &route);
    if (endLeg != nullptr)
        drawing.DrawObject(endLeg, 2);
    TLeg* newLeg = nullptr;
    try {
        route.AppendWayPoint(wayPoint.get(), &LegTemplate(), &newLeg, !beforeFirst);
    } catch (...) {
        if (endLeg != nullptr)
            drawing.DrawObject(endLeg, 2);
        Refuse();
        return;
    }
    // Released only after success: until then the unique_ptr deletes a way point the route
    // refused.
    TWayPoint* added = wayPoint.release();
    route.CalcChannelLimits(false);
    if (newLeg != nullptr) {
        if (endLeg != nullptr)
            drawing.DrawObject(endLeg, 2);
        drawing.DrawObject(newLeg, 2);
    }
    drawing.DrawObject(added, 1);

    // Appending at the front adds a single way point and ends the command.
    if (beforeFirst) {
        AppendEnd = AppendNone;
        End();
        return;
    }
    // The next way point follows the new one.
    RemoveRubber();
    ShowRubber();
    OfferTemplates();
}
