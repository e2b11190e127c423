// Timers: SetTimer and KillTimer, with a window (WM_TIMER to it) or without (the timer
// procedure is called by the owning thread's loop when it dispatches the WM_TIMER). Timers
// follow the installed clock, so a manual clock steps them in tests. A due timer gives one
// WM_TIMER however late it is, after everything else in the queue.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

// Shortest and longest periods, in milliseconds; others are brought into this range.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// The procedure of a live timer of this thread when it is `proc`, else null.
TIMERPROC ValidTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);
// Drops every timer of a window (DestroyWindow).
void KillWindowTimers(HWND hwnd, DWORD threadId);
