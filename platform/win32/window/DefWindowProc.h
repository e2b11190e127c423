// The default window procedure, calling a window procedure (subclassing), and the brush a
// control asks its parent for.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

LRESULT CALLBACK DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sends `ctlColorMessage` to the control's parent, which sets the text and background colours
// of `hdc` and answers the brush to fill with; a parent that answers none gets the defaults.
HBRUSH ControlBrush(HWND control, HDC hdc, UINT ctlColorMessage);

#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA

constexpr WPARAM SC_CLOSE = 0xF060;
