// TWayPointUI: a way point picked on the chart, with its popup menu #6000 "Waypoint" and its
// commands. Viewing a route it offers "Info" (the route table on the way point's row), "Next"
// and "Previous" (the neighbour along the route, in the voyage's direction, becoming the picked
// object); editing it offers "Append" (handed to the route's object at the end it belongs to),
// "Move" (a rubber node to click the new place with, or a position typed into the properties
// dialog), "Delete", "Alter. way" and "Properties...". Every change is an XOR edit of the route
// on the screen (RouteEditDrawing.h) and forgets the checks of the legs it moved.
#pragma once

#include "src/rps/RouteObjectUI.h"

class TWayPointUI : public TRouteObjectUI {
public:
    static constexpr int kMenuId = 6000;
    static constexpr UINT CmAppend = 6001;
    static constexpr UINT CmInfo = 6099;
    static constexpr UINT CmMove = 6002;
    static constexpr UINT CmDelete = 6003;
    static constexpr UINT CmNext = 6004;
    static constexpr UINT CmPrevious = 6005;
    static constexpr UINT CmAlterWay = 6006;
    static constexpr UINT CmSpare = 6007; // routed, on no menu

    // plan: the active voyage's, when the route is the voyage's.
    TWayPointUI(TWayPoint* wayPoint, TMapWindow* window, TRoute* route, TVoyagePlan* plan);
    // Another way point of the source's route and window, with a route object of its own that
    // carries the source's voyage plan.
    TWayPointUI(const TWayPointUI& source, TWayPoint* wayPoint);

    TWayPoint* WayPoint() const { return m_wayPoint; }

    std::unique_ptr<TPopupMenu> GetPopupMenu() override;
    bool BeginCommand(int command) override;

    void OnMove();
    void OnDelete();
    void OnNext() { Step(true); }
    void OnPrevious() { Step(false); }
    void OnInfo();
    void OnProperties();
    void OnNothing() {}

    DECLARE_RESPONSE_TABLE(TWayPointUI);

protected:
    std::unique_ptr<TRouteRubberObject> MakeRubber(const GeoPoint& cursor) override;

private:
    // The neighbour along the route: forwards the end of the first outgoing leg, backwards the
    // start of the first incoming leg, the voyage's direction deciding which is forwards.
    void Step(bool next);

    TWayPoint* m_wayPoint;
};
