/*
 * Runs a picked way point's menu commands in two steps: BeginCommand opens the dialog, table or
 * rubber node a command needs, and the matching handler later takes the result. The handlers that
 * alter the route do so inside EditAndEnd, and both ways of changing a position go through
 * MoveWayPoint, so leg checks are dropped only for a real move. Next and Previous edit nothing;
 * they replace this object with one for the neighbour.
 */
#include "src/rps/WayPointUI.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/rps/Leg.h"
#include "src/rps/Route.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/rps/RouteTableDlg.h"
#include "src/rps/RouteUI.h"
#include "src/rps/RouteUIMenus.h"
#include "src/rps/RubberObjects.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WayPoint.h"
#include "src/rps/WayPointPropertiesDlg.h"
#include "src/zev/MapWindow.h"

// CmAppend is routed to an empty handler because BeginCommand has already passed the work on to
// the route's object.
DEFINE_RESPONSE_TABLE1(TWayPointUI, TPvUIObj)
EV_COMMAND(CmInfo, OnInfo), EV_COMMAND(CmMove, OnMove), EV_COMMAND(CmDelete, OnDelete), EV_COMMAND(CmNext, OnNext),
    EV_COMMAND(CmPrevious, OnPrevious), EV_COMMAND(CmAlterWay, OnNothing), EV_COMMAND(CmSpare, OnNothing),
    EV_COMMAND(CmAppend, OnNothing), EV_COMMAND(kPropertiesCommand, OnProperties), END_RESPONSE_TABLE;

namespace {

// The geometry of the way point's legs changes with its position: what was checked of them no
// longer holds.
void ForgetLegChecks(TWayPoint& wayPoint) {
    // Both directions are needed: the position is the end of the incoming legs and the start of
    // the outgoing ones.
    for (TLeg* leg : wayPoint.Incoming())
        ForgetLegCheck(*leg);
    for (TLeg* leg : wayPoint.Outgoing())
        ForgetLegCheck(*leg);
}

// Moves the way point; its legs' checks go when it really moved.
void MoveWayPoint(TWayPoint& wayPoint, const GeoPoint& position) {
    // An unchanged position keeps the checks, so accepting a dialog after editing only the name or
    // remark costs none of them.
    if (wayPoint.m_position == position)
        return;
    wayPoint.m_position = position;
    ForgetLegChecks(wayPoint);
}

} // namespace

TWayPointUI::TWayPointUI(TWayPoint* wayPoint, TMapWindow* window, TRoute* route, TVoyagePlan* plan)
    : TRouteObjectUI(kMenuId, "Waypoint", window, route, plan), m_wayPoint(wayPoint) {
    if (wayPoint != nullptr)
        ChainRouteObject();
}

TWayPointUI::TWayPointUI(const TWayPointUI& source, TWayPoint* wayPoint)
    : TWayPointUI(wayPoint, source.Window(), source.Route(), source.Plan()) {}

std::unique_ptr<TPopupMenu> TWayPointUI::GetPopupMenu() {
    std::unique_ptr<TPopupMenu> menu = TPvUIObj::GetPopupMenu();
    if (menu == nullptr)
        return menu;
    if (!Editing()) {
        // Info, Next, Previous.
        RouteUIMenus::KeepItems(*menu, {false, true, false, false, false, true, true, false, false, false, false});
    } else {
        // A way point with legs on both sides is no end of the route, so Append is dropped for it.
        // The null test covers an object whose way point was deleted.
        const bool inner = m_wayPoint != nullptr && !m_wayPoint->Incoming().empty() && !m_wayPoint->Outgoing().empty();
        RouteUIMenus::KeepItems(*menu, {!inner, false, true, true, true, true, true, true, true, true, true});
    }
    return menu;
}

bool TWayPointUI::BeginCommand(int command) {
    TRouteObjectUI::BeginCommand(command);
    if (m_wayPoint == nullptr || Route() == nullptr)
        return false;
    switch (command) {
    case CmAppend:
        // The route's object appends, at the end this way point is.
        if (auto* routeObject = dynamic_cast<TRouteUI*>(Next.get())) {
            // The end is set before the command is posted, so it is in place when the route's
            // object handles it. The last way point appends after itself; otherwise the new one
            // goes before the first.
            routeObject->AppendEnd =
                Route()->m_last == m_wayPoint ? TRouteUI::AppendAfterLast : TRouteUI::AppendBeforeFirst;
            if (Handler != nullptr && Handler->GetHandle() != nullptr)
                ::PostMessage(Handler->GetHandle(), WM_COMMAND, TRouteUI::CmAppend, 0);
        }
        return false;
    case CmInfo:
        if (!OpenRouteTable(TPVRouteGrid::WayPointRows, CmInfo))
            return false;
        if (TRouteTableDlg* table = RouteTable()->GetHostedDialog())
            table->SelectWayPoint(m_wayPoint);
        return true;
    case CmMove:
        ShowRubber();
        // The dialog works on the way point itself here. If it cannot open, the rubber node
        // already shown is taken away again.
        if (!OpenProperties(m_wayPoint, nullptr, CmMove)) {
            RemoveRubber();
            return false;
        }
        return true;
    case kPropertiesCommand: {
        // The dialog edits a copy in the shared template, so the way point stays untouched until
        // OnProperties copies the accepted values back. The on-way flag and sequence number go
        // along because that handler writes them back too; left out, stale template values would
        // overwrite them.
        TWayPoint& buffer = WayPointTemplate();
        buffer.m_name = m_wayPoint->m_name;
        buffer.m_position = m_wayPoint->m_position;
        buffer.m_turnRadiusM = m_wayPoint->m_turnRadiusM;
        buffer.m_remark = m_wayPoint->m_remark;
        buffer.m_onWay = m_wayPoint->m_onWay;
        buffer.m_sequenceNumber = m_wayPoint->m_sequenceNumber;
        return OpenProperties(&buffer, nullptr, kPropertiesCommand);
    }
    default:
        return true;
    }
}

std::unique_ptr<TRouteRubberObject> TWayPointUI::MakeRubber(const GeoPoint& cursor) {
    return std::make_unique<TRubberNode>(*Window(), cursor, *m_wayPoint);
}

void TWayPointUI::OnMove() {
    int result = 0;
    if (!TakePlacement(result))
        return;
    // A click takes the rubber node's place; OK the position typed (the dialog takes no OK
    // without one).
    const GeoPoint clicked = PlacedPosition(result, m_wayPoint->m_position);
    // ApplyProperties writes the dialog's fields, position included, straight into the way point.
    // The old position is then put back so that MoveWayPoint can see the difference; without that
    // a typed position would compare equal and the leg checks would survive the move.
    EditAndEnd([&] {
        const GeoPoint before = m_wayPoint->m_position;
        ApplyProperties();
        const GeoPoint typed = m_wayPoint->m_position;
        m_wayPoint->m_position = before;
        MoveWayPoint(*m_wayPoint, result == 0 ? clicked : typed);
    });
}

void TWayPointUI::OnDelete() {
    if (Ended())
        return;
    EditAndEnd([&] {
        TLeg* kept = nullptr;
        Route()->DeleteWayPoint(m_wayPoint, &kept);
        // Cleared at once, as the route has deleted the way point; GetPopupMenu and BeginCommand
        // test for null.
        m_wayPoint = nullptr;
        // The leg that ran into the way point now spans the way of two.
        if (kept != nullptr)
            ForgetLegCheck(*kept);
    });
}

void TWayPointUI::Step(bool next) {
    if (Ended())
        return;
    const bool reversed = Plan() != nullptr && Plan()->IsReversed();
    // On a reversed voyage the two commands swap legs: next with reversed true, or previous with
    // reversed false, goes against the route's own order.
    const bool backwards = next == reversed;
    TWayPoint* neighbour = nullptr;
    if (TLeg* leg = backwards ? m_wayPoint->FirstIncoming() : m_wayPoint->FirstOutgoing())
        neighbour = backwards ? leg->m_from : leg->m_to;
    // At the end of the route there is no neighbour, and the command just ends.
    if (neighbour == nullptr) {
        End();
        return;
    }
    auto* object = new TWayPointUI(*this, neighbour);
    // The chart is recentred only when the neighbour lies outside the view.
    if (!WindowShows(*Window(), neighbour->m_position))
        Window()->SetCentre(neighbour->m_position);
    Replace(object);
}

void TWayPointUI::OnInfo() {
    if (Ended() || Arming())
        return;
    // CmInfo is also the route table's notification, so it can arrive with the table still open;
    // the command ends only once the table has closed.
    if (RouteTableClosed())
        End();
}

void TWayPointUI::OnProperties() {
    if (!TakeAcceptedProperties())
        return;
    const TWayPoint& buffer = WayPointTemplate();
    EditAndEnd([&] {
        m_wayPoint->m_name = buffer.m_name;
        MoveWayPoint(*m_wayPoint, buffer.m_position);
        m_wayPoint->m_turnRadiusM = buffer.m_turnRadiusM;
        m_wayPoint->m_remark = buffer.m_remark;
        m_wayPoint->m_onWay = buffer.m_onWay;
        m_wayPoint->m_sequenceNumber = buffer.m_sequenceNumber;
    });
}
