// TRouteUI: the chart UI object of a whole route. It stands behind every way-point and leg
// object as their chained next object, and the map caption makes one directly when the user
// starts a new route or edits one. It appends way points while a route is planned, and starts
// editing, saving, hiding, detail changes, centring on the route's ends and the voyage start.
// Built for the route of the active voyage, it chains the voyage's own object.
#pragma once

#include "src/framework/PvUIObj.h"

#include <cstdint>

struct MenuSpec;
class TMapWindow;
class TRoute;
class TVoyagePlan;

class TRouteUI : public TPvUIObj {
public:
    static constexpr int kMenuId = 6200;
    enum : int {
        CmAppend = 6201,
        CmStartWP = 6202,
        CmEndWP = 6203,
        CmEdit = 6204,
        CmCheck = 6205,
        CmStartVoyage = 6207,
        CmSave = 6208,
        CmHide = 6209,
        CmDetails = 6210,
        CmInfo = 6299,
    };
    // Where Append puts the next way point.
    enum TAppendEnd : std::uint32_t { AppendNone = 0, AppendAfterLast = 1, AppendBeforeFirst = 2 };

    // The state word is 1 (editing) while the route is being edited, else 0. `plan` is the
    // active voyage's plan when `route` is its route, else null.
    TRouteUI(TRoute* route, TMapWindow* mapWindow, TVoyagePlan* plan);
    ~TRouteUI() override;

    // Menu #6200 for the program's resources.
    static MenuSpec MenuTemplate();

    TRoute* Route;
    TVoyagePlan* VoyagePlan;
    TMapWindow* MapWindow;
    std::uint32_t AppendEnd = AppendNone;

    DECLARE_RESPONSE_TABLE(TRouteUI);
};
