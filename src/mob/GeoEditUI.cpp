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
#include "src/rps/RouteEditDrawing.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapWindow.h"

namespace {

constexpr const char* kEditCaption = "Mariner objects";
constexpr const char* kUnreadablePosition =
    "The typed position is not a latitude and a longitude: nothing was changed.";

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
    EndCommand();
}

void TGeoEditUI::SuspendCommand() {
    const bool hasRubber = m_commandHasRubber;
    RemoveRubber();
    m_commandHasRubber = hasRubber;
}

void TGeoEditUI::ResumeCommand() {
    if (m_commandHasRubber)
        ShowRubber();
}

bool TGeoEditUI::BeginCommand(int command) {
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
    EndOwnCommand();
    m_dialog.reset();
    RemoveRubber();
    m_start.reset();
}

GeoPoint TGeoEditUI::CursorGeo() const {
    GeoPoint cursor;
    if (!CursorPosition(*m_window, cursor))
        cursor = m_window->Centre;
    return cursor;
}

void TGeoEditUI::ShowRubber() {
    m_commandHasRubber = true;
    if (m_rubber != nullptr || m_window == nullptr)
        return;
    m_rubber = MakeRubber(CursorGeo());
    if (m_rubber == nullptr)
        return;
    if (m_window->AddRubberObject(m_rubber.get()) != 0) {
        m_rubber.reset();
        return;
    }
    m_window->SetCursor(nullptr, IDC_ARROW);
}

void TGeoEditUI::RemoveRubber() {
    m_commandHasRubber = false;
    if (m_rubber == nullptr)
        return;
    m_window->RemoveRubberObject(m_rubber.get());
    m_rubber.reset();
    m_window->SetCursor(m_window->GetModule(), kMapMoveCursor);
}

bool TGeoEditUI::OpenDialog(const GeoPoint* position, bool existing, UINT notifyId) {
    TRouteEditDock dock;
    try {
        if (!RouteEditDock(dock))
            throw kCannotCreateDialogWindow;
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
    if (m_rubber == nullptr)
        return taken;
    taken = {TTakenPosition::Position, m_rubber->DrawnPoint()};
    m_dialog->SetPosition(taken.position);
    return taken;
}

void TGeoEditUI::ChangeAtPositionAndEnd(const std::function<void(const GeoPoint&)>& change) {
    if (!Proceed())
        return;
    const TTakenPosition taken = TakePosition();
    if (taken.kind == TTakenPosition::Unreadable)
        return; // the user corrects it, or cancels
    if (taken.kind == TTakenPosition::Position) {
        Edit([&] { change(taken.position); });
        RedrawMap();
    }
    End();
}

void TGeoEditUI::WaitForDialog() {
    if (m_ended)
        return;
    if (m_dialog == nullptr) {
        End();
        return;
    }
    if (Arming())
        return;
    if (m_dialog->GetResult() != TGeoObjDlg::kResultNone)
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
    EndCommand();
    m_ended = true;
    if (Handler != nullptr && Handler->GetHandle() != nullptr)
        ::PostMessage(Handler->GetHandle(), kActivateUIObjMessage, 0xFFFFFFFF, 0);
}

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
