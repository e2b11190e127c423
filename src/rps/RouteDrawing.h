// Routes drawn on a map window: in every frame by the window's painter (DrawRouteLayer), and
// at once from the GUI thread into the picture on the screen (DrawRoutes, DrawRouteObject), so
// that showing, hiding and editing a route in XOR never waits for a frame. The immediate
// drawing goes into the window's front buffer and invalidates the window, which repaints from
// it; the caller sets the drawing context's details and mode, these set its device context,
// map, area and zoom.
#pragma once

#include "engine/geo/GeoRect.h"
#include "src/rps/RouteContext.h"

#include <cstdint>
#include <functional>
#include <vector>

class TGeoDb;
class TMapContext;
class TMapWindow;
class TRoute;
class TWayPoint;

// The route layer of a frame: every route of contexts, each in its context's style, drawn in
// context over view. Abort is asked between any two objects and while a route an editor holds
// is waited for; such a route is left out of this frame.
void DrawRouteLayer(TGeoDb& routeDb, TMapContext& context, const GeoRect& view, int level,
                    const std::vector<TRouteContext>& contexts, const std::function<bool()>& aborted);

// The route's objects of the classes in classMask (1 way points, 2 legs, 4 channel borders,
// 8 channel areas) that are visible in the window. Nothing without a window, route or map.
void DrawRoutes(TMapWindow* window, TMapContext& context, TRoute* route, std::uint32_t classMask);
// One way point (objectClass 1) or leg (2); a leg comes with its channel area (mask bit 8) and
// channel borders (bit 4), drawn before it.
void DrawRouteObject(TMapWindow* window, TMapContext& context, void* item, std::int32_t objectClass,
                     std::uint32_t classMask);
// Shows or hides (XOR: the same call does both) the pick mark of a way point straight on the
// window: for kind 1 a filled circle of radius 5 pixels; other kinds draw nothing.
void DrawWayPointPickMark(TMapWindow* window, const TWayPoint* wayPoint, int kind, bool show);
