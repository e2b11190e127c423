// What every route UI object on the chart (way point, leg, route) shares for editing:
//  - TRouteEditDrawing, the XOR drawing of an edit: one XOR map context (details 0, mode XOR,
//    zoom 0, the whole world) in which drawing the route erases it and drawing it again shows
//    it; an edit erases the route, changes the model under the route's write lock, recomputes
//    the channels, draws the route again and marks it modified, so the picture on the screen
//    follows the model without waiting for a frame;
//  - the refusal rule: a refused change is shown in a message box owned by the map window
//    without a caption of its own, and the picture is put back as the unchanged model is;
//  - the templates of new way points and legs, which also are the editing buffers of the
//    properties dialog;
//  - the cursor's position on the chart, where rubber objects start and insertions go;
//  - where the objects dock their dialogs.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "engine/pres/MapContext.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

class TFont;
class TLeg;
class TMapWindow;
class TPVLayout;
class TRoute;
class TWayPoint;

class TRouteEditDrawing {
public:
    // Way points, legs and channel borders.
    static constexpr std::uint32_t kRouteClasses = 7;

    TRouteEditDrawing(TMapWindow* window, TRoute* route);

    // The whole route (erases it when it is shown, shows it when it is erased).
    void DrawRoute();
    // One way point (objectClass 1) or leg (2, with its channel borders).
    void DrawObject(void* item, std::int32_t objectClass);

    // Erase, change() under the route's write lock, channels, draw, modified. A change that
    // throws (the model's refusal, the lock not granted) leaves the route drawn as it is and its
    // text goes on to the caller; the change must leave the model as it was when it throws.
    void Edit(const std::function<void()>& change);

private:
    TMapWindow* m_window;
    TRoute* m_route;
    TMapContext m_context;
};

// The refusal rule inside a catch block: the text of the failure being handled in a box owned
// by the map window (the application's title, an OK button).
void ShowRouteRefusal(TMapWindow* window);
void ShowRouteRefusal(TMapWindow* window, const std::string& text);

// A leg whose track changed: its check no longer holds (status unknown, never checked).
void ForgetLegCheck(TLeg& leg);

// Whether the position lies in the part of the chart the window shows.
bool WindowShows(TMapWindow& window, const GeoPoint& position);

// The templates of new way points and legs for the whole run: a way point with no name at 0, 0;
// a leg by rhumb line, 500 m each side, 10 kn, no label.
TWayPoint& WayPointTemplate();
TLeg& LegTemplate();

// The cursor's geographic position on the window's chart; false off the chart or without one.
bool CursorPosition(TMapWindow& window, GeoPoint& position);

// The layout and font the route UI objects dock their dialogs with: the installed ones, else
// the desktop's. False when there is neither.
struct TRouteEditDock {
    TPVLayout* Layout = nullptr;
    const TFont* Font = nullptr;
};
bool RouteEditDock(TRouteEditDock& dock);
// Installs a dock (tests, a desktop of another kind); an empty one removes it.
void SetRouteEditDock(const TRouteEditDock& dock);
