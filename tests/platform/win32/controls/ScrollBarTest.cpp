/*
 * Checks the scroll bar control from two sides: the values it keeps, and the messages it sends its
 * parent. The fixture's parent window records each scroll message in heard, and Bar creates a
 * control in it. Clicks and keys are injected as input and reach the bar when PumpUntilIdle runs,
 * so the list is complete only after that call.
 */
#include "platform/win32/controls/ScrollBar.h"

#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

struct Heard {
    UINT message;
    WORD code;
    int pos;
    HWND from;
    bool operator==(const Heard&) const = default;
};

struct ScrollBarTest : ::testing::Test {
    // The order of the members matters: the window system must exist before the parent is created,
    // and heard before the parent's handler can write to it.
    TestWindowSystem system{320, 240};
    std::vector<Heard> heard;
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 220}, nullptr,
                                   [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                                       if (message == WM_VSCROLL || message == WM_HSCROLL)
                                           heard.push_back({message, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)),
                                                            reinterpret_cast<HWND>(lParam)});
                                       return std::nullopt;
                                   });
    HWND Bar(DWORD style, RECT r) {
        // For a child window the menu argument carries the control's id.
        HWND b = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(9)), nullptr,
                                 nullptr);
        system.PumpUntilIdle();
        return b;
    }
};

TEST_F(ScrollBarTest, TheControlKeepsItsValuesForTheApiAndItsMessagesAlike) {
    HWND bar = Bar(SBS_HORZ, {10, 10, 210, 26});
    int lo = -1, hi = -1;
    SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0) << "a control starts with an empty range";
    SendMessageA(bar, SBM_SETRANGE, 10, 50);
    // Setting the range 10 to 50 has already moved the position from 0 to 10, which is returned
    // here. The new value 70 is limited to 50.
    EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 70, TRUE), 10) << "the previous position";
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
    // SIF_PAGE alone is set, so the zeros for range and position are ignored. The highest position
    // becomes 50 - (11 - 1) = 40.
    SCROLLINFO info{sizeof info, SIF_PAGE, 0, 0, 11, 0, 0};
    SendMessageA(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    SCROLLINFO out{sizeof out, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &out));
    EXPECT_EQ(out.nPos, 40) << "the page pulled the position back";
    EXPECT_EQ(out.nPage, 11u);
    EXPECT_TRUE(GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) << "a control is not hidden by its range";
}

TEST_F(ScrollBarTest, ClicksAndKeysReachTheParentWithTheControlsHandle) {
    HWND vertical = Bar(SBS_VERT | WS_TABSTOP, {10, 10, 26, 110});
    HWND horizontal = Bar(SBS_HORZ, {40, 10, 240, 26});
    SetScrollRange(vertical, SB_CTL, 0, 10, TRUE);
    SetScrollRange(horizontal, SB_CTL, 0, 10, TRUE);
    Inject::Click(18, 105); // the down arrow
    Inject::Click(235, 18); // the right arrow
    system.PumpUntilIdle();
    // One click sends the line step and then an end message. The position stays 0 because the
    // parent never moves the bar in answer.
    EXPECT_EQ(heard, (std::vector<Heard>{{WM_VSCROLL, SB_LINEDOWN, 0, vertical},
                                         {WM_VSCROLL, SB_ENDSCROLL, 0, vertical},
                                         {WM_HSCROLL, SB_LINERIGHT, 0, horizontal},
                                         {WM_HSCROLL, SB_ENDSCROLL, 0, horizontal}}));
    EXPECT_EQ(GetFocus(), vertical) << "a tab stop takes the focus on a click";

    struct Key {
        int vk;
        WORD code;
    } keys[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    // The keys go to the vertical bar: it took the focus on its click, and the horizontal one,
    // having no WS_TABSTOP, did not take it away.
    for (const Key& k : keys) {
        heard.clear();
        Inject::KeyPress(k.vk);
        system.PumpUntilIdle();
        EXPECT_EQ(heard, (std::vector<Heard>{{WM_VSCROLL, k.code, 0, vertical}, {WM_VSCROLL, SB_ENDSCROLL, 0, vertical}}))
            << "key " << k.vk;
    }
}

} // namespace

namespace {

TEST_F(ScrollBarTest, TheParentMayDestroyTheBarWhileItIsHeld) {
    HWND bar = Bar(SBS_VERT, {10, 10, 26, 110});
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    // Destroys the bar from inside the message the bar is sending, so the bar's own code continues
    // with its window gone and must not use its state any more.
    SetTestHandler(parent, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_VSCROLL)
            DestroyWindow(bar);
        return std::nullopt;
    });
    Inject::MouseMove(18, 105);
    Inject::MouseDown();
    system.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(bar));
    // A held bar has the mouse capture, which has to end with the window. The button release that
    // follows finds no bar.
    EXPECT_EQ(GetCapture(), nullptr);
    Inject::MouseUp();
    system.PumpUntilIdle();
}

} // namespace
