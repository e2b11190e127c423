/*
 * Supplies the behaviour of messages a window procedure does not handle itself. DefWindowProcA
 * switches on the message and either answers directly, delegates to the frame, painting and text
 * code, or sends a follow-up message, so that the window's own procedure gets a say in the next
 * step. Child windows pass several questions up to their parent first. ControlBrush uses the same
 * defaults when a parent supplies no brush.
 */
#include "platform/win32/window/DefWindowProc.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/NonClient.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/ScrollBarPainting.h"
#include "platform/win32/window/ScrollBars.h"
#include "platform/win32/window/ScrollBarsApi.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

namespace {

// Null for a window without WS_CHILD, so messages passed upward stop at the top-level window.
HWND ParentOfChild(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetAncestor(hwnd, GA_PARENT) : nullptr;
}

LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The parent is asked before this window's own cursor is considered, and its TRUE ends the
    // matter. With nested children the question climbs to the top-level window first.
    if (HWND parent = ParentOfChild(hwnd))
        if (SendMessageA(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
    // Hit codes are signed 16-bit values: HTERROR is -2 and arrives as 65534, which would miss its
    // case without the cast to SHORT.
    LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    LPCSTR stock = IDC_ARROW;
    switch (hit) {
    case HTCLIENT:
        if (auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR))) {
            SetCursor(cursor);
            return TRUE;
        }
        // With no class cursor, the client area gets the arrow.
        break;
    case HTLEFT:
    case HTRIGHT: stock = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: stock = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: stock = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: stock = IDC_SIZENESW; break;
    case HTERROR: return FALSE;
    default: break;
    }
    SetCursor(LoadCursorA(nullptr, stock));
    // FALSE although a cursor was set: a child that asked its parent then goes on and may choose
    // its own.
    return FALSE;
}

// WM_SIZE and WM_MOVE are born here, so a window that handles WM_WINDOWPOSCHANGED without passing
// it on does not get them from this path.
void OnWindowPosChanged(HWND hwnd, const WINDOWPOS* pos) {
    if (!pos)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    if (!(pos->flags & SWP_NOSIZE)) {
        WPARAM kind = (GetWindowLongA(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    if (!(pos->flags & SWP_NOMOVE)) {
        POINT origin{0, 0};
        // The client origin is measured in the parent's client area, or on the screen for a
        // top-level window.
        MapWindowPoints(hwnd, ParentOfChild(hwnd), &origin, 1);
        // Negative positions wrap in the WORD, -5 becoming 0xFFFB, so a receiver must read the
        // halves as signed.
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
}

// The colours a control draws in when its parent does not choose: edits and list boxes in the
// window colours, scroll bars on their track, everything else on the 3-D face.
LRESULT DefaultControlColor(UINT message, HDC hdc) {
    if (message == WM_CTLCOLORSCROLLBAR)
        return reinterpret_cast<LRESULT>(ScrollTrackBrush(hdc));
    bool onWindow = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int background = onWindow ? COLOR_WINDOW : COLOR_3DFACE;
    // The colours go into the device context because the returned brush covers only the
    // background, not the text.
    SetTextColor(hdc, GetSysColor(onWindow ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(hdc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

} // namespace

LRESULT CALLBACK DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        if (auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam))
            StoreWindowText(hwnd, cs->lpszName);
        // TRUE lets creation go on; FALSE would abandon the window.
        return TRUE;
    case WM_NCCALCSIZE: return DefaultNcCalcSize(hwnd, static_cast<BOOL>(wParam), lParam);
    case WM_NCHITTEST: return DefaultNcHitTest(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: DefaultNcPaint(hwnd); return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // For these messages wParam is the hit code; parts other than the two scroll bars need no
        // action here.
        if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL))
            TrackScrollBar(hwnd, wParam == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ,
                           {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_NCACTIVATE:
        // The new state is stored before the frame is invalidated, so the repaint draws the
        // caption in the right state.
        SetFrameActive(hwnd, wParam != 0);
        InvalidateFrame(hwnd);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair is needed even though nothing is drawn between: BeginPaint validates the update
        // region, without which WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits are reserved for the system and masked off: 0xF063 still counts as
        // SC_CLOSE. WM_CLOSE is sent instead of destroying at once, so the window can refuse.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 is set while Alt is down. The command goes to the root window, since the key may
        // have reached a child.
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29)))
            if (HWND top = GetAncestor(hwnd, GA_ROOT))
                SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SETTEXT:
        StoreWindowText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        // WS_CAPTION is made of two style bits, so both must be set; a window with only a border
        // has no caption to repaint.
        if ((GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
            InvalidateFrame(hwnd);
        return TRUE;
    case WM_GETTEXT: return CopyWindowText(hwnd, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(StoredTextLength(hwnd));
    case WM_WINDOWPOSCHANGED: OnWindowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_SETCURSOR: return OnSetCursor(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        // A non-zero answer from the parent wins, which lets it refuse activation for its
        // children.
        if (HWND parent = ParentOfChild(hwnd))
            if (LRESULT result = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return result;
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The high word is non-zero for a minimized window, which takes no focus. Focus already
        // inside the window stays where it is.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            HWND focus = GetFocus();
            if (!focus || (focus != hwnd && !IsChild(hwnd, focus)))
                SetFocus(hwnd);
        }
        return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Unhandled wheel and context menu messages climb parent by parent until one handles them
        // or the top is reached.
        if (HWND parent = ParentOfChild(hwnd))
            return SendMessageA(parent, message, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return DefaultControlColor(message, reinterpret_cast<HDC>(wParam));
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    default: return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

HBRUSH ControlBrush(HWND control, HDC hdc, UINT ctlColorMessage) {
    auto hdcParam = reinterpret_cast<WPARAM>(hdc);
    auto controlParam = reinterpret_cast<LPARAM>(control);
    if (HWND parent = GetParent(control))
        if (LRESULT brush = SendMessageA(parent, ctlColorMessage, hdcParam, controlParam))
            return reinterpret_cast<HBRUSH>(brush);
    // Calls the default directly, not through the control's own procedure, so a missing parent or
    // a zero answer still yields the default colours and brush.
    return reinterpret_cast<HBRUSH>(DefWindowProcA(control, ctlColorMessage, hdcParam, controlParam));
}
