// BeginPaint and EndPaint: take over a window's update region, erase the background through
// WM_ERASEBKGND when it is owed, paint the frame when it is owed, and hand out a DC clipped to
// what must be painted.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// DefWindowProc's WM_ERASEBKGND: fills the client area with the class background brush;
// non-zero when it did.
LRESULT EraseBackground(HWND hwnd, HDC hdc);
