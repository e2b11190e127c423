/*
 * Converts between window and client rectangles and tells which part of a window a point lies in,
 * all from the widths FrameInsetsOf derives from the style bits. AdjustWindowRectEx grows a client
 * rectangle by those widths, and DefaultNcCalcSize takes them off a window rectangle.
 * DefaultNcHitTest works inwards from the outer border. The handlers copy what they need from the
 * window under WindowLock and calculate after releasing it.
 */
#include "platform/win32/window/NonClient.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/UserTypes.h"
#include "platform/win32/window/Window.h"

// Borders are tried from thick to thin and only the first match counts, since a style may carry
// several of these bits. With border 4, client edge 2 and caption 19, left, right and bottom are 6
// and top is 25, before scroll bars.
FrameInsets FrameInsetsOf(DWORD style, DWORD exStyle, bool withScrollBars) {
    FrameInsets f;
    if (style & WS_THICKFRAME)
        f.border = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        f.border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        f.border = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        f.edge = GetSystemMetrics(SM_CXEDGE);
    else if (exStyle & WS_EX_STATICEDGE)
        f.edge = GetSystemMetrics(SM_CXBORDER);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; either one
    // alone gives a border without a caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        f.caption = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    f.left = f.right = f.bottom = f.border + f.edge;
    f.top = f.border + f.caption + f.edge;
    if (withScrollBars) {
        if (style & WS_VSCROLL)
            f.right += GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_HSCROLL)
            f.bottom += GetSystemMetrics(SM_CYHSCROLL);
    }
    return f;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Scroll bars are left out, so a caller that wants them must add their size. A client area of
    // 0,0,100,100 with WS_CAPTION and no menu becomes -3,-22,103,103 (border 3, caption 19).
    FrameInsets f = FrameInsetsOf(style, exStyle, false);
    rect->left -= f.left;
    rect->top -= f.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += f.right;
    rect->bottom += f.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

LRESULT DefaultNcCalcSize(HWND hwnd, BOOL, LPARAM lParam) {
    if (!lParam)
        return 0;
    DWORD style, exStyle;
    {
        WindowGuard guard(WindowLock());
        Window* window = LockedWindow(hwnd);
        if (!window)
            return 0;
        style = window->style;
        exStyle = window->exStyle;
    }
    // Both forms start with the proposed window rectangle, which becomes the client rectangle.
    RECT& r = *reinterpret_cast<RECT*>(lParam);
    FrameInsets f = FrameInsetsOf(style, exStyle, true);
    r.left += f.left;
    r.top += f.top;
    r.right -= f.right;
    r.bottom -= f.bottom;
    // A window smaller than its frame gets an empty client area, not an inverted one: width 5 with
    // insets of 4 gives left 4 and right 1, and right is raised to 4.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return 0;
}

LRESULT DefaultNcHitTest(HWND hwnd, POINT pt) {
    RECT window, client;
    DWORD style, exStyle;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return HTNOWHERE;
        window = LockedWindowRectOnScreen(*w);
        client = LockedClientRectOnScreen(*w);
        style = w->style;
        exStyle = w->exStyle;
    }
    auto inside = [pt](const RECT& r) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; };
    if (!inside(window))
        return HTNOWHERE;
    // The client area is tested before any frame part, so the tests below see only points outside
    // it.
    if (inside(client))
        return HTCLIENT;
    FrameInsets f = FrameInsetsOf(style, exStyle, false);
    RECT inner{window.left + f.border, window.top + f.border, window.right - f.border, window.bottom - f.border};
    if (!inside(inner)) {
        if (!(style & WS_THICKFRAME))
            return HTBORDER;
        // Corners take the caption-sized square at each end of a side, as for resizing.
        int corner = GetSystemMetrics(SM_CYCAPTION);
        // Both axes are tested so that a corner reaches along both of its sides. In a window at
        // 0,0 with border 4 and corner 19, the points (10,2) and (2,10) both give HTTOPLEFT. In a
        // very small window, where the corners overlap, left and top win.
        bool left = pt.x < window.left + corner, right = pt.x >= window.right - corner;
        bool top = pt.y < window.top + corner, bottom = pt.y >= window.bottom - corner;
        if (pt.y < inner.top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (pt.y >= inner.bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (pt.x < inner.left)
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (f.caption && pt.y < inner.top + f.caption)
        return HTCAPTION;
    // The scroll bars lie between the client area and the inside of the edge. Where both meet, the
    // vertical bar wins because it is tested first.
    RECT edged{inner.left + f.edge, inner.top + f.caption + f.edge, inner.right - f.edge, inner.bottom - f.edge};
    if ((style & WS_VSCROLL) && pt.x >= client.right && pt.x < edged.right)
        return HTVSCROLL;
    if ((style & WS_HSCROLL) && pt.y >= client.bottom && pt.y < edged.bottom)
        return HTHSCROLL;
    return HTBORDER;
}

// Only records the state, without repainting the frame; a handle with no window is ignored.
void SetFrameActive(HWND hwnd, bool active) {
    WindowGuard guard(WindowLock());
    if (Window* w = LockedWindow(hwnd))
        w->frameActive = active;
}
