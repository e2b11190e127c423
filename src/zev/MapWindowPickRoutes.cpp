// The route step of the right-click pick: of the routes the window shows, the nearest way point
// in the pick box, else the nearest leg, becomes the caption's active UI object with its popup
// menu. A way point is as near as the smaller of its longitude and latitude differences from
// the click; a leg as the click's distance in pixels from the segment between its way points,
// in whole pixels. A later route wins only when strictly nearer. The voyage plan goes with the
// object only when the route is the active voyage's.
#include "src/framework/Geometry.h"
#include "src/rps/Leg.h"
#include "src/rps/LegUI.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/WayPoint.h"
#include "src/rps/WayPointUI.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::int64_t WayPointDistance(const GeoPoint& position, const GeoPoint& click) {
    const std::int64_t dLon = std::llabs(static_cast<std::int64_t>(position.lon) - click.lon);
    const std::int64_t dLat = std::llabs(static_cast<std::int64_t>(position.lat) - click.lat);
    return std::min(dLon, dLat);
}

} // namespace

bool TMapWindow::PickRouteObject(const TPoint& centred, const GeoRect& box, const GeoPoint& geo,
                                 const TRect& popupArea) {
    if (g_routeDb == nullptr || Caption == nullptr)
        return false;
    struct TCandidate {
        std::string routeName;
        TRoute* route = nullptr;
        void* item = nullptr;
        std::int64_t distance = std::numeric_limits<std::int64_t>::max();
    };
    TCandidate wayPoint, leg;
    for (const TRouteContext& context : RouteContexts.Snapshot()) {
        TRouteHandle* handle = g_routeDb->FindHandle(context.RouteName.c_str());
        if (handle == nullptr || handle->route == nullptr)
            continue;
        TRoute* route = handle->route;
        if (TWayPoint* found = route->FindNearestWayPoint(geo, box, false)) {
            const std::int64_t distance = WayPointDistance(found->m_position, geo);
            if (distance < wayPoint.distance)
                wayPoint = {context.RouteName, route, found, distance};
        }
        if (wayPoint.item != nullptr)
            continue; // legs count only when no way point is near
        if (TLeg* found = route->FindNearestLeg(geo, box, nullptr, false)) {
            const POINT from = GeoToWindow(found->m_from->m_position);
            const POINT to = GeoToWindow(found->m_to->m_position);
            const auto distance = static_cast<std::int64_t>(SegmentDistance(from, to, centred, nullptr));
            if (distance < leg.distance)
                leg = {context.RouteName, route, found, distance};
        }
    }
    const TCandidate& picked = wayPoint.item != nullptr ? wayPoint : leg;
    if (picked.item == nullptr)
        return false;
    TVoyagePlan* plan = g_routeDb->GetVoyageOfRoute(picked.routeName.c_str());
    TPvUIObj* object = nullptr;
    if (&picked == &wayPoint)
        object = new TWayPointUI(static_cast<TWayPoint*>(picked.item), this, picked.route, plan);
    else
        object = new TLegUI(static_cast<TLeg*>(picked.item), this, picked.route, plan);
    Caption->SetActiveUIObj(object, -1);
    // The menu may send a command at once, which may end the object: nothing of it afterwards.
    object->ShowPopupMenu(popupArea, 0);
    return true;
}
