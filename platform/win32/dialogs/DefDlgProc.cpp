/*
 * Runs a dialog window around the program's own dialog procedure. A message goes first to the
 * procedure stored in DWLP_DLGPROC; a non-zero return ends it, and the answer is either that
 * return or what the procedure left in DWLP_MSGRESULT. What it declines reaches the switch, which
 * keeps the font, the last focus and the default button in the window's DialogState. Cases that
 * break out go on to DefWindowProcA. WM_NCDESTROY removes the state, so later lookups must not
 * count on it.
 */
#include "platform/win32/dialogs/Dialog.h"

#include "platform/win32/controls/Button.h"
#include "platform/win32/dialogs/DialogNavigation.h"
#include "platform/win32/dialogs/DialogState.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

namespace {

// Messages whose answer is the dialog procedure's return value itself, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return true;
    default: return false;
    }
}

// The control that gets the focus when the dialog gets it: the one that had it last, else
// the first tab stop.
HWND FocusTarget(HWND dialog, const DialogState* state) {
    // The remembered control may have been destroyed, moved out of the dialog or disabled since it
    // was saved, so each is checked before it gets the focus again.
    if (state && state->savedFocus && IsWindow(state->savedFocus) && IsChild(dialog, state->savedFocus) &&
        IsWindowEnabled(state->savedFocus))
        return state->savedFocus;
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

// Sends WM_CTLCOLORDLG to the dialog itself, so the dialog procedure can supply the brush;
// DefDlgProcA hands that return back unchanged.
LRESULT EraseDialog(HWND dialog, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(dialog)));
    if (!brush)
        return DefWindowProcA(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc, &client, brush);
    return TRUE;
}

} // namespace

LRESULT CALLBACK DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (proc) {
        // Cleared first, so a procedure that returns TRUE without setting a result answers 0 and
        // not a value left by an earlier message.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (handled) {
            if (AnswersDirectly(message))
                return handled;
            // The procedure may have destroyed the dialog while handling the message, and then
            // there is no result slot to read.
            return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
        }
        if (!IsWindow(dialog))
            return 0;
    }
    // Null while CreateWindowExA is still sending its creation messages, because the state is
    // added only afterwards; hence the null checks below.
    auto state = FindDialogState(dialog);
    switch (message) {
    case WM_ERASEBKGND: return EraseDialog(dialog, reinterpret_cast<HDC>(wParam));
    case WM_SETFONT:
        if (state)
            state->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<DWORD>(lParam)))
            InvalidateRect(dialog, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case WM_CLOSE: {
        // Closing is cancelling: the dialog's procedure decides what that means.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // Posted, so WM_CLOSE returns before the procedure acts on the command. A disabled cancel
        // button blocks closing; a dialog without one still gets IDCANCEL, with a null control
        // handle.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        if (!state)
            break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                state->savedFocus = focus;
            return 0;
        }
        // A focus already inside the dialog is left where it is.
        if (HWND focus = GetFocus(); !focus || (focus != dialog && !IsChild(dialog, focus))) {
            HWND target = FocusTarget(dialog, state.get());
            SetFocus(target ? target : dialog);
        }
        return 0;
    case WM_SETFOCUS:
        if (state)
            if (HWND target = FocusTarget(dialog, state.get()))
                SetFocus(target);
        return 0;
    case WM_NEXTDLGCTL: NextDialogControl(dialog, wParam, lParam); return 0;
    case DM_GETDEFID:
        if (state && state->defaultId)
            return MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID);
        return 0;
    case DM_SETDEFID: SetDefaultButton(dialog, static_cast<int>(wParam)); return TRUE;
    case WM_NCDESTROY:
        if (state) {
            // Only the font made from the template belongs to the dialog; one set later with
            // WM_SETFONT stays with its sender.
            if (state->templateFont)
                DeleteObject(state->templateFont);
            RemoveDialogState(dialog);
        }
        break;
    default: break;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}
