// A frame: a top-level window with an optional client window that fills its client area, an
// icon and an accelerator table.
//
// Menu and accelerator commands that reach the frame go first to its command target (the
// window that has the focus inside the frame, else the client window) and that window's
// parents up to the frame, then to the frame, its parents and the application. The frame
// remembers which of its descendants last had the focus and gives it back when reactivated.
#pragma once

#include "platform/owl/Window.h"

// The exit command of menus: the frame that gets it closes, as by WM_CLOSE, once the command's
// sender has returned.
constexpr UINT CM_EXIT = 24310;

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
                 bool shrinkToClient = false, TModule* module = nullptr);

    TWindow* GetClientWindow() const { return m_clientWindow; }
    // The previous client window; the new one becomes a child of this frame.
    TWindow* SetClientWindow(TWindow* clientWnd);
    virtual HWND GetCommandTarget();
    // Records that the focus moves to `hWndGain` inside this frame; true when it is a descendant.
    bool HoldFocusHWnd(HWND hWndLose, HWND hWndGain);

    void SetIcon(HICON icon) { m_icon = icon; }
    void SetAcceleratorTable(HACCEL table) { Attr.AccelTable = table; }

    void SetupWindow() override;
    void GetWindowClass(WNDCLASS& windowClass) override;
    const char* GetClassName() override;
    LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
    void EvCommandEnable(TCommandEnabler& commandEnabler) override;

    void EvSize(UINT sizeType, const TSize& size);
    void EvSetFocus(HWND hWndLostFocus);
    void EvClose();
    void CmExit();

    DECLARE_RESPONSE_TABLE(TFrameWindow);

private:
    void FitClientWindow();

    TWindow* m_clientWindow;
    bool m_shrinkToClient;
    HICON m_icon = nullptr;
    HWND m_focusHwnd = nullptr;
};
