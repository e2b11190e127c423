// The "SCROLLBAR" control: one bar over its whole client area (SBS_HORZ or SBS_VERT), or a
// size box (SBS_SIZEBOX). It keeps its values as the SB_CTL bar of its window, so that the
// scroll-bar API and the SBM_* messages reach the same values, and tells its parent through
// WM_HSCROLL/WM_VSCROLL with its own handle in lParam.
#include "platform/win32/controls/ScrollBar.h"

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/ScrollBars.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

namespace {

bool IsSizeBox(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

// BeginPaint and EndPaint run for both looks; without them the update region would stay and
// WM_PAINT would keep coming.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (IsSizeBox(hwnd)) {
        RECT r;
        GetClientRect(hwnd, &r);
        DrawFrameControl(hdc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    } else {
        PaintScrollBarOf(hwnd, SB_CTL, hdc);
    }
    EndPaint(hwnd, &ps);
}

// Keys scroll as the arrows and page areas do, each followed by SB_ENDSCROLL.
void OnKey(HWND hwnd, WPARAM key) {
    WORD code;
    // Up and left can share a code because the horizontal codes have the same values as the
    // vertical ones; the message chosen below tells the directions apart.
    switch (static_cast<int>(key)) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
    }
    // A key does not move the thumb here. The parent hears of it and sets the new position itself.
    HWND parent = GetParent(hwnd);
    if (!parent || IsSizeBox(hwnd))
        return;
    UINT message = (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // The high word is 0 because only the thumb codes carry a position. SendMessageA waits, so the
    // parent has handled the scroll before SB_ENDSCROLL arrives.
    SendMessageA(parent, message, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(hwnd));
    SendMessageA(parent, message, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: MarkScrollBarControl(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1; // the bar covers the whole client area
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair comes as a double click, and treating it as a press lets
    // fast clicking on an arrow scroll each time.
    case WM_LBUTTONDBLCLK: {
        if (IsSizeBox(hwnd))
            return 0;
        // A bar outside the tab order leaves the focus where it is when clicked.
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP)
            SetFocus(hwnd);
        // The mouse position comes in client coordinates, while the tracking call is given a
        // screen point.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        TrackScrollBar(hwnd, SB_CTL, pt);
        return 0;
    }
    case WM_KEYDOWN: OnKey(hwnd, wParam); return 0;
    // Without this answer a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case SBM_SETPOS: return SetScrollPos(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS: return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read first, because the new range can pull the position in and SetScrollRange does not
        // return the old one. With position 80 and a new range of 0 to 50, the answer is still 80.
        int before = GetScrollPos(hwnd, SB_CTL);
        SetScrollRange(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), message == SBM_SETRANGEREDRAW);
        return before;
    }
    case SBM_GETRANGE:
        GetScrollRange(hwnd, SB_CTL, reinterpret_cast<LPINT>(wParam), reinterpret_cast<LPINT>(lParam));
        return 0;
    case SBM_ENABLE_ARROWS: return EnableScrollBar(hwnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
        // Here wParam is the redraw flag and lParam the structure, while SBM_SETPOS has its redraw
        // flag in lParam.
        return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterScrollBarClass() {
    // The redraw styles repaint the whole bar on a change of size, since the places of its parts
    // depend on its length. No extra window bytes are asked for, as the values live in the SB_CTL
    // bar.
    RegisterControlClass("SCROLLBAR", ScrollBarProc, CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0);
}
