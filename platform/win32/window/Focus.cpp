/*
 * Moves activation and keyboard focus between windows and tells them about it. Focus and active
 * window live in the thread's queue, the foreground window in statics, and WindowLock guards them.
 * The functions change state under the lock and send messages after releasing it, because handlers
 * may call back in, so handles are checked again afterwards. SetFocus activates the top-level
 * window first; hiding, disabling and destroying windows move focus away through the functions
 * further down.
 */
#include "platform/win32/window/Focus.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

namespace {

HWND s_foreground = nullptr; // guarded by WindowLock
// Stays set when s_foreground is cleared, so KeyboardTarget still looks in that thread's queue.
DWORD s_foregroundThread = 0;

// The root counts as part of its own tree; a null window is in none.
bool InTree(HWND hwnd, HWND root) { return hwnd && (hwnd == root || IsChild(root, hwnd)); }

HWND ActivateWindow(HWND hwnd, WORD how) {
    ThreadQueue& queue = CurrentQueue();
    HWND old;
    {
        WindowGuard guard(WindowLock());
        old = queue.active;
        if (hwnd) {
            Window* w = LockedWindow(hwnd);
            // Only a window of the calling thread can be activated, as it is this thread's queue
            // that changes.
            if (!w || w->threadId != queue.threadId) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // A child stands for its top-level window, so activating one inside the active window
            // sends nothing.
            hwnd = LockedTopLevel(*w)->hwnd;
            if (hwnd == old)
                return old;
        }
        // Set before the messages go out, so handlers that ask for the active window see the new
        // one.
        queue.active = hwnd;
        if (hwnd) {
            s_foreground = hwnd;
            s_foregroundThread = queue.threadId;
        } else if (s_foreground == old) {
            s_foreground = nullptr;
        }
    }
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    if (!hwnd) {
        if (GetFocus())
            SetFocus(nullptr);
        return old;
    }
    // Only raises the window; SWP_NOACTIVATE keeps this from starting another activation.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(hwnd, WM_QUERYNEWPALETTE, 0, 0);
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    return old;
}

} // namespace

HWND SetFocus(HWND hwnd) {
    ThreadQueue& queue = CurrentQueue();
    HWND old;
    HWND top = nullptr;
    {
        WindowGuard guard(WindowLock());
        old = queue.focus;
        if (hwnd) {
            Window* w = LockedWindow(hwnd);
            if (!w)
                return nullptr;
            if (w->threadId != queue.threadId) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            if (w->life == Window::Life::Destroying)
                return nullptr;
            top = LockedTopLevel(*w)->hwnd;
        }
        if (hwnd == old)
            return old;
    }
    // The focus must lie in the active window, so its top-level window is activated first;
    // handlers run there may destroy `hwnd`.
    if (top && GetActiveWindow() != top) {
        ActivateWindow(top, WA_ACTIVE);
        if (!IsWindow(hwnd))
            return nullptr;
    }
    {
        WindowGuard guard(WindowLock());
        // Read again because activation can move the focus. For a child of an inactive window,
        // default WM_ACTIVATE handling focuses the top-level window, which is then the one to get
        // WM_KILLFOCUS.
        old = queue.focus;
        if (old == hwnd)
            return old;
        queue.focus = hwnd;
    }
    if (old && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; WM_SETFOCUS is then not sent
    // for a focus already lost.
    if (hwnd && IsWindow(hwnd) && GetFocus() == hwnd)
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    ThreadQueue& queue = CurrentQueue();
    WindowGuard guard(WindowLock());
    return queue.focus;
}

HWND SetActiveWindow(HWND hwnd) { return ActivateWindow(hwnd, WA_ACTIVE); }

void ActivateWindowByClick(HWND hwnd) { ActivateWindow(hwnd, WA_CLICKACTIVE); }

HWND GetActiveWindow() {
    ThreadQueue& queue = CurrentQueue();
    WindowGuard guard(WindowLock());
    return queue.active;
}

BOOL SetForegroundWindow(HWND hwnd) {
    DWORD threadId = GetWindowThreadProcessId(hwnd, nullptr);
    if (!threadId)
        return FALSE;
    if (threadId != GetCurrentThreadId())
        return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetForegroundWindow() {
    WindowGuard guard(WindowLock());
    return s_foreground;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Nothing to change: enabling a window that is not disabled compares false with false and
        // returns at once, without WM_ENABLE.
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
    }
    if (!enable) {
        // A disabled window must keep neither focus nor capture, nor may its children, so both go
        // before WM_ENABLE is sent.
        if (InTree(GetFocus(), hwnd))
            SetFocus(nullptr);
        if (InTree(GetCapture(), hwnd))
            ReleaseCapture();
    }
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

void ForgetWindow(HWND hwnd) {
    HWND newFocus = nullptr;
    bool focusLost = false;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return;
        // The queue of the window's own thread, which need not be the caller's.
        auto queue = QueueOfThread(w->threadId);
        if (!queue)
            return;
        if (InTree(queue->focus, hwnd) || queue->focus == hwnd) {
            focusLost = true;
            Window* parent = (w->style & WS_CHILD) ? LockedWindow(w->parent) : nullptr;
            // A parent that is itself being destroyed is passed over, leaving no focus.
            newFocus = parent && parent->life != Window::Life::Destroying ? parent->hwnd : nullptr;
            // Written directly, not through SetFocus, so the dying window gets no WM_KILLFOCUS and
            // no other window is activated.
            queue->focus = newFocus;
        }
        if (queue->active == hwnd)
            queue->active = nullptr;
        if (s_foreground == hwnd)
            s_foreground = nullptr;
    }
    ForgetCapture(hwnd);
    if (focusLost && newFocus)
        SendMessageA(newFocus, WM_SETFOCUS, 0, 0);
}

void ActivateNextWindow(HWND leaving) {
    HWND next = nullptr;
    {
        WindowGuard guard(WindowLock());
        ThreadQueue& queue = CurrentQueue();
        // Another window has already taken over, so it keeps the activation.
        if (queue.active && queue.active != leaving)
            return;
        Window* w = LockedWindow(leaving);
        auto usable = [&](Window* c) {
            return c && c->hwnd != leaving && c->threadId == queue.threadId && (c->style & WS_VISIBLE) &&
                   !(c->style & WS_DISABLED) && c->life != Window::Life::Destroying;
        };
        // The owner comes first, so closing an owned window returns to the one it belongs to;
        // otherwise the first usable child of the desktop is taken.
        if (w && w->owner && usable(LockedWindow(w->owner)))
            next = w->owner;
        if (!next)
            if (Window* desktop = LockedWindow(DesktopHwnd()))
                for (HWND top : desktop->children)
                    if (usable(LockedWindow(top))) {
                        next = top;
                        break;
                    }
    }
    // With no candidate `next` is null, which deactivates and clears the focus.
    ActivateWindow(next, WA_ACTIVE);
}

void OnWindowHidden(HWND hwnd) {
    // Read before the focus moves, since SetFocus can change the active window.
    bool wasActive = GetActiveWindow() == hwnd;
    HWND focus = GetFocus();
    if (InTree(focus, hwnd)) {
        HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
        SetFocus(parent);
    }
    if (wasActive)
        ActivateNextWindow(hwnd);
}

HWND KeyboardTarget(bool& hasFocus) {
    DWORD threadId;
    {
        WindowGuard guard(WindowLock());
        threadId = s_foregroundThread;
    }
    auto queue = QueueOfThread(threadId);
    WindowGuard guard(WindowLock());
    if (!queue) {
        hasFocus = false;
        return nullptr;
    }
    hasFocus = queue->focus != nullptr;
    // Without a focus the keys go to the active window, and hasFocus lets the caller tell the two
    // cases apart.
    return queue->focus ? queue->focus : queue->active;
}
