// The routes a map window shows, each in its own style. A route being edited is drawn in XOR
// straight into the front buffer, so that editing never waits for a frame; every other change
// restarts the painter, whose next frame draws every listed route. The walks over all windows
// hold the list's lock.
#include "engine/pres/MapContext.h"
#include "src/framework/PvUIObj.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDrawing.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowList.h"
#include "src/zev/ShadowPainter.h"

namespace {

// Way points and legs, the classes of a whole route.
constexpr std::uint32_t kRouteClasses = 7;

// One reference to a route of the route database for a scope.
class THeldRoute {
public:
    explicit THeldRoute(const std::string& name)
        : m_name(name), m_handle(g_routeDb ? g_routeDb->GetRoute(name.c_str()) : nullptr) {}
    ~THeldRoute() {
        if (m_handle)
            g_routeDb->ReleaseRoute(m_name.c_str());
    }
    THeldRoute(const THeldRoute&) = delete;
    THeldRoute& operator=(const THeldRoute&) = delete;
    TRoute* Route() const { return m_handle ? m_handle->route : nullptr; }

private:
    std::string m_name;
    TRouteHandle* m_handle;
};

} // namespace

void TMapWindow::RestartPainter() {
    if (!Painter)
        return;
    Painter->Abort();
    Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
    Painter->Invalidate(false);
}

bool TMapWindow::PainterHasAFrame() const {
    return Painter && Painter->FramePending();
}

void TMapWindow::DrawRouteIntoFrontBuffer(TRoute* route, const TRouteContext& context) {
    TMapContext drawing(nullptr, nullptr, GeoRect::wholeWorld(), 0, context.Detail,
                        context.Xor ? kPresXor : kPresNormal);
    DrawRoutes(this, drawing, route, kRouteClasses);
}

void TMapWindow::ShowRoute(const char* routeName, const TRouteContext& context, int centring) {
    if (!routeName)
        return;
    const std::string name = routeName;
    const std::optional<TRouteContext> old = RouteContexts.Find(name);
    if (old && *old == context)
        return;
    THeldRoute held(name);
    TRoute* route = held.Route();
    if (!route)
        return;
    TRouteContext shown = context;
    shown.RouteName = name;
    bool drawnDirectly = false;
    if (shown.Xor && (!old || old->Xor)) {
        if (old)
            DrawRouteIntoFrontBuffer(route, *old);
        DrawRouteIntoFrontBuffer(route, shown);
        drawnDirectly = true;
    } else {
        RestartPainter();
    }
    RouteContexts.Replace(shown);
    // A frame drawn with the old contexts would bring the old picture back when it is shown.
    if (drawnDirectly && PainterHasAFrame()) {
        Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
        Painter->Invalidate(false);
    }
    const TWayPoint* end = centring == 1 ? route->WayStart(false) : centring == 2 ? route->WayStart(true) : nullptr;
    if (end)
        SetCentre(end->m_position);
}

void TMapWindow::HideRoute(const char* routeName) {
    if (!routeName)
        return;
    const std::string name = routeName;
    const std::optional<TRouteContext> old = RouteContexts.Find(name);
    if (!old)
        return;
    if (old->Xor) {
        THeldRoute held(name);
        if (!held.Route())
            return;
        DrawRouteIntoFrontBuffer(held.Route(), *old);
        RouteContexts.Remove(name);
        if (PainterHasAFrame()) {
            Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
            Painter->Invalidate(false);
        }
        return;
    }
    RestartPainter();
    RouteContexts.Remove(name);
}

void TMapWindow::ShowRouteInAllWindows(const char* routeName, const TRouteContext& context) {
    for (TMWListI i; i; i.Next())
        i.Current()->ShowRoute(routeName, context, 0);
}

void TMapWindow::HideRouteInAllWindows(const char* routeName) {
    for (TMWListI i; i; i.Next())
        i.Current()->HideRoute(routeName);
}

void TMapWindow::DrawNewLogEventInAllWindows(const TLogEvent* event) {
    if (!event)
        return;
    // The event is drawn with the logbook's track by the next frame of every window showing it.
    for (TMWListI i; i; i.Next())
        if (i.Current()->Options & MapOptions::LogbookTrack)
            i.Current()->RestartPainter();
}

void TMapWindow::PostToRouteUIHandlers(const char* routeName, LPARAM lParam, WPARAM wParam) {
    if (!routeName)
        return;
    for (TMWListI i; i; i.Next()) {
        TMapWindow* window = i.Current();
        if (window->Caption && window->Caption->GetHandle() && window->RouteContexts.Find(routeName))
            window->Caption->PostMessage(kActivateUIObjMessage, wParam, lParam);
    }
}
