// The window tree: relations (parent, owner, children in z-order), identity and state
// queries, enumeration, and finding the window under a point.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

#include <vector>

BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd); // it and all its ancestors have WS_VISIBLE
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd); // hwnd is a descendant of parent
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetParent(HWND hwnd); // the parent of a child, the owner of a popup, else null
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
HWND GetNextWindow(HWND hwnd, UINT relation);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam); // all descendants, depth first
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);                   // top-level windows
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

#define FindWindow FindWindowA

// Top-level windows in z-order, top first.
std::vector<HWND> TopLevelWindows();

class Window;
// Z-order links, WindowLock held. `insertAfter` is HWND_TOP, HWND_BOTTOM or a sibling;
// topmost top-level windows stay above the others.
void LockedUnlinkChild(Window& parent, HWND hwnd);
void LockedLinkChild(Window& parent, Window& child, HWND insertAfter);
