/*
 * Carries out the popup menu commands of a leg picked on the chart. BeginCommand starts a command,
 * mostly by opening a table or dialog, and the response table brings the notification with the
 * same command id back to a handler, which finishes the work and ends the command. Insert and
 * Properties pass their values through the shared templates: BeginCommand fills them from the leg,
 * and the handlers read them back and change the route inside EditAndEnd.
 */
#include "src/rps/LegUI.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/rps/Leg.h"
#include "src/rps/LegCheckDlg.h"
#include "src/rps/Route.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/rps/RouteTableDlg.h"
#include "src/rps/RouteUIMenus.h"
#include "src/rps/RubberObjects.h"
#include "src/rps/WayPoint.h"
#include "src/zev/MapWindow.h"

#include <memory>

DEFINE_RESPONSE_TABLE1(TLegUI, TPvUIObj)
EV_COMMAND(CmInfo, OnInfo), EV_COMMAND(CmInsert, OnInsert), EV_COMMAND(CmDeviation, OnEnd),
    EV_COMMAND(CmSelectWay, OnEnd), EV_COMMAND(CmDeleteWay, OnEnd), EV_COMMAND(CmCheck, OnCheck),
    EV_COMMAND(kPropertiesCommand, OnProperties), END_RESPONSE_TABLE;

// A null leg is allowed: the object is then not chained, and BeginCommand refuses its commands.
TLegUI::TLegUI(TLeg* leg, TMapWindow* window, TRoute* route, TVoyagePlan* plan)
    : TRouteObjectUI(kMenuId, "Leg", window, route, plan), m_leg(leg) {
    if (leg != nullptr)
        ChainRouteObject();
}

TLegUI::TLegUI(const TLegUI& source, TLeg* leg) : TLegUI(leg, source.Window(), source.Route(), source.Plan()) {}

// Defined in this file because unique_ptr needs the complete TLegCheckDialog to delete it, and the
// header only declares that class.
TLegUI::~TLegUI() {
    m_check.reset();
}

// The flags follow the item order listed below, true keeping an item. Each separator is dropped
// with its group: while viewing, a leg on the selected way keeps Info, one separator and
// "Check...". A null leg counts as off the way.
std::unique_ptr<TPopupMenu> TLegUI::GetPopupMenu() {
    std::unique_ptr<TPopupMenu> menu = TPvUIObj::GetPopupMenu();
    if (menu == nullptr)
        return menu;
    const bool onWay = m_leg != nullptr && m_leg->m_onWay;
    // Info, Insert, Deviation..., Check, separator, Select way, Delete way, separator,
    // Properties..., separator, Check...
    if (!Editing())
        RouteUIMenus::KeepItems(*menu, {true, false, false, false, !onWay, !onWay, false, false, false, true, true});
    else
        RouteUIMenus::KeepItems(*menu, {false, true, true, true, !onWay, !onWay, !onWay, true, true, true, true});
    return menu;
}

// False means that the command did not start, because the leg or route is missing or a window
// could not be opened. The cases below use m_leg without testing it again.
bool TLegUI::BeginCommand(int command) {
    TRouteObjectUI::BeginCommand(command);
    if (m_leg == nullptr || Route() == nullptr)
        return false;
    switch (command) {
    case CmInfo:
        if (!OpenRouteTable(TPVRouteGrid::LegRows, CmInfo))
            return false;
        if (TRouteTableDlg* table = RouteTable()->GetHostedDialog())
            table->SelectLeg(m_leg);
        return true;
    case CmInsert: {
        TWayPoint& wayPoint = WayPointTemplate();
        // When the cursor gives no position, the new way point starts from the centre of the map
        // window.
        if (!CursorPosition(*Window(), wayPoint.m_position))
            wayPoint.m_position = Window()->Centre;
        TLeg& legTemplate = LegTemplate();
        // The leg made by the split starts with the channel and speed of the leg it is cut from.
        legTemplate.m_halfWidthM = m_leg->m_halfWidthM;
        legTemplate.m_speedKn = m_leg->m_speedKn;
        // The rubber is shown before the dialog opens, so a dialog that fails to open must take it
        // away again.
        ShowRubber();
        if (!OpenProperties(&wayPoint, &legTemplate, CmInsert)) {
            RemoveRubber();
            return false;
        }
        return true;
    }
    case CmCheck:
        return OpenLegCheck();
    case kPropertiesCommand: {
        TLeg& legTemplate = LegTemplate();
        legTemplate.m_sailingMethod = m_leg->m_sailingMethod;
        legTemplate.m_halfWidthM = m_leg->m_halfWidthM;
        legTemplate.m_speedKn = m_leg->m_speedKn;
        // Label and check result get neutral values here; OnProperties does not copy them back to
        // the leg.
        legTemplate.m_label.clear();
        legTemplate.m_checkStatus = LegCheckUnknown;
        legTemplate.m_checkedScale = -1.0;
        return OpenProperties(nullptr, &legTemplate, kPropertiesCommand);
    }
    default:
        return true;
    }
}

void TLegUI::EndCommand() {
    m_check.reset();
    TRouteObjectUI::EndCommand();
}

std::unique_ptr<TRouteRubberObject> TLegUI::MakeRubber(const GeoPoint& cursor) {
    return std::make_unique<TRubberNode>(*Window(), cursor, *m_leg);
}

// The dialog stays in a local pointer until Create has succeeded, so m_check never holds one that
// failed to open. A missing dock is thrown inside the try block, which gives it the same message
// and false result as an exception from the dialog's constructor.
bool TLegUI::OpenLegCheck() {
    TRouteEditDock dock;
    try {
        if (!RouteEditDock(dock))
            throw kCannotCreateDialogWindow;
        auto check = std::make_unique<TLegCheckDialog>(dock.Layout, Route()->m_name.c_str(), m_leg, *Window(),
                                                       Handler, CmCheck, *dock.Font);
        check->Create();
        m_check = std::move(check);
    } catch (...) {
        ShowRouteRefusal(Window());
        return false;
    }
    return true;
}

void TLegUI::OnInfo() {
    if (Ended() || Arming())
        return;
    if (RouteTableClosed())
        End();
}

// A notification while the dialog is still open has result 0 and leaves the command running.
void TLegUI::OnCheck() {
    if (Ended() || Arming())
        return;
    if (m_check == nullptr || m_check->GetResult() != 0)
        End();
}

void TLegUI::OnInsert() {
    int result = 0;
    if (!TakePlacement(result))
        return;
    ApplyProperties();
    TWayPoint& buffer = WayPointTemplate();
    // The dialog takes no OK without a typed position.
    buffer.m_position = PlacedPosition(result, buffer.m_position);
    auto wayPoint = std::make_unique<TWayPoint>(buffer);
    EditAndEnd([&] {
        Route()->InsertWayPoint(m_leg, wayPoint.get(), &LegTemplate(), nullptr);
        // Ownership is given up only after InsertWayPoint has returned; if it throws, the
        // unique_ptr still deletes the way point.
        wayPoint.release();
        // The picked leg now ends at the new way point.
        ForgetLegCheck(*m_leg);
    });
}

void TLegUI::OnProperties() {
    if (!TakeAcceptedProperties())
        return;
    const TLeg& buffer = LegTemplate();
    // The new values and the dropping of the check result belong to one edit, so that the leg does
    // not keep a result found for its old channel.
    EditAndEnd([&] {
        m_leg->m_sailingMethod = buffer.m_sailingMethod;
        m_leg->m_halfWidthM = buffer.m_halfWidthM;
        m_leg->m_speedKn = buffer.m_speedKn;
        // The label stays: the dialog does not show it.
        ForgetLegCheck(*m_leg);
    });
}
