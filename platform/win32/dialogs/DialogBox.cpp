/*
 * Runs modal dialogs: the dialog is created hidden, its owner disabled, and a message loop runs
 * until the state says ended or the window is gone. EndDialog only records the result, enables the
 * owner, hides the window and wakes the loop; RunModalDialog then destroys the window and returns
 * the result. The two meet in the DialogState.
 */
#include "platform/win32/dialogs/Dialog.h"

#include "platform/win32/dialogs/DialogCreate.h"
#include "platform/win32/dialogs/DialogNavigation.h"
#include "platform/win32/dialogs/DialogState.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/ModalLoop.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

namespace {

// The field is cleared before the window is enabled, so the second call, in RunModalDialog after
// EndDialog, does nothing.
void EnableOwnerAgain(DialogState& state) {
    if (HWND owner = state.disabledOwner) {
        state.disabledOwner = nullptr;
        if (IsWindow(owner))
            EnableWindow(owner, TRUE);
    }
}

// The owner is disabled while the dialog runs and enabled again before the dialog goes, so
// that the activation returns to it.
INT_PTR RunModalDialog(HWND dialog) {
    if (!dialog)
        return -1;
    auto state = FindDialogState(dialog);
    if (!state) {
        DestroyWindow(dialog);
        return -1;
    }
    HWND owner = GetWindow(dialog, GW_OWNER);
    // The procedure may call EndDialog during WM_INITDIALOG; the dialog is then never shown and
    // the owner never disabled.
    if (!state->ended) {
        // An owner that was disabled already is not recorded, so it stays disabled afterwards.
        if (owner && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            state->disabledOwner = owner;
        }
        ShowWindow(dialog, SW_SHOW);
        SetActiveWindow(dialog);
        RunModalLoop([&] { return state->ended || !IsWindow(dialog); },
                     [&](MSG& msg) { return IsWindow(dialog) && IsDialogMessageA(dialog, &msg); });
    }
    // Still needed when the dialog was destroyed without EndDialog, which leaves the owner
    // disabled.
    EnableOwnerAgain(*state);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    // A dialog destroyed without EndDialog gives 0; one that could not be created gave -1 above.
    return state->ended ? state->result : 0;
}

} // namespace

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    return RunModalDialog(CreateDialogFromBytes(instance, DialogResourceBytes(instance, templateName), owner, proc,
                                                initParam, DialogMode::Modal));
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam) {
    return RunModalDialog(CreateDialogFromBytes(instance, DialogMemoryBytes(dialogTemplate), owner, proc, initParam,
                                                DialogMode::Modal));
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    auto state = FindDialogState(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    if (state->modal)
        EnableOwnerAgain(*state);
    ShowWindow(dialog, SW_HIDE);
    if (state->modal)
        PostMessageA(dialog, WM_NULL, 0, 0); // wakes the loop when EndDialog came from elsewhere
    return TRUE;
}
