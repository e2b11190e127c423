// TRouteUI: the chart UI object of a whole route. It stands behind every way-point and leg
// object as their chained next object, and the map caption makes one directly when the user
// starts a new route or edits one (activated with Append, which it repeats at once). It appends
// way points while a route is planned, and starts editing, saving, hiding, detail changes,
// centring on the route's ends and the voyage start. Built for the route of the active voyage,
// it chains the voyage's own object (TVoyagePlanUI).
//
// Commands end by posting the end of the chain to the handler window; a refused change of the
// route model is shown in the application's message box and ends the command.
#pragma once

#include "src/rps/RouteObjectUI.h"
#include "src/rps/RubberObjects.h"

#include <cstdint>

struct MenuSpec;

class TRouteUI : public TRouteObjectUI {
public:
    static constexpr int kMenuId = 6200;
    enum : int {
        CmAppend = 6201,
        CmStartWP = 6202,
        CmEndWP = 6203,
        CmEdit = 6204,
        CmCheck = 6205,
        CmEndOnly = 6206, // carried by no menu item
        CmStartVoyage = 6207,
        CmSave = 6208,
        CmHide = 6209,
        CmDetails = 6210,
        CmInfo = 6299,
    };
    // Where Append puts the next way point.
    enum TAppendEnd : std::uint32_t { AppendNone = 0, AppendAfterLast = 1, AppendBeforeFirst = 2 };

    // Editing while the route is being edited, else viewing. `plan` is the active voyage's plan
    // when `route` is its route, else null; it chains the voyage's object. The handler is the
    // map window's caption.
    TRouteUI(TRoute* route, TMapWindow* mapWindow, TVoyagePlan* plan);
    ~TRouteUI() override;

    // Menu #6200 for the program's resources.
    static MenuSpec MenuTemplate();

    std::unique_ptr<TPopupMenu> GetPopupMenu() override;
    bool BeginCommand(int command) override;

    std::uint32_t AppendEnd = AppendNone;

    DECLARE_RESPONSE_TABLE(TRouteUI);

protected:
    // Append's rubber object: the first way point alone, or the leg from the end appended to.
    std::unique_ptr<TRouteRubberObject> MakeRubber(const GeoPoint& cursor) override;

    void CmAppendWayPoint();
    void CmShowInfo();
    void CmStartTheVoyage();
    void CmChangeDetails();
    void CmCentreOnStart() { CentreOnEnd(false); }
    void CmCentreOnEnd() { CentreOnEnd(true); }
    void CmEditRoute();
    void CmSaveRoute();
    void CmHideRoute();
    void CmJustEnd() { End(); }

private:
    void CentreOnEnd(bool last);
    // The templates' name, remark and label emptied, and the properties dialog on them.
    void OfferTemplates();
    // The properties dialog on the templates as they are: re-targeted while open, else opened.
    void ShowTemplates();

    bool m_appending = false; // the running command is Append
};
