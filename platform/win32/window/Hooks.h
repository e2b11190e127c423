// Thread keyboard hooks (WH_KEYBOARD): the hook procedures of a thread see every key message
// the thread retrieves, most recently installed first, with HC_ACTION when the message is
// being removed and HC_NOREMOVE when only looked at; a non-zero result discards the key.
// A procedure passes the key on with CallNextHookEx.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

HHOOK SetWindowsHookExA(int hookId, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

#define SetWindowsHookEx SetWindowsHookExA

// The message loop's call: true when a hook discarded the key.
bool CallKeyboardHooks(int code, WPARAM virtualKey, LPARAM keyData);
