/*
 * Fills a combo box with the database's route names and turns button presses into calls on the
 * desktop's host or the route database. The dialog keeps no route state of its own: UpdateButtons
 * works out the buttons afresh from the selected name, the route's state and the routes on the
 * main map, so it has to run after these change. Handlers fetch the host on each call, since it
 * may have been removed meanwhile. A failed save, whether answered with false or thrown, ends in a
 * message box.
 */
#include "src/rps/RouteDlg.h"

#include "platform/owl/ComboBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/framework/ShowException.h"
#include "src/rps/Route.h"
#include "src/rps/RouteChoiceDlgs.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDialogTemplates.h"
#include "src/rps/RouteDialogsHost.h"
#include "src/rps/UnreadableRoutes.h"
#include "src/rps/VoyagePlan.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int kEditId = 101;
constexpr int kSaveId = 102;
constexpr int kNewId = 103;
constexpr int kDeleteId = 104;
constexpr int kShowId = 105;
constexpr int kHideId = 106;
constexpr int kTableId = 107;
constexpr int kDoneId = 108;
constexpr int kNamesId = 110;
constexpr UINT kTypedNameLimit = 260; // 259 characters

bool IsVoyageRoute(const std::string& name) {
    // Reads g_routeDb unchecked, so callers must know that there is a database.
    const TVoyagePlan* voyage = g_routeDb->GetVoyage();
    return voyage != nullptr && voyage->m_route != nullptr && voyage->m_route->m_name == name;
}

// The route's state, or nothing when the database cannot give the route.
std::optional<std::uint32_t> RouteState(const std::string& name) {
    TRouteHandle* handle = g_routeDb->GetRoute(name.c_str());
    if (handle == nullptr)
        return std::nullopt;
    // Copied before the release, since the route may not outlive its handle.
    const std::uint32_t state = handle->route->m_state;
    g_routeDb->ReleaseHandle(handle);
    return state;
}

// Why the database could not save the route.
std::string SaveFailureReason(const std::string& name) {
    TRouteHandle* handle = g_routeDb->FindHandle(name.c_str());
    // Tested before the file error, because this cause needs no file to have failed.
    if (handle != nullptr && handle->route->WayPoints().empty())
        return "The route has no way points";
    return g_routeDb->LastFileError();
}

} // namespace

DEFINE_RESPONSE_TABLE1(TRouteDlg, TPVDockedDlg)
EV_COMMAND(kEditId, CmEdit), EV_COMMAND(kSaveId, CmSave), EV_COMMAND(kNewId, CmNew),
    EV_COMMAND(kDeleteId, CmDelete), EV_COMMAND(kShowId, CmShow), EV_COMMAND(kHideId, CmHide),
    EV_COMMAND(kTableId, CmTable), EV_COMMAND(kDoneId, CmDone),
    EV_CBN_SELCHANGE(kNamesId, CbnSelChange), END_RESPONSE_TABLE;

TRouteDlg::TRouteDlg(TWindow* parent, const TFont& font, TWindow* owner, UINT notifyId, TModule* module)
    : TPVDockedDlg(parent, kRouteDlgId, font, owner, notifyId, module) {
    Init();
}

TRouteDlg::TRouteDlg(TWindow* parent, HFONT font, TWindow* owner, UINT notifyId, TModule* module)
    : TPVDockedDlg(parent, kRouteDlgId, font, owner, notifyId, module) {
    Init();
}

void TRouteDlg::Init() {
    // Made before the dialog window exists; the base SetupWindow ties it to the template's
    // control, so names can be added only after that. As a child it is deleted by the dialog.
    m_names = new TComboBox(this, kNamesId, kTypedNameLimit);
}

void TRouteDlg::SetupWindow() {
    TPVDockedDlg::SetupWindow();
    if (g_routeDb != nullptr)
        for (const std::string& name : g_routeDb->GetRouteNames())
            m_names->AddString(name.c_str());
    m_names->SetSelIndex(-1);
    UpdateButtons();
    PlaceRouteDialog(*this);
    TellUnreadableRoutes(GetHandle());
}

std::string TRouteDlg::SelectedName() const {
    // A typed name that was not picked has no index and counts as no selection, so Save, Delete,
    // Show, Hide and Table ignore it; CmEdit reads the typed text itself.
    const int index = m_names->GetSelIndex();
    return index < 0 ? std::string() : m_names->GetString(index);
}

void TRouteDlg::Enable(int id, bool enable) {
    if (HWND button = GetDlgItem(id))
        ::EnableWindow(button, enable ? TRUE : FALSE);
}

void TRouteDlg::EnableRouteButtons(bool enable) {
    // Relies on ids 101 to 107 having no gap. Done is left alone, so the dialog can be closed in
    // every state.
    for (int id = kEditId; id <= kTableId; ++id)
        Enable(id, enable);
}

void TRouteDlg::UpdateButtons() {
    // Everything starts disabled and each passed test enables more, so an early return leaves a
    // valid set. Without a map only Done remains; without a name, New as well; for the voyage's
    // route, New and Table.
    EnableRouteButtons(false);
    TRouteDialogsHost* host = RouteDialogsHost();
    if (host == nullptr || !host->HasMainMap() || g_routeDb == nullptr)
        return;
    Enable(kNewId, true);
    const std::string name = SelectedName();
    if (name.empty())
        return;
    Enable(kTableId, true);
    if (IsVoyageRoute(name))
        return;
    const std::optional<std::uint32_t> state = RouteState(name);
    if (!state)
        return;
    const std::vector<std::string> shown = host->MainMapRoutes();
    const bool isShown = std::find(shown.begin(), shown.end(), name) != shown.end();
    const bool editing = *state == TRoute::StateEditing;
    // A route on the map that is not being edited gets Hide, Edit and Delete. While it is edited,
    // Save is on and Show, Hide, Edit and Delete are off, so it can be neither hidden nor deleted
    // from here before it is saved.
    Enable(isShown ? kHideId : kShowId, !editing);
    Enable(kSaveId, editing);
    Enable(kEditId, !editing);
    Enable(kDeleteId, !editing);
}

void TRouteDlg::ClearSelection(const char* text) {
    // Clearing the index also empties the edit part, so the text has to be set afterwards.
    m_names->SetSelIndex(-1);
    m_names->SetText(text);
}

void TRouteDlg::CbnSelChange() {
    // Windows sends this notice before the edit part shows the new choice; UpdateButtons goes by
    // the list index, which is already the new one.
    UpdateButtons();
    TellUnreadableRoutes(GetHandle());
}

void TRouteDlg::CmEdit() {
    TRouteDialogsHost* host = RouteDialogsHost();
    const std::string text = m_names->GetText();
    if (text == kPlaceholderName) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ::MessageBox(GetHandle(), "Please name your route", "Route editing...", MB_OK | MB_ICONINFORMATION);
        m_names->SetFocus();
        return;
    }
    int index = m_names->GetSelIndex();
    bool added = false;
    if (index < 0) {
        if (text.empty())
            return;
        // An exact match: a prefix search would edit "Alpha" when "Al" was typed for a new route.
        index = m_names->FindExactString(text.c_str());
        if (index < 0) {
            // The box is sorted, so the new name's place is known only from the returned index.
            index = m_names->AddString(text.c_str());
            added = true;
        }
        m_names->SetSelIndex(index);
    }
    // Taken from the list, not from the typed text: the exact search ignores case, so typing
    // "alpha" edits the existing "Alpha".
    const std::string name = m_names->GetString(index);
    if (host == nullptr)
        return;
    try {
        host->EditRoute(name.c_str());
    } catch (...) {
        const std::string reason = CaughtExceptionText("");
        const std::string message =
            reason.empty() ? "Can't edit this route" : "Can't edit this route\n" + reason;
        if (added && !g_routeDb->IsRouteName(name.c_str())) {
            // The typed name was refused: it names no route, so it leaves the list; the text
            // stays for the mariner to correct.
            m_names->DeleteString(index);
            ClearSelection(text.c_str());
        }
        ::MessageBox(GetHandle(), message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    UpdateButtons();
}

void TRouteDlg::ReportSaveFailure(const std::string& name, const char* reason) {
    std::string message = "Can't save this route";
    // A null reason means the database is asked; if the result is empty, the message is its first
    // line alone.
    const std::string why = reason != nullptr ? std::string(reason) : SaveFailureReason(name);
    if (!why.empty())
        message += "\n" + why;
    ::MessageBox(GetHandle(), message.c_str(), "Save route", MB_OK | MB_ICONSTOP);
}

void TRouteDlg::CmSave() {
    TRouteDialogsHost* host = RouteDialogsHost();
    const std::string name = SelectedName();
    if (host == nullptr || name.empty())
        return;
    try {
        if (!host->SaveRoute(name.c_str()))
            ReportSaveFailure(name, nullptr);
    } catch (...) {
        // A thrown text is the whole message; an empty one is treated like a false answer.
        const std::string text = CaughtExceptionText("");
        if (text.empty())
            ReportSaveFailure(name, nullptr);
        else
            ::MessageBox(GetHandle(), text.c_str(), "Save route", MB_OK | MB_ICONSTOP);
    }
    UpdateButtons();
}

void TRouteDlg::CmNew() {
    ClearSelection(kPlaceholderName);
    m_names->SetFocus();
    // UpdateButtons would find no selection and switch Edit off, yet Edit is the next step:
    // nothing is created until CmEdit passes the typed name to the host.
    EnableRouteButtons(false);
    Enable(kEditId, true);
    Enable(kNewId, true);
}

void TRouteDlg::CmDelete() {
    TRouteDialogsHost* host = RouteDialogsHost();
    const std::string name = SelectedName();
    if (host == nullptr || name.empty())
        return;
    bool deleted = false;
    try {
        deleted = host->DeleteRoute(name.c_str());
    } catch (...) {
        // An empty text is the mariner's "No"; any other says why the route is still there.
        const std::string text = CaughtExceptionText("");
        if (!text.empty())
            ::MessageBox(GetHandle(), text.c_str(), "Route deleting...", MB_OK | MB_ICONSTOP);
    }
    if (!deleted)
        return;
    const int index = m_names->FindExactString(name.c_str());
    if (index >= 0)
        m_names->DeleteString(index);
    ClearSelection("");
    EnableRouteButtons(false);
    Enable(kNewId, host->HasMainMap());
    const std::string message = "Route " + name + " has been deleted";
    ::MessageBox(GetHandle(), message.c_str(), "Route deleting...", MB_OK | MB_ICONINFORMATION);
}

void TRouteDlg::CmShow() {
    TRouteDialogsHost* host = RouteDialogsHost();
    const std::string name = SelectedName();
    if (host == nullptr || name.empty())
        return;
    try {
        if (!host->ShowRoute(name.c_str()))
            ::MessageBox(GetHandle(), "Can't show this route", nullptr, MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
        ShowCaughtException(GetHandle(), nullptr, "Can't show this route");
    }
    UpdateButtons();
}

void TRouteDlg::CmHide() {
    TRouteDialogsHost* host = RouteDialogsHost();
    const std::string name = SelectedName();
    if (host != nullptr && !name.empty())
        host->HideRoute(name.c_str());
    UpdateButtons();
}

void TRouteDlg::CmTable() {
    TRouteDialogsHost* host = RouteDialogsHost();
    const std::string name = SelectedName();
    if (host != nullptr && !name.empty())
        host->ToggleRouteTable(name.c_str());
}

void TRouteDlg::CmDone() {
    TRouteDialogsHost* host = RouteDialogsHost();
    if (host != nullptr && g_routeDb != nullptr) {
        std::vector<std::string> saved;
        bool failed = false;
        for (const std::string& name : host->MainMapRoutes()) {
            // An absent state also differs from StateEditing, so a route the database cannot give
            // is skipped.
            if (RouteState(name) != TRoute::StateEditing)
                continue;
            if (g_routeDb->SaveRoute(name.c_str())) {
                saved.push_back(name);
            } else {
                ReportSaveFailure(name, nullptr);
                failed = true;
            }
        }
        // Runs even when a save failed: with A saved and B refused, A is shown in every window
        // while B keeps the dialog open.
        for (const std::string& name : saved)
            host->ShowRouteInAllWindows(name.c_str());
        if (failed) {
            // The failed routes stay in editing, and so do the map and this dialog, so that the
            // mariner can save them again once the cause is mended.
            UpdateButtons();
            return;
        }
        host->SetNavigationMode();
    }
    // Reached without a host or database too, so Done can still close the dialog.
    CmOk();
}

void TRouteDlg::CloseSavingRoutes() {
    if (TRouteDialogsHost* host = RouteDialogsHost()) {
        for (const std::string& name : host->MainMapRoutes()) {
            if (RouteState(name) != TRoute::StateEditing)
                continue;
            // Each route has its own try, so one failure does not stop the saving of those after
            // it.
            try {
                if (!host->SaveRoute(name.c_str()))
                    ReportSaveFailure(name, nullptr);
            } catch (...) {
                const std::string text = CaughtExceptionText("");
                ReportSaveFailure(name, text.empty() ? nullptr : text.c_str());
            }
        }
    }
    // Unlike CmDone, closes even when a save failed.
    CmOk();
}
