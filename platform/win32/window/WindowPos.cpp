/*
 * Moves, sizes, shows, hides and reorders windows, and converts points between their coordinate
 * systems. Most changes pass through SetWindowPos: MoveWindow, BringWindowToTop, ShowWindow and
 * SetParent turn their request into its flags, so the messages, repainting and activation are
 * worked out in one place. A stored window rectangle is relative to the parent's client area, and
 * a client rectangle to its window's corner; the screen position is computed on request. State is
 * read and written under the window lock, which is let go before messages are sent, so windows are
 * looked up again afterwards.
 */
#include "platform/win32/window/WindowPos.h"

#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/NonClient.h"
#include "platform/win32/window/Redraw.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/UserTypes.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>

namespace {

int Clamp(int v) { return std::clamp(v, kMinCoordinate, kMaxCoordinate); }

bool IsTopmostRequest(HWND insertAfter) { return insertAfter == HWND_TOPMOST; }

// Recomputes the client rectangle of a moved or resized window through WM_NCCALCSIZE.
void RecalcClient(HWND hwnd, const RECT& oldWindow, const RECT& oldClientInParent, WINDOWPOS& pos) {
    // With TRUE as wParam three rectangles travel: the new window, the old window and the old
    // client area, all in parent coordinates. The procedure leaves the new client area in the
    // first.
    NCCALCSIZE_PARAMS params{};
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return;
        params.rgrc[0] = w->windowRect;
    }
    params.rgrc[1] = oldWindow;
    params.rgrc[2] = oldClientInParent;
    params.lppos = &pos;
    SendMessageA(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return;
    RECT wr = w->windowRect, r = params.rgrc[0];
    // A client area reaching outside the window is cut back. Left and top come first, as they
    // bound right and bottom from below.
    r.left = std::clamp(r.left, wr.left, wr.right);
    r.right = std::clamp(r.right, r.left, wr.right);
    r.top = std::clamp(r.top, wr.top, wr.bottom);
    r.bottom = std::clamp(r.bottom, r.top, wr.bottom);
    w->clientRect = {r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top};
    NotifyWindowLayoutChanged();
}

} // namespace

// The order is fixed: let the procedure amend the request, picture the screen, store the change,
// recompute the client area, picture the screen again and repaint the difference, then report and
// perhaps activate. FALSE means a bad handle or a window destroyed on the way.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    RECT oldWindow, oldClientInParent;
    bool wasVisible, topLevel;
    HWND root;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w || hwnd == DesktopHwnd()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        oldWindow = w->windowRect;
        // Moved into parent coordinates, the form WM_NCCALCSIZE expects for the old client area.
        oldClientInParent = {oldWindow.left + w->clientRect.left, oldWindow.top + w->clientRect.top,
                             oldWindow.left + w->clientRect.right, oldWindow.top + w->clientRect.bottom};
        wasVisible = (w->style & WS_VISIBLE) != 0;
        topLevel = LockedIsTopLevel(*w);
        root = w->parent;
    }
    // Unused arguments are replaced by the present values, so a WM_WINDOWPOSCHANGING handler sees
    // true numbers, and one that clears SWP_NOMOVE or SWP_NOSIZE does not bring in the caller's
    // zeros.
    if (flags & SWP_NOMOVE) {
        x = oldWindow.left;
        y = oldWindow.top;
    }
    if (flags & SWP_NOSIZE) {
        width = oldWindow.right - oldWindow.left;
        height = oldWindow.bottom - oldWindow.top;
    }
    // Showing a visible window or hiding a hidden one is no change, so the bit is dropped before
    // handlers see it and the hiding work further down is not done for nothing.
    if ((flags & SWP_SHOWWINDOW) && wasVisible)
        flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !wasVisible)
        flags &= ~SWP_HIDEWINDOW;
    if (!insertAfter && !(flags & SWP_NOZORDER))
        insertAfter = HWND_TOP;
    WINDOWPOS pos{hwnd, insertAfter, Clamp(x), Clamp(y), std::clamp(width, 0, kMaxCoordinate),
                  std::clamp(height, 0, kMaxCoordinate), flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!IsWindow(hwnd))
            return FALSE;
        // The handler may have written anything into the structure, so the limits are applied a
        // second time, and the flags are taken from it as well.
        pos.x = Clamp(pos.x);
        pos.y = Clamp(pos.y);
        pos.cx = std::clamp(pos.cx, 0, kMaxCoordinate);
        pos.cy = std::clamp(pos.cy, 0, kMaxCoordinate);
    }
    flags = pos.flags;
    // Starts as the old rectangle and takes over only what the flags allow. From 10,10 to 110,60,
    // a move to 200,40 gives 200,40 to 300,90; adding a size of 150 by 80 gives 200,40 to 350,120.
    RECT newWindow = oldWindow;
    if (!(flags & SWP_NOMOVE))
        newWindow = {pos.x, pos.y, pos.x + (oldWindow.right - oldWindow.left), pos.y + (oldWindow.bottom - oldWindow.top)};
    if (!(flags & SWP_NOSIZE)) {
        newWindow.right = Clamp(newWindow.left + pos.cx);
        newWindow.bottom = Clamp(newWindow.top + pos.cy);
    }
    // Sizes are compared rather than edges, so a plain move does not count as a resize and needs
    // no WM_NCCALCSIZE.
    bool moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;
    bool sized = (newWindow.right - newWindow.left) != (oldWindow.right - oldWindow.left) ||
                 (newWindow.bottom - newWindow.top) != (oldWindow.bottom - oldWindow.top);
    bool redraw = !(flags & SWP_NOREDRAW);

    // The picture is taken from the parent, because moving, hiding or reordering this window also
    // uncovers or covers its siblings. It must come before the first change below.
    ScreenSnapshot before;
    if (redraw)
        before = TakeScreenSnapshot(root);
    {
        // Rectangle, order, topmost bit and visibility change under a single hold of the lock, so
        // no other holder sees a half-moved window.
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return FALSE;
        w->windowRect = newWindow;
        if (!(flags & SWP_NOZORDER)) {
            bool wasTopmost = (w->exStyle & WS_EX_TOPMOST) != 0;
            Window* parent = LockedWindow(w->parent);
            if (pos.hwndInsertAfter == HWND_NOTOPMOST && !wasTopmost)
                parent = nullptr; // already among the others: stays where it is
            if (parent) {
                // The topmost bit follows the requested place, and only for top-level windows.
                // HWND_TOPMOST sets it, while HWND_NOTOPMOST, HWND_BOTTOM or a place behind an
                // ordinary window clears it. A place behind a topmost window leaves it as it was.
                if (topLevel) {
                    if (IsTopmostRequest(pos.hwndInsertAfter))
                        w->exStyle |= WS_EX_TOPMOST;
                    else if (pos.hwndInsertAfter == HWND_NOTOPMOST || pos.hwndInsertAfter == HWND_BOTTOM)
                        w->exStyle &= ~WS_EX_TOPMOST;
                    else if (Window* after = LockedWindow(pos.hwndInsertAfter);
                             after && after != w && !(after->exStyle & WS_EX_TOPMOST))
                        w->exStyle &= ~WS_EX_TOPMOST;
                }
                LockedLinkChild(*parent, *w, pos.hwndInsertAfter);
            }
        }
        if (flags & SWP_SHOWWINDOW)
            w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            w->style &= ~WS_VISIBLE;
        // Without a WM_NCCALCSIZE the client keeps its place in the window.
        NotifyWindowLayoutChanged();
    }
    // Back to coordinates relative to the window's corner, to be compared with the stored client
    // rectangle. In a plain move the two are equal.
    RECT oldClient{oldClientInParent.left - oldWindow.left, oldClientInParent.top - oldWindow.top,
                   oldClientInParent.right - oldWindow.left, oldClientInParent.bottom - oldWindow.top};
    if (sized || (flags & SWP_FRAMECHANGED))
        RecalcClient(hwnd, oldWindow, oldClientInParent, pos);
    RECT newClient{};
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return FALSE;
        newClient = w->clientRect;
    }
    bool clientSized = (newClient.right - newClient.left) != (oldClient.right - oldClient.left) ||
                       (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top);
    // The client area also moves when the window stays put but its frame grows or shrinks on the
    // left or top.
    bool clientMoved = moved || newClient.left != oldClient.left || newClient.top != oldClient.top;
    if (redraw) {
        // Taken after the client area is final; an earlier picture would miss parts gained or lost
        // by a new frame.
        ScreenSnapshot after = TakeScreenSnapshot(root);
        RepaintChanges(before, after);
        // A changed frame may cover the same pixels as the old one, which a comparison of areas
        // would not reveal, so it is invalidated outright.
        if (flags & SWP_FRAMECHANGED)
            InvalidateFrame(hwnd);
    }
    if (flags & SWP_HIDEWINDOW) {
        ClearUpdateTree(hwnd); // a hidden window owes no paint; showing it repaints it all
        OnWindowHidden(hwnd);
    }
    // The report carries what really happened, not what was asked. Moving a window by 10 without
    // resizing it clears SWP_NOMOVE and sets SWP_NOSIZE, even if the caller passed a size equal to
    // the old one.
    pos.x = newWindow.left;
    pos.y = newWindow.top;
    pos.cx = newWindow.right - newWindow.left;
    pos.cy = newWindow.bottom - newWindow.top;
    pos.flags = flags;
    if (!clientMoved)
        pos.flags |= SWP_NOMOVE;
    else
        pos.flags &= ~SWP_NOMOVE;
    if (!clientSized)
        pos.flags |= SWP_NOSIZE;
    else
        pos.flags &= ~SWP_NOSIZE;
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // Activation raises the window: a request for a place lower down does not activate.
    bool raises = (flags & SWP_NOZORDER) || pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_TOPMOST ||
                  pos.hwndInsertAfter == HWND_NOTOPMOST;
    // Visibility and the active window are asked for now, not taken from the start of the call,
    // since the handlers above may have changed both.
    if (topLevel && !(flags & SWP_NOACTIVATE) && raises && IsWindowVisible(hwnd) && GetActiveWindow() != hwnd &&
        !(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
        SetActiveWindow(hwnd);
    return TRUE;
}

// Keeps the window's place in the order and does not activate it. With `repaint` FALSE no screen
// pictures are compared and nothing is invalidated by this call.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is left out, so a visible top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// For a valid handle the result is whether WS_VISIBLE was set before the call, not whether the
// command succeeded. Each command adjusts the state bits if it has to, announces a real change of
// visibility with WM_SHOWWINDOW, and leaves the rest to SetWindowPos.
BOOL ShowWindow(HWND hwnd, int command) {
    DWORD style;
    bool topLevel, hasNormal;
    RECT current, normal, parentClient;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w || hwnd == DesktopHwnd()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        style = w->style;
        topLevel = LockedIsTopLevel(*w);
        current = w->windowRect;
        normal = w->normalRect;
        hasNormal = w->hasNormalRect;
        Window* parent = LockedWindow(w->parent);
        parentClient = parent ? RECT{0, 0, parent->clientRect.right - parent->clientRect.left,
                                     parent->clientRect.bottom - parent->clientRect.top}
                              : RECT{};
    }
    bool wasVisible = (style & WS_VISIBLE) != 0;
    auto setStyle = [&](DWORD set, DWORD clear, bool saveNormal) {
        WindowGuard guard(WindowLock());
        if (Window* w = LockedWindow(hwnd)) {
            // The normal rectangle is saved only while the window is neither maximised nor
            // minimised. A window at 100,100 to 500,400 that is maximised and then minimised
            // therefore still restores to 100,100 to 500,400, not to the maximised size.
            if (saveNormal && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
                w->normalRect = w->windowRect;
                w->hasNormalRect = true;
            }
            w->style = (w->style & ~clear) | set;
            NotifyWindowLayoutChanged();
        }
    };
    // Showing a child must not take part in activation, which concerns top-level windows.
    UINT noActivate = topLevel ? 0 : SWP_NOACTIVATE;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    case SW_SHOWMAXIMIZED: {
        setStyle(WS_MAXIMIZE, WS_MINIMIZE, true);
        RECT target = parentClient;
        // A top-level window is made larger by its border on each side, which puts the border just
        // off the screen. With a border of 4 on an 800 by 600 desktop the target is -4,-4 to
        // 804,604. A child simply fills its parent's client area.
        if (topLevel) {
            FrameInsets f = FrameInsetsOf(style, GetWindowLongA(hwnd, GWL_EXSTYLE), false);
            target = {-f.border, -f.border, parentClient.right + f.border, parentClient.bottom + f.border};
        }
        if (!wasVisible)
            SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // SWP_FRAMECHANGED forces a new client calculation even if the size happens to stay the
        // same, because the state bit may alter the frame.
        SetWindowPos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | noActivate);
        return wasVisible;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // There is no task bar to hold an icon: a minimised window is hidden until restored.
        setStyle(WS_MINIMIZE, WS_MAXIMIZE, true);
        if (wasVisible) {
            SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return wasVisible;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        // Going back needs both a state to leave and a saved rectangle. Without them the command
        // is treated as SW_SHOW and the position stays as it is.
        if ((style & (WS_MAXIMIZE | WS_MINIMIZE)) && hasNormal) {
            setStyle(0, WS_MAXIMIZE | WS_MINIMIZE, false);
            if (!wasVisible)
                SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
            SetWindowPos(hwnd, HWND_TOP, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                         SWP_SHOWWINDOW | SWP_FRAMECHANGED | noActivate);
            return wasVisible;
        }
        [[fallthrough]];
    case SW_SHOW:
        // Nothing to show, so only activation is left to do.
        if (wasVisible) {
            if (topLevel && GetActiveWindow() != hwnd)
                SetActiveWindow(hwnd);
            return TRUE;
        }
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // A child keeps its place among its siblings, because that order is also the tab order; a
        // top-level window is raised.
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | noActivate |
                                                  (topLevel ? 0 : SWP_NOZORDER));
        return FALSE;
    // These two commands show the window where it stands, without raising or activating it.
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        if (wasVisible)
            return TRUE;
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return FALSE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return wasVisible;
    }
}

BOOL IsIconic(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

// The stored rectangle is relative to the parent, so it is converted to screen coordinates for the
// caller.
BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return FALSE;
    *rect = LockedWindowRectOnScreen(*w);
    return TRUE;
}

// The result starts at 0,0 and so tells only the size: a stored client rectangle of 4,24 to
// 396,296 is returned as 0,0 to 392,272.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return FALSE;
    *rect = {0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
    return TRUE;
}

// Adds the screen position of the client area's corner. With that corner at 104,74 the point 10,10
// becomes 114,84, and ScreenToClient turns it back.
BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    if (!point)
        return FALSE;
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return FALSE;
    POINT origin = LockedClientOrigin(*w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    if (!point)
        return FALSE;
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return FALSE;
    POINT origin = LockedClientOrigin(*w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null handle or the desktop stands for the screen, with origin 0,0. From a client origin of
// 104,74 to one of 50,50 the shift is 54,24, so 10,10 becomes 64,34. The shift is also returned, x
// in the low word and y in the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT fromOrigin{0, 0}, toOrigin{0, 0};
    {
        WindowGuard guard(WindowLock());
        HWND desktop = DesktopHwnd();
        if (from && from != desktop) {
            Window* w = LockedWindow(from);
            if (!w)
                return 0;
            fromOrigin = LockedClientOrigin(*w);
        }
        if (to && to != desktop) {
            Window* w = LockedWindow(to);
            if (!w)
                return 0;
            toOrigin = LockedClientOrigin(*w);
        }
    }
    int dx = fromOrigin.x - toOrigin.x, dy = fromOrigin.y - toOrigin.y;
    // Windows with the same origin give a shift of 0, the same value as a failed lookup, so the
    // last error is cleared on success.
    SetLastError(ERROR_SUCCESS);
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// Reports the first size and position of a new window. Both are read together before sending, so
// WM_MOVE carries the position from before the WM_SIZE handler ran. A negative coordinate travels
// as its 16-bit pattern: -4 is sent as 0xFFFC.
void SendSizeAndMove(HWND hwnd) {
    RECT client;
    POINT origin;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return;
        client = w->clientRect;
        origin = {w->windowRect.left + client.left, w->windowRect.top + client.top};
    }
    WPARAM kind = (GetWindowLongA(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, kind,
                 MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
}

// The stored rectangle is not converted, so a window at 10,10 in its old parent appears at 10,10
// in the new one. Null stands for the desktop in both directions: as an argument, and as the
// result when the old parent was the desktop. Failure also returns null.
HWND SetParent(HWND hwnd, HWND newParent) {
    HWND desktop = DesktopHwnd();
    if (!newParent)
        newParent = desktop;
    HWND oldParent;
    bool wasVisible;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        Window* p = LockedWindow(newParent);
        if (!w || !p || hwnd == desktop) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A window placed under itself or its own descendant would close the parent chain into a
        // ring, and walks up to the desktop would not end.
        if (newParent == hwnd || LockedIsDescendant(*p, hwnd)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        oldParent = w->parent;
        wasVisible = (w->style & WS_VISIBLE) != 0;
    }
    // Hidden while still linked to the old parent, so that SetWindowPos repaints what is uncovered
    // there. The matching call at the end then repaints inside the new parent.
    if (wasVisible)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    {
        WindowGuard guard(WindowLock());
        // Hiding has sent messages, so either window may be gone by now.
        Window* w = LockedWindow(hwnd);
        Window* p = LockedWindow(newParent);
        if (!w || !p)
            return nullptr;
        if (Window* old = LockedWindow(w->parent))
            LockedUnlinkChild(*old, hwnd);
        w->parent = newParent;
        // Ownership is a relation between top-level windows, so it ends when the window moves
        // inside another.
        if (newParent != desktop)
            w->owner = nullptr;
        LockedLinkChild(*p, *w, HWND_TOP);
    }
    if (wasVisible)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return oldParent == desktop ? nullptr : oldParent;
}
