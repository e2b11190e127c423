// The desktop's voyage actions: the voyage commands following the fix, starting a voyage through
// the start voyage dialog, ending, suspending and restoring it with its route monitoring window,
// the autopilot's voyage flag and the logbook kept for it.
//
// A voyage with a plan has the route database's current voyage, the route monitoring window, the
// autopilot in the voyage and a current logbook; a voyage without route only the logbook.
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/DesktopDialogMakers.h"
#include "src/ECSDesktop.h"
#include "src/MainSettings.h"
#include "src/VirtKeyboard.h"
#include "src/apilot/AutoPilot.h"
#include "src/apilot/AutoPilotDlg.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVLayout.h"
#include "src/framework/ShowException.h"
#include "src/framework/ThrownText.h"
#include "src/log/LogBook.h"
#include "src/rps/NavRMWin.h"
#include "src/rps/RouteContext.h"
#include "src/rps/RouteDb.h"
#include "src/rps/VoyagePlan.h"
#include "src/zev/MapWindow.h"

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr UINT kStartVoyageNotifyId = 1031;
constexpr UINT kAutoPilotNotifyId = 1016;
constexpr int kLogWatchMinutes = 1;
constexpr int kLogArchiveMinutes = 10;

const char* RouteNameOf(const TVoyagePlan& plan) {
    return plan.m_routeName.empty() && plan.m_route != nullptr ? plan.m_route->m_name.c_str()
                                                               : plan.m_routeName.c_str();
}

// Runs one step of ending a voyage; what it throws is shown and the ending goes on.
template <class TStep> void EndingStep(HWND owner, TStep step) {
    try {
        step();
    } catch (...) {
        ShowCaughtException(owner, "Voyage", "Cannot end the voyage");
    }
}

// Tells the mariner why a voyage did not start or has ended: the headline and, as its reason, the
// text of the exception being handled. Call it only from inside a catch block.
void ShowVoyageFailure(HWND owner, const char* headline, const char* title, const char* unknownText) {
    const std::string reason = CaughtExceptionText(unknownText);
    ::MessageBox(owner, (std::string(headline) + "\nReason: " + reason).c_str(), title, MB_OK | MB_ICONSTOP);
}

} // namespace

void TECSDesktop::EnableVoyage(bool on) {
    if (on) {
        if (g_logBook != nullptr) {
            EndingStep(GetHandle(), [] { g_logBook->SetNavigationMode(true); });
            EnableKeys({TVirtKeyboard::LogEventId, TVirtKeyboard::MobId}, true);
        }
        EnableKeys({TVirtKeyboard::VoyageId, TVirtKeyboard::NavModeId}, true);
        if (g_routeDb != nullptr && g_routeDb->GetVoyage() == nullptr && g_routeDb->IsVoyageStored() &&
            MessageBoxA(GetHandle(), "Stored voyage has been found. Restore it?", "Restore voyage",
                        MB_YESNO | MB_ICONQUESTION) == IDYES &&
            RestoreVoyage())
            EnableKeys({TVirtKeyboard::LogEventId, TVirtKeyboard::MobId}, true);
        return;
    }
    EnableKeys({TVirtKeyboard::NavModeId, TVirtKeyboard::LogEventId, TVirtKeyboard::MobId}, false);
    if (g_logBook != nullptr)
        EndingStep(GetHandle(), [] { g_logBook->SetNavigationMode(false); });
    SuspendVoyage();
    EnableKeys({TVirtKeyboard::VoyageId}, false);
}

// Without the dialog open: a running log is finished (a plan given while a route-less log runs
// goes on to the dialog); otherwise the dialog opens. Its notification comes back here. "Voyage"
// pressed again while the dialog is still open is the dialog's OK, so that its checks hold: a
// plan it refuses never becomes the voyage.
void TECSDesktop::StartVoyage(TVoyagePlan* plan) {
    if (m_startVoyage != nullptr) {
        // Confirm may come back here and delete the dialog: nothing of it is used afterwards.
        if (m_startVoyage->Result() == 0)
            m_startVoyage->Confirm();
        else
            OnStartVoyageClosed();
        return;
    }
    const bool voyageRuns = g_routeDb != nullptr && g_routeDb->GetVoyage() != nullptr;
    if (g_logBook != nullptr && (plan == nullptr || !voyageRuns)) {
        CloseLogbookWindow();
        EndingStep(GetHandle(), [&] { DeleteLogbook(); });
        EnableKeys({TVirtKeyboard::LogEventId, TVirtKeyboard::MobId}, false);
        SetVoyageKeyText("Voyage");
        if (plan == nullptr)
            return;
    }
    auto& make = DesktopDialogMakers().startVoyage;
    if (!make)
        return;
    try {
        m_startVoyage = make(m_layout, plan, GetDialogFont(), DialogOwner(), kStartVoyageNotifyId);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}

void TECSDesktop::OnStartVoyageClosed() {
    std::unique_ptr<IStartVoyageDialog> dialog(std::exchange(m_startVoyage, nullptr));
    if (dialog->Result() == 2)
        return;
    CloseLogbookWindow();
    std::unique_ptr<TVoyagePlan> plan(dialog->TakePlan());
    TVoyagePlan* current = g_routeDb != nullptr ? g_routeDb->GetVoyage() : nullptr;
    if (current != nullptr && current != plan.get()) {
        if (MessageBoxA(GetHandle(), "There is already the voyage.Finish it?", "Start voyage",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        EndVoyage();
    }
    std::string routeName;
    if (plan != nullptr && g_routeDb != nullptr) {
        routeName = RouteNameOf(*plan);
        try {
            g_routeDb->SetVoyage(plan.get());
        } catch (...) {
            // A plan the database took but could not store is taken back: no voyage runs
            // without its monitoring, its autopilot flag and its logbook. The dialog keeps the
            // mariner's choices for another try once the reason is mended.
            if (g_routeDb->GetVoyage() == plan.get())
                static_cast<void>(g_routeDb->GiveBackVoyage());
            ShowVoyageFailure(GetHandle(), "Can't start the voyage", "Start voyage",
                              "Cannot store the voyage");
            dialog->TakeBack(plan.release());
            m_startVoyage = dialog.release();
            return;
        }
        plan.release();
        if (g_autoPilot != nullptr)
            g_autoPilot->ResetLeg();
        UpdateRouteDialog();
        CreateMonitoringWindow();
        if (g_autoPilot != nullptr)
            g_autoPilot->SetVoyageActive(true);
    }
    // A logbook of an earlier voyage that could not be ended is finished first: two logbooks
    // would write the same files.
    EndingStep(GetHandle(), [&] { DeleteLogbook(); });
    const std::string remark = dialog->Remark();
    OpenVoyageLogbook(routeName.empty() ? nullptr : routeName.c_str(), &remark, false);
    EnableKeys({TVirtKeyboard::LogEventId, TVirtKeyboard::LogBookId, TVirtKeyboard::MobId}, true);
    SetVoyageKeyText("End voyage");
    if (!routeName.empty() && m_layout != nullptr)
        m_layout->Rearrange();
}

// Every step is guarded: whatever fails, the autopilot leaves the voyage and the voyage is
// cleared, so that no half-ended voyage stays behind.
void TECSDesktop::EndVoyage() {
    if (g_routeDb == nullptr || g_routeDb->GetVoyage() == nullptr)
        return;
    const HWND owner = GetHandle();
    EndingStep(owner, [&] {
        CloseLogbookWindow();
        if (m_autoPilotDialog != nullptr)
            CloseAutoPilotDialog();
    });
    if (g_navRMWin != nullptr) {
        SetVoyageKeyText("Voyage");
        EndingStep(owner, [&] { DeleteLogbook(); });
        EnableKeys({TVirtKeyboard::LogEventId, TVirtKeyboard::MobId}, false);
        EndingStep(owner, [&] { DeleteMonitoringWindow(); });
    }
    EndingStep(owner, [] {
        if (g_autoPilot != nullptr)
            g_autoPilot->SetVoyageActive(false);
    });
    EndingStep(owner, [] { g_routeDb->SetVoyage(nullptr); });
    EndingStep(owner, [&] { UpdateRouteDialog(); });
}

// The voyage is kept in the route database's voyage file for RestoreVoyage; the logbook keeps
// running without positions. A voyage that cannot be kept ends, and the mariner is told why: the
// route monitoring would otherwise be gone for good without a word.
bool TECSDesktop::SuspendVoyage() {
    if (g_routeDb == nullptr || g_routeDb->GetVoyage() == nullptr)
        return false;
    try {
        g_routeDb->StoreVoyage();
    } catch (...) {
        EndVoyage();
        ShowVoyageFailure(GetHandle(), "The voyage has ended: it could not be kept for the return of the fix",
                          "Voyage", "Cannot store the voyage");
        return false;
    }
    if (g_navRMWin != nullptr) {
        SetVoyageKeyText("Voyage");
        DeleteMonitoringWindow();
    }
    if (g_autoPilot != nullptr)
        g_autoPilot->SetVoyageActive(false);
    g_routeDb->DropVoyage();
    UpdateRouteDialog();
    return true;
}

// A stored voyage that cannot be restored stays stored, and the mariner who asked for it is told
// why it does not run.
bool TECSDesktop::RestoreVoyage() {
    if (g_routeDb == nullptr || g_routeDb->GetVoyage() != nullptr)
        return false;
    try {
        g_routeDb->RestoreVoyage();
    } catch (...) {
        ShowVoyageFailure(GetHandle(), "Can't restore the voyage", "Restore voyage",
                          "Cannot restore the voyage");
        return false;
    }
    TVoyagePlan* plan = g_routeDb->GetVoyage();
    if (plan == nullptr)
        return false;
    const std::string routeName = RouteNameOf(*plan);
    TMapWindow::ShowRouteInAllWindows(routeName.c_str(), TRouteContext(routeName.c_str(), false));
    UpdateRouteDialog();
    CreateMonitoringWindow();
    SetVoyageKeyText("End voyage");
    // The logbook kept through the loss of fix goes on writing its own files.
    if (g_logBook == nullptr || !g_logBook->IsLogRunning()) {
        if (g_logBook == nullptr)
            OpenVoyageLogbook(routeName.c_str(), nullptr, true);
        else
            EndingStep(GetHandle(), [&] { g_logBook->ContinueLog(routeName.c_str()); });
    }
    if (g_autoPilot != nullptr) {
        g_autoPilot->ResetLeg();
        g_autoPilot->SetVoyageActive(true);
    }
    if (m_layout != nullptr)
        m_layout->Rearrange();
    return true;
}

void TECSDesktop::CreateMonitoringWindow() {
    if (g_navRMWin != nullptr || m_controlsZone == nullptr)
        return;
    g_navRMWin = new TNavRMWin(m_controlsZone, this, GetLargeFont(), GetNormalFont(), m_lampBitmaps);
}

void TECSDesktop::DeleteMonitoringWindow() {
    TNavRMWin* going = std::exchange(g_navRMWin, nullptr);
    if (going == nullptr)
        return;
    if (m_controlsZone != nullptr)
        m_controlsZone->RemoveControl(going);
    going->Destroy();
    delete going;
}

void TECSDesktop::OpenVoyageLogbook(const char* routeName, const std::string* remark, bool continueLog) {
    if (g_logBookDictionary == nullptr)
        return;
    try {
        g_logBook = new TLogBook(*g_logBookDictionary, GetMainSettings().LogArchive, kLogWatchMinutes,
                                 kLogArchiveMinutes);
        if (remark != nullptr)
            g_logBook->remark = *remark;
        if (continueLog)
            g_logBook->ContinueLog(routeName);
        else
            g_logBook->StartLog(routeName);
    } catch (...) {
        std::string text;
        const bool withText = ThrownText(std::current_exception(), text);
        MessageBeep(MB_ICONSTOP);
        MessageBoxA(GetHandle(), withText ? ("Can't start log\nReason: " + text).c_str() : "Can't start log",
                    "Logbook", MB_OK | MB_ICONSTOP);
    }
}

// The logbook's log is finished before it goes; a failure to finish is the caller's to show.
void TECSDesktop::DeleteLogbook() {
    if (g_logBook == nullptr)
        return;
    std::unique_ptr<TLogBook> going(g_logBook);
    g_logBook = nullptr;
    // The painters read the logbook while they draw a frame: the frames in progress stop before
    // it goes, and the next ones draw no track.
    RestartPainters(true);
    if (going->IsLogRunning())
        going->FinishLog();
}

void TECSDesktop::ToggleAutoPilotDialog() {
    try {
        OpenOrClose(m_autoPilotDialog, DialogOwner(), kAutoPilotNotifyId);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}

void TECSDesktop::CloseAutoPilotDialog() {
    delete std::exchange(m_autoPilotDialog, nullptr);
}
