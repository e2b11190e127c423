// What a window carries: its longs (procedure, styles, id, user data, extra bytes) and its
// text. Style changes through SetWindowLong send WM_STYLECHANGING and WM_STYLECHANGED and
// take effect on the frame at the next SetWindowPos with SWP_FRAMECHANGED, as usual.
#pragma once

#include "platform/win32/WinTypes.h"

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextA(HWND hwnd, LPSTR buffer, int bufferSize);
int GetWindowTextLengthA(HWND hwnd);

#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA

// The stored text without messages (DefWindowProc's WM_SETTEXT / WM_GETTEXT).
void StoreWindowText(HWND hwnd, LPCSTR text);
LRESULT CopyWindowText(HWND hwnd, LPSTR buffer, std::size_t bufferSize);
std::size_t StoredTextLength(HWND hwnd);

struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};
