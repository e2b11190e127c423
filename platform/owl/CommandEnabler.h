// What a command-enable handler is handed: the command's id and the means to enable, check or
// retitle the item that issues it (a menu item, a gadget). The handler's verdict is kept so that
// the caller can apply it once every handler on the command chain had its chance.
#pragma once

#include "platform/win32/WinTypes.h"

#include <optional>
#include <string>

class TCommandEnabler {
public:
    enum { Unchecked = 0, Checked = 1, Indeterminate = 2 };

    explicit TCommandEnabler(UINT id, HWND receiver = nullptr) : m_id(id), m_receiver(receiver) {}
    virtual ~TCommandEnabler() = default;

    UINT GetId() const { return m_id; }
    HWND GetReceiver() const { return m_receiver; }

    virtual void Enable(bool enable = true) {
        m_enabled = enable;
        m_handled = true;
    }
    virtual void SetCheck(int state) { m_check = state; }
    virtual void SetText(const char* text) { m_text = text != nullptr ? text : ""; }

    bool WasHandled() const { return m_handled; }
    bool IsEnabled() const { return m_enabled; }
    std::optional<int> CheckState() const { return m_check; }
    const std::optional<std::string>& Text() const { return m_text; }

private:
    UINT m_id;
    HWND m_receiver;
    bool m_handled = false;
    bool m_enabled = true;
    std::optional<int> m_check;
    std::optional<std::string> m_text;
};
