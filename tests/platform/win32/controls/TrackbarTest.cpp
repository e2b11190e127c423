/*
 * Drives a trackbar by messages, injected keys and injected mouse input, and checks both its
 * position and what it tells its parent. The parent window's callback turns each scroll message
 * from the trackbar into a record, which the tests read back in order of arrival. Input only takes
 * effect once the message queue is pumped, so a test injects, pumps and then looks at the records.
 * Each test builds its own fixture and so starts with a new control and an empty list.
 */
#include "platform/win32/controls/CommonControls.h"

#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One scroll message as the parent received it. pos is the high word of wParam, which carries a
// position only for the two thumb codes; for the others the test has to look at posNow.
struct Report {
    UINT message;
    WORD code;
    WORD pos;
    int posNow; // TBM_GETPOS when the parent got the report
};

struct TrackbarFixture {
    explicit TrackbarFixture(DWORD style) {
        parent = CreateTestWindow(WS_OVERLAPPED | WS_VISIBLE, {0, 0, 400, 200}, nullptr,
                                  [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                                      // A trackbar sends WM_HSCROLL or WM_VSCROLL according to its
                                      // orientation, with its own handle in lParam. The handle is
                                      // still null while the control is being created, so a
                                      // message it sent then would not match.
                                      if ((message == WM_HSCROLL || message == WM_VSCROLL) &&
                                          reinterpret_cast<HWND>(lParam) == trackbar)
                                          reports.push_back({message, LOWORD(wParam), HIWORD(wParam),
                                                             static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0))});
                                      return std::nullopt;
                                  });
        trackbar = CreateWindowExA(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 220, 40, parent,
                                   reinterpret_cast<HMENU>(111), nullptr, nullptr);
    }
    int Pos() const { return static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0)); }
    POINT ScreenPoint(int x, int y) const {
        POINT pt{x, y};
        ClientToScreen(trackbar, &pt);
        return pt;
    }
    std::vector<WORD> Codes() const {
        std::vector<WORD> codes;
        for (const Report& r : reports)
            codes.push_back(r.code);
        return codes;
    }

    // Declared first so that it exists before the constructor body creates the windows, and is
    // destroyed after the other members.
    TestWindowSystem system;
    HWND parent = nullptr;
    HWND trackbar = nullptr;
    std::vector<Report> reports;
};

} // namespace

TEST(Trackbar, RangePositionAndSizesClampAsSet) {
    TrackbarFixture f(TBS_AUTOTICKS);
    ASSERT_NE(f.trackbar, nullptr);
    EXPECT_EQ(SendMessageA(f.trackbar, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendMessageA(f.trackbar, TBM_GETPAGESIZE, 0, 0), 20);
    SendMessageA(f.trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 4));
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int pos;
    } cases[] = {
        {TBM_SETPOS, TRUE, 3, 3},
        {TBM_SETPOS, TRUE, 9, 4},
        {TBM_SETPOS, TRUE, -1, 0},
        {TBM_SETRANGEMIN, TRUE, 2, 2}, // the position follows the range
        {TBM_SETPOS, TRUE, 4, 4},
        {TBM_SETRANGEMAX, TRUE, 3, 3},
    };
    // The cases build on one another: position 0 is pushed up to 2 by the new minimum, then 4 is
    // pulled down to 3 by the new maximum.
    for (const Case& c : cases) {
        SendMessageA(f.trackbar, c.message, c.wParam, c.lParam);
        EXPECT_EQ(f.Pos(), c.pos) << c.message << " " << c.lParam;
    }
    // Both messages return the previous size. The page size was never set, so it still follows the
    // range: 20 for 0 to 100, but 1 for the present 2 to 3, not 0.
    EXPECT_EQ(SendMessageA(f.trackbar, TBM_SETPAGESIZE, 0, 2), 1);
    EXPECT_EQ(SendMessageA(f.trackbar, TBM_SETLINESIZE, 0, 5), 1);
    SendMessageA(f.trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageA(f.trackbar, TBM_SETTICFREQ, 5, 0);
    EXPECT_EQ(SendMessageA(f.trackbar, TBM_GETNUMTICS, 0, 0), 3); // 0, 5 and 10
    // Index 0 is the first tick between the two ends; the end ticks at 0 and 10 are counted but
    // not indexed.
    EXPECT_EQ(SendMessageA(f.trackbar, TBM_GETTIC, 0, 0), 5);
}

TEST(Trackbar, KeysStepAndReportThenEndTheTrack) {
    TrackbarFixture f(0);
    SendMessageA(f.trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 50));
    SendMessageA(f.trackbar, TBM_SETPOS, TRUE, 25);
    SendMessageA(f.trackbar, TBM_SETPAGESIZE, 0, 10);
    SetFocus(f.trackbar);
    struct Case {
        int key;
        WORD code;
        int pos;
    } cases[] = {
        {VK_RIGHT, TB_LINEDOWN, 26}, {VK_UP, TB_LINEUP, 25},   {VK_NEXT, TB_PAGEDOWN, 35},
        {VK_PRIOR, TB_PAGEUP, 25},   {VK_END, TB_BOTTOM, 50}, {VK_DOWN, TB_LINEDOWN, 50},
        {VK_HOME, TB_TOP, 0},        {VK_LEFT, TB_LINEUP, 0},
    };
    // One walk from 25: 26, 25, 35, 25, 50, 50, 0, 0. A key that cannot move the thumb any
    // further, as Down at 50, still sends its code and TB_ENDTRACK. Clearing the list first makes
    // the count of two hold for each key.
    for (const Case& c : cases) {
        f.reports.clear();
        Inject::KeyPress(c.key);
        f.system.PumpUntilIdle();
        ASSERT_EQ(f.reports.size(), 2u) << c.key;
        EXPECT_EQ(f.reports[0].message, static_cast<UINT>(WM_HSCROLL));
        EXPECT_EQ(f.reports[0].code, c.code) << c.key;
        EXPECT_EQ(f.reports[0].posNow, c.pos) << c.key;
        EXPECT_EQ(f.reports[1].code, TB_ENDTRACK) << c.key;
    }
}

TEST(Trackbar, DraggingTheThumbTracksThenReportsThePosition) {
    TrackbarFixture f(TBS_VERT | TBS_BOTH);
    // The fixture creates a lying control of 220 by 40; a vertical one needs the long side
    // upright.
    SetWindowPos(f.trackbar, nullptr, 10, 10, 40, 220, SWP_NOZORDER);
    SendMessageA(f.trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    RECT thumb, channel;
    SendMessageA(f.trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(f.trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    EXPECT_GT(channel.bottom - channel.top, 150);
    int x = (thumb.left + thumb.right) / 2;
    int y = (thumb.top + thumb.bottom) / 2;
    POINT start = f.ScreenPoint(x, y);
    Inject::MouseMove(start.x, start.y);
    Inject::MouseDown();
    f.system.PumpUntilIdle(); // the capture is taken when the press is handled
    POINT end = f.ScreenPoint(x, channel.bottom + 40); // beyond the end: clamped to the maximum
    // The first move stops halfway and is pumped on its own, so that it yields a report with a
    // middle position before the thumb reaches the end.
    Inject::MouseMove(start.x, (start.y + end.y) / 2);
    f.system.PumpUntilIdle();
    Inject::MouseMove(end.x, end.y);
    f.system.PumpUntilIdle();
    Inject::MouseUp();
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.Pos(), 10);
    ASSERT_GE(f.reports.size(), 3u);
    EXPECT_EQ(f.reports.front().message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(f.reports.front().code, TB_THUMBTRACK);
    EXPECT_GT(f.reports.front().pos, 2);
    EXPECT_LT(f.reports.front().pos, 8);
    // The release sends the final position and then the end of the track, so the position is the
    // last report but one. The size check above keeps this index in range.
    const Report& position = f.reports[f.reports.size() - 2];
    EXPECT_EQ(position.code, TB_THUMBPOSITION);
    EXPECT_EQ(position.pos, 10);
    EXPECT_EQ(f.reports.back().code, TB_ENDTRACK);
}

TEST(Trackbar, APressBesideTheThumbPagesUntilTheThumbReachesIt) {
    TrackbarFixture f(TBS_AUTOTICKS);
    SendMessageA(f.trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessageA(f.trackbar, TBM_SETPAGESIZE, 0, 10);
    RECT channel;
    SendMessageA(f.trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // A press at about 45 % of the channel: pages of 10 until the thumb covers the press.
    int x = channel.left + (channel.right - channel.left) * 45 / 100;
    POINT pt = f.ScreenPoint(x, (channel.top + channel.bottom) / 2);
    Inject::MouseMove(pt.x, pt.y);
    Inject::MouseDown();
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.Pos(), 10);
    // The press itself pages once, from 0 to 10. Two seconds of test time with the button held let
    // the repeats run until the thumb covers the press near 45, which may be at 40 or 50 depending
    // on the thumb's width.
    f.system.AdvanceAndPump(2000);
    Inject::MouseUp();
    f.system.PumpUntilIdle();
    EXPECT_GE(f.Pos(), 40);
    EXPECT_LE(f.Pos(), 50);
    std::vector<WORD> codes = f.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), TB_ENDTRACK);
    // All codes but the last must be pages. Writing i + 1 < size avoids subtracting from an
    // unsigned size.
    for (std::size_t i = 0; i + 1 < codes.size(); ++i)
        EXPECT_EQ(codes[i], TB_PAGEDOWN);
}
