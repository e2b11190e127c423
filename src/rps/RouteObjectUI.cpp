/*
 * Carries a route command from its start to its end, keeping its progress in State and m_ended and
 * owning its dialogs and rubber object. BeginCommand resets both marks, Arming uses up the first
 * call, and TakeAcceptedProperties or TakePlacement sorts the later calls by the dialog's result.
 * End, Replace and Refuse lead through EndCommand, which closes what is open, before the handler
 * window is told.
 */
#include "src/rps/RouteObjectUI.h"

#include "platform/win32/windows.h"
#include "src/rps/Route.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/rps/RouteTableDlg.h"
#include "src/rps/RouteUI.h"
#include "src/rps/RubberObjects.h"
#include "src/rps/WayPointPropertiesDlg.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapWindow.h"

namespace {

TWindow* CaptionOf(TMapWindow* window) {
    return window != nullptr ? window->Caption : nullptr;
}

} // namespace

// The editing mode is taken from the route once, here; a later change of the route's state does
// not alter it.
TRouteObjectUI::TRouteObjectUI(int menuId, const char* name, TMapWindow* window, TRoute* route,
                               TVoyagePlan* plan)
    : TPvUIObj(menuId, name, CaptionOf(window)), m_window(window), m_route(route), m_plan(plan),
      m_editing(route != nullptr && route->m_state == TRoute::StateEditing) {}

// By now the derived part is gone, so this runs the EndCommand of this class even where a derived
// class overrides it.
TRouteObjectUI::~TRouteObjectUI() {
    EndCommand();
}

void TRouteObjectUI::ChainRouteObject() {
    if (m_route != nullptr)
        Next = std::make_unique<TRouteUI>(m_route, m_window, m_plan);
}

void TRouteObjectUI::SuspendCommand() {
    m_rubber.Suspend(m_window);
}

void TRouteObjectUI::ResumeCommand() {
    m_rubber.Resume(m_window, [this](const GeoPoint& start) { return MakeRubber(start); });
}

bool TRouteObjectUI::BeginCommand(int) {
    State = 0;
    m_ended = false;
    return true;
}

void TRouteObjectUI::EndCommand() {
    m_properties.reset();
    m_table.reset();
    RemoveRubber();
}

void TRouteObjectUI::ShowRubber() {
    m_rubber.Show(m_window, [this](const GeoPoint& start) { return MakeRubber(start); });
}

void TRouteObjectUI::RemoveRubber() {
    m_rubber.Remove(m_window);
}

// The call has a side effect: with State at 0 it moves it to 1 and returns true, and from then on
// it returns false until BeginCommand resets the state.
bool TRouteObjectUI::Arming() {
    if (State != 0)
        return false;
    State = 1;
    return true;
}

// The message is posted, not sent, because the caller is still running inside this object and the
// message leads to its deletion.
void TRouteObjectUI::End() {
    EndCommand();
    m_ended = true;
    if (Handler != nullptr && Handler->GetHandle() != nullptr)
        ::PostMessage(Handler->GetHandle(), kActivateUIObjMessage, 0xFFFFFFFF, 0);
}

// Takes the object over: its pointer travels in the message, and with no handler window to receive
// it the object is deleted here.
void TRouteObjectUI::Replace(TPvUIObj* object) {
    EndCommand();
    m_ended = true;
    if (Handler != nullptr && Handler->GetHandle() != nullptr)
        ::PostMessage(Handler->GetHandle(), kActivateUIObjMessage, 0xFFFFFFFF, reinterpret_cast<LPARAM>(object));
    else
        delete object;
}

int TRouteObjectUI::PropertiesResult() const {
    const TWayPointPropertiesDlg* dialog = m_properties ? m_properties->GetHostedDialog() : nullptr;
    return dialog != nullptr ? dialog->GetResult() : -1;
}

void TRouteObjectUI::ApplyProperties() {
    if (TWayPointPropertiesDlg* dialog = m_properties ? m_properties->GetHostedDialog() : nullptr)
        dialog->Apply();
}

// The refusal is shown inside the catch block, while the exception is still being handled. Refuse
// ends the command itself, so the return keeps End from posting a second time.
void TRouteObjectUI::EditAndEnd(const std::function<void()>& change) {
    try {
        TRouteEditDrawing(m_window, m_route).Edit(change);
    } catch (...) {
        Refuse();
        return;
    }
    End();
}

// Ended is tested before Arming so that a late call leaves State alone. On true the command is
// still running with its dialog in place, and ending it is left to the caller.
bool TRouteObjectUI::TakeAcceptedProperties() {
    if (Ended() || Arming() || Properties() == nullptr || PropertiesResult() == 0)
        return false;
    if (PropertiesResult() != TPVDockedDlg::kResultOk) {
        End();
        return false;
    }
    ApplyProperties();
    return true;
}

bool TRouteObjectUI::TakePlacement(int& result) {
    if (Ended() || Arming() || Properties() == nullptr)
        return false;
    result = PropertiesResult();
    if (result == TPVDockedDlg::kResultCancel) {
        End();
        return false;
    }
    return true;
}

// Falls back to the typed position when a click arrives while no rubber object is up.
GeoPoint TRouteObjectUI::PlacedPosition(int result, const GeoPoint& typed) const {
    return result == 0 && Rubber() != nullptr ? Rubber()->DrawnPoint() : typed;
}

// The member takes the dialog only after Create has succeeded, so a failure leaves it as it was.
// Unlike Refuse, a failure here shows the text but does not end the command.
bool TRouteObjectUI::OpenProperties(TWayPoint* wayPoint, TLeg* leg, UINT notifyId) {
    TRouteEditDock dock;
    try {
        if (!RouteEditDock(dock))
            throw kCannotCreateDialogWindow;
        auto dialog = std::make_unique<TWayPointPropertiesDialog>(dock.Layout, wayPoint, leg, Handler, notifyId,
                                                                  *dock.Font);
        dialog->Create();
        m_properties = std::move(dialog);
    } catch (...) {
        ShowRouteRefusal(m_window);
        return false;
    }
    return true;
}

// A missing route takes the same path as a missing dock, and is caught before its name is read.
bool TRouteObjectUI::OpenRouteTable(TPVRouteGrid::TMode mode, UINT notifyId) {
    TRouteEditDock dock;
    try {
        if (!RouteEditDock(dock) || m_route == nullptr)
            throw kCannotCreateDialogWindow;
        auto table = std::make_unique<TRouteTableDialog>(m_route->m_name.c_str(), m_plan, dock.Layout, *dock.Font,
                                                         Handler, notifyId, mode);
        table->Create();
        m_table = std::move(table);
    } catch (...) {
        ShowRouteRefusal(m_window);
        return false;
    }
    return true;
}

bool TRouteObjectUI::RouteTableClosed() const {
    const TRouteTableDlg* dialog = m_table ? m_table->GetHostedDialog() : nullptr;
    return dialog == nullptr || dialog->GetResult() != 0;
}

void TRouteObjectUI::Refuse() {
    ShowRouteRefusal(m_window);
    End();
}
