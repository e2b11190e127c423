/*
 * Keeps a client window fitted to the frame's client area and routes commands and focus to the
 * windows inside the frame. Commands and enable requests start at GetCommandTarget and climb
 * through the parents until a window's tables hold an entry. The handle recorded by HoldFocusHWnd
 * serves both that routing and the return of the focus in EvSetFocus.
 */
#include "platform/owl/FrameWindow.h"

#include "platform/owl/Application.h"
#include "platform/win32/windows.h"

DEFINE_RESPONSE_TABLE1(TFrameWindow, TWindow)
EV_WM_SIZE,
EV_WM_SETFOCUS,
EV_WM_CLOSE,
EV_COMMAND(CM_EXIT, CmExit),
END_RESPONSE_TABLE;

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool shrinkToClient,
                           TModule* module)
    : TWindow(parent, title, module), m_clientWindow(nullptr), m_shrinkToClient(shrinkToClient) {
    if (parent == nullptr)
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
    SetClientWindow(clientWnd);
}

TWindow* TFrameWindow::SetClientWindow(TWindow* clientWnd) {
    // The replaced client is neither destroyed nor unparented here; the caller decides what
    // becomes of it.
    TWindow* previous = m_clientWindow;
    m_clientWindow = clientWnd;
    if (clientWnd != nullptr) {
        if (clientWnd->GetParent() != this)
            clientWnd->SetParent(this);
        // A client window made without a parent is a plain child of the frame.
        if (clientWnd->GetHandle() == nullptr && (clientWnd->Attr.Style & WS_CHILD) == 0)
            clientWnd->Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        // When the frame already exists, the client must be created before it is fitted, because
        // FitClientWindow does nothing without a client handle.
        if (GetHandle() != nullptr) {
            clientWnd->Create();
            FitClientWindow();
        }
    }
    return previous;
}

void TFrameWindow::SetupWindow() {
    TWindow::SetupWindow();
    if (m_clientWindow != nullptr && m_shrinkToClient) {
        // The frame takes the size that gives the client window its own size.
        const TRect client = GetClientRect();
        const TRect frame = GetWindowRect();
        const TRect wanted = m_clientWindow->GetWindowRect();
        // Window size less client size is what the frame's borders and caption take. A 400x300
        // frame with a 384x261 client area and a 200x100 client window becomes 400 - 384 + 200 =
        // 216 wide and 300 - 261 + 100 = 139 high.
        MoveWindow(frame.left, frame.top, frame.Width() - client.Width() + wanted.Width(),
                   frame.Height() - client.Height() + wanted.Height());
    }
    FitClientWindow();
}

void TFrameWindow::GetWindowClass(WNDCLASS& windowClass) {
    TWindow::GetWindowClass(windowClass);
    windowClass.hIcon = m_icon;
    // A window class accepts a system colour number plus one in place of a brush handle, so no
    // brush has to be made or freed.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
}

const char* TFrameWindow::GetClassName() { return "ZevFrameworkFrame"; }

HWND TFrameWindow::GetCommandTarget() {
    HWND focus = ::GetFocus();
    if (focus != nullptr && ::IsChild(GetHandle(), focus))
        return focus;
    // The remembered handle is tested on each use, since that window may have been destroyed or
    // moved out of the frame in the meantime.
    if (m_focusHwnd != nullptr && ::IsWindow(m_focusHwnd) && ::IsChild(GetHandle(), m_focusHwnd))
        return m_focusHwnd;
    if (m_clientWindow != nullptr && m_clientWindow->GetHandle() != nullptr)
        return m_clientWindow->GetHandle();
    return GetHandle();
}

bool TFrameWindow::HoldFocusHWnd(HWND, HWND hWndGain) {
    // A loss of focus to nothing or to a window outside the frame keeps the earlier record, which
    // is what EvSetFocus later restores.
    if (hWndGain == nullptr || !::IsChild(GetHandle(), hWndGain))
        return false;
    m_focusHwnd = hWndGain;
    return true;
}

LRESULT TFrameWindow::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    if (hWndCtl == nullptr) {
        const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(notifyCode));
        // The look-up uses code 0 while wParam keeps the real code, so an accelerator, whose code
        // is 1, finds the same entry as a menu item.
        TEventInfo info(WM_COMMAND, id);
        for (HWND hwnd = GetCommandTarget(); hwnd != nullptr && hwnd != GetHandle(); hwnd = ::GetParent(hwnd)) {
            // A window without a TWindow object is passed over, and the climb goes on through its
            // parent.
            TWindow* window = GetWindowPtr(hwnd);
            if (window != nullptr && window->Find(info))
                return window->Dispatch(info, wParam, 0);
        }
    }
    return TWindow::EvCommand(id, hWndCtl, notifyCode);
}

void TFrameWindow::EvCommandEnable(TCommandEnabler& commandEnabler) {
    TEventInfo info(WM_COMMAND_ENABLE, commandEnabler.GetId());
    const LPARAM lParam = reinterpret_cast<LPARAM>(&commandEnabler);
    for (HWND hwnd = GetCommandTarget(); hwnd != nullptr && hwnd != GetHandle(); hwnd = ::GetParent(hwnd)) {
        TWindow* window = GetWindowPtr(hwnd);
        if (window != nullptr && window->Find(info)) {
            window->Dispatch(info, 0, lParam);
            return;
        }
    }
    // Starts with the frame itself, which the walk over handles left out, and follows the parent
    // objects from there.
    for (TWindow* window = this; window != nullptr; window = window->GetParent()) {
        if (window->Find(info)) {
            window->Dispatch(info, 0, lParam);
            return;
        }
    }
    TApplication* application = GetApplication();
    if (application != nullptr && application->Find(info))
        application->Dispatch(info, 0, lParam);
}

void TFrameWindow::FitClientWindow() {
    if (m_clientWindow == nullptr || m_clientWindow->GetHandle() == nullptr || GetHandle() == nullptr)
        return;
    m_clientWindow->MoveWindow(GetClientRect(), true);
}

void TFrameWindow::EvSize(UINT, const TSize&) {
    DefaultProcessing();
    FitClientWindow();
}

void TFrameWindow::EvSetFocus(HWND) {
    HWND target = m_focusHwnd;
    if (target == nullptr || !::IsWindow(target) || !::IsChild(GetHandle(), target))
        target = m_clientWindow != nullptr ? m_clientWindow->GetHandle() : nullptr;
    if (target != nullptr)
        ::SetFocus(target);
    else
        DefaultProcessing();
}

void TFrameWindow::EvClose() {
    TApplication* application = GetApplication();
    // For the main window the application decides whether closing is allowed; a refusal leaves the
    // frame open.
    if (application != nullptr && application->GetMainWindow() == this) {
        if (application->CanClose())
            Destroy();
        return;
    }
    TWindow::EvClose();
}

// Posted: the menu or window that sent the command is gone by the time the frame closes.
void TFrameWindow::CmExit() {
    ::PostMessageA(GetHandle(), WM_CLOSE, 0, 0);
}
