// Accelerator tables: keys that send WM_COMMAND (high word 1) to a window. An entry with
// FVIRTKEY matches WM_KEYDOWN / WM_SYSKEYDOWN of its virtual key with exactly its Shift,
// Ctrl and Alt; one without matches WM_CHAR / WM_SYSCHAR of its character.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);

#define CreateAcceleratorTable CreateAcceleratorTableA
#define CopyAcceleratorTable CopyAcceleratorTableA
#define TranslateAccelerator TranslateAcceleratorA
