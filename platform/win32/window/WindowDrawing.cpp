/*
 * Works out which part of the screen a window may draw on, as a region in screen coordinates.
 * GetWindowDrawingArea takes the window lock, finds the drawing origin and calls
 * LockedVisibleRegion, which starts from the window or client rectangle, cuts it down through
 * ClipByAncestors and then takes out the window's own children. LockedVisibleRegion and the
 * helpers take no lock themselves and rely on the caller holding it. The result describes the
 * layout at the moment of the call.
 */
#include "platform/win32/gdi/WindowDrawing.h"

#include "platform/win32/gdi/Screen.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/VisibleRegion.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"

namespace {

bool Covers(const Window& sibling) {
    return (sibling.style & WS_VISIBLE) && !(sibling.exStyle & WS_EX_TRANSPARENT);
}

// Takes away what the siblings above `window` cover, and what lies outside each ancestor's
// client area, walking up to the desktop.
void ClipByAncestors(const Window& window, Region& region) {
    const Window* current = &window;
    HWND desktop = DesktopHwnd();
    while (current->parent) {
        Window* parent = LockedWindow(current->parent);
        if (!parent) {
            region.Clear();
            return;
        }
        // A top-level window is clipped by those above it whatever its style, a child only if it
        // has WS_CLIPSIBLINGS. The test is made again for each ancestor, with that ancestor's own
        // style.
        if (current->parent == desktop || (current->style & WS_CLIPSIBLINGS)) {
            // The list runs from topmost to lowest, so the siblings before `current` are the ones
            // above it.
            for (HWND siblingHandle : parent->children) {
                if (siblingHandle == current->hwnd)
                    break;
                if (Window* sibling = LockedWindow(siblingHandle); sibling && Covers(*sibling))
                    region.Subtract(LockedWindowRectOnScreen(*sibling));
            }
        }
        region.Intersect(current->parent == desktop ? parent->windowRect : LockedClientRectOnScreen(*parent));
        if (region.IsEmpty())
            return;
        current = parent;
    }
}

} // namespace

Region LockedVisibleRegion(const Window& window, DrawingArea area) {
    Region region;
    if (!LockedIsShown(window))
        return region;
    if (area == DrawingArea::Client && window.windowClass && (window.windowClass->style & CS_PARENTDC) &&
        window.parent && window.parent != DesktopHwnd()) {
        // A parent-DC window draws with its parent's clipping.
        if (Window* parent = LockedWindow(window.parent)) {
            region.SetRect(LockedClientRectOnScreen(*parent));
            ClipByAncestors(*parent, region);
        }
        return region;
    }
    region.SetRect(area == DrawingArea::Client ? LockedClientRectOnScreen(window) : LockedWindowRectOnScreen(window));
    ClipByAncestors(window, region);
    if (!region.IsEmpty() && (window.style & WS_CLIPCHILDREN)) {
        for (HWND childHandle : window.children)
            if (Window* child = LockedWindow(childHandle); child && Covers(*child))
                region.Subtract(LockedWindowRectOnScreen(*child));
    }
    return region;
}

// False means the window is missing or not shown, and leaves a zero origin and an empty region. A
// shown window that is wholly covered still gives true, with an empty region.
bool GetWindowDrawingArea(HWND hwnd, DrawingArea area, POINT& originOnScreen, Region& visibleOnScreen) {
    originOnScreen = {0, 0};
    visibleOnScreen.Clear();
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    if (!window || !LockedIsShown(*window))
        return false;
    if (area == DrawingArea::Client) {
        originOnScreen = LockedClientOrigin(*window);
    } else {
        RECT r = LockedWindowRectOnScreen(*window);
        originOnScreen = {r.left, r.top};
    }
    visibleOnScreen = LockedVisibleRegion(*window, area);
    return true;
}
