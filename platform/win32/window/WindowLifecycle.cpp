/*
 * Builds a window and takes it apart again, sending the messages of each stage. Creation fills in
 * a Window, puts it in the handle table and its parent's child list, and then lets the window
 * procedure refuse it or answer with its client area. Destruction goes through DestroyWindow for
 * the checks, hiding and owned windows, DestroyTree for the messages and children, and Unlink for
 * the bookkeeping. The window lock is held for short stretches and released before a message is
 * sent. Since a handler may destroy the window, code after a send looks the handle up again
 * instead of keeping a Window pointer.
 */
#include "platform/win32/window/WindowLifecycle.h"

#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/Caret.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Timers.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>

namespace {

int ClampCoordinate(int value) { return std::clamp(value, kMinCoordinate, kMaxCoordinate); }
int ClampSize(int value) { return std::clamp(value, 0, kMaxCoordinate); }

// The x value decides for both coordinates and the width for both sizes. On an 800 by 600 screen
// an overlapped window with both defaulted goes to 100,75 and is 600 by 450; a child or popup gets
// zeros.
void DefaultPlacement(DWORD style, int& x, int& y, int& width, int& height) {
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    Screen& screen = Screen::Instance();
    if (x == CW_USEDEFAULT) {
        x = overlapped ? screen.Width() / 8 : 0;
        y = overlapped ? screen.Height() / 8 : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? screen.Width() * 3 / 4 : 0;
        height = overlapped ? screen.Height() * 3 / 4 : 0;
    }
}

// Sends WM_PARENTNOTIFY up the chain of parents of a child window.
void NotifyParents(HWND hwnd, WORD event) {
    HWND child = hwnd;
    for (;;) {
        HWND parent;
        DWORD exStyle, style;
        LPARAM id;
        {
            WindowGuard guard(WindowLock());
            Window* w = LockedWindow(child);
            if (!w || !(w->style & WS_CHILD))
                return;
            parent = w->parent;
            exStyle = w->exStyle;
            style = w->style;
            id = w->id;
        }
        if (exStyle & WS_EX_NOPARENTNOTIFY)
            return;
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(id)), reinterpret_cast<LPARAM>(hwnd));
        if (!(style & WS_CHILD))
            return;
        child = parent;
    }
}

// With FALSE as wParam the message carries a single rectangle: the window's goes in, in parent
// coordinates, and the procedure shrinks it to the client area. A window at 100,50 to 500,350
// answered with 104,74 to 496,346 gets the client rectangle 4,24 to 396,296, relative to its own
// corner.
void SendNcCalcSize(HWND hwnd) {
    RECT rect;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return;
        rect = w->windowRect;
    }
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
    WindowGuard guard(WindowLock());
    if (Window* w = LockedWindow(hwnd)) {
        RECT wr = w->windowRect;
        // The answer is forced inside the window. Left and top are settled first because they are
        // the lower bounds for right and bottom, and std::clamp needs its bounds in order.
        rect.left = std::clamp(rect.left, wr.left, wr.right);
        rect.right = std::clamp(rect.right, rect.left, wr.right);
        rect.top = std::clamp(rect.top, wr.top, wr.bottom);
        rect.bottom = std::clamp(rect.bottom, rect.top, wr.bottom);
        w->clientRect = {rect.left - wr.left, rect.top - wr.top, rect.right - wr.left, rect.bottom - wr.top};
        NotifyWindowLayoutChanged();
    }
}

// Takes the window out of every list; the last step of DestroyWindow.
void Unlink(HWND hwnd) {
    DWORD threadId = 0;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return;
        // Copied out because the timers and the queue are handled after the handle has left the
        // table.
        threadId = w->threadId;
        LockedDropPaint(*w);
        if (Window* parent = LockedWindow(w->parent))
            LockedUnlinkChild(*parent, hwnd);
        if (w->windowClass)
            --w->windowClass->windowCount;
        HandleTable::Remove(hwnd);
    }
    KillWindowTimers(hwnd, threadId);
    // The queue is cleaned under its own lock, after the window lock has been released. Input
    // still in raw form names its window in raw.target, converted input in msg.hwnd, so each kind
    // is tested by its own field.
    if (auto queue = QueueOfThread(threadId)) {
        std::lock_guard guard(queue->lock);
        std::erase_if(queue->posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
        std::erase_if(queue->input, [hwnd](const QueuedInput& q) {
            return (q.converted && q.msg.hwnd == hwnd) || (!q.converted && q.raw.target == hwnd);
        });
    }
}

void DestroyTree(HWND hwnd) {
    WNDPROC proc;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return;
        // From here on a nested DestroyWindow on this handle, for instance from its WM_DESTROY
        // handler, returns TRUE without starting a second teardown.
        w->life = Window::Life::Destroying;
        proc = w->proc;
    }
    ForgetWindow(hwnd);
    CallProc(proc, hwnd, WM_DESTROY, 0, 0);
    ForgetCaret(hwnd);
    // The first child is fetched afresh on each pass, because the handlers run by DestroyTree may
    // add, remove or reorder children. A saved iterator or copy of the list could go stale.
    for (;;) {
        HWND child;
        {
            WindowGuard guard(WindowLock());
            Window* w = LockedWindow(hwnd);
            if (!w || w->children.empty())
                break;
            child = w->children.front();
        }
        std::size_t before = 0;
        {
            WindowGuard guard(WindowLock());
            before = LockedWindow(hwnd)->children.size();
        }
        DestroyTree(child);
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (w && w->children.size() == before && !w->children.empty() && w->children.front() == child)
            LockedUnlinkChild(*w, child); // the child could not be destroyed: never loop on it
    }
    {
        // Read again because a handler may have replaced the procedure since WM_DESTROY, and
        // WM_NCDESTROY must go to the current one.
        WindowGuard guard(WindowLock());
        if (Window* w = LockedWindow(hwnd))
            proc = w->proc;
    }
    CallProc(proc, hwnd, WM_NCDESTROY, 0, 0);
    Unlink(hwnd);
}

} // namespace

// Returns null if the class or parent is unsuitable, if the procedure refuses the window, or if a
// handler destroys it before creation ends. A handle that is returned was still valid at the last
// check.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto windowClass = FindWindowClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if ((style & WS_CHILD) && (!parent || parent == DesktopHwnd())) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    DefaultPlacement(style, x, y, width, height);
    auto queue = CurrentQueuePtr();
    auto window = std::make_shared<Window>();
    Window& w = *window;
    w.windowClass = windowClass;
    w.threadId = queue->threadId;
    // WS_VISIBLE is held back until the closing ShowWindow. Otherwise the window would count as
    // shown during setup, and ShowWindow would take it for already visible and skip WM_SHOWWINDOW.
    w.style = style & ~WS_VISIBLE;
    if (!(style & WS_CHILD))
        w.style |= WS_CLIPSIBLINGS; // top-level windows always clip each other
    // WS_CAPTION consists of two bits, so the comparison asks for both; a plain border alone must
    // not match.
    if ((style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD))
        w.exStyle |= WS_EX_WINDOWEDGE;
    w.exStyle |= exStyle;
    int left = ClampCoordinate(x), top = ClampCoordinate(y);
    // A size below zero becomes 0, and the far edges are limited too: a window at x 30000 with
    // width 5000 ends at 32767 and is 2767 wide.
    w.windowRect = {left, top, ClampCoordinate(left + ClampSize(width)), ClampCoordinate(top + ClampSize(height))};
    // Provisional: the client area fills the whole window until WM_NCCALCSIZE has been answered.
    w.clientRect = {0, 0, w.windowRect.right - w.windowRect.left, w.windowRect.bottom - w.windowRect.top};
    // A resource number passed in place of a name is not a pointer to text and must not be read as
    // one.
    w.text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w.proc = windowClass->proc;
    w.instance = instance;
    // For a child window this argument is its control id, which NotifyParents later puts in the
    // message.
    w.id = reinterpret_cast<LONG_PTR>(menu);
    w.extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtraBytes), 0);
    HWND hwnd;
    {
        WindowGuard guard(WindowLock());
        hwnd = static_cast<HWND>(HandleTable::Insert(window));
        if (!hwnd) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        w.hwnd = hwnd;
        if (style & WS_CHILD) {
            // For a child the parent argument is the real parent. For other windows it names the
            // owner, raised to its top-level window, while the parent is the desktop.
            w.parent = parent;
        } else {
            w.parent = DesktopHwnd();
            if (parent)
                if (Window* ownerWindow = LockedWindow(parent))
                    w.owner = LockedTopLevel(*ownerWindow)->hwnd;
        }
        Window* parentWindow = LockedWindow(w.parent);
        // Children go below their siblings (creation order is tab order); top-level windows on top.
        LockedLinkChild(*parentWindow, w, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);
        ++windowClass->windowCount;
    }
    // Handlers see the caller's style, WS_VISIBLE included, and the position after defaults but
    // before clamping. The structure lists height before width and y before x.
    CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    // A refusal here is undone with WM_NCDESTROY and Unlink alone. WM_DESTROY is not sent, since
    // the window never got as far as WM_CREATE.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        WNDPROC proc = nullptr;
        {
            WindowGuard guard(WindowLock());
            if (Window* live = LockedWindow(hwnd))
                proc = live->proc;
        }
        CallProc(proc, hwnd, WM_NCDESTROY, 0, 0);
        Unlink(hwnd);
        return nullptr;
    }
    SendNcCalcSize(hwnd);
    {
        WindowGuard guard(WindowLock());
        if (Window* live = LockedWindow(hwnd))
            live->life = Window::Life::Alive;
    }
    // By now the handler may have made children or timers, so a failure takes the full
    // DestroyWindow route.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    SendSizeAndMove(hwnd);
    NotifyParents(hwnd, static_cast<WORD>(WM_CREATE));
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Works only on the thread that created the window; another thread gets ERROR_ACCESS_DENIED.
BOOL DestroyWindow(HWND hwnd) {
    std::vector<HWND> owned;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w || hwnd == DesktopHwnd()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (w->life == Window::Life::Destroying)
            return TRUE;
        // Handles are collected under the lock and destroyed after it is released, because
        // destroying them sends messages and changes the desktop's list.
        if (Window* desktop = LockedWindow(DesktopHwnd()))
            for (HWND top : desktop->children)
                if (Window* t = LockedWindow(top); t && t->owner == hwnd)
                    owned.push_back(top);
    }
    NotifyParents(hwnd, static_cast<WORD>(WM_DESTROY));
    // The style bit is tested as well, because a window inside a hidden parent is not visible but
    // still carries WS_VISIBLE.
    if (IsWindowVisible(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND top : owned)
        DestroyWindow(top);
    // A handler of an owned window may have destroyed this one already.
    if (!IsWindow(hwnd))
        return TRUE;
    // Asked before the teardown, since the answer is needed once the window is gone.
    bool wasActive = GetActiveWindow() == hwnd;
    DestroyTree(hwnd);
    if (wasActive)
        ActivateNextWindow(hwnd);
    return TRUE;
}
