/*
 * Answers queries about the window tree and keeps each parent's child list, whose front element is
 * the highest in the z-order. The Locked helpers expect WindowLock to be held by the caller, and
 * the queries that read a Window take it first. The enumerations copy the handles under the lock
 * and run the callback after releasing it, so handles are checked again before use. Linking and
 * unlinking change the lists; among the desktop's children, linking also keeps topmost windows in
 * front and owned windows above their owner.
 */
#include "platform/win32/window/WindowTree.h"

#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace {

// Right and bottom edges are outside, so adjoining windows share no pixel: with left 0 and right
// 10, x from 0 to 9 hits and 10 does not. An empty rectangle contains nothing.
bool Contains(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

// The deepest shown, enabled window under a screen point, starting below `window`.
HWND LockedDeepestAt(Window& window, POINT pt) {
    // The caller has already matched the window rectangle, so a point outside the client area lies
    // on the frame and belongs to the window itself.
    if (!Contains(LockedClientRectOnScreen(window), pt))
        return window.hwnd;
    // Front to back, so the highest child wins. A hidden or disabled child is skipped with its
    // whole subtree, and the point falls to a lower sibling or to this window. Once a child
    // contains the point, its siblings are not tried again.
    for (HWND childHandle : window.children) {
        Window* child = LockedWindow(childHandle);
        if (!child || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED))
            continue;
        if (Contains(LockedWindowRectOnScreen(*child), pt))
            return LockedDeepestAt(*child, pt);
    }
    return window.hwnd;
}

// A window is listed before its own descendants, and siblings keep their z-order.
void LockedCollectDescendants(const Window& window, std::vector<HWND>& out) {
    for (HWND child : window.children) {
        out.push_back(child);
        if (Window* w = LockedWindow(child))
            LockedCollectDescendants(*w, out);
    }
}

bool IsTopmost(const Window& w) { return (w.exStyle & WS_EX_TOPMOST) != 0; }

// Windows a top-level window owns, directly or through others, in their z-order.
void LockedCollectOwned(const std::vector<HWND>& list, HWND owner, std::vector<HWND>& out) {
    // Each level scans the whole list again for windows owned by `owner`. The hwnd != owner test
    // keeps a self-owned window from recursing for ever; longer ownership chains must be free of
    // cycles.
    for (HWND hwnd : list)
        if (Window* w = LockedWindow(hwnd); w && w->owner == owner && hwnd != owner) {
            out.push_back(hwnd);
            LockedCollectOwned(list, hwnd, out);
        }
}

// Owned windows stay above their owner (and topmost with it), keeping their own order.
void LockedRaiseOwnedAbove(std::vector<HWND>& list, Window& owner) {
    std::vector<HWND> owned;
    LockedCollectOwned(list, owner.hwnd, owned);
    if (owned.empty())
        return;
    // The collection runs owner by owner, so the z-order is taken from the list again. With list
    // C, B, A, where A owns B and B owns C, `owned` is B, C but `ordered` is C, B.
    std::vector<HWND> ordered;
    for (HWND hwnd : list)
        if (std::find(owned.begin(), owned.end(), hwnd) != owned.end())
            ordered.push_back(hwnd);
    // The owner is looked up only after this removal, because erasing shifts positions. Inserting
    // at its index puts the group directly above it: A, X, B with A owning B becomes B, A, X.
    std::erase_if(list, [&](HWND hwnd) { return std::find(owned.begin(), owned.end(), hwnd) != owned.end(); });
    auto at = std::find(list.begin(), list.end(), owner.hwnd);
    list.insert(at, ordered.begin(), ordered.end());
    if (IsTopmost(owner))
        for (HWND hwnd : ordered)
            if (Window* w = LockedWindow(hwnd))
                w->exStyle |= WS_EX_TOPMOST;
}

} // namespace

BOOL IsWindow(HWND hwnd) { return hwnd && HandleTable::Lookup(hwnd, HandleKind::Window) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    return window && LockedIsShown(*window);
}

// Tests the window's own style only; a disabled ancestor does not count.
BOOL IsWindowEnabled(HWND hwnd) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    return window && !(window->style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    // A null parent is refused here, since it would compare equal to the parent field of a child
    // that has none.
    if (!window || !parent)
        return FALSE;
    // Only child windows count: the chain stops at the first top-level window.
    while (window && (window->style & WS_CHILD)) {
        if (window->parent == parent)
            return TRUE;
        window = LockedWindow(window->parent);
    }
    return FALSE;
}

// Child and owner are read from the window itself; the sibling relations need its place in the
// parent's list.
HWND GetWindow(HWND hwnd, UINT relation) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    if (!window)
        return nullptr;
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (relation == GW_OWNER)
        return window->owner;
    if (relation == GW_ENABLEDPOPUP)
        return nullptr;
    Window* parent = window->parent ? LockedWindow(window->parent) : nullptr;
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end())
        return nullptr;
    // Next goes down the z-order and previous goes up, without wrapping. In A, B, C the next of B
    // is C, and the next of C is null.
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

HWND GetParent(HWND hwnd) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    if (!window)
        return nullptr;
    // WS_CHILD is tested first, so a window with both styles reports its parent, not its owner.
    if (window->style & WS_CHILD)
        return window->parent;
    if (window->style & WS_POPUP)
        return window->owner;
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    if (!window || hwnd == DesktopHwnd())
        return nullptr;
    switch (flags) {
    // The stored link is returned whatever the style, unlike GetParent, which answers by style.
    case GA_PARENT: return window->parent;
    case GA_ROOT: return LockedTopLevel(*window)->hwnd;
    case GA_ROOTOWNER: {
        // Climbs to the top-level window, then along the owners. An owner that no longer resolves
        // ends the walk at the last live window.
        Window* top = LockedTopLevel(*window);
        while (top->owner)
            if (Window* owner = LockedWindow(top->owner))
                top = owner;
            else
                break;
        return top->hwnd;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : DesktopHwnd(), GW_CHILD); }

HWND GetDesktopWindow() { return DesktopHwnd(); }

std::vector<HWND> TopLevelWindows() {
    HWND desktop = DesktopHwnd();
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(desktop);
    return window ? window->children : std::vector<HWND>{};
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc)
        return FALSE;
    std::vector<HWND> all;
    {
        WindowGuard guard(WindowLock());
        Window* window = LockedWindow(parent ? parent : DesktopHwnd());
        if (!window)
            return FALSE;
        LockedCollectDescendants(*window, all);
    }
    // The lock is released here, so the callback may change the tree. Windows destroyed meanwhile
    // are skipped and new ones are not visited. A callback that stops early still yields TRUE,
    // whereas EnumWindows returns FALSE.
    for (HWND hwnd : all)
        if (IsWindow(hwnd) && !proc(hwnd, lParam))
            break;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc)
        return FALSE;
    for (HWND hwnd : TopLevelWindows())
        if (IsWindow(hwnd) && !proc(hwnd, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc)
        return FALSE;
    // A destroyed window reports thread 0, so for a nonzero threadId this comparison also does the
    // work of IsWindow.
    for (HWND hwnd : TopLevelWindows())
        if (GetWindowThreadProcessId(hwnd, nullptr) == threadId && !proc(hwnd, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    // A class name that is not found can match no window, so the search ends early. A null
    // argument matches everything, and the highest match is returned.
    auto c = className ? FindWindowClass(className) : nullptr;
    if (className && !c)
        return nullptr;
    WindowGuard guard(WindowLock());
    // TopLevelWindows takes WindowLock again while it is held here, so the lock must be recursive.
    for (HWND hwnd : TopLevelWindows()) {
        Window* w = LockedWindow(hwnd);
        if (!w || (c && w->windowClass != c))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return hwnd;
    }
    return nullptr;
}

HWND WindowFromPoint(POINT pt) {
    HWND desktop = DesktopHwnd();
    WindowGuard guard(WindowLock());
    Window* root = LockedWindow(desktop);
    if (!root)
        return nullptr;
    for (HWND top : root->children) {
        Window* w = LockedWindow(top);
        if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED))
            continue;
        if (Contains(LockedWindowRectOnScreen(*w), pt))
            return LockedDeepestAt(*w, pt);
    }
    return desktop;
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(parent);
    if (!window)
        return nullptr;
    // The point is in client coordinates, so the client rectangle is moved to the origin: left 4
    // and right 204 become 0 and 200.
    RECT client{0, 0, window->clientRect.right - window->clientRect.left,
                window->clientRect.bottom - window->clientRect.top};
    if (!Contains(client, pt))
        return nullptr;
    for (HWND childHandle : window->children) {
        Window* child = LockedWindow(childHandle);
        if (!child)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT))
            continue;
        // Relies on a child's windowRect being relative to the parent's client area. Only direct
        // children are tested, and hidden or disabled ones count unless the flags exclude them.
        if (Contains(child->windowRect, pt))
            return childHandle;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

HWND GetDlgItem(HWND dialog, int id) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(dialog);
    if (!window)
        return nullptr;
    // Direct children only; of duplicate ids the highest in the z-order is found.
    for (HWND childHandle : window->children)
        if (Window* child = LockedWindow(childHandle); child && child->id == id)
            return childHandle;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    // The result 0 can mean a bad handle, a window that is not a child, or a child whose id is 0.
    if (!window || !(window->style & WS_CHILD))
        return 0;
    return static_cast<int>(window->id);
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    if (!window)
        return 0;
    if (processId)
        *processId = static_cast<DWORD>(getpid());
    return window->threadId;
}

// The child's own parent field is left alone, here and in LockedLinkChild, so setting it is the
// caller's task.
void LockedUnlinkChild(Window& parent, HWND hwnd) {
    std::erase(parent.children, hwnd);
    NotifyWindowLayoutChanged();
}

void LockedLinkChild(Window& parent, Window& child, HWND insertAfter) {
    NotifyWindowLayoutChanged();
    auto& list = parent.children;
    // Removing an existing entry first makes relinking a plain z-order move without duplicates,
    // and the indexes below are counted without the child.
    std::erase(list, child.hwnd);
    bool bands = parent.hwnd == DesktopHwnd();
    // The first index of the band the child belongs to, and one past its last.
    std::size_t bandBegin = 0, bandEnd = list.size();
    if (bands) {
        // Counts the topmost windows at the front, which must be contiguous. For T1, T2, N1, N2 it
        // is 2: a topmost child may go to index 0 to 2, a normal one to 2 to 4.
        std::size_t firstNormal = 0;
        while (firstNormal < list.size()) {
            Window* w = LockedWindow(list[firstNormal]);
            if (!w || !IsTopmost(*w))
                break;
            ++firstNormal;
        }
        if (IsTopmost(child))
            bandEnd = firstNormal;
        else
            bandBegin = firstNormal;
    }
    std::size_t index;
    // All three mean the top of the child's own band. The band follows WS_EX_TOPMOST, so the
    // caller must update that style before linking.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
        index = bandBegin;
    else if (insertAfter == HWND_BOTTOM)
        index = bandEnd;
    else {
        auto it = std::find(list.begin(), list.end(), insertAfter);
        // Directly below the given sibling, or at the top of the band when it is not in the list.
        index = it == list.end() ? bandBegin : static_cast<std::size_t>(it - list.begin()) + 1;
    }
    // Keeps the bands apart whatever sibling was named: in T1, T2, N1, N2 a normal child placed
    // after T1 gets index 1, raised to 2.
    index = std::clamp(index, bandBegin, bandEnd);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), child.hwnd);
    // Comes last because the owned windows are inserted at the child's new position.
    if (bands)
        LockedRaiseOwnedAbove(list, child);
}
