// The caret: one per thread, owned by one window of that thread, drawn by inverting its
// rectangle on the window (so drawing it twice restores the pixels) and blinking on a
// window-less timer of the installed clock. It starts hidden; ShowCaret and HideCaret count,
// and it shows when as many shows as hides have been made. BeginPaint hides it for the
// window being painted and EndPaint shows it again, so painting never meets an inverted caret.
#pragma once

#include "platform/win32/WinTypes.h"

// The blink period of a new process, in milliseconds.
constexpr UINT kDefaultCaretBlinkMs = 530;

// `bitmap` null gives a solid caret, (HBITMAP)1 a grey one (drawn solid here); a width or
// height of 0 takes the border width or height of the system metrics.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// `hwnd` null means the caret's own window.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
// Client coordinates of the caret's window.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
BOOL SetCaretBlinkTime(UINT milliseconds);
UINT GetCaretBlinkTime();

// Internal to the window manager.
void HideCaretForPaint(HWND hwnd);
void ShowCaretAfterPaint(HWND hwnd);
// The window is being destroyed: its caret goes without drawing.
void ForgetCaret(HWND hwnd);
