// Painting the non-client frame in the system colours: from the outside in, the outer frame
// (a raised 3-D edge for dialog and sizing frames, filled out with the frame colour; a line of
// COLOR_WINDOWFRAME for a thin border), the caption bar with the window text, the client or
// static edge, and the scroll bars.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/window/NonClient.h"
#include "platform/win32/window/ScrollBars.h"
#include "platform/win32/window/ScrollBarsApi.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"

namespace {

// Fills a ring `width` pixels wide just inside the rectangle, and shrinks the rectangle by it.
void FillRing(HDC hdc, RECT& r, int width, int colour) {
    // A frame no thicker than its 3-D edge makes f.border - 2 zero or less; then nothing is filled
    // and the rectangle stays as it was.
    if (width <= 0)
        return;
    HBRUSH brush = GetSysColorBrush(colour);
    // The top and bottom strips take the full width and the sides only the rows between them, so
    // no corner is filled twice: for 100 x 50 and width 2 the sides cover rows 2 to 47.
    RECT top{r.left, r.top, r.right, r.top + width}, bottom{r.left, r.bottom - width, r.right, r.bottom};
    RECT left{r.left, r.top + width, r.left + width, r.bottom - width};
    RECT right{r.right - width, r.top + width, r.right, r.bottom - width};
    for (const RECT* part : {&top, &bottom, &left, &right})
        FillRect(hdc, part, brush);
    r = {r.left + width, r.top + width, r.right - width, r.bottom - width};
}

} // namespace

void DefaultNcPaint(HWND hwnd) {
    DWORD style, exStyle;
    RECT r;
    RECT client;
    bool active;
    char text[256];
    {
        // The lock is held only while the window's state is copied; the painting below works on
        // the copies.
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return;
        style = w->style;
        exStyle = w->exStyle;
        // A window DC has its origin at the window's upper left corner, so the rectangle starts at
        // 0, 0.
        r = {0, 0, w->windowRect.right - w->windowRect.left, w->windowRect.bottom - w->windowRect.top};
        client = w->clientRect;
        active = w->frameActive;
        // At most 255 characters are taken, because copy writes no terminating zero and one must
        // still fit.
        std::size_t n = std::min(w->text.size(), sizeof text - 1);
        w->text.copy(text, n);
        text[n] = '\0';
    }
    FrameInsets f = FrameInsetsOf(style, exStyle, false);
    if (f.left == 0 && f.top == 0 && !(style & (WS_VSCROLL | WS_HSCROLL)))
        return;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc)
        return;
    // The widest frame is tested first: a captioned window has WS_BORDER and WS_DLGFRAME both set
    // and must not end up with the thin line.
    if (style & WS_THICKFRAME) {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // BF_ADJUST has already moved the rectangle in by the two pixels of the raised edge, so a
        // border of 4 leaves a ring of 2.
        FillRing(hdc, r, f.border - 2, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        FillRing(hdc, r, f.border - 2, COLOR_3DFACE);
    } else if (style & WS_BORDER) {
        FillRing(hdc, r, f.border, COLOR_WINDOWFRAME);
    }
    if (f.caption) {
        // The last row of the caption height is kept for the line below the bar: a height of 19
        // gives 18 rows of caption colour and one of face colour.
        RECT bar{r.left, r.top, r.right, r.top + f.caption - 1};
        FillRect(hdc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        RECT line{r.left, bar.bottom, r.right, bar.bottom + 1};
        FillRect(hdc, &line, GetSysColorBrush(COLOR_3DFACE));
        HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT label{bar.left + 4, bar.top, bar.right - 2, bar.bottom};
        DrawTextA(hdc, text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(hdc, oldFont);
        // What remains lies below the caption, so the client or static edge does not run around
        // the bar.
        r.top += f.caption;
    }
    if (exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    else if (exStyle & WS_EX_STATICEDGE)
        DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (style & WS_VSCROLL)
        PaintScrollBarOf(hwnd, SB_VERT, hdc);
    if (style & WS_HSCROLL)
        PaintScrollBarOf(hwnd, SB_HORZ, hdc);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        // Neither bar covers the square where they meet, from the client area's lower right corner
        // to the inside of the edges already drawn.
        RECT corner{client.right, client.bottom, r.right, r.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_3DFACE));
    }
    ReleaseDC(hwnd, hdc);
}
