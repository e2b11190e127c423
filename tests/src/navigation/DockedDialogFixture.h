// What the tests of the docked navigation dialogs share: an owner that counts the dialog's
// notification, and the dialog's controls found, read and clicked by id.
#pragma once

#include "platform/display/Inject.h"
#include "platform/owl/Window.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <string>

class TNotifiedOwner : public TWindow {
public:
    explicit TNotifiedOwner(UINT notifyId) : TWindow(nullptr, "Caption"), m_notifyId(notifyId) {}
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        notified += id == m_notifyId;
        return TWindow::EvCommand(id, control, code);
    }
    int notified = 0;

private:
    UINT m_notifyId;
};

inline std::string ControlText(HWND control) {
    char text[64] = "";
    GetWindowText(control, text, sizeof text);
    return text;
}

// A click in the middle of the control, then the queue pumped empty.
inline void ClickControl(TestWindowSystem& system, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    system.PumpUntilIdle();
}
