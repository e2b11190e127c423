/*
 * Resolves handles to window objects, builds the desktop window on first use, and answers
 * position, visibility and ancestry questions by walking from a window towards that desktop.
 * Parents are stored as handles, so each step up is a fresh table lookup and a stale link ends the
 * walk. The Locked helpers take no lock for their own walk and rely on the caller holding
 * WindowLock throughout.
 */
#include "platform/win32/window/Window.h"

#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/PaletteMessages.h"
#include "platform/win32/window/Redraw.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"

// It has to be recursive: LockedClientOrigin, for one, runs with the lock held and calls
// DesktopHwnd, which takes it again on the same thread.
std::recursive_mutex& WindowLock() {
    static auto* lock = new std::recursive_mutex; // never destroyed: windows may die during exit
    return *lock;
}

std::shared_ptr<Window> FindWindowObject(HWND hwnd) {
    auto window = HandleTable::LookupAs<Window>(hwnd, HandleKind::Window);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

Window* LockedWindow(HWND hwnd) {
    auto window = HandleTable::LookupAs<Window>(hwnd, HandleKind::Window);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window.get();
}

HWND DesktopHwnd() {
    // The initialiser runs once, on the first call. Nothing it calls may come back to DesktopHwnd,
    // because re-entering a static's initialisation on the same thread is undefined.
    static HWND desktop = [] {
        auto window = std::make_shared<Window>();
        window->windowClass = DesktopWindowClass();
        window->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        Screen& screen = Screen::Instance();
        window->windowRect = {0, 0, screen.Width(), screen.Height()};
        window->clientRect = window->windowRect;
        window->proc = DefWindowProcA;
        window->life = Window::Life::Alive;
        Window* raw = window.get();
        raw->hwnd = static_cast<HWND>(HandleTable::Insert(window));
        InstallDrawingHooks();
        PaintDesktopBackground(Region(window->windowRect));
        return raw->hwnd;
    }();
    // The screen may have been recreated at another size (tests): the desktop follows it.
    if (Window* window = LockedWindow(desktop)) {
        WindowGuard guard(WindowLock());
        Screen& screen = Screen::Instance();
        // Left and top stay 0, so comparing right and bottom is enough to notice a new size.
        if (window->windowRect.right != screen.Width() || window->windowRect.bottom != screen.Height()) {
            window->windowRect = {0, 0, screen.Width(), screen.Height()};
            window->clientRect = window->windowRect;
            NotifyWindowLayoutChanged();
        }
    }
    return desktop;
}

POINT LockedClientOrigin(const Window& window) {
    // A child at (10,20) with its client area inset by (2,2) starts at (12,22); if the parent's
    // client origin is (100,50), the result is (112,72).
    POINT origin{window.windowRect.left + window.clientRect.left, window.windowRect.top + window.clientRect.top};
    if (window.parent && window.parent != DesktopHwnd()) {
        if (Window* parent = LockedWindow(window.parent)) {
            POINT parentOrigin = LockedClientOrigin(*parent);
            origin.x += parentOrigin.x;
            origin.y += parentOrigin.y;
        }
    }
    return origin;
}

RECT LockedWindowRectOnScreen(const Window& window) {
    POINT offset{0, 0};
    if (window.parent && window.parent != DesktopHwnd())
        if (Window* parent = LockedWindow(window.parent))
            offset = LockedClientOrigin(*parent);
    RECT r = window.windowRect;
    return {r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y};
}

RECT LockedClientRectOnScreen(const Window& window) {
    POINT origin = LockedClientOrigin(window);
    return {origin.x, origin.y, origin.x + (window.clientRect.right - window.clientRect.left),
            origin.y + (window.clientRect.bottom - window.clientRect.top)};
}

bool LockedIsShown(const Window& window) {
    const Window* w = &window;
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return false;
        if (!w->parent)
            return true;
        // A stale parent makes w null, which ends the loop and reports the window as not shown.
        w = LockedWindow(w->parent);
    }
    return false;
}

bool LockedIsTopLevel(const Window& window) { return window.parent == DesktopHwnd(); }

Window* LockedTopLevel(Window& window) {
    Window* w = &window;
    while (w->parent && !LockedIsTopLevel(*w)) {
        Window* parent = LockedWindow(w->parent);
        if (!parent)
            break; // never null: the highest window still linked stands in
        w = parent;
    }
    return w;
}

bool LockedIsDescendant(const Window& window, HWND ancestor) {
    // Starting at the parent keeps a window from counting as its own descendant.
    HWND parent = window.parent;
    while (parent) {
        if (parent == ancestor)
            return true;
        Window* p = LockedWindow(parent);
        if (!p)
            return false;
        parent = p->parent;
    }
    return false;
}

LRESULT CallProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
