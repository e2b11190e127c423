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

#include "src/framework/PvUIObj.h"

#include <cstdint>

struct MenuSpec;
class TMapWindow;
class TRoute;
class TRouteTableDialog;
class TRubberObject;
class TVoyagePlan;
class TWayPointPropertiesDialog;

class TRouteUI : public TPvUIObj {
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

    // The state word is 1 (editing) while the route is being edited, else 0. `plan` is the
    // active voyage's plan when `route` is its route, else null; it chains the voyage's object.
    // The handler is the map window's caption.
    TRouteUI(TRoute* route, TMapWindow* mapWindow, TVoyagePlan* plan);
    ~TRouteUI() override;

    // Menu #6200 for the program's resources.
    static MenuSpec MenuTemplate();

    std::unique_ptr<TPopupMenu> GetPopupMenu() override;
    bool BeginCommand(int command) override;
    void EndCommand() override;
    void SuspendCommand() override;
    void ResumeCommand() override;

    bool IsEditing() const { return State == 1; }
    TRubberObject* GetRubberObject() const { return m_rubber; }
    TWayPointPropertiesDialog* GetPropertiesDialog() const { return m_properties; }
    TRouteTableDialog* GetRouteTable() const { return m_table; }

    TRoute* Route;
    TVoyagePlan* VoyagePlan;
    TMapWindow* MapWindow;
    std::uint32_t AppendEnd = AppendNone;

    DECLARE_RESPONSE_TABLE(TRouteUI);

protected:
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
    // Posts the end of the chain to the handler window.
    void End();
    // Posts this object's activation without a command.
    void StayWithoutCommand();
    void CentreOnEnd(bool last);
    void ShowRubberObject();
    void HideRubberObject();
    void OpenPropertiesDialog();

    TRubberObject* m_rubber = nullptr;
    TWayPointPropertiesDialog* m_properties = nullptr;
    TRouteTableDialog* m_table = nullptr;
    // Append's first call arms it; later calls (clicks, the dialog's notification) act.
    bool m_armed = false;
};
