/*
 * Repaints the whole screen, or only what a change in the windows exposed. For the second, a
 * caller takes one snapshot before the change and one after, and RepaintChanges compares them
 * window by window. Window data is read under WindowLock, and painting and invalidation start
 * after this code has released it.
 */
#include "platform/win32/window/Redraw.h"

#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/VisibleRegion.h"
#include "platform/win32/window/Window.h"

#include "platform/win32/window/UserConstants.h"

#include <unordered_map>

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Adds a window before its children and goes down the whole tree; the caller must hold WindowLock
// throughout.
void LockedCollect(Window& w, ScreenSnapshot& out) {
    out.push_back({w.hwnd, LockedWindowRectOnScreen(w), LockedVisibleRegion(w, DrawingArea::Window)});
    for (HWND child : w.children)
        if (Window* c = LockedWindow(child))
            LockedCollect(*c, out);
}

} // namespace

void RepaintEverything() {
    Region background;
    {
        WindowGuard guard(WindowLock());
        if (Window* desktop = LockedWindow(DesktopHwnd()))
            background = LockedVisibleRegion(*desktop, DrawingArea::Window);
    }
    PaintDesktopBackground(background);
    RedrawWindowRegion(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

ScreenSnapshot TakeScreenSnapshot(HWND root) {
    ScreenSnapshot snapshot;
    WindowGuard guard(WindowLock());
    if (Window* w = LockedWindow(root ? root : DesktopHwnd()))
        LockedCollect(*w, snapshot);
    return snapshot;
}

void RepaintChanges(const ScreenSnapshot& before, const ScreenSnapshot& after) {
    // The maps point into the two snapshots, which must stay unchanged while they are in use.
    std::unordered_map<HWND, const WindowSnapshot*> afterByWindow, beforeByWindow;
    for (const auto& a : after)
        afterByWindow[a.hwnd] = &a;
    for (const auto& b : before)
        beforeByWindow[b.hwnd] = &b;
    // What windows that moved, changed size or vanished no longer cover.
    Region uncovered;
    for (const auto& b : before) {
        auto it = afterByWindow.find(b.hwnd);
        // A vanished window uncovers all it showed; one that moved, changed size or is no longer
        // visible uncovers its old area less its new one. Moving from x 0-100 to 50-150 uncovers
        // 0-50. A window that stayed put and still shows adds nothing.
        if (it == afterByWindow.end() || !SameRect(it->second->rectOnScreen, b.rectOnScreen) ||
            it->second->visible.IsEmpty())
            uncovered.Combine(it == afterByWindow.end() ? b.visible : b.visible.Combined(it->second->visible, Region::Op::Diff),
                              Region::Op::Or);
    }
    HWND desktop = DesktopHwnd();
    for (const auto& a : after) {
        if (a.visible.IsEmpty())
            continue;
        auto it = beforeByWindow.find(a.hwnd);
        Region dirty;
        // A new, moved or resized window is repainted whole. One that stayed put repaints what it
        // newly shows, plus any uncovered area within it; the latter catches parts that both
        // snapshots count as visible although another window also showed there.
        if (it == beforeByWindow.end() || !SameRect(it->second->rectOnScreen, a.rectOnScreen))
            dirty = a.visible;
        else
            dirty = a.visible.Combined(it->second->visible, Region::Op::Diff)
                        .Combined(a.visible.Combined(uncovered, Region::Op::And), Region::Op::Or);
        if (dirty.IsEmpty())
            continue;
        // The desktop is painted directly, while other windows have the area added to what they
        // must repaint.
        if (a.hwnd == desktop) {
            PaintDesktopBackground(dirty);
        } else {
            InvalidateScreenArea(a.hwnd, dirty);
        }
    }
}
