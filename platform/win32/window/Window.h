// The object behind an HWND, and the one lock that guards the window tree.
//
// Every field of every window is guarded by WindowLock(), a recursive mutex: windows are read
// from any thread (IsWindowVisible, InvalidateRect, PostMessage) and changed by their owner.
// No window procedure is ever called, and no thread ever waits, while the lock is held.
//
// Coordinates: windowRect is relative to the parent's client area (the screen for top-level
// windows, whose parent is the desktop window); clientRect is relative to the window's own
// top-left corner; the update region is in client coordinates.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/window/ScrollBarState.h"
#include "platform/win32/window/UserTypes.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class WindowClass;

class Window final : public HandleObject {
public:
    Window() : HandleObject(HandleKind::Window) {}

    enum class Life { Creating, Alive, Destroying };

    HWND hwnd = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    DWORD threadId = 0;      // 0 for the desktop, which belongs to no thread
    HWND parent = nullptr;   // the desktop for top-level windows; null only for the desktop
    HWND owner = nullptr;    // top-level windows only
    std::vector<HWND> children; // z-order, front is the top
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT windowRect{};
    RECT clientRect{};
    std::string text;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR id = 0; // child id, or the menu of a top-level window
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extraBytes;
    Life life = Life::Creating;
    RECT normalRect{};        // the place to return to from maximised or minimised
    bool hasNormalRect = false;

    // Painting state.
    Region update;
    bool updateErase = false;   // WM_ERASEBKGND owed with the next BeginPaint
    bool updateFrame = false;   // WM_NCPAINT owed with the next BeginPaint
    bool internalPaint = false; // RDW_INTERNALPAINT: WM_PAINT owed with an empty region
    bool countedForPaint = false; // counted in the owner queue's paint count
    bool frameActive = false;     // the frame is drawn active (WM_NCACTIVATE)

    // Scroll bars, indexed by SB_HORZ, SB_VERT and SB_CTL (the last for a scroll-bar control).
    ScrollBarState scrollBars[3];
    bool isScrollBarControl = false;
};

std::recursive_mutex& WindowLock();
using WindowGuard = std::lock_guard<std::recursive_mutex>;

// The window of a live handle, or null (and ERROR_INVALID_WINDOW_HANDLE) for a stale one.
std::shared_ptr<Window> FindWindowObject(HWND hwnd);
// As FindWindowObject, for callers holding WindowLock: the table keeps the object alive until
// DestroyWindow removes it, which also takes the lock.
Window* LockedWindow(HWND hwnd);

// The desktop window: the screen-sized root of the tree, parent of every top-level window.
HWND DesktopHwnd();

// Geometry helpers, WindowLock held.
POINT LockedClientOrigin(const Window& window);        // client top-left on the screen
RECT LockedWindowRectOnScreen(const Window& window);
RECT LockedClientRectOnScreen(const Window& window);
bool LockedIsShown(const Window& window); // it and every ancestor have WS_VISIBLE
bool LockedIsTopLevel(const Window& window);
// The top-level window a window belongs to (itself when top-level); never null.
Window* LockedTopLevel(Window& window);
// True when `ancestor` is a proper ancestor of `window`.
bool LockedIsDescendant(const Window& window, HWND ancestor);

// Runs a window procedure (no lock may be held).
LRESULT CallProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
