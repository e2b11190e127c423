/*
 * Exercises finding a label's mnemonic, and the exchange between a control and its parent over
 * colours and commands. The second test builds both windows, lets the parent's handler answer or
 * decline the colour messages, and keeps each WM_COMMAND it receives for checking.
 */
#include "platform/win32/controls/ControlSupport.h"

#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

TEST(ControlSupport, MnemonicIsTheCharacterAfterTheFirstSingleAmpersand) {
    struct Case {
        const char* label;
        // Letters come back in lower case, and 0 stands for no mnemonic. In "Save && &Exit" the
        // doubled ampersand is passed over, so the result is 'e'.
        char mnemonic;
    } cases[] = {
        {"&Ok", 'o'}, {"La&t", 't'}, {"Save && &Exit", 'e'}, {"A&&B", 0}, {"Trailing&", 0}, {"", 0}, {"None", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MnemonicOf(c.label), c.mnemonic) << c.label;
}

TEST(ControlSupport, ParentChoosesTheBrushElseTheDefaultsApply) {
    TestWindowSystem system;
    HBRUSH parentBrush = GetSysColorBrush(COLOR_HIGHLIGHT);
    bool answer = false;
    std::vector<WPARAM> commands;
    HWND parent = CreateTestWindow(WS_OVERLAPPED | WS_VISIBLE, {0, 0, 200, 100}, nullptr,
                                   [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                       // A result of 0 counts as no brush, so the defaults apply
                                       // until answer is set.
                                       if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT)
                                           return answer ? reinterpret_cast<LRESULT>(parentBrush) : 0;
                                       if (message == WM_COMMAND)
                                           commands.push_back(wParam);
                                       return std::nullopt;
                                   });
    HWND control = CreateTestWindow(WS_CHILD | WS_VISIBLE, {10, 10, 50, 30}, parent);
    SetWindowLongPtrA(control, GWLP_ID, 77);
    HDC hdc = GetDC(control);

    // The call also sets the colours of hdc, which the next line reads back.
    EXPECT_EQ(ControlBrush(control, hdc, WM_CTLCOLORSTATIC), GetSysColorBrush(COLOR_3DFACE));
    EXPECT_EQ(GetTextColor(hdc), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(ControlBrush(control, hdc, WM_CTLCOLOREDIT), GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(GetBkColor(hdc), GetSysColor(COLOR_WINDOW));
    answer = true;
    EXPECT_EQ(ControlBrush(control, hdc, WM_CTLCOLORSTATIC), parentBrush);
    ReleaseDC(control, hdc);

    NotifyParent(control, 5);
    ASSERT_EQ(commands.size(), 1u);
    // The id goes in the low word and the code in the high one: 5 * 65536 + 77.
    EXPECT_EQ(commands[0], MAKEWPARAM(77, 5));
}
