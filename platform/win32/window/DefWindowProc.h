// The default window procedure, and calling a window procedure (subclassing).
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

LRESULT CALLBACK DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA

constexpr WPARAM SC_CLOSE = 0xF060;
