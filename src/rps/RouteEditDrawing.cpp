/*
 * Erases, changes and redraws the route being edited, and finds the chart position and the dock
 * that editing works with. TRouteEditDrawing keeps one XOR context; each drawing call refills its
 * device context, map, area and zoom, while details and mode stay fixed so that a second drawing
 * cancels the first. The templates and the installed dock are single objects shared by every
 * caller.
 */
#include "src/rps/RouteEditDrawing.h"

#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/framework/ShowException.h"
#include "src/rps/Leg.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDrawing.h"
#include "src/rps/WayPoint.h"
#include "src/zev/MapWindow.h"
#include "engine/map/Map.h"

namespace {

TRouteEditDock s_dock;

} // namespace

TRouteEditDrawing::TRouteEditDrawing(TMapWindow* window, TRoute* route)
    : m_window(window), m_route(route), m_context(nullptr, nullptr, GeoRect::wholeWorld(), 0, 0, kPresXor) {}

void TRouteEditDrawing::DrawRoute() {
    DrawRoutes(m_window, m_context, m_route, kRouteClasses);
}

void TRouteEditDrawing::DrawObject(void* item, std::int32_t objectClass) {
    DrawRouteObject(m_window, m_context, item, objectClass, kRouteClasses);
}

void TRouteEditDrawing::Edit(const std::function<void()>& change) {
    if (m_route == nullptr)
        return;
    // Runs before the change, because XOR can erase only what the model still describes.
    DrawRoute();
    try {
        // The painters and the leg checking thread read the route meanwhile: they see it before
        // or after the change, with its channels, never half-way.
        TRouteWriteAccess access(*m_route);
        change();
        m_route->CalcChannelLimits(false);
    } catch (...) {
        // Unwinding has already released the write lock here, as the end of the try block does on
        // success, so the route is drawn in both cases without this edit holding it.
        DrawRoute();
        throw;
    }
    DrawRoute();
    m_route->SetModified();
}

void ShowRouteRefusal(TMapWindow* window) {
    ShowCaughtException(window != nullptr ? window->GetHandle() : nullptr, nullptr, "Route editing failed");
}

void ShowRouteRefusal(TMapWindow* window, const std::string& text) {
    ::MessageBox(window != nullptr ? window->GetHandle() : nullptr, text.c_str(), nullptr, MB_OK);
}

void ForgetLegCheck(TLeg& leg) {
    leg.m_checkStatus = LegCheckUnknown;
    leg.m_checkedScale = -1.0;
}

bool WindowShows(TMapWindow& window, const GeoPoint& position) {
    if (!window.Map)
        return false;
    const TRect client = window.GetClientRect();
    const POINT topLeft = window.ClientToCentre({client.left, client.top});
    const POINT bottomRight = window.ClientToCentre({client.right, client.bottom});
    // The bottom corner supplies top: y runs upwards in these coordinates, so its value is the
    // smaller one.
    RECT plane{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
    GeoRect area;
    if (!window.DeviceRectToMap(&plane, &plane, 1) || !window.Map->planeRectsToGeo(&plane, &area, 1))
        return false;
    return position & area;
}

TWayPoint& WayPointTemplate() {
    static TWayPoint wayPoint;
    return wayPoint;
}

TLeg& LegTemplate() {
    static TLeg leg(0, 500, 10, "");
    return leg;
}

bool CursorPosition(TMapWindow& window, GeoPoint& position) {
    POINT cursor{};
    if (!::GetCursorPos(&cursor) || !::ScreenToClient(window.GetHandle(), &cursor))
        return false;
    return window.ClientToGeo(cursor, position);
}

bool RouteEditDock(TRouteEditDock& dock) {
    // An installed dock counts only when both pointers are set; otherwise the desktop's layout and
    // font are used. When the result is false, dock keeps its old value.
    if (s_dock.Layout != nullptr && s_dock.Font != nullptr) {
        dock = s_dock;
        return true;
    }
    TECSDesktop* desktop = TECSDesktop::Current();
    if (desktop == nullptr || desktop->GetLayout() == nullptr)
        return false;
    dock = {desktop->GetLayout(), &desktop->GetDialogFont()};
    return true;
}

void SetRouteEditDock(const TRouteEditDock& dock) {
    s_dock = dock;
}
