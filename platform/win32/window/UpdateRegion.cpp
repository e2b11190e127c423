/*
 * Keeps account of what each window still has to paint: an update region in client coordinates,
 * and flags for an owed erase, frame and internal paint. Invalidating and validating walk the
 * window tree and change this state, and LockedRefreshPaintCount keeps the owning thread's
 * paintCount in step. FindWindowToPaint picks a window that owes a paint, UpdateWindow sends the
 * messages at once, and TakeUpdateState or TakeFrameOnlyUpdate takes the debt over. The Locked
 * functions need the window lock held by the caller; it is released before messages are sent,
 * since handlers come back into these functions.
 */
#include "platform/win32/window/UpdateRegion.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/RegionsApi.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowTree.h"

#include <vector>

namespace {

// clientRect is relative to the window's corner; a client area at {4, 23, 104, 73} becomes {0, 0,
// 100, 50}.
RECT ClientBounds(const Window& w) {
    return {0, 0, w.clientRect.right - w.clientRect.left, w.clientRect.bottom - w.clientRect.top};
}

// An owed erase does not count by itself; it is only carried along with an update region.
bool NeedsPaint(const Window& w) { return !w.update.IsEmpty() || w.internalPaint || w.updateFrame; }

// paintCount is the number of the thread's windows that owe a paint. countedForPaint records
// whether this window is in it, so repeated invalidations count once. It has to run after each
// change to the update region, internalPaint or updateFrame, or the count drifts.
void LockedRefreshPaintCount(Window& w) {
    bool needs = NeedsPaint(w) && w.threadId != 0;
    if (needs == w.countedForPaint)
        return;
    w.countedForPaint = needs;
    auto queue = QueueOfThread(w.threadId);
    if (!queue)
        return;
    if (needs) {
        queue->paintCount.fetch_add(1);
        queue->Wake();
    } else {
        queue->paintCount.fetch_sub(1);
    }
}

// Adds a region given in the window's own coordinates (frame included); with `children`,
// the parts over child windows are passed down to them as well.
void LockedInvalidateWindowArea(Window& w, Region area, bool erase, bool frame, UINT flags) {
    // A hidden window collects no debt; the desktop is exempt from the test.
    if (!LockedIsShown(w) && w.hwnd != DesktopHwnd())
        return;
    const RECT& client = w.clientRect;
    // With the client area at {4, 23, 104, 73}, an area {0, 0, 50, 50} is cut to {4, 23, 50, 50}
    // and then shifted to {0, 0, 46, 27}.
    Region inClient = area.Combined(Region(client), Region::Op::And);
    // The frame has no region of its own: one pixel outside the client area marks the whole frame.
    if (frame && !area.Combined(Region(client), Region::Op::Diff).IsEmpty())
        w.updateFrame = true;
    inClient.Offset(-client.left, -client.top);
    if (!inClient.IsEmpty()) {
        w.update.Combine(inClient, Region::Op::Or);
        if (erase)
            w.updateErase = true;
    }
    if (flags & RDW_INTERNALPAINT)
        w.internalPaint = true;
    LockedRefreshPaintCount(w);
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, the style decides: a parent without
    // WS_CLIPCHILDREN paints over its children, so they must paint again too.
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN));
    if (!children || inClient.IsEmpty())
        return;
    for (HWND childHandle : w.children) {
        Window* child = LockedWindow(childHandle);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        // From the parent's client coordinates to the child's window coordinates. For a 20 x 20
        // child at (10, 10), the area {0, 0, 15, 15} becomes {-10, -10, 5, 5} and is clipped to
        // {0, 0, 5, 5}.
        Region childArea = inClient;
        childArea.Offset(-child->windowRect.left, -child->windowRect.top);
        childArea.Intersect({0, 0, child->windowRect.right - child->windowRect.left,
                             child->windowRect.bottom - child->windowRect.top});
        // Children owe their frame as well where the area touches it, but the internal paint was
        // asked for the first window only.
        if (!childArea.IsEmpty())
            LockedInvalidateWindowArea(*child, childArea, erase, true, flags & ~RDW_INTERNALPAINT);
    }
}

// A null area stands for the whole client area, and stays null for the children, so each of them
// is cleared completely.
void LockedValidateClient(Window& w, const Region* clientArea, UINT flags) {
    if (clientArea)
        w.update.Combine(*clientArea, Region::Op::Diff);
    else
        w.update.Clear();
    // With nothing left to paint there is nothing left to erase.
    if (w.update.IsEmpty())
        w.updateErase = false;
    if (flags & RDW_NOERASE)
        w.updateErase = false;
    if (flags & RDW_NOFRAME)
        w.updateFrame = false;
    if ((flags & RDW_NOINTERNALPAINT) || !clientArea)
        w.internalPaint = false;
    LockedRefreshPaintCount(w);
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN));
    if (!children)
        return;
    for (HWND childHandle : w.children) {
        Window* child = LockedWindow(childHandle);
        if (!child)
            continue;
        if (!clientArea) {
            LockedValidateClient(*child, nullptr, flags);
            continue;
        }
        Region childArea = *clientArea;
        // Goes straight to the child's client coordinates, hence both offsets: with the child at
        // 10 and its client area 2 further in, the parent's 15 is the child's 3.
        childArea.Offset(-(child->windowRect.left + child->clientRect.left),
                         -(child->windowRect.top + child->clientRect.top));
        LockedValidateClient(*child, &childArea, flags);
    }
}

// Searches depth first, a parent before its children, and skips everything below a hidden window.
// Windows outside the filter are passed over but still searched, since the filter window may lie
// deeper; underFilter then admits its descendants.
HWND LockedFindToPaint(const Window& w, DWORD threadId, HWND filter, bool transparentPass, bool underFilter) {
    if (!(w.style & WS_VISIBLE))
        return nullptr;
    bool inFilter = underFilter || !filter || w.hwnd == filter;
    if (inFilter && w.threadId == threadId && w.countedForPaint &&
        ((w.exStyle & WS_EX_TRANSPARENT) != 0) == transparentPass)
        return w.hwnd;
    for (HWND childHandle : w.children)
        if (Window* child = LockedWindow(childHandle))
            if (HWND found = LockedFindToPaint(*child, threadId, filter, transparentPass, inFilter))
                return found;
    return nullptr;
}

void PaintNowTree(HWND hwnd, bool children) {
    std::vector<HWND> order{hwnd};
    if (children) {
        WindowGuard guard(WindowLock());
        // The list grows while it is walked, so it is indexed rather than iterated; parents come
        // before their children. Painting waits until the lock is released.
        for (std::size_t i = 0; i < order.size(); ++i)
            if (Window* w = LockedWindow(order[i]))
                order.insert(order.end(), w->children.begin(), w->children.end());
    }
    for (HWND each : order)
        UpdateWindow(each);
}

// Sends the WM_ERASEBKGND an update region owes, with a DC clipped to it, and clears the debt.
void EraseOwedBackground(HWND hwnd) {
    Region update;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w || !w->updateErase)
            return;
        // Cleared before the message goes out, so that an erase requested by the handler itself is
        // not lost.
        w->updateErase = false;
        update = w->update;
    }
    HRGN clip = NewRegionHandle(update);
    HDC hdc = GetDCEx(hwnd, clip, DCX_INTERSECTRGN | DCX_CACHE);
    // The clip is deleted here only on failure; once GetDCEx succeeds with DCX_INTERSECTRGN, the
    // region belongs to the DC.
    if (!hdc) {
        DeleteObject(clip);
        return;
    }
    if (!SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0)) {
        WindowGuard guard(WindowLock());
        if (Window* w = LockedWindow(hwnd))
            w->updateErase = true; // not erased: BeginPaint's fErase says so
    }
    ReleaseDC(hwnd, hdc);
}

} // namespace

void LockedDropPaint(Window& w) {
    w.update.Clear();
    w.updateErase = w.updateFrame = w.internalPaint = false;
    LockedRefreshPaintCount(w);
}

// A region takes precedence over a rectangle, and neither means the whole client area. A null
// window stands for the desktop.
BOOL RedrawWindowRegion(HWND hwnd, const RECT* rect, const Region* region, UINT flags) {
    HWND target = hwnd ? hwnd : DesktopHwnd();
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(target);
        if (!w)
            return FALSE;
        Region area;
        bool whole = !rect && !region;
        if (region)
            area = *region;
        else if (rect)
            area.SetRect(*rect);
        else
            area.SetRect(ClientBounds(*w));
        if (flags & RDW_INVALIDATE) {
            // The caller's area is in client coordinates; the frame is added only for a whole redraw.
            Region windowArea = area;
            // From client to window coordinates, which LockedInvalidateWindowArea expects.
            windowArea.Offset(w->clientRect.left, w->clientRect.top);
            if (whole && (flags & RDW_FRAME))
                windowArea.SetRect({0, 0, w->windowRect.right - w->windowRect.left, w->windowRect.bottom - w->windowRect.top});
            if (!hwnd) {
                // No window: every window, as the desktop's children.
                for (HWND top : w->children)
                    if (Window* t = LockedWindow(top))
                        LockedInvalidateWindowArea(*t, Region({0, 0, t->windowRect.right - t->windowRect.left,
                                                                t->windowRect.bottom - t->windowRect.top}),
                                                   (flags & RDW_ERASE) != 0, true, flags | RDW_ALLCHILDREN);
            } else {
                LockedInvalidateWindowArea(*w, windowArea, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, flags);
            }
        }
        if (flags & RDW_VALIDATE)
            LockedValidateClient(*w, whole ? nullptr : &area, flags);
    }
    // Done after the lock's scope has ended, because painting calls window procedures.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        PaintNowTree(target, (flags & RDW_ALLCHILDREN) != 0);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (region) {
        auto object = LookupRegion(region);
        if (!object)
            return FALSE;
        Region copy = object->region;
        return RedrawWindowRegion(hwnd, nullptr, &copy, flags);
    }
    return RedrawWindowRegion(hwnd, rect, nullptr, flags);
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only the window's own debt is dropped; its children still paint.
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    auto object = LookupRegion(region);
    if (!object)
        return ERROR;
    Region update;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return ERROR;
        // Copied before the erase, whose handler may invalidate more: the caller gets the region
        // as it was at the call.
        update = w->update;
    }
    if (erase)
        EraseOwedBackground(hwnd);
    object->region = update;
    return RegionComplexity(update);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // A null window repaints all top-level windows with frame, erase and children, whatever the
    // other arguments say.
    if (!hwnd)
        return RedrawWindowRegion(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return RedrawWindowRegion(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return RedrawWindowRegion(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    RECT bounds;
    bool empty;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return FALSE;
        bounds = w->update.Bounds();
        empty = w->update.IsEmpty();
    }
    if (erase && !empty)
        EraseOwedBackground(hwnd);
    // Filled in even when nothing is owed; a null `rect` just asks whether something is.
    if (rect)
        *rect = bounds;
    return empty ? FALSE : TRUE;
}

namespace {

// The ancestors of a window, outermost first, that owe a paint and draw over it: without
// WS_CLIPCHILDREN their erase and paint reach into their children.
std::vector<HWND> LockedAncestorsOwingPaintOver(const Window& w) {
    // The climb goes from the parent outwards and inserts at the front: parent P, then grandparent
    // G, gives {G, P}. Windows of other threads are left out, as their own thread has to paint
    // them.
    std::vector<HWND> owing;
    const HWND desktop = DesktopHwnd();
    for (Window* a = LockedWindow(w.parent); a && a->hwnd != desktop; a = LockedWindow(a->parent))
        if (!(a->style & WS_CLIPCHILDREN) && a->threadId == w.threadId && NeedsPaint(*a))
            owing.insert(owing.begin(), a->hwnd);
    return owing;
}

void SendOwedPaint(HWND hwnd) {
    // When only the frame is owed, this call has already cleared the debt, and WM_NCPAINT with 1
    // asks for the entire frame. Otherwise the debt stays for the WM_PAINT handler to take.
    if (TakeFrameOnlyUpdate(hwnd)) {
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        return;
    }
    SendMessageA(hwnd, WM_PAINT, 0, 0);
}

} // namespace

// A window painted at once paints after the ancestors that owe a paint over it, as the message
// loop orders them: painted first, it would be wiped by their erase, and nothing would paint it
// again.
BOOL UpdateWindow(HWND hwnd) {
    std::vector<HWND> ancestors;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return FALSE;
        // A window of another thread is left to that thread, and this still counts as success.
        if (w->threadId != GetCurrentThreadId() || !LockedIsShown(*w) || !NeedsPaint(*w))
            return TRUE;
        ancestors = LockedAncestorsOwingPaintOver(*w);
    }
    // The handler of one ancestor may have destroyed the next.
    for (HWND ancestor : ancestors)
        if (IsWindow(ancestor))
            SendOwedPaint(ancestor);
    {
        // Looked up again, because the ancestors' handlers may have destroyed, hidden or already
        // painted this window.
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w || !LockedIsShown(*w) || !NeedsPaint(*w))
            return TRUE;
    }
    SendOwedPaint(hwnd);
    return TRUE;
}

void InvalidateScreenArea(HWND hwnd, const Region& screenRegion) {
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return;
    RECT r = LockedWindowRectOnScreen(*w);
    Region area = screenRegion;
    // From screen to window coordinates; the frame is included where the region touches it.
    area.Offset(-r.left, -r.top);
    LockedInvalidateWindowArea(*w, area, true, true, RDW_NOCHILDREN);
}

// Adds no update region, so a window owing nothing else is served by WM_NCPAINT alone.
void InvalidateFrame(HWND hwnd) {
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w || !LockedIsShown(*w))
        return;
    w->updateFrame = true;
    LockedRefreshPaintCount(*w);
}

// Uses a list instead of recursion and covers hidden descendants too. The order does not matter,
// as each window is cleared independently.
void ClearUpdateTree(HWND hwnd) {
    WindowGuard guard(WindowLock());
    std::vector<HWND> pending{hwnd};
    while (!pending.empty()) {
        Window* w = LockedWindow(pending.back());
        pending.pop_back();
        if (!w)
            continue;
        LockedDropPaint(*w);
        pending.insert(pending.end(), w->children.begin(), w->children.end());
    }
}

HWND FindWindowToPaint(DWORD threadId, HWND filter) {
    HWND desktop = DesktopHwnd();
    WindowGuard guard(WindowLock());
    Window* root = LockedWindow(desktop);
    if (!root)
        return nullptr;
    // Windows with WS_EX_TRANSPARENT come in the second pass, after the others have painted what
    // shows through them. The desktop itself is not returned.
    for (bool transparentPass : {false, true})
        for (HWND top : root->children)
            if (Window* w = LockedWindow(top))
                if (HWND found = LockedFindToPaint(*w, threadId, filter, transparentPass, false))
                    return found;
    return nullptr;
}

UpdateState TakeUpdateState(HWND hwnd) {
    UpdateState state;
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return state;
    // The debt is taken and cleared in one locked step, so whatever is invalidated during the
    // painting starts a new debt. A missing window gives a default state.
    state.region = std::move(w->update);
    state.erase = w->updateErase;
    state.frame = w->updateFrame;
    LockedDropPaint(*w);
    return state;
}

bool TakeFrameOnlyUpdate(HWND hwnd) {
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    // Refused while client work is pending, because TakeUpdateState then hands over the frame
    // together with it.
    if (!w || !w->updateFrame || !w->update.IsEmpty() || w->internalPaint)
        return false;
    w->updateFrame = false;
    LockedRefreshPaintCount(*w);
    return true;
}
