/*
 * Ends a docked dialog and reports to its owner. OK goes through CloseWindow, which may leave the
 * window standing; Cancel and WM_CLOSE share EndCancelled, which destroys it without asking. Both
 * paths finish with NotifyOwner, since the object may no longer exist afterwards.
 */
#include "src/framework/DockedDlg.h"

#include "platform/win32/windows.h"

DEFINE_RESPONSE_TABLE1(TPVDockedDlg, TDialogCorrectFont)
EV_COMMAND(IDOK, CmOk), EV_COMMAND(IDCANCEL, CmCancel), EV_WM_CLOSE, END_RESPONSE_TABLE;

TPVDockedDlg::TPVDockedDlg(TWindow* parent, TResId resId, HFONT font, TWindow* owner, UINT notifyId,
                           TModule* module)
    : TDialogCorrectFont(parent, resId, font, module), m_owner(owner), m_notifyId(notifyId) {}

TPVDockedDlg::TPVDockedDlg(TWindow* parent, TResId resId, const TFont& font, TWindow* owner, UINT notifyId,
                           TModule* module)
    : TDialogCorrectFont(parent, resId, font, module), m_owner(owner), m_notifyId(notifyId) {}

void TPVDockedDlg::NotifyOwner() {
    // Copied first: the owner's handler may delete this dialog.
    TWindow* owner = m_owner;
    const UINT id = m_notifyId;
    owner->HandleMessage(WM_COMMAND, id, 0);
}

void TPVDockedDlg::CmOk() {
    if (m_owner == nullptr) {
        TDialog::CmOk();
        return;
    }
    CloseWindow(kResultOk);
    if (GetHandle() != nullptr)
        return; // refused by CanClose: the dialog stays open
    // Set only once the window is gone, so a refused OK leaves GetResult at 0.
    m_result = kResultOk;
    NotifyOwner();
}

void TPVDockedDlg::CmCancel() {
    if (m_owner != nullptr)
        EndCancelled();
    else
        TDialog::CmCancel();
}

void TPVDockedDlg::EvClose() {
    if (m_owner != nullptr)
        EndCancelled();
    else
        TDialog::EvClose();
}

void TPVDockedDlg::EndCancelled() {
    // Stored ahead of the notification, so the owner's handler can read it through GetResult.
    m_result = kResultCancel;
    Destroy(kResultCancel);
    NotifyOwner();
}
