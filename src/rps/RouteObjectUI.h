// What the way point and leg objects on the chart share: the route, map window and voyage plan
// they were picked with, their mode, the rubber object and the docked dialogs of their running
// command, and the steps of the command protocol:
//  - a command's first call (state word 0, the menu choice itself) only arms it; every left
//    click on the map and the closing notification of a dialog the command opened (its
//    notification id is the command id) call the handler again;
//  - the command ends by posting kActivateUIObjMessage (0xFFFFFFFF, 0) to the handler window,
//    which deletes the chain; the end closes the dialogs, takes the rubber object off the map
//    and gives the map window its own cursor back (the arrow stands while a rubber object is up);
//  - near the window's edge the command is suspended: the rubber object goes, and comes back at
//    the cursor when the command resumes.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/framework/PvUIObj.h"
#include "src/rps/CommandRubber.h"
#include "src/rps/PVRouteGrid.h"
#include "src/rps/RubberObjects.h"

#include <functional>
#include <memory>

class TLeg;
class TMapWindow;
class TRoute;
class TRouteTableDialog;
class TVoyagePlan;
class TWayPoint;
class TWayPointPropertiesDialog;

class TRouteObjectUI : public TPvUIObj {
public:
    ~TRouteObjectUI() override;

    void SuspendCommand() override;
    void ResumeCommand() override;
    // The state word back to 0, so that the handler's first call arms.
    bool BeginCommand(int command) override;
    void EndCommand() override;

    TMapWindow* Window() const { return m_window; }
    TRoute* Route() const { return m_route; }
    TVoyagePlan* Plan() const { return m_plan; }
    // The route is being edited (its state 0); otherwise it is only viewed.
    bool Editing() const { return m_editing; }

    // The docked dialogs of the running command, or null.
    TWayPointPropertiesDialog* Properties() const { return m_properties.get(); }
    TRouteTableDialog* RouteTable() const { return m_table.get(); }
    TRouteRubberObject* Rubber() const { return m_rubber.Get(); }

protected:
    // The handler is the map window's caption; the mode follows the route's state.
    TRouteObjectUI(int menuId, const char* name, TMapWindow* window, TRoute* route, TVoyagePlan* plan);
    // Chains the route's own object (with the voyage plan) behind this one.
    void ChainRouteObject();

    // The rubber object of the running command, made at the cursor at its begin and at each
    // resumption; none by default.
    virtual std::unique_ptr<TRouteRubberObject> MakeRubber(const GeoPoint&) { return nullptr; }
    // Makes the rubber object and puts it on the map with the arrow cursor; the command keeps
    // one from now on, also after a suspension.
    void ShowRubber();
    // Takes it off (the command, once ended, keeps none).
    void RemoveRubber();

    // The first call of a command: arms it (true) and the handler returns.
    bool Arming();
    // Ends the command now and tells the handler window to delete the chain. Later calls of the
    // handler (a click already queued) find the command ended and do nothing.
    void End();
    // Makes another object the active one (without a command) in place of this chain.
    void Replace(TPvUIObj* object);
    bool Ended() const { return m_ended; }

    // The result of the properties dialog: 0 while open, 1 OK, 2 Cancel; -1 without a dialog.
    int PropertiesResult() const;
    // Applies the dialog's fields into the objects it holds.
    void ApplyProperties();
    // The notification of a Properties command: true once its dialog ended with OK, its fields
    // applied; false while arming, without a dialog or while it is open; Cancel ends the command.
    bool TakeAcceptedProperties();
    // The notification of a placing command (a click on the chart or OK with a typed position):
    // false while arming, without a dialog or after Cancel, which ends the command; else true
    // with the dialog's result, 0 for a click and 1 for OK.
    bool TakePlacement(int& result);
    // Where a placing command's result puts its way point: the rubber's end for a click, else
    // typed.
    GeoPoint PlacedPosition(int result, const GeoPoint& typed) const;
    // Opens the docked dialogs, owned by the handler window with the command's id as their
    // notification. A dialog that cannot be made is refused with its text (false).
    bool OpenProperties(TWayPoint* wayPoint, TLeg* leg, UINT notifyId);
    bool OpenRouteTable(TPVRouteGrid::TMode mode, UINT notifyId);
    // True once the route table has closed.
    bool RouteTableClosed() const;

    // Puts the refusal being handled in front of the user: the model's text in a box owned by the
    // map window; then the command ends.
    void Refuse();
    // Makes the change as one edit of the route's picture (TRouteEditDrawing) and ends the
    // command; a change the model refuses is refused.
    void EditAndEnd(const std::function<void()>& change);

private:
    TMapWindow* m_window;
    TRoute* m_route;
    TVoyagePlan* m_plan;
    bool m_editing;
    bool m_ended = false;
    TCommandRubber<TRouteRubberObject> m_rubber;
    std::unique_ptr<TWayPointPropertiesDialog> m_properties;
    std::unique_ptr<TRouteTableDialog> m_table;
};
