// The scroll-bar API over the values each window keeps for its bars (Window::scrollBars).
#include "platform/win32/window/ScrollBars.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/ScrollBarPainting.h"
#include "platform/win32/window/ScrollBarsApi.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Everything but SB_VERT maps to the horizontal style, so callers rule out SB_CTL first.
DWORD StyleBitOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The bar of a window, WindowLock held; null (with the last error) when it has none.
ScrollBarState* LockedBar(HWND hwnd, int bar) {
    Window* w = LockedWindow(hwnd);
    if (!w)
        return nullptr;
    // A window's own bars have values even while their style bit is off, so a hidden bar can be
    // given a range before it is shown. The pointer is good only while the lock is held.
    if (bar == SB_HORZ || bar == SB_VERT)
        return &w->scrollBars[bar];
    if (bar == SB_CTL && w->isScrollBarControl)
        return &w->scrollBars[SB_CTL];
    SetLastError(ERROR_NO_SCROLLBARS);
    return nullptr;
}

// Two record sizes are accepted: the full 28 bytes, and 24 for callers whose record ends before
// nTrackPos.
bool ValidSize(UINT cbSize) {
    return cbSize == sizeof(SCROLLINFO) || cbSize == offsetof(SCROLLINFO, nTrackPos);
}

// Shows or hides a window's bars by their style bits and lets the frame follow; true when the
// style changed.
bool SetBarsShown(HWND hwnd, DWORD bits, bool show) {
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return false;
        DWORD style = show ? (w->style | bits) : (w->style & ~bits);
        // With nothing to change, the frame is not recalculated, and the false result tells
        // SetScrollInfo to redraw the bar itself.
        if (style == w->style)
            return false;
        w->style = style;
        NotifyWindowLayoutChanged();
    }
    // Runs after the guard's scope has ended, since SetWindowPos sends messages to the window. The
    // other flags leave place, size, z-order and activation alone; SWP_FRAMECHANGED makes the
    // client area be worked out again with or without the bar.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

} // namespace

bool ReadScrollBar(HWND hwnd, int bar, ScrollBarState& out) {
    WindowGuard guard(WindowLock());
    ScrollBarState* state = LockedBar(hwnd, bar);
    if (!state)
        return false;
    out = *state;
    return true;
}

// The callback runs with the window lock held, so it should only touch the values and not send
// messages or paint. Nothing restores the invariants afterwards: a callback that alters range,
// page or position must do that itself, for instance through ApplyScrollInfo.
bool ChangeScrollBar(HWND hwnd, int bar, const std::function<void(ScrollBarState&)>& change) {
    WindowGuard guard(WindowLock());
    ScrollBarState* state = LockedBar(hwnd, bar);
    if (!state)
        return false;
    change(*state);
    return true;
}

void MarkScrollBarControl(HWND hwnd) {
    WindowGuard guard(WindowLock());
    if (Window* w = LockedWindow(hwnd)) {
        w->isScrollBarControl = true;
        w->scrollBars[SB_CTL] = ScrollBarState{};
        // The default maximum of 100 suits window bars; with 0..0 a new control has nothing to
        // scroll and shows no thumb until it is given a range.
        w->scrollBars[SB_CTL].maxPos = 0;
    }
}

bool ScrollBarRect(HWND hwnd, int bar, RECT& rect) {
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return false;
    // The client rectangle is kept in window coordinates, so a window's bars start where it ends:
    // a client area of (4, 24, 300, 200) with 16 px bars puts the vertical one at (300, 24, 316,
    // 200) and the horizontal one at (4, 200, 300, 216). The corner where they meet belongs to
    // neither.
    const RECT& c = w->clientRect;
    switch (bar) {
    case SB_CTL:
        if (!w->isScrollBarControl)
            return false;
        // A control draws in its own client coordinates, so its bar starts at 0, 0.
        rect = {0, 0, c.right - c.left, c.bottom - c.top};
        return true;
    case SB_VERT:
        if (!(w->style & WS_VSCROLL))
            return false;
        rect = {c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
        return true;
    case SB_HORZ:
        if (!(w->style & WS_HSCROLL))
            return false;
        rect = {c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        return true;
    default: return false;
    }
}

namespace {

bool IsVerticalBar(HWND hwnd, int bar) {
    if (bar == SB_CTL)
        return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    return bar == SB_VERT;
}

} // namespace

bool ScrollBarScreenLayout(HWND hwnd, int bar, ScrollBarLayout& layout, UINT& disabledArrows) {
    RECT rect;
    ScrollBarState state;
    if (!ScrollBarRect(hwnd, bar, rect) || !ReadScrollBar(hwnd, bar, state))
        return false;
    POINT origin{0, 0};
    // ScrollBarRect answers in client coordinates for a control and in window coordinates
    // otherwise, so the matching origin has to be added to reach the screen.
    if (bar == SB_CTL) {
        ClientToScreen(hwnd, &origin);
    } else {
        RECT window;
        GetWindowRect(hwnd, &window);
        origin = {window.left, window.top};
    }
    rect = {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
    // A disabled window overrides the bar's own arrow bits without changing them, so they apply
    // again once the window is enabled.
    disabledArrows = IsWindowEnabled(hwnd) ? state.disabledArrows : ESB_DISABLE_BOTH;
    layout = LayoutScrollBar(rect, IsVerticalBar(hwnd, bar), state, disabledArrows != ESB_DISABLE_BOTH);
    return true;
}

// The rectangle is used unshifted, so `hdc` must have the origin ScrollBarRect assumes for this
// kind of bar. A bar that is not shown draws nothing.
void PaintScrollBarOf(HWND hwnd, int bar, HDC hdc) {
    RECT rect;
    ScrollBarState state;
    if (!ScrollBarRect(hwnd, bar, rect) || !ReadScrollBar(hwnd, bar, state))
        return;
    UINT disabled = IsWindowEnabled(hwnd) ? state.disabledArrows : ESB_DISABLE_BOTH;
    ScrollBarLayout layout = LayoutScrollBar(rect, IsVerticalBar(hwnd, bar), state, disabled != ESB_DISABLE_BOTH);
    HBRUSH track = bar == SB_CTL ? ControlBrush(hwnd, hdc, WM_CTLCOLORSCROLLBAR) : ScrollTrackBrush(hdc);
    PaintScrollBar(hdc, layout, disabled, state.pressed, track);
}

void RedrawScrollBar(HWND hwnd, int bar) {
    if (!IsWindowVisible(hwnd))
        return;
    // The kind of DC must match the bar's coordinates: client for a control, whole window for bars
    // in the frame.
    HDC hdc = bar == SB_CTL ? GetDC(hwnd) : GetWindowDC(hwnd);
    if (!hdc)
        return;
    PaintScrollBarOf(hwnd, bar, hdc);
    ReleaseDC(hwnd, hdc);
}

// Updates the values under the lock, then adjusts the frame or repaints after releasing it. A
// result of 0 may be a failure or simply position 0, so callers that must tell them apart check
// the bar first, as SetScrollRange does.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info || !ValidSize(info->cbSize) || (info->fMask & ~(SIF_ALL | SIF_DISABLENOSCROLL))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int pos = 0;
    bool scrollable = false;
    bool shownBefore = false;
    {
        WindowGuard guard(WindowLock());
        ScrollBarState* state = LockedBar(hwnd, bar);
        if (!state)
            return 0;
        ApplyScrollInfo(*state, *info);
        scrollable = IsScrollable(*state);
        // Overwrites both arrow bits, including what EnableScrollBar set earlier.
        if (info->fMask & SIF_DISABLENOSCROLL)
            state->disabledArrows = scrollable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
        pos = state->pos;
        // LockedBar has just found this window under the same lock, so the lookup cannot fail
        // here.
        if (bar != SB_CTL)
            shownBefore = (LockedWindow(hwnd)->style & StyleBitOf(bar)) != 0;
    }
    // A window's bar comes and goes with its range; a bar kept by SIF_DISABLENOSCROLL stays.
    bool frameChanged = false;
    // Setting only the position never shows or hides a bar. Range 0..9 with page 10 leaves nothing
    // to scroll and hides it; page 5 makes 5 the last position and shows it again.
    if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE))) {
        bool show = scrollable || (info->fMask & SIF_DISABLENOSCROLL) != 0;
        if (show != shownBefore)
            frameChanged = SetBarsShown(hwnd, StyleBitOf(bar), show);
    }
    // A frame change takes the place of the separate redraw; it happens even when `redraw` is
    // false.
    if (redraw && !frameChanged)
        RedrawScrollBar(hwnd, bar);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    // At least one readable field must be asked for; SIF_DISABLENOSCROLL alone is refused.
    if (!info || !ValidSize(info->cbSize) || !(info->fMask & SIF_ALL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ScrollBarState state;
    if (!ReadScrollBar(hwnd, bar, state))
        return FALSE;
    if (info->cbSize < sizeof(SCROLLINFO)) {
        SCROLLINFO full = *info;
        full.fMask &= ~SIF_TRACKPOS;
        FillScrollInfo(state, full);
        std::memcpy(info, &full, info->cbSize);
        return TRUE;
    }
    FillScrollInfo(state, *info);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollBarState before;
    if (!ReadScrollBar(hwnd, bar, before))
        return 0;
    // Only SIF_POS is named, so range and page stay as they are and the new position is clamped to
    // them.
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return before.pos;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBarState state;
    return ReadScrollBar(hwnd, bar, state) ? state.pos : 0;
}

// The limit is on the difference: 0..INT32_MAX passes, while -1..INT32_MAX is refused. A maximum
// below the minimum also passes, and ApplyScrollInfo then raises it to the minimum.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    // The range must fit in an int, as positions and differences of them are ints.
    if (static_cast<std::int64_t>(maxPos) - minPos > INT32_MAX) {
        SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
        return FALSE;
    }
    ScrollBarState state;
    // The values are not needed; the read only proves the bar exists, since SetScrollInfo's 0
    // would not.
    if (!ReadScrollBar(hwnd, bar, state))
        return FALSE;
    SCROLLINFO info{sizeof info, SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    if (!minPos || !maxPos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ScrollBarState state;
    // For a missing bar both outputs are zeroed, so a caller that ignores the result still reads
    // an empty range.
    if (!ReadScrollBar(hwnd, bar, state)) {
        *minPos = *maxPos = 0;
        return FALSE;
    }
    *minPos = state.minPos;
    *maxPos = state.maxPos;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    DWORD bits = 0;
    switch (bar) {
    // A control is a window of its own, so it is shown or hidden whole instead of through a style
    // bit.
    case SB_CTL: ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE); return TRUE;
    case SB_HORZ: bits = WS_HSCROLL; break;
    case SB_VERT: bits = WS_VSCROLL; break;
    case SB_BOTH: bits = WS_HSCROLL | WS_VSCROLL; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    // The result is ignored: asking for the state the bars already have still counts as success.
    // The bar's values survive hiding, and a later SetScrollInfo with a range or page may show it
    // again.
    SetBarsShown(hwnd, bits, show != FALSE);
    return TRUE;
}

// FALSE means either a failure or that the arrows were already in the requested state.
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    if (arrows & ~ESB_DISABLE_BOTH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The -1 marks an unused second slot, which the loop skips; SB_BOTH fills both.
    int bars[2] = {static_cast<int>(bar), -1};
    if (bar == SB_BOTH) {
        bars[0] = SB_HORZ;
        bars[1] = SB_VERT;
    }
    bool changed = false;
    for (int b : bars) {
        if (b < 0)
            continue;
        bool was = false;
        // Comparing and storing happen in one locked step; the repaint below waits until the lock
        // is released.
        if (!ChangeScrollBar(hwnd, b, [&](ScrollBarState& s) {
                was = s.disabledArrows != arrows;
                s.disabledArrows = arrows;
            }))
            return FALSE;
        if (was) {
            changed = true;
            RedrawScrollBar(hwnd, b);
        }
    }
    return changed ? TRUE : FALSE;
}
