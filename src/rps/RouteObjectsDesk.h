// What the route objects on the chart ask of the desktop besides docking their dialogs: the
// voyage's start and end, and the refresh of the route dialog after a route changed state. The
// application's desktop answers by default; a test puts its own in.
#pragma once

class TVoyagePlan;

class IRouteObjectsDesk {
public:
    virtual ~IRouteObjectsDesk() = default;
    // Takes the plan: the start-voyage dialog opens preset with it.
    virtual void StartVoyage(TVoyagePlan* plan) = 0;
    virtual void EndVoyage() = 0;
    virtual void UpdateRouteDialog() = 0;
};

// The installed one, else the application's desktop (which does nothing, and deletes a plan it is
// given, when there is none).
IRouteObjectsDesk& RouteObjectsDesk();
// Null puts the desktop back.
void SetRouteObjectsDesk(IRouteObjectsDesk* desk);
