// Keyboard focus and activation, per thread: the active window is a top-level window of the
// thread, the focus window is the active window or one of its descendants. The foreground
// window is the active window of the thread that activated last.
//
// Activating sends, in order: WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE) to the window
// losing activation; WM_QUERYNEWPALETTE, WM_NCACTIVATE(TRUE) and WM_ACTIVATE to the new one,
// whose default handling gives it the focus (WM_KILLFOCUS to the old focus, then WM_SETFOCUS).
#pragma once

#include "platform/win32/WinTypes.h"

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL EnableWindow(HWND hwnd, BOOL enable); // TRUE when it was disabled before

// Activation by a mouse click (WA_CLICKACTIVE).
void ActivateWindowByClick(HWND hwnd);
// DestroyWindow: the window is going; focus, activation and capture let go of it.
void ForgetWindow(HWND hwnd);
// After the active window was hidden or destroyed: its owner, else the next visible top-level
// window of the thread, becomes active.
void ActivateNextWindow(HWND leaving);
// A window was hidden: the focus leaves it and its descendants, the activation passes on.
void OnWindowHidden(HWND hwnd);
// The window keys go to: the focus window of the foreground thread, else its active window.
HWND KeyboardTarget(bool& hasFocus);
