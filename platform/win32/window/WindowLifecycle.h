// Creating and destroying windows.
//
// CreateWindowEx sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then WM_SIZE and WM_MOVE, and
// shows the window when WS_VISIBLE was asked for. DestroyWindow hides the window, destroys
// the windows it owns, sends WM_DESTROY to it and then to its children, destroys the
// children (each child's WM_NCDESTROY before its parent's), and last sends WM_NCDESTROY; from
// then on the handle is stale. Its timers, pending posts and input are dropped.
#pragma once

#include "platform/win32/WinTypes.h"

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
BOOL DestroyWindow(HWND hwnd);

#define CreateWindowEx CreateWindowExA
#define CreateWindow CreateWindowA

// Coordinates and sizes are kept within what a message parameter carries (16 bits signed).
constexpr int kMaxCoordinate = 32767;
constexpr int kMinCoordinate = -32768;
