// TPVDockedDlg: the end of a dialog that a host docks in the layout (DialogHost.h). With an owner,
// OK closes the dialog with result 1 (its CanClose may refuse), Cancel and WM_CLOSE destroy it
// with result 2; once its window is gone it sends WM_COMMAND with its notification id straight
// to the owner's handler, and that is the last thing it does: the owner may delete it there.
// Without an owner the dialog ends as any dialog does.
#pragma once

#include "src/framework/DialogCorrectFont.h"

class TPVDockedDlg : public TDialogCorrectFont {
public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;

    TPVDockedDlg(TWindow* parent, TResId resId, HFONT font, TWindow* owner, UINT notifyId,
                 TModule* module = nullptr);
    TPVDockedDlg(TWindow* parent, TResId resId, const TFont& font, TWindow* owner, UINT notifyId,
                 TModule* module = nullptr);

    TWindow* GetOwner() const { return m_owner; }
    UINT GetNotifyId() const { return m_notifyId; }
    // 0 while the dialog is open, then kResultOk or kResultCancel.
    int GetResult() const { return m_result; }

    void CmOk();
    void CmCancel();
    void EvClose();

    DECLARE_RESPONSE_TABLE(TPVDockedDlg);

protected:
    // Tells the owner that the dialog ended. The dialog may be deleted when it returns: callers
    // return at once.
    void NotifyOwner();
    void SetResult(int result) { m_result = result; }

private:
    void EndCancelled();

    TWindow* m_owner;
    UINT m_notifyId;
    int m_result = 0;
};
