/*
 * Runs the map-editing commands step by step for the derived objects. BeginCommand clears State
 * and the ended mark and lets the derived class open its rubber and dialog; the command's handler
 * is then called again and again, through ChangeAtPositionAndEnd or WaitForDialog. State tells the
 * first call, which only arms, from later ones, and the dialog's result tells OK, Done or Cancel
 * from a map click. End drops what the command holds and posts the message that has the chain
 * deleted.
 */
#include "src/mob/GeoEditUI.h"

#include "platform/win32/windows.h"
#include "src/framework/ShowException.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObjDlg.h"
#include "src/mob/GeoObject.h"
#include "src/mob/MarinerClasses.h"
#include "src/mob/MarinerEdit.h"
#include "src/mob/MarinerFailure.h"
#include "src/mob/RubberPoint.h"
#include "src/rps/CommandRubber.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapWindow.h"

namespace {

constexpr const char* kEditCaption = "Mariner objects";
constexpr const char* kUnreadablePosition =
    "The typed position is not a latitude and a longitude: nothing was changed.";

// Lets the constructor pass the caption to its base before its own body has run, also for a null
// window.
TWindow* CaptionOf(TMapWindow* window) {
    return window != nullptr ? window->Caption : nullptr;
}

} // namespace

TGeoEditUI::TGeoEditUI(int menuId, const char* name, TGeoObject* object, TMapWindow* window)
    : TPvUIObj(menuId, name, CaptionOf(window)), m_object(object), m_window(window) {
    if (object == nullptr)
        ThrowMarinerText(kInvalidObject);
}

TGeoEditUI::~TGeoEditUI() {
    // The derived part is already gone here, so EndOwnCommand resolves to this class's empty one;
    // only the dialog, the rubber and the start position are dropped.
    EndCommand();
}

void TGeoEditUI::SuspendCommand() {
    m_rubber.Suspend(m_window);
}

void TGeoEditUI::ResumeCommand() {
    m_rubber.Resume(m_window, [this](const GeoPoint& start) { return MakeRubber(start); });
}

bool TGeoEditUI::BeginCommand(int command) {
    // Choosing the running command again keeps its State, dialog and rubber; a command of 0 or
    // less never counts as the running one.
    if (command > 0 && command == Command)
        return true;
    State = 0;
    m_ended = false;
    TRouteEditDock dock;
    if (m_window == nullptr || !RouteEditDock(dock))
        return false;
    return SetUpCommand(command);
}

void TGeoEditUI::EndCommand() {
    // The derived class goes first, while the dialog and the rubber still exist. This also runs
    // again from the destructor after End, so an own end has to bear a second call.
    EndOwnCommand();
    m_dialog.reset();
    RemoveRubber();
    m_start.reset();
}

GeoPoint TGeoEditUI::CursorGeo() const {
    return CommandRubberStart(*m_window);
}

void TGeoEditUI::ShowRubber() {
    m_rubber.Show(m_window, [this](const GeoPoint& start) { return MakeRubber(start); });
}

void TGeoEditUI::RemoveRubber() {
    m_rubber.Remove(m_window);
}

bool TGeoEditUI::OpenDialog(const GeoPoint* position, bool existing, UINT notifyId) {
    TRouteEditDock dock;
    try {
        if (!RouteEditDock(dock))
            throw kCannotCreateDialogWindow;
        // The dialog becomes the command's own only once Create has succeeded; an exception on the
        // way destroys the local one and leaves m_dialog as it was.
        auto dialog = std::make_unique<TGeoObjPropertiesDlg>(dock.Layout, m_window, m_object, position,
                                                             existing, Handler, notifyId, *dock.Font);
        dialog->Create();
        m_dialog = std::move(dialog);
    } catch (...) {
        ShowCaughtException(m_window->GetHandle(), kEditCaption, kCannotCreateDialogWindow);
        return false;
    }
    return true;
}

bool TGeoEditUI::Arming() {
    if (State != 0)
        return false;
    State = 1;
    return true;
}

bool TGeoEditUI::Proceed() {
    if (m_ended)
        return false;
    if (m_object == nullptr || m_dialog == nullptr) {
        End();
        return false;
    }
    const int result = m_dialog->GetResult();
    // With State 0 and no result the call arms and returns; the next call without a result finds
    // State 1 and goes on as a map click. A result that is already there skips the arming, which
    // is why State is set below as well.
    if (result == TGeoObjDlg::kResultNone && Arming())
        return false;
    State = 1;
    if (result == TGeoObjDlg::kResultCancel) {
        Cancelled();
        End();
        return false;
    }
    return true;
}

TGeoEditUI::TTakenPosition TGeoEditUI::TakePosition() {
    TTakenPosition taken;
    // A result means that OK or Done called the handler, not a click. It is put back to none at
    // once, so that after an unreadable text the next map click is not taken for another OK.
    if (m_dialog->GetResult() != TGeoObjDlg::kResultNone) {
        m_dialog->SetResult(TGeoObjDlg::kResultNone);
        if (!m_dialog->HasPositionEntry())
            return taken;
        if (!m_dialog->GetTypedPosition(taken.position)) {
            taken.kind = TTakenPosition::Unreadable;
            ::MessageBoxA(m_window->GetHandle(), kUnreadablePosition, kEditCaption,
                          MB_OK | MB_ICONEXCLAMATION);
            return taken;
        }
        taken.kind = TTakenPosition::Position;
        return taken;
    }
    // A click without a rubber yields no position, and the caller then ends the command without a
    // change.
    if (m_rubber.Get() == nullptr)
        return taken;
    taken = {TTakenPosition::Position, m_rubber.Get()->DrawnPoint()};
    m_dialog->SetPosition(taken.position);
    return taken;
}

void TGeoEditUI::ChangeAtPositionAndEnd(const std::function<void(const GeoPoint&)>& change) {
    if (!Proceed())
        return;
    // Done has stored the dialog's fields, which the chart shows too.
    const bool stored = m_dialog->GetResult() == TGeoObjDlg::kResultDone;
    // This has to follow the reading of stored, because TakePosition puts the dialog's result back
    // to none.
    const TTakenPosition taken = TakePosition();
    if (taken.kind == TTakenPosition::Position)
        Edit([&] { change(taken.position); });
    if (taken.kind == TTakenPosition::Position || stored)
        RedrawMap();
    if (taken.kind == TTakenPosition::Unreadable)
        return; // the user corrects it, or cancels
    // Reached after a change, after a refused one (Edit has shown why), and when no position was
    // given.
    End();
}

void TGeoEditUI::WaitForDialog() {
    if (m_ended)
        return;
    if (m_dialog == nullptr) {
        End();
        return;
    }
    // The first call returns here whatever the result; later calls without a result are map
    // clicks, which do nothing for this kind of command.
    if (Arming())
        return;
    const int result = m_dialog->GetResult();
    if (result == TGeoObjDlg::kResultNone)
        return;
    if (result == TGeoObjDlg::kResultDone)
        RedrawMap(); // the properties stored show on the chart
    End();
}

bool TGeoEditUI::Edit(const std::function<void()>& change) {
    const HWND owner = m_window != nullptr ? m_window->GetHandle() : nullptr;
    if (TGeoDataSet* dataSet = m_object->GetDataSet())
        return EditMarinerSet(*dataSet, change, owner);
    try {
        change();
        return true;
    } catch (...) {
        ShowCaughtException(owner, kEditCaption, "The object was not changed");
    }
    return false;
}

void TGeoEditUI::RedrawMap() {
    if (m_window != nullptr && m_window->Caption != nullptr)
        m_window->Caption->RedrawMap();
}

void TGeoEditUI::End() {
    // The dialog and the rubber are gone after this, so callers return without touching them. The
    // message is posted, not sent, because a handler of this object is still running and the chain
    // may be deleted only after it has returned.
    EndCommand();
    m_ended = true;
    if (Handler != nullptr && Handler->GetHandle() != nullptr)
        ::PostMessage(Handler->GetHandle(), kActivateUIObjMessage, 0xFFFFFFFF, 0);
}

// A closed ring stores its first corner twice. For A B C A the plain links give the first A no
// previous and the last A no next; the code below gives them C, the one before the tail, and B,
// the one after the head.
TPointNeighbours PointNeighbours(const TGeoObject& object, const TLGeoPoint& point) {
    const TGeoPolygone& points = object.Metrics().GetPoints();
    TPointNeighbours neighbours{TGeoPolygone::prev(&point), TGeoPolygone::next(&point)};
    if (object.Metrics().GetType() != MarinerClasses::GeometryArea || points.count() < 3)
        return neighbours;
    // The ring's first and last points are one corner.
    if (&point == points.head())
        neighbours.previous = TGeoPolygone::prev(points.tail());
    if (&point == points.tail())
        neighbours.next = TGeoPolygone::next(points.head());
    return neighbours;
}
