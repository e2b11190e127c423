// What the chart's mariner editing objects (a point, a segment, a whole object) share: the
// object and map window they were made with, and the rubber point, the properties dialog and the
// start position of their running command, with the steps of the command protocol:
//  - the handler window calls a command's handler when it is chosen, at each left click on the
//    map while it runs and when the dialog reports a result (the dialog's notification id is the
//    command id);
//  - the first call with no result yet only arms the command; Cancel (or closing the dialog)
//    ends it;
//  - a click takes the rubber's moving end; OK or Done takes the position typed in the dialog,
//    and without one changes nothing;
//  - every change is made inside the data set's editing bracket (MarinerEdit.h), then the map is
//    redrawn and the command ends by posting kActivateUIObjMessage (0xFFFFFFFF, 0) to the handler
//    window, which deletes the chain;
//  - near the window's edge the command is suspended: the rubber goes and the map window's own
//    cursor is back; resuming builds the rubber again with the arrow cursor.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/framework/PvUIObj.h"
#include "src/rps/CommandRubber.h"

#include <functional>
#include <memory>
#include <optional>

class TGeoDataSet;
class TGeoObject;
class TGeoObjPropertiesDlg;
class TMapWindow;
class TRubberPoint;
struct TLGeoPoint;

// Thrown by the constructors for a missing object or element.
constexpr const char* kInvalidObject = "Invalid object";

class TGeoEditUI : public TPvUIObj {
public:
    ~TGeoEditUI() override;

    void SuspendCommand() override;
    void ResumeCommand() override;
    // The command already running is taken at once; otherwise the state word goes back to 0 and
    // the command is set up (SetUpCommand). False when there is no desktop to dock the dialog
    // in, or the set-up failed.
    bool BeginCommand(int command) override;
    void EndCommand() override;
    void TrackCursor(const TPoint&) override {}

    TGeoObject* Object() const { return m_object; }
    TMapWindow* Window() const { return m_window; }
    TGeoObjPropertiesDlg* Dialog() const { return m_dialog.get(); }
    TRubberPoint* Rubber() const { return m_rubber.Get(); }
    // The cursor's position when the command began (Insert, Append point), or none.
    const std::optional<GeoPoint>& StartPosition() const { return m_start; }

protected:
    // The handler is the map window's caption. Throws kInvalidObject without an object.
    TGeoEditUI(int menuId, const char* name, TGeoObject* object, TMapWindow* window);

    // The command's own set-up, after the common part of BeginCommand; false refuses it.
    virtual bool SetUpCommand(int command) = 0;
    // The rubber of the running command at the cursor, or null for a command without one.
    virtual std::unique_ptr<TRubberPoint> MakeRubber(const GeoPoint& cursor) = 0;
    // The command's own end, before the common one (the sprite of a new object).
    virtual void EndOwnCommand() {}
    // Step 3 of a command cancelled, before it ends (a new object lets its object go).
    virtual void Cancelled() {}

    void SetObject(TGeoObject* object) { m_object = object; }
    // The cursor's geographic position now; the window's centre off the chart.
    GeoPoint CursorGeo() const;
    void SetStartPosition(const GeoPoint& position) { m_start = position; }

    // Makes the rubber at the cursor and puts it on the map with the arrow cursor; the command
    // keeps one from now on, also after a suspension.
    void ShowRubber();
    // Takes it off and gives the map window its own cursor back.
    void RemoveRubber();
    // Opens the properties dialog for the object, docked with the desktop's layout and font, with
    // the command id as its notification; a dialog that cannot be made is refused with its text.
    bool OpenDialog(const GeoPoint* position, bool existing, UINT notifyId);

    // The first call of a command with no result yet: arms it (true) and the handler returns.
    bool Arming();
    // Steps 1 to 3 of an interactive command: false when the handler returns here (no object or
    // dialog: ended; the first call: armed; Cancel: ended).
    bool Proceed();
    // Step 4: with a result (OK, Done), the typed position, the result back to 0; none without
    // one, and a typed text that does not read as a position is unreadable (the user is told,
    // the command goes on). A click (no result) gives the rubber's moving end, also written into
    // the dialog.
    struct TTakenPosition {
        enum EKind { None, Position, Unreadable } kind = None;
        GeoPoint position{0, 0};
    };
    TTakenPosition TakePosition();
    // Move and Insert: steps 1 to 6 with the change at the position taken; OK or Done without a
    // typed position changes nothing and ends the command. The map is redrawn after a change and
    // after Done, whose properties the dialog has stored.
    void ChangeAtPositionAndEnd(const std::function<void(const GeoPoint&)>& change);
    // Info: once the dialog has a result the command ends (on Done the dialog itself has stored
    // the properties, and the map is redrawn).
    void WaitForDialog();
    // Makes the change inside the editing bracket of the object's set (without one, directly);
    // false when it was refused (already shown to the user).
    bool Edit(const std::function<void()>& change);
    // The map caption redraws the map.
    void RedrawMap();
    // Ends the command now and tells the handler window to delete the chain. Later calls of the
    // handler (a click already queued) find the command ended and do nothing.
    void End();
    bool Ended() const { return m_ended; }

private:
    TGeoObject* m_object;
    TMapWindow* m_window;
    bool m_ended = false;
    TCommandRubber<TRubberPoint> m_rubber;
    std::unique_ptr<TGeoObjPropertiesDlg> m_dialog;
    std::optional<GeoPoint> m_start;
};

// The neighbours of a point of the object's list: its previous and next elements; in a closed
// area ring the first point's previous is the one before the last and the last point's next
// the one after the first.
struct TPointNeighbours {
    const TLGeoPoint* previous = nullptr;
    const TLGeoPoint* next = nullptr;
};
TPointNeighbours PointNeighbours(const TGeoObject& object, const TLGeoPoint& point);
