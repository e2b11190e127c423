/*
 * Turns keyboard messages into focus moves, clicks and commands. IsDialogMessageA is the entry: it
 * asks the control that got the key, by WM_GETDLGCODE, whether it wants it, and otherwise hands
 * the key to a tab, group, default, cancel or mnemonic step working on the navigation root. Apart
 * from group moves, these steps flatten nested child dialogs into one list, rebuilt on each use,
 * so controls may be added, hidden or disabled between keys. Focus moves end in SetDialogFocus,
 * which also settles which button shows the default look.
 */
#include "platform/win32/dialogs/DialogNavigation.h"

#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/dialogs/DialogState.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kEditSetSelection = 0x00B1; // EM_SETSEL of the edit control
constexpr DWORD kStaticNoPrefix = 0x00000080; // SS_NOPREFIX of the static control

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)); }
// By the control's own style: a dialog lays out its focus before it is first shown.
bool Usable(HWND hwnd) { return (StyleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
// IsDialogMessageA passes the key and message so a control can judge that very key; the other
// callers leave them out and ask only what kind of control it is.
LRESULT CodeOf(HWND hwnd, WPARAM key = 0, MSG* msg = nullptr) {
    return SendMessageA(hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg));
}
bool IsPushButton(LRESULT code) { return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

// Every control of the dialog in z-order (creation order); a child dialog that is part of
// the dialog's navigation stands for its own controls.
void CollectControls(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // A container without children is not descended into but listed as a control itself.
        if ((ExStyleOf(child) & WS_EX_CONTROLPARENT) && GetWindow(child, GW_CHILD)) {
            // A hidden or disabled child dialog takes all its controls out of navigation, whatever
            // their own styles are.
            if (Usable(child))
                CollectControls(child, out);
            continue;
        }
        // Hidden and disabled controls are listed too. Callers that need usable ones filter, while
        // FindControl must still find a disabled button so that Enter and Esc can be refused.
        out.push_back(child);
    }
}

std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> controls;
    CollectControls(dialog, controls);
    return controls;
}

// The dialog whose navigation a dialog's controls take part in: the outermost dialog of a
// chain of child dialogs marked WS_EX_CONTROLPARENT.
HWND NavigationRoot(HWND dialog) {
    HWND root = dialog;
    while ((StyleOf(root) & WS_CHILD) && (ExStyleOf(root) & WS_EX_CONTROLPARENT)) {
        HWND parent = GetParent(root);
        // A parent without dialog state is an ordinary window, so the climb stops at the last real
        // dialog.
        if (!parent || !FindDialogState(parent))
            break;
        root = parent;
    }
    return root;
}

// A direct child wins over a control with the same id inside a nested child dialog.
HWND FindControl(HWND dialog, int id) {
    if (HWND direct = GetDlgItem(dialog, id))
        return direct;
    for (HWND control : Controls(dialog))
        if (GetDlgCtrlID(control) == id)
            return control;
    return nullptr;
}

void SetButtonType(HWND button, DWORD type) {
    DWORD style = (StyleOf(button) & ~BS_TYPEMASK) | type;
    SendMessageA(button, BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
}

// The default look goes to `keep` alone (null: to no button).
void ShowDefaultLookOn(HWND dialog, HWND keep) {
    // The old default look is cleared before the new one is set, so two buttons do not show it at
    // once.
    for (HWND control : Controls(dialog))
        if (control != keep && (CodeOf(control) & DLGC_DEFPUSHBUTTON))
            SetButtonType(control, BS_PUSHBUTTON);
    // A control that is no push button, or already has the default look, is left alone.
    if (keep && (CodeOf(keep) & DLGC_UNDEFPUSHBUTTON))
        SetButtonType(keep, BS_DEFPUSHBUTTON);
}

// DM_GETDEFID answers with the id in the low word and DC_HASDEFID in the high word; 0 here means
// the dialog has no default button.
int DefaultId(HWND dialog) {
    LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(static_cast<DWORD>(answer)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(answer)) : 0;
}

// The focus moved to `control`: a push button shows the default look, otherwise the
// dialog's default button does.
void FollowDefaultButton(HWND dialog, HWND control, LRESULT code) {
    // Only the look changes here. The dialog's stored default id stays, which is how the button
    // gets its look back once the focus leaves push buttons.
    if (IsPushButton(code)) {
        ShowDefaultLookOn(dialog, control);
        return;
    }
    int id = DefaultId(dialog);
    ShowDefaultLookOn(dialog, id ? FindControl(dialog, id) : nullptr);
}

void SendCommand(HWND dialog, int id, HWND control) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void PressDefault(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus) && IsPushButton(CodeOf(focus))) {
        SendCommand(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    int id = DefaultId(dialog);
    // The command goes out even when no control has this id, with a null control handle, so a
    // dialog without an OK button still hears Enter.
    if (!id)
        id = IDOK;
    HWND button = FindControl(dialog, id);
    // A disabled default button swallows Enter; there is no fallback to another one.
    if (button && !IsWindowEnabled(button))
        return;
    SendCommand(dialog, id, button);
}

void PressCancel(HWND dialog) {
    // As with Enter, a missing Cancel button still yields the command, while a disabled one blocks
    // it.
    HWND button = FindControl(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button))
        return;
    SendCommand(dialog, IDCANCEL, button);
}

std::string TextOf(HWND hwnd) {
    // Longer labels are cut to 255 characters, so a mnemonic beyond that is not found.
    char buffer[256];
    int length = GetWindowTextA(hwnd, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

// The control after the focus whose label has the mnemonic, acted on; false when none has.
bool DoMnemonic(HWND dialog, char typed) {
    char wanted = static_cast<char>(typed >= 'A' && typed <= 'Z' ? typed - 'A' + 'a' : typed);
    if (!wanted)
        return false;
    std::vector<HWND> controls = Controls(dialog);
    auto at = std::find(controls.begin(), controls.end(), GetFocus());
    // The search starts after the focus and wraps. With four controls and the focus at index 2 the
    // order is 3, 0, 1, 2, so repeated presses cycle through controls sharing a letter. A focus
    // outside the list starts it at 0.
    std::size_t start = at == controls.end() ? 0 : static_cast<std::size_t>(at - controls.begin()) + 1;
    for (std::size_t step = 0; step < controls.size(); ++step) {
        HWND control = controls[(start + step) % controls.size()];
        if (!Usable(control))
            continue;
        LRESULT code = CodeOf(control);
        // With SS_NOPREFIX an '&' is plain text, not a mnemonic mark.
        if ((code & DLGC_STATIC) && (StyleOf(control) & kStaticNoPrefix))
            continue;
        if (MnemonicOf(TextOf(control)) != wanted)
            continue;
        if (code & DLGC_STATIC) {
            HWND next = GetNextDlgTabItem(dialog, control, FALSE);
            // The tab search returns the label itself when there is no tab stop; then nothing is
            // focused, but the key still counts as handled.
            if (next && next != control)
                SetDialogFocus(dialog, next);
        } else if (IsPushButton(code)) {
            // A push button is clicked without being given the focus here; other controls are
            // focused first and clicked only if they are buttons.
            SendMessageA(control, BM_CLICK, 0, 0);
        } else {
            SetDialogFocus(dialog, control);
            if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON))
                SendMessageA(control, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

void MoveInGroup(HWND dialog, bool previous) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(dialog, focus))
        return;
    HWND next = GetNextDlgGroupItem(dialog, focus, previous);
    if (!next || next == focus)
        return;
    SetDialogFocus(dialog, next);
    if (CodeOf(next) & DLGC_RADIOBUTTON)
        SendMessageA(next, BM_CLICK, 0, 0);
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> controls = Controls(dialog);
    auto isStop = [](HWND c) { return (StyleOf(c) & WS_TABSTOP) && Usable(c); };
    if (controls.empty())
        return nullptr;
    auto at = std::find(controls.begin(), controls.end(), control);
    std::size_t count = controls.size();
    // A control not in the list gets a start that makes the first probe an end of the list: with
    // three controls, forward starts at 2 and probes 0, backward starts at 0 and probes 2.
    std::size_t index = at == controls.end() ? (previous ? 0 : count - 1) : static_cast<std::size_t>(at - controls.begin());
    // Runs up to count inclusive, so the starting control is tried last. If there is no tab stop,
    // the control passed in is returned, whether it is one or not.
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t i = previous ? (index + count - step) % count : (index + step) % count;
        if (isStop(controls[i]))
            return controls[i];
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog) || !control || !IsChild(dialog, control))
        return nullptr;
    // Groups are made of direct siblings only; unlike the tab order, they do not reach into nested
    // child dialogs.
    HWND parent = GetParent(control);
    std::vector<HWND> siblings;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        siblings.push_back(child);
    auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.end())
        return control;
    std::size_t index = static_cast<std::size_t>(at - siblings.begin());
    std::size_t first = index;
    // The group begins at the nearest WS_GROUP at or before the control, or at the first sibling,
    // and ends before the next WS_GROUP.
    while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP))
        --first;
    std::size_t end = first + 1;
    while (end < siblings.size() && !(StyleOf(siblings[end]) & WS_GROUP))
        ++end;
    std::size_t count = end - first;
    for (std::size_t step = 1; step < count; ++step) {
        std::size_t offset = index - first;
        // With a group at indexes 2 to 4 and the control at 4, first is 2, count 3 and offset 2:
        // next gives 2 + 3 % 3 = 2, previous gives 2 + 4 % 3 = 3.
        std::size_t i = first + (previous ? (offset + count - step) % count : (offset + step) % count);
        if (Usable(siblings[i]))
            return siblings[i];
    }
    return control;
}

void SetDialogFocus(HWND dialog, HWND control) {
    // Asked once before the focus moves, because SetFocus runs the windows' focus handlers; the
    // answer serves both steps below.
    LRESULT code = CodeOf(control);
    SetFocus(control);
    // A selection from 0 to -1 is the whole text, so typing replaces it.
    if (code & DLGC_HASSETSEL)
        SendMessageA(control, kEditSetSelection, 0, -1);
    // Settled over the whole navigation root, so a button in another child dialog loses the
    // default look too.
    FollowDefaultButton(NavigationRoot(dialog), control, code);
}

void NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = LOWORD(static_cast<DWORD>(lParam)) ? reinterpret_cast<HWND>(wParam)
                                                      : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    // A handle passed in wParam may belong to a window that is already gone.
    if (target && IsWindow(target))
        SetDialogFocus(dialog, target);
}

void SetDefaultButton(HWND dialog, int id) {
    if (auto state = FindDialogState(dialog))
        state->defaultId = id;
    ShowDefaultLookOn(dialog, id ? FindControl(dialog, id) : nullptr);
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    // TRUE means the message has been dealt with, by navigation or by dispatching, so the caller's
    // loop must not dispatch it again.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    HWND root = NavigationRoot(dialog);
    switch (msg->message) {
    case WM_KEYDOWN: {
        LRESULT code = CodeOf(msg->hwnd, msg->wParam, msg);
        // Leaving the switch means ordinary translation and dispatch, which is how a control
        // receives the keys it asked for.
        if (code & DLGC_WANTALLKEYS)
            break;
        switch (static_cast<int>(msg->wParam)) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                break;
            NextDialogControl(root, GetKeyState(VK_SHIFT) < 0, 0);
            // Returning before TranslateMessage keeps a consumed key from also producing a
            // WM_CHAR.
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS)
                break;
            MoveInGroup(root, msg->wParam == static_cast<WPARAM>(VK_LEFT) || msg->wParam == static_cast<WPARAM>(VK_UP));
            return TRUE;
        // Enter and Esc have no flag of their own: only DLGC_WANTALLKEYS, tested above, keeps them
        // for the control.
        case VK_RETURN: PressDefault(root); return TRUE;
        case VK_ESCAPE: PressCancel(root); return TRUE;
        default: break;
        }
        break;
    }
    case WM_CHAR: {
        LRESULT code = CodeOf(msg->hwnd, msg->wParam, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
            break;
        if (DoMnemonic(root, static_cast<char>(msg->wParam)))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        // The control is not asked here, so Alt+letter reaches a mnemonic even while an edit that
        // wants characters has the focus.
        if (DoMnemonic(root, static_cast<char>(msg->wParam)))
            return TRUE;
        break;
    default: break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
