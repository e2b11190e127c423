/*
 * Drives the up-down control with window messages and with injected mouse and key input, then
 * checks its position, its range, its buddy's text and what it tells its parent. The tests build
 * an UpDownFixture, whose parent handler logs step notifications and scroll messages into two
 * vectors that are read after the queue has been pumped. Buddy, range and position are set in that
 * order, because the control writes the position into the buddy's text and clamps the position to
 * the range it has at that moment.
 */
#include "platform/win32/controls/CommonControls.h"

#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parent that records what an up-down tells it and can refuse steps.
struct UpDownFixture {
    struct Delta {
        int pos;
        int delta;
    };
    struct Scroll {
        UINT message;
        WORD code;
        int pos;
        HWND from;
    };

    // The parent's handler captures this, so a fixture has to stay where it was constructed. The
    // buddy is created before the up-down because UDS_AUTOBUDDY takes the window that precedes the
    // control among its siblings. All vectors are initialised before this body runs, so the
    // handler may be called during creation.
    explicit UpDownFixture(DWORD style, bool withBuddy = true) {
        parent = CreateTestWindow(WS_OVERLAPPED | WS_VISIBLE, {0, 0, 300, 200}, nullptr,
                                  [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                                      if (message == WM_NOTIFY) {
                                          auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
                                          if (nm->hdr.code != UDN_DELTAPOS)
                                              return 0;
                                          // The member upDown is set only when CreateWindowExA
                                          // returns, so this check holds for notifications sent
                                          // after construction.
                                          EXPECT_EQ(nm->hdr.hwndFrom, upDown);
                                          EXPECT_EQ(nm->hdr.idFrom, 103u);
                                          EXPECT_EQ(static_cast<int>(wParam), 103);
                                          deltas.push_back({nm->iPos, nm->iDelta});
                                          // A nonzero answer to UDN_DELTAPOS cancels the step. The
                                          // delta is recorded before that, so a refused step still
                                          // shows up in deltas.
                                          return refuse ? 1 : 0;
                                      }
                                      if (message == WM_VSCROLL || message == WM_HSCROLL) {
                                          // The position is packed into the high 16 bits. The cast
                                          // to SHORT keeps negative positions negative, but it
                                          // also means a position of 40000 would be recorded as
                                          // -25536.
                                          scrolls.push_back({message, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)),
                                                             reinterpret_cast<HWND>(lParam)});
                                          return 0;
                                      }
                                      return std::nullopt;
                                  });
        if (withBuddy)
            buddy = CreateTestWindow(WS_CHILD | WS_VISIBLE, {20, 20, 120, 44}, parent);
        upDown = CreateWindowExA(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | style, 200, 100, 16, 30, parent,
                                 reinterpret_cast<HMENU>(103), nullptr, nullptr);
    }

    std::string BuddyText() const {
        char text[64] = {};
        GetWindowTextA(buddy, text, sizeof text);
        return text;
    }
    // Clicks the upper or lower half of the control.
    void ClickArrow(bool up) {
        // The rectangle is read again on each click, since attaching to a buddy moves and resizes
        // the control. Three pixels in from the top or bottom edge falls inside the wanted half.
        RECT r;
        GetWindowRect(upDown, &r);
        int x = (r.left + r.right) / 2;
        int y = up ? r.top + 3 : r.bottom - 3;
        Inject::Click(x, y);
        system.PumpUntilIdle();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    TestWindowSystem system;
    HWND parent = nullptr;
    HWND buddy = nullptr;
    HWND upDown = nullptr;
    bool refuse = false;
    std::vector<Delta> deltas;
    std::vector<Scroll> scrolls;
};

} // namespace

TEST(UpDown, RangeAndPositionMessages) {
    UpDownFixture f(0, false);
    ASSERT_NE(f.upDown, nullptr);
    // Fresh controls run from 100 (lower) to 0 (upper).
    EXPECT_EQ(SendMessageA(f.upDown, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    // The 16-bit range messages carry the upper limit in the low word and the lower limit in the
    // high word: 60 and 5 here mean 5 to 60. The 32-bit messages below take the lower limit first,
    // in wParam.
    SendMessageA(f.upDown, UDM_SETRANGE, 0, MAKELPARAM(60, 5));
    EXPECT_EQ(SendMessageA(f.upDown, UDM_GETRANGE, 0, 0), MAKELONG(60, 5));
    struct Case {
        int set;
        int expected;
    } cases[] = {{30, 30}, {61, 60}, {-4, 5}, {5, 5}};
    // Positions outside 5 to 60 are clamped and not refused. 61 becomes 60, and -4 travels as the
    // word 65532, is read back as signed and becomes 5.
    for (const Case& c : cases) {
        SendMessageA(f.upDown, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(c.set), 0));
        EXPECT_EQ(LOWORD(SendMessageA(f.upDown, UDM_GETPOS, 0, 0)), c.expected) << c.set;
    }
    SendMessageA(f.upDown, UDM_SETRANGE32, 0, 12000);
    // UDM_SETPOS32 returns the position it replaces, which is the 5 left by the last case above.
    EXPECT_EQ(SendMessageA(f.upDown, UDM_SETPOS32, 0, 11000), 5);
    // Starts as TRUE so that the check below passes only if the control really writes FALSE.
    BOOL failed = TRUE;
    EXPECT_EQ(SendMessageA(f.upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 11000);
    EXPECT_FALSE(failed);
    int low = -1, high = -1;
    SendMessageA(f.upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 12000);
}

TEST(UpDown, ClicksStepThroughTheParentAndKeepTheBuddyTextInStep) {
    UpDownFixture f(UDS_SETBUDDYINT | UDS_ALIGNRIGHT);
    SendMessageA(f.upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(f.buddy), 0);
    SendMessageA(f.upDown, UDM_SETRANGE32, 0, 1000);
    // Two steps below the top: the three upward clicks that follow give 999, then 1000, then a
    // clamp.
    SendMessageA(f.upDown, UDM_SETPOS32, 0, 998);
    EXPECT_EQ(f.BuddyText(), "998");

    f.ClickArrow(true);
    ASSERT_EQ(f.deltas.size(), 1u);
    EXPECT_EQ(f.deltas[0].pos, 998);
    EXPECT_EQ(f.deltas[0].delta, 1);
    EXPECT_EQ(f.BuddyText(), "999");
    // A single click yields two scroll messages: the new position when the step is taken, and
    // SB_ENDSCROLL when the button is let go.
    ASSERT_EQ(f.scrolls.size(), 2u);
    EXPECT_EQ(f.scrolls[0].message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(f.scrolls[0].code, SB_THUMBPOSITION);
    EXPECT_EQ(f.scrolls[0].pos, 999);
    EXPECT_EQ(f.scrolls[0].from, f.upDown);
    EXPECT_EQ(f.scrolls[1].code, SB_ENDSCROLL);

    f.ClickArrow(true);
    // Without UDS_NOTHOUSANDS the buddy's text gets a separator, so 1000 is written as "1,000".
    EXPECT_EQ(f.BuddyText(), "1,000");
    f.ClickArrow(true); // clamped at the top: no new position to report
    EXPECT_EQ(f.BuddyText(), "1,000");
    EXPECT_EQ(SendMessageA(f.upDown, UDM_GETPOS32, 0, 0), 1000);

    // A refused step changes nothing.
    f.refuse = true;
    // Emptied so that the count below covers the refused click alone. No SB_THUMBPOSITION is sent
    // for it, but the release still sends SB_ENDSCROLL.
    f.scrolls.clear();
    f.ClickArrow(false);
    EXPECT_EQ(f.BuddyText(), "1,000");
    ASSERT_EQ(f.scrolls.size(), 1u);
    EXPECT_EQ(f.scrolls[0].code, SB_ENDSCROLL);
    // Steps must be accepted again, or the next click would leave the buddy's text at 42.
    f.refuse = false;

    // Text typed into the buddy is the position the next step starts from.
    SetWindowTextA(f.buddy, "42");
    f.ClickArrow(false);
    EXPECT_EQ(f.deltas.back().pos, 42);
    EXPECT_EQ(f.BuddyText(), "41");
    // Text that is no number reads as an error and leaves the position.
    SetWindowTextA(f.buddy, "4x");
    // UDM_GETPOS gives the position in the low word and an error flag in the high word, so both
    // halves are checked: still 41, and flagged.
    LRESULT got = SendMessageA(f.upDown, UDM_GETPOS, 0, 0);
    EXPECT_EQ(LOWORD(got), 41);
    EXPECT_NE(HIWORD(got), 0);
}

TEST(UpDown, AlignsBesideItsBuddyAndFindsTheAutoBuddy) {
    // No UDM_SETBUDDY follows. The buddy has to be found from UDS_AUTOBUDDY while the control is
    // being created.
    UpDownFixture f(UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(f.upDown, UDM_GETBUDDY, 0, 0)), f.buddy);
    RECT buddy, own;
    GetWindowRect(f.buddy, &buddy);
    GetWindowRect(f.upDown, &own);
    // The control makes room for itself inside the buddy's old area: the buddy was 100 wide and
    // gives up the control's own width of 16, which leaves 84.
    EXPECT_EQ(buddy.right - buddy.left, 100 - 16);
    EXPECT_EQ(own.left, buddy.right);
    // The control was created at height 30 and at y 100. Both values give way to the buddy's top
    // and bottom.
    EXPECT_EQ(own.top, buddy.top);
    EXPECT_EQ(own.bottom, buddy.bottom);
    SendMessageA(f.upDown, UDM_SETRANGE32, 0, 5000);
    SendMessageA(f.upDown, UDM_SETPOS32, 0, 1234);
    EXPECT_EQ(f.BuddyText(), "1234");
}

TEST(UpDown, WrapsAndStepsWithTheArrowKeysOfTheBuddy) {
    struct Case {
        const char* name;
        DWORD style;
        int start;
        int key;
        int expected;
    } cases[] = {
        {"wrap past the top", UDS_WRAP, 10, VK_UP, 0},
        {"wrap past the bottom", UDS_WRAP, 0, VK_DOWN, 10},
        {"clamp at the top", 0, 10, VK_UP, 10},
        {"step down", 0, 5, VK_DOWN, 4},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so neither the style nor the position of one case reaches
        // the next. Going up from 10 with UDS_WRAP lands on 0, and without it stays at 10.
        UpDownFixture f(UDS_SETBUDDYINT | UDS_ARROWKEYS | c.style);
        SendMessageA(f.upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(f.buddy), 0);
        SendMessageA(f.upDown, UDM_SETRANGE, 0, MAKELPARAM(10, 0));
        SendMessageA(f.upDown, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(c.start), 0));
        // Key input goes to the window with the focus. With UDS_ARROWKEYS the control picks the
        // arrows up from its buddy, so the buddy needs the focus and the control does not.
        SetFocus(f.buddy);
        Inject::KeyPress(c.key);
        f.system.PumpUntilIdle();
        EXPECT_EQ(LOWORD(SendMessageA(f.upDown, UDM_GETPOS, 0, 0)), c.expected) << c.name;
    }
}

TEST(UpDown, AHeldArrowRepeatsFasterAsTheAccelerationTableSays) {
    UpDownFixture f(UDS_HORZ, false);
    SendMessageA(f.upDown, UDM_SETRANGE32, 0, 10000);
    // Each entry is a pair of seconds held and step size: steps of 1 from the start, steps of 10
    // once the button has been down for one second.
    UDACCEL accel[] = {{0, 1}, {1, 10}};
    EXPECT_TRUE(SendMessageA(f.upDown, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
    RECT r;
    GetWindowRect(f.upDown, &r);
    Inject::MouseMove(r.right - 3, (r.top + r.bottom) / 2); // the right half steps up
    Inject::MouseDown();
    f.system.PumpUntilIdle();
    // The press itself makes one step, before any time has passed.
    EXPECT_EQ(SendMessageA(f.upDown, UDM_GETPOS32, 0, 0), 1);
    // At 900 ms the first entry still applies. The bound only asks that repeating has begun,
    // without fixing how often it repeats.
    f.system.AdvanceAndPump(900);
    int afterPause = static_cast<int>(SendMessageA(f.upDown, UDM_GETPOS32, 0, 0));
    EXPECT_GT(afterPause, 3);
    // Takes the hold to 1400 ms, past the one-second entry. A gain of at least 30 needs three
    // steps of 10, more than single steps are expected to give here.
    f.system.AdvanceAndPump(500);
    Inject::MouseUp();
    f.system.PumpUntilIdle();
    int released = static_cast<int>(SendMessageA(f.upDown, UDM_GETPOS32, 0, 0));
    EXPECT_GE(released - afterPause, 30); // steps of 10 after a second held
    // Time goes on after the release and the position must not, so the repeat has to stop with the
    // button.
    f.system.AdvanceAndPump(500);
    EXPECT_EQ(SendMessageA(f.upDown, UDM_GETPOS32, 0, 0), released);
    for (const auto& s : f.scrolls)
        EXPECT_EQ(s.message, static_cast<UINT>(WM_HSCROLL));
    ASSERT_FALSE(f.scrolls.empty());
    EXPECT_EQ(f.scrolls.back().code, SB_ENDSCROLL);
}

// The buddy's procedure chain stays whole when the control goes while a later subclass of
// the buddy (here a spy) is still in place: messages reach the buddy's own procedure.
TEST(UpDown, AGoneControlLeavesTheBuddysLaterSubclassesWorking) {
    UpDownFixture f(UDS_SETBUDDYINT | UDS_ARROWKEYS);
    int seen = 0;
    SetTestHandler(f.buddy, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 5)
            ++seen;
        return std::nullopt;
    });
    SendMessageA(f.upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(f.buddy), 0);
    {
        // The order matters: the control hooks the buddy first, the spy goes on top, and then the
        // control is destroyed underneath it. The inner block takes the spy away before the last
        // message is sent.
        MessageSpy spy(f.buddy);
        DestroyWindow(f.upDown);
        SendMessageA(f.buddy, WM_USER + 5, 0, 0);
        EXPECT_EQ(spy.Count(WM_USER + 5), 1);
        EXPECT_EQ(seen, 1);
        SendMessageA(f.buddy, WM_KEYDOWN, VK_UP, 0); // no control left to step
    }
    // With the spy gone too, the message still arrives at the handler and brings the count to 2.
    SendMessageA(f.buddy, WM_USER + 5, 0, 0);
    EXPECT_EQ(seen, 2);
}
