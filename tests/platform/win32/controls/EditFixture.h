// A parent window with one control in it, the notifications the parent receives, and the
// keys and characters a user would give it.
#pragma once

#include "tests/support/WindowTest.h"

#include <string>
#include <vector>

struct Notification {
    int id;
    WORD code;
    bool operator==(const Notification&) const = default;
};

class ControlFixture {
public:
    explicit ControlFixture(int width = 400, int height = 300) : system(width, height) {
        parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {20, 20, 380, 280}, nullptr,
                                  [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                      if (message == WM_COMMAND && HIWORD(wParam) != 0)
                                          notifications.push_back({LOWORD(wParam), HIWORD(wParam)});
                                      return std::nullopt;
                                  });
        SetForegroundWindow(parent);
    }

    HWND Create(LPCSTR className, DWORD style, RECT rect, int id = 100, LPCSTR text = "") {
        HWND hwnd = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, parent,
                                    reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
        system.PumpUntilIdle();
        return hwnd;
    }

    std::vector<WORD> Codes(int id) const {
        std::vector<WORD> codes;
        for (const auto& n : notifications)
            if (n.id == id)
                codes.push_back(n.code);
        return codes;
    }
    bool Saw(int id, WORD code) const {
        for (const auto& n : notifications)
            if (n.id == id && n.code == code)
                return true;
        return false;
    }
    static std::string Text(HWND hwnd) {
        std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
        text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    // The screen point of a client point of a window.
    static POINT OnScreen(HWND hwnd, int x, int y) {
        POINT pt{x, y};
        ClientToScreen(hwnd, &pt);
        return pt;
    }

    // Declared first so that it outlives the windows that report to it.
    std::vector<Notification> notifications;
    TestWindowSystem system;
    HWND parent = nullptr;
};
