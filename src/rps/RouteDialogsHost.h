// What the route dialogs ask of the desktop, of its main map window and of that window's
// caption: showing, hiding, editing and saving routes on the chart, deleting a route, the route
// table and centring the main map. The desktop installs its host when it is set up and removes
// it when it goes; without a host there is no main map window, so the dialogs offer only what
// needs none.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

#include <string>
#include <vector>

class TGdbObject;
class TWindow;

class TRouteDialogsHost {
public:
    virtual ~TRouteDialogsHost() = default;

    // The main map window: whether there is one, and the names of the routes it holds a route
    // context for.
    virtual bool HasMainMap() = 0;
    virtual std::vector<std::string> MainMapRoutes() = 0;
    // The main map caption's route commands. Each throws its failure text; EditRoute loads or
    // creates the route and sets it to editing; SaveRoute and ShowRoute answer false for a
    // failure without a text.
    virtual void EditRoute(const char* name) = 0;
    virtual bool SaveRoute(const char* name) = 0;
    virtual bool ShowRoute(const char* name) = 0;
    virtual void HideRoute(const char* name) = 0;
    // Shows the route with a plain (not editing) context in every map window.
    virtual void ShowRouteInAllWindows(const char* name) = 0;
    // The main map caption back to navigation work (work mode 0, no options, no mode).
    virtual void SetNavigationMode() = 0;

    // The desktop: deletes a route after asking (true when it was deleted; it refuses the
    // current voyage's route itself; a thrown text says why the deletion failed), toggles the
    // route table, centres the main map, places a small dialog on its controls zone.
    virtual bool DeleteRoute(const char* name) = 0;
    virtual void ToggleRouteTable(const char* name) = 0;
    virtual void CentreMainMap(const GeoPoint& position) = 0;
    virtual void PlaceDialog(TWindow& dialog) = 0;
    // The chart object's description, as the object information shows it, into a rich edit.
    virtual void FillObjectRichEdit(TGdbObject& object, HWND richEdit) = 0;
};

// The installed host or null; the host must outlive its installation.
TRouteDialogsHost* RouteDialogsHost();
void SetRouteDialogsHost(TRouteDialogsHost* host);
