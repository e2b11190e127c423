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
#include "src/zev/MapCursors.h"
#include "src/zev/MapWindow.h"

#include <memory>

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

namespace {

TWindow* CaptionOf(TMapWindow* window) {
    return window ? window->Caption : nullptr;
}

} // namespace

TRouteUI::TRouteUI(TRoute* route, TMapWindow* mapWindow, TVoyagePlan* plan)
    : TPvUIObj(kMenuId, "Route", CaptionOf(mapWindow)), Route(route), VoyagePlan(plan), MapWindow(mapWindow) {
    State = route != nullptr && route->m_state == TRoute::StateEditing ? 1 : 0;
    if (plan != nullptr)
        Next = std::make_unique<TVoyagePlanUI>(plan, mapWindow);
}

TRouteUI::~TRouteUI() {
    EndCommand();
}

MenuSpec TRouteUI::MenuTemplate() {
    MenuSpec menu;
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

std::unique_ptr<TPopupMenu> TRouteUI::GetPopupMenu() {
    // Append, Info, Start voyage, Details, -, Start WP, End WP, -, Edit, Save, Hide, Check.
    auto menu = std::make_unique<TPopupMenu>(*Menu);
    if (IsEditing())
        RouteUIMenus::KeepItems(*menu, {true, true, false, false, true, true, true, true, false, true, false, true});
    else if (VoyagePlan != nullptr)
        RouteUIMenus::KeepItems(*menu, {false, true, false, true, true, true, true, false, false, false, false, false});
    else
        RouteUIMenus::KeepItems(*menu, {false, true, g_routeDb == nullptr || g_routeDb->GetVoyage() == nullptr, true,
                                        true, true, true, true, true, false, true, false});
    return menu;
}

bool TRouteUI::BeginCommand(int command) {
    m_armed = false;
    switch (command) {
    case CmAppend:
        ShowRubberObject();
        OpenPropertiesDialog();
        return true;
    case CmInfo: {
        TRouteEditDock dock;
        if (Route == nullptr || !RouteEditDock(dock))
            return false;
        try {
            auto table = std::make_unique<TRouteTableDialog>(Route->m_name.c_str(), VoyagePlan, dock.Layout,
                                                             *dock.Font, Handler, CmInfo);
            table->Create();
            m_table = table.release();
        } catch (...) {
            ShowRouteRefusal(MapWindow);
            return false;
        }
        return true;
    }
    default: {
        TEventInfo info(WM_COMMAND, static_cast<UINT>(command));
        return command > 0 && Find(info);
    }
    }
}

void TRouteUI::EndCommand() {
    HideRubberObject();
    delete std::exchange(m_properties, nullptr);
    delete std::exchange(m_table, nullptr);
    m_armed = false;
    if (MapWindow != nullptr && MapWindow->GetHandle() != nullptr)
        MapWindow->SetCursor(MapWindow->GetModule(), kMapMoveCursor);
}

void TRouteUI::SuspendCommand() {
    HideRubberObject();
}

void TRouteUI::ResumeCommand() {
    if (Command == CmAppend)
        ShowRubberObject();
}

void TRouteUI::End() {
    if (Handler != nullptr && Handler->GetHandle() != nullptr)
        Handler->PostMessage(kActivateUIObjMessage, static_cast<WPARAM>(0xFFFFFFFF), 0);
}

void TRouteUI::StayWithoutCommand() {
    if (Handler != nullptr && Handler->GetHandle() != nullptr)
        Handler->PostMessage(kActivateUIObjMessage, static_cast<WPARAM>(0xFFFFFFFF),
                             reinterpret_cast<LPARAM>(static_cast<TPvUIObj*>(this)));
}

void TRouteUI::CmShowInfo() {
    if (m_table == nullptr || m_table->GetHostedDialog()->GetResult() != 0)
        End();
}

void TRouteUI::CmStartTheVoyage() {
    std::unique_ptr<TVoyagePlan> plan;
    try {
        plan = std::make_unique<TVoyagePlan>(Route, TTime(), 0, nullptr, nullptr);
    } catch (...) {
        ShowRouteRefusal(MapWindow);
        End();
        return;
    }
    const std::string name = Route->m_name;
    RouteObjectsDesk().StartVoyage(plan.release());
    TMapWindow::ShowRouteInAllWindows(name.c_str(), TRouteContext(name.c_str(), false));
    End();
}

void TRouteUI::CmChangeDetails() {
    TRouteEditDock dock;
    TRouteDetailsDlg dialog(MapWindow, RouteEditDock(dock) ? static_cast<HFONT>(*dock.Font) : nullptr);
    if (dialog.Execute() != IDOK) {
        StayWithoutCommand();
        return;
    }
    MapWindow->ShowRoute(Route->m_name.c_str(), TRouteContext::WithDetail(Route->m_name.c_str(), dialog.GetDetail()));
    End();
}

void TRouteUI::CentreOnEnd(bool last) {
    if (TWayPoint* end = last ? Route->WayEnd(false) : Route->WayStart(false))
        MapWindow->SetCentre(end->m_position);
    End();
}

void TRouteUI::CmEditRoute() {
    try {
        TRouteWriteAccess access(*Route);
        Route->m_state = TRoute::StateEditing;
    } catch (...) {
        ShowRouteRefusal(MapWindow);
        End();
        return;
    }
    Route->SetModified();
    State = 1;
    if (TWayPoint* last = Route->WayEnd(false))
        MapWindow->SetCentre(last->m_position);
    MapWindow->ShowRoute(Route->m_name.c_str(), TRouteContext(Route->m_name.c_str(), true));
    MapWindow->ClearModeBits(MapMode::Follow);
    AppendEnd = AppendAfterLast;
    if (auto* handler = dynamic_cast<TUIHandlerWindow*>(Handler)) {
        handler->SetActiveUIObj(this, CmAppend);
        m_armed = true;
    }
    RouteObjectsDesk().UpdateRouteDialog();
}

void TRouteUI::CmSaveRoute() {
    if (g_routeDb == nullptr || !g_routeDb->SaveRoute(Route->m_name.c_str())) {
        ShowRouteRefusal(MapWindow, "Can't save this route");
        StayWithoutCommand();
        return;
    }
    State = 0;
    MapWindow->ShowRoute(Route->m_name.c_str(), TRouteContext(Route->m_name.c_str(), false));
    MapWindow->SetModeBits(MapMode::Follow);
    End();
    RouteObjectsDesk().UpdateRouteDialog();
}

void TRouteUI::CmHideRoute() {
    const std::string name = Route->m_name;
    MapWindow->HideRoute(name.c_str());
    End();
    RouteObjectsDesk().UpdateRouteDialog();
}

void TRouteUI::ShowRubberObject() {
    if (m_rubber != nullptr || MapWindow == nullptr || Route == nullptr)
        return;
    GeoPoint cursor{};
    CursorPosition(*MapWindow, cursor);
    std::unique_ptr<TRubberObject> rubber;
    if (Route->m_first == nullptr) {
        WayPointTemplate().m_position = cursor;
        rubber = std::make_unique<TWayPointRO>(*MapWindow, cursor);
    } else {
        const TWayPoint* end = AppendEnd == AppendBeforeFirst ? Route->m_first : Route->m_last;
        WayPointTemplate().m_position = end->m_position;
        rubber = std::make_unique<TRubberLeg>(*MapWindow, cursor, end->m_position);
    }
    if (MapWindow->AddRubberObject(rubber.get()) != 0)
        return;
    m_rubber = rubber.release();
    MapWindow->SetCursor(nullptr, IDC_ARROW);
}

void TRouteUI::HideRubberObject() {
    if (m_rubber == nullptr)
        return;
    TRubberObject* rubber = std::exchange(m_rubber, nullptr);
    MapWindow->RemoveRubberObject(rubber);
    rubber->Release();
}

void TRouteUI::OpenPropertiesDialog() {
    WayPointTemplate().m_name.clear();
    WayPointTemplate().m_remark.clear();
    LegTemplate().m_label.clear();
    if (m_properties != nullptr && m_properties->GetHostedDialog()->GetHandle() != nullptr) {
        m_properties->GetHostedDialog()->SetObjects(&WayPointTemplate(), &LegTemplate());
        return;
    }
    delete std::exchange(m_properties, nullptr);
    TRouteEditDock dock;
    if (!RouteEditDock(dock))
        return;
    try {
        auto dialog = std::make_unique<TWayPointPropertiesDialog>(dock.Layout, &WayPointTemplate(), &LegTemplate(),
                                                                  Handler, CmAppend, *dock.Font);
        dialog->Create();
        m_properties = dialog.release();
    } catch (...) {
        ShowRouteRefusal(MapWindow);
    }
}

void TRouteUI::CmAppendWayPoint() {
    if (!m_armed || m_properties == nullptr) {
        m_armed = true;
        return;
    }
    TWayPointPropertiesDlg& dialog = *m_properties->GetHostedDialog();
    if (dialog.GetResult() == TPVDockedDlg::kResultCancel) {
        End();
        return;
    }
    dialog.Apply();
    // OK takes the typed position (the dialog refuses OK without one), a click the cursor's.
    if (dialog.GetResult() == 0 && m_rubber != nullptr)
        WayPointTemplate().m_position = m_rubber->DrawnPoint();

    const bool beforeFirst = AppendEnd == AppendBeforeFirst;
    auto wayPoint = std::make_unique<TWayPoint>(WayPointTemplate());
    TLeg* endLeg = nullptr;
    if (Route->m_first != nullptr)
        endLeg = beforeFirst ? Route->m_first->FirstOutgoing() : Route->m_last->FirstIncoming();
    TRouteEditDrawing drawing(MapWindow, Route);
    if (endLeg != nullptr)
        drawing.DrawObject(endLeg, 2);
    TLeg* newLeg = nullptr;
    try {
        Route->AppendWayPoint(wayPoint.get(), &LegTemplate(), &newLeg, !beforeFirst);
    } catch (...) {
        if (endLeg != nullptr)
            drawing.DrawObject(endLeg, 2);
        ShowRouteRefusal(MapWindow);
        End();
        return;
    }
    TWayPoint* added = wayPoint.release();
    Route->CalcChannelLimits(false);
    if (newLeg != nullptr) {
        if (endLeg != nullptr)
            drawing.DrawObject(endLeg, 2);
        drawing.DrawObject(newLeg, 2);
    }
    drawing.DrawObject(added, 1);

    if (beforeFirst) {
        AppendEnd = AppendNone;
        End();
        return;
    }
    HideRubberObject();
    ShowRubberObject();
    OpenPropertiesDialog();
}
