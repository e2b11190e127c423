// Window geometry: SetWindowPos and its forms, ShowWindow, the rectangles of a window and
// conversions between client, window and screen coordinates.
//
// SetWindowPos sends WM_WINDOWPOSCHANGING (the receiver may alter the WINDOWPOS), applies
// the move, size, z-order and visibility at once, repaints what the change uncovered or
// moved (WM_PAINT with erase for each window concerned, the desktop background refilled),
// and sends WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE.
#pragma once

#include "platform/win32/WinTypes.h"

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND hwnd, int command); // the previous visibility
BOOL BringWindowToTop(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

// WM_SIZE and WM_MOVE from the window's present client rectangle.
void SendSizeAndMove(HWND hwnd);
