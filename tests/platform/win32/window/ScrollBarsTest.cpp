/*
 * Drives a window's vertical scroll bar with injected mouse input and checks the WM_VSCROLL
 * messages, the stored scroll values, the client width and the painted pixels. The fixture's
 * window procedure records each WM_VSCROLL and then passes it to onScroll, which a test sets
 * before it pumps. Queued input is worked off by PumpUntilIdle, and a held button has to be
 * released while that call is still running, either from onScroll or from a second thread. The bar
 * reports what the user asks for, but moving the stored position is left to the receiver.
 */
#include "platform/win32/gdi/Screen.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

namespace {

struct Scroll {
    WORD code;
    int pos;
    bool operator==(const Scroll&) const = default;
};
// Lets gtest print the code and position when two message lists differ, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Scroll& s) { return out << "{" << s.code << ", " << s.pos << "}"; }

// The mask says which fields a call reads or fills, so the defaults suffice when the structure is
// only there to receive values.
SCROLLINFO Info(UINT mask, int minPos = 0, int maxPos = 0, UINT page = 0, int pos = 0) {
    return SCROLLINFO{sizeof(SCROLLINFO), mask, minPos, maxPos, page, pos, 0};
}

// A 200 x 200 frameless window with a vertical bar at x 184..200 (arrows 0..16 and 184..200),
// recording the WM_VSCROLL it receives; `onScroll` may answer them (scroll, inject input).
struct ScrollBarsTest : ::testing::Test {
    // Members are initialised in declaration order: the window system must exist before hwnd is
    // created, and scrolls and onScroll before the window procedure can touch them.
    TestWindowSystem system{300, 240};
    std::vector<Scroll> scrolls;
    std::function<void(WORD code, int pos)> onScroll;
    HWND hwnd = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 200, 200}, nullptr,
                                 [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                     if (message != WM_VSCROLL)
                                         return std::nullopt;
                                     // HIWORD yields an unsigned value; the cast to SHORT restores
                                     // the sign of the 16-bit position.
                                     scrolls.push_back({LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam))});
                                     if (onScroll)
                                         onScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
                                     return 0;
                                 });
    // Works off whatever creating the window left queued, so that a test starts from an idle
    // window.
    ScrollBarsTest() { system.PumpUntilIdle(); }

    // Range 0..100 with a page of 20: the track is 168 px, the thumb 33 px, positions 0..81.
    void SetPagedRange(int pos) {
        // The two 16 px arrows leave 200 - 32 = 168 px of track. The thumb takes 168 * 20 / 101 =
        // 33 px, which leaves 135 px of travel, and the last position is 100 - 20 + 1 = 81.
        SCROLLINFO info = Info(SIF_ALL, 0, 100, 20, pos);
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    }
    PALETTEENTRY RgbAt(int x, int y) const {
        // PixelAt yields a palette index, so the colour has to be looked up in the screen's
        // palette.
        return Screen::Instance().Palette()[static_cast<std::size_t>(system.PixelAt(x, y))];
    }
};

// Injects the release of the left button after a while, from another thread: for loops that
// wait on a held button once nothing is left for them to send.
class ReleaseLater {
public:
    // The thread starts with the object and waits in real time, independent of the test clock that
    // system.Advance moves.
    ReleaseLater() : m_thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Inject::MouseUp();
    }) {}
    // Joining is required: destroying a std::thread that is still joinable terminates the program.
    ~ReleaseLater() { m_thread.join(); }

private:
    std::thread m_thread;
};

TEST_F(ScrollBarsTest, SetScrollInfoKeepsRangePageAndPositionConsistent) {
    struct Case {
        const char* name;
        int minPos, maxPos;
        UINT page;
        int pos;
        // The highest position is max - page + 1, so 200 in 0..100 with a page of 10 becomes 91. A
        // page is cut to the number of positions, 10 for 0..9, which leaves only position 0. For
        // the whole int range the same sum gives INT_MIN + 1, and it must be worked out in more
        // than 32 bits.
        int wantMax;
        UINT wantPage;
        int wantPos;
    } cases[] = {
        {"inside", 0, 100, 10, 50, 100, 10, 50},
        {"max below min is an empty range", 10, 5, 0, 7, 10, 0, 10},
        {"page larger than the range", 0, 9, 50, 3, 9, 10, 0},
        {"position past the last page", 0, 100, 10, 200, 100, 10, 91},
        {"position below the range", -50, 50, 0, -60, 50, 0, -50},
        {"page of one reaches the maximum", 0, 100, 1, 100, 100, 1, 100},
        {"whole int range", INT_MIN, INT_MAX, 0xFFFFFFFFu, 0, INT_MAX, 0xFFFFFFFFu, INT_MIN + 1},
    };
    for (const Case& c : cases) {
        SCROLLINFO in = Info(SIF_ALL, c.minPos, c.maxPos, c.page, c.pos);
        int answered = SetScrollInfo(hwnd, SB_VERT, &in, FALSE);
        SCROLLINFO out = Info(SIF_ALL);
        ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &out)) << c.name;
        EXPECT_EQ(out.nMin, c.minPos) << c.name;
        EXPECT_EQ(out.nMax, c.wantMax) << c.name;
        EXPECT_EQ(out.nPage, c.wantPage) << c.name;
        EXPECT_EQ(out.nPos, c.wantPos) << c.name;
        EXPECT_EQ(out.nTrackPos, c.wantPos) << c.name;
        EXPECT_EQ(answered, c.wantPos) << c.name;
    }
    // The short forms go through the same rules and answer what they promise.
    SCROLLINFO noPage = Info(SIF_PAGE);
    // Clears the huge page left by the last case. Cut to the new range of 0..10 it would still be
    // 11, and position 0 would be the only one allowed.
    SetScrollInfo(hwnd, SB_VERT, &noPage, FALSE);
    SetScrollRange(hwnd, SB_VERT, 0, 10, FALSE);
    // The last case left INT_MIN + 1, which the new range raised to its minimum of 0.
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 50, FALSE), 0) << "the previous position";
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 10);
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(hwnd, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
    // The distance from INT_MIN to INT_MAX does not fit in an int, so this call refuses a range
    // that SetScrollInfo accepted in the table.
    EXPECT_FALSE(SetScrollRange(hwnd, SB_VERT, INT_MIN, INT_MAX, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_SCROLLBAR_RANGE);
    SCROLLINFO bad = Info(SIF_ALL, 0, 5);
    bad.cbSize = 3;
    EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &bad, FALSE), 0);
    EXPECT_FALSE(GetScrollInfo(hwnd, SB_CTL, &bad)) << "a plain window is no scroll-bar control";
}

TEST_F(ScrollBarsTest, ARangeWithNothingToScrollHidesTheBarUnlessToldToDisableIt) {
    auto clientWidth = [&] {
        RECT r;
        GetClientRect(hwnd, &r);
        return r.right;
    };
    // The 16 px bar is taken out of the 200 px window width.
    ASSERT_EQ(clientWidth(), 184);
    // Ten positions with a page of ten: the last position is 9 - 10 + 1 = 0, so there is nothing
    // to scroll.
    SCROLLINFO fits = Info(SIF_RANGE | SIF_PAGE, 0, 9, 10);
    SetScrollInfo(hwnd, SB_VERT, &fits, TRUE);
    EXPECT_FALSE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(clientWidth(), 200);

    SCROLLINFO overflows = Info(SIF_RANGE | SIF_PAGE, 0, 99, 10);
    // A hidden bar comes back, style bit included, as soon as the range exceeds the page again.
    SetScrollInfo(hwnd, SB_VERT, &overflows, TRUE);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(clientWidth(), 184);

    SCROLLINFO kept = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10);
    SetScrollInfo(hwnd, SB_VERT, &kept, TRUE);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL);
    system.PumpUntilIdle();
    // This point lies on the down arrow, which would send SB_LINEDOWN if the bar were enabled.
    Inject::Click(192, 195);
    system.PumpUntilIdle();
    EXPECT_TRUE(scrolls.empty()) << "a disabled bar sends nothing";

    // An explicit request hides or shows the bar whatever the range; here the content still fits.
    ShowScrollBar(hwnd, SB_VERT, FALSE);
    EXPECT_EQ(clientWidth(), 200);
    ShowScrollBar(hwnd, SB_VERT, TRUE);
    EXPECT_EQ(clientWidth(), 184);
}

TEST_F(ScrollBarsTest, ClicksOnArrowsAndPageAreasSendTheirCodeThenEndScroll) {
    struct Case {
        const char* name;
        int pos; // thumb at 16 + 135 * pos / 81
        // At position 40 the thumb covers about y 82..115, so 40 lies above it and 170 below. At 0
        // it covers 16..49 and at 81 it covers 151..184, which puts y 100 on opposite sides.
        int y;
        WORD code;
    } cases[] = {
        {"up arrow", 40, 5, SB_LINEUP},
        {"down arrow", 40, 195, SB_LINEDOWN},
        {"above the thumb", 40, 40, SB_PAGEUP},
        {"below the thumb", 40, 170, SB_PAGEDOWN},
        {"below the thumb at the top", 0, 100, SB_PAGEDOWN},
        {"above the thumb at the bottom", 81, 100, SB_PAGEUP},
    };
    for (const Case& c : cases) {
        SetPagedRange(c.pos);
        scrolls.clear();
        Inject::Click(192, c.y);
        system.PumpUntilIdle();
        // Codes other than the thumb ones carry position 0, and the release adds the closing
        // SB_ENDSCROLL.
        EXPECT_EQ(scrolls, (std::vector<Scroll>{{c.code, 0}, {SB_ENDSCROLL, 0}})) << c.name;
        EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), c.pos) << c.name << ": the receiver scrolls, not the bar";
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
    // A disabled arrow sends nothing; the other still works.
    SetPagedRange(40);
    // Clicking the disabled arrow must not even produce SB_ENDSCROLL, so only the second click
    // shows up in the list.
    EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_UP);
    scrolls.clear();
    Inject::Click(192, 5);
    Inject::Click(192, 195);
    system.PumpUntilIdle();
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarsTest, DraggingTheThumbTracksThenSetsThePosition) {
    SetPagedRange(0);
    SCROLLINFO during = Info(SIF_POS | SIF_TRACKPOS);
    // Each move is injected once the previous one was seen (moves queued together merge).
    onScroll = [&](WORD code, int pos) {
        if (code != SB_THUMBTRACK)
            return;
        // Refilled at each track message, so after the pump it holds the values seen at the last
        // one, with the thumb at 81.
        GetScrollInfo(hwnd, SB_VERT, &during);
        if (pos == 40)
            Inject::MouseMove(192, 199); // past the end
        else
            Inject::MouseUp();
    };
    Inject::MouseMove(192, 30); // 14 px into the thumb
    Inject::MouseDown();
    // The grab point stays 14 px into the thumb, so the thumb moves by the same 67 px as the
    // cursor: 67 * 81 / 135 = 40.
    Inject::MouseMove(192, 30 + 67); // the thumb halfway down its 135 px of travel
    system.PumpUntilIdle();
    EXPECT_EQ(scrolls, (std::vector<Scroll>{
                           {SB_THUMBTRACK, 40}, {SB_THUMBTRACK, 81}, {SB_THUMBPOSITION, 81}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(during.nTrackPos, 81);
    // Only the track position follows the drag; nPos stays at 0 because onScroll does not set it.
    EXPECT_EQ(during.nPos, 0);
    SCROLLINFO after = Info(SIF_POS | SIF_TRACKPOS);
    GetScrollInfo(hwnd, SB_VERT, &after);
    EXPECT_EQ(after.nTrackPos, 0) << "the thumb goes back where the receiver left the position";
}

TEST_F(ScrollBarsTest, AHeldArrowRepeatsOnTheTimer) {
    SetPagedRange(40);
    int lines = 0;
    // The press itself sends the first line. Each call then moves the clock just far enough for
    // the next repeat to fall due, 400 ms once and then 50 ms twice, and the fourth line releases
    // the button.
    onScroll = [&](WORD code, int) {
        if (code != SB_LINEDOWN)
            return;
        ++lines;
        if (lines == 1)
            system.Advance(400); // the first repeat
        else if (lines < 4)
            system.Advance(50); // then the steady rate
        else
            Inject::MouseUp();
    };
    Inject::MouseMove(192, 195);
    Inject::MouseDown();
    system.PumpUntilIdle();
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(scrolls.back(), (Scroll{SB_ENDSCROLL, 0}));
}

TEST_F(ScrollBarsTest, AHeldPageAreaStopsWhereTheThumbReachesTheCursor) {
    SetPagedRange(0);
    onScroll = [&](WORD code, int) {
        if (code == SB_PAGEDOWN) {
            // Plays the receiver's part: without this the thumb would stay at the top and the page
            // area would go on repeating.
            SetScrollPos(hwnd, SB_VERT, GetScrollPos(hwnd, SB_VERT) + 20, TRUE);
            system.Advance(400);
        }
    };
    // Once the thumb is under the cursor no further page message arrives, so onScroll has no
    // chance to release the button and another thread must do it.
    ReleaseLater release;
    Inject::MouseMove(192, 150);
    Inject::MouseDown();
    // At 60 the thumb covers y 116..149 and just misses the cursor at 150, which is why a fourth
    // page is still sent.
    system.PumpUntilIdle();
    // 0 -> 20 -> 40 -> 60 -> 80: at 80 the thumb (149..182) lies under y 150.
    std::vector<Scroll> pages(4, Scroll{SB_PAGEDOWN, 0});
    pages.push_back({SB_ENDSCROLL, 0});
    EXPECT_EQ(scrolls, pages);
}

TEST_F(ScrollBarsTest, TheFramePaintsArrowsTrackAndThumbInTheSystemColours) {
    SetPagedRange(0);
    system.PumpUntilIdle();
    auto rgbOf = [](int colour) {
        COLORREF c = GetSysColor(colour);
        return std::tuple(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    auto rgbAt = [&](int x, int y) {
        PALETTEENTRY e = RgbAt(x, y);
        return std::tuple(e.peRed, e.peGreen, e.peBlue);
    };
    // At position 0 the thumb covers y 16..49, so y 32 hits its face, while y 100 further down
    // hits bare track.
    EXPECT_EQ(rgbAt(192, 32), rgbOf(COLOR_3DFACE)) << "thumb face";
    EXPECT_EQ(rgbAt(186, 12), rgbOf(COLOR_3DFACE)) << "arrow face";
    EXPECT_EQ(rgbAt(191, 6), rgbOf(COLOR_BTNTEXT)) << "arrow glyph";
    // The track is a checkerboard of highlight and face.
    EXPECT_NE(rgbAt(190, 100), rgbAt(191, 100));
    // Diagonal neighbours match and horizontal ones differ, which a plain fill or stripes in one
    // direction would not give.
    EXPECT_EQ(rgbAt(190, 100), rgbAt(191, 101));

    // A disabled window's bar shows no thumb.
    EnableWindow(hwnd, FALSE);
    // RDW_FRAME includes the bar in the repaint, and RDW_UPDATENOW finishes it before the pixels
    // are read.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_NE(rgbAt(190, 32), rgbAt(191, 32)) << "the track shows where the thumb was";
}

} // namespace
