/*
 * Sets up a parent window that forwards WM_NOTIFY to a callback, and child controls that share one
 * font. The constructor makes the window and the font, and AddControl needs both.
 */
#include "tests/support/NoticeParent.h"

#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <optional>
#include <utility>

NoticeParent::NoticeParent(RECT parentRect, NoticeHandler onNotify) {
    parent = CreateTestWindow(WS_OVERLAPPED | WS_VISIBLE, parentRect, nullptr,
                              [onNotify = std::move(onNotify)](HWND, UINT message, WPARAM,
                                                               LPARAM lParam) -> std::optional<LRESULT> {
                                  // An empty result hands the message to the default procedure.
                                  if (message != WM_NOTIFY)
                                      return std::nullopt;
                                  return onNotify(reinterpret_cast<NMHDR*>(lParam));
                              });
    font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
}

// The window goes first: a control does not own the font set on it and may use it until destroyed.
NoticeParent::~NoticeParent() {
    DestroyParent();
    DeleteObject(font);
}

// Clearing the handle makes a second call do nothing, so the destructor can follow a fixture's own
// call.
void NoticeParent::DestroyParent() {
    if (parent)
        DestroyWindow(parent);
    parent = nullptr;
}

HWND NoticeParent::AddControl(const char* windowClass, DWORD style, RECT rect, int id) {
    HWND control = CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    HDC hdc = GetDC(control);
    // WM_SETFONT does not affect a DC fetched with GetDC, so the font is selected before
    // measuring.
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA metrics{};
    GetTextMetrics(hdc, &metrics);
    SelectObject(hdc, old);
    ReleaseDC(control, hdc);
    fontHeight = metrics.tmHeight;
    return control;
}
