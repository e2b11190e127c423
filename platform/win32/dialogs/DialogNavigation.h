// Keyboard navigation in dialogs: IsDialogMessage turns the keys of a dialog's messages into
// moves between its controls and commands, as a user expects of any dialog:
//   Tab / Shift+Tab      the next / previous WS_TABSTOP control (visible and enabled)
//   arrow keys           the next / previous control of the focus's WS_GROUP group (a radio
//                        button reached this way is clicked)
//   Enter                WM_COMMAND of the focused push button, else of the default button
//                        (DM_GETDEFID), else IDOK
//   Esc                  WM_COMMAND IDCANCEL
//   Alt+letter, letter   the control whose label has that mnemonic ('&'); a label (static)
//                        passes it to the next tab stop; buttons are clicked
// A control keeps the keys it asks for with WM_GETDLGCODE (DLGC_WANTTAB, DLGC_WANTARROWS,
// DLGC_WANTCHARS, DLGC_WANTALLKEYS). Controls inside child dialogs (WS_EX_CONTROLPARENT) take
// part in their parent dialog's order. The default push button follows the focus: a focused
// push button shows the default look, and the dialog's default button takes it back when the
// focus leaves push buttons.
#pragma once

#include "platform/win32/WinTypes.h"

struct MSG;

BOOL IsDialogMessageA(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

#define IsDialogMessage IsDialogMessageA

// The dialog manager's own moves.
// Focuses a control as navigation does: an edit's text is selected, the default look follows.
void SetDialogFocus(HWND dialog, HWND control);
// WM_NEXTDLGCTL: wParam a control when LOWORD(lParam) is set, else TRUE for the previous.
void NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam);
// DM_SETDEFID: the old default button loses the default look, the new one gets it.
void SetDefaultButton(HWND dialog, int id);
