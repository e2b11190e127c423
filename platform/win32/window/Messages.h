// Sending, posting and retrieving messages.
//
// Retrieval order of GetMessage and PeekMessage: messages sent from other threads are served
// first (always, whatever the filter), then posted messages, WM_QUIT, input, WM_PAINT for a
// window with an update region, and last WM_TIMER. Posts to a window that is destroyed are
// dropped. SendMessage to a window of another thread waits while that thread serves it, and
// serves messages sent to the waiting thread meanwhile.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessageA(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);
BOOL WaitMessage();
BOOL InSendMessage();
BOOL ReplyMessage(LRESULT result);
LONG GetMessageTime();
DWORD GetMessagePos();

#define SendMessage SendMessageA
#define SendNotifyMessage SendNotifyMessageA
#define PostMessage PostMessageA
#define PostThreadMessage PostThreadMessageA
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA

// Serves every message other threads have sent to the calling thread (used while waiting).
void ServeSentMessages();
