/*
 * Window geometry is checked on a simulated 800 by 600 screen: frame sizes, hit testing, the
 * messages a move or resize sends, stacking order, and visibility. Windows are placed at known
 * coordinates, so the expected values follow from frame widths and parent offsets. MessageSpy
 * records what a window receives, and the order of those messages is part of what is tested.
 */
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

struct GeometryTest : ::testing::Test {
    TestWindowSystem system{800, 600};
};

TEST_F(GeometryTest, FramesGiveTheClassicInsets) {
    // The expected rectangle is the outer one around a 100 by 100 client area, so the negative
    // left and top are the frame widths. A caption adds 19 to the top: 3 + 19 = 22 with the dialog
    // frame, 4 + 19 = 23 with the thick one. A client edge of 2 and a border of 1 give 3.
    struct Row {
        const char* name;
        DWORD style, exStyle;
        RECT expected; // AdjustWindowRectEx of {0,0,100,100}
    } rows[] = {
        {"none", WS_POPUP, 0, {0, 0, 100, 100}},
        {"border", WS_POPUP | WS_BORDER, 0, {-1, -1, 101, 101}},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {-3, -3, 103, 103}},
        {"caption", WS_POPUP | WS_CAPTION, 0, {-3, -22, 103, 103}},
        {"thick frame and caption", WS_OVERLAPPEDWINDOW, 0, {-4, -23, 104, 104}},
        {"static edge", WS_CHILD, WS_EX_STATICEDGE, {-1, -1, 101, 101}},
        {"client edge and border", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, {-3, -3, 103, 103}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RECT r{0, 0, 100, 100};
        ASSERT_TRUE(AdjustWindowRectEx(&r, row.style, FALSE, row.exStyle));
        EXPECT_EQ(r.left, row.expected.left);
        EXPECT_EQ(r.top, row.expected.top);
        EXPECT_EQ(r.right, row.expected.right);
        EXPECT_EQ(r.bottom, row.expected.bottom);
        // A window of that size has that client area.
        HWND parent = (row.style & WS_CHILD) ? CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400}) : nullptr;
        // Creating a window with the adjusted rectangle checks the opposite direction: taking the
        // frame away must leave 100 by 100 again.
        HWND w = CreateTestWindow(row.style, r, parent, {}, row.exStyle);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 100);
        EXPECT_EQ(client.bottom, 100);
        // Destroying the parent takes its child with it, so one call cleans up either kind of row.
        DestroyWindow(parent ? parent : w);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXFIXEDFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CXSIZEFRAME), 4);
}

TEST_F(GeometryTest, HitTestNamesThePartsOfAFrame) {
    // The window covers 100 to 300 both ways, with a frame of 4 and the caption below it, so its
    // client area starts at y 123.
    HWND w = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_VSCROLL, {100, 100, 300, 300});
    struct Row {
        // Points are in screen coordinates. At y 110 a point is past the frame but inside the
        // caption; at x 290 it is inside the right frame and on the scroll bar; (50, 50) misses
        // the window.
        POINT pt;
        LRESULT hit;
    } rows[] = {{{150, 150}, HTCLIENT},  {{150, 110}, HTCAPTION},   {{101, 200}, HTLEFT},
                {{298, 200}, HTRIGHT},   {{200, 101}, HTTOP},       {{200, 298}, HTBOTTOM},
                {{101, 101}, HTTOPLEFT}, {{298, 298}, HTBOTTOMRIGHT}, {{290, 200}, HTVSCROLL},
                {{50, 50}, HTNOWHERE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pt.x << "," << row.pt.y);
        EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(row.pt.x, row.pt.y)), row.hit);
    }
}

TEST_F(GeometryTest, SetWindowPosSendsChangingChangedMoveAndSize) {
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {10, 10, 410, 410});
    HWND w = CreateTestWindow(WS_CHILD | WS_VISIBLE | WS_BORDER, {0, 0, 50, 50}, parent);
    MessageSpy spy(w);
    // The receiver may change the position on the way.
    SetTestHandler(w, [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The structure is changed in place before the move is carried out, so the requested x of
        // 20 becomes 21. Every x value expected below includes this step.
        if (message == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lParam)->x += 1;
        return std::nullopt;
    });
    ASSERT_TRUE(SetWindowPos(w, nullptr, 20, 30, 100, 60, SWP_NOZORDER | SWP_NOACTIVATE));
    // Ids gives the messages in the order they arrived, not in the order of the filter list:
    // WM_SIZE comes before WM_MOVE.
    EXPECT_EQ(spy.Ids({WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
    for (const auto& m : spy.Messages()) {
        if (m.message == WM_SIZE) {
            // The client size is the outer size less a border of 1 on each side: 100 - 2 and 60 -
            // 2.
            EXPECT_EQ(LOWORD(m.lParam), 98);
            EXPECT_EQ(HIWORD(m.lParam), 58);
        }
        if (m.message == WM_MOVE) {
            // 21 + 1 and 30 + 1: the window's position in the parent plus its border.
            EXPECT_EQ(LOWORD(m.lParam), 22); // client origin in the parent's client area
            EXPECT_EQ(HIWORD(m.lParam), 31);
        }
    }
    RECT r;
    GetWindowRect(w, &r);
    // Parent origin 10 plus 21 gives 31, and 10 plus 30 gives 40. The client origin lies one
    // border further in, at (32, 41).
    EXPECT_EQ(r.left, 31);
    EXPECT_EQ(r.top, 40);
    POINT pt{0, 0};
    ClientToScreen(w, &pt);
    EXPECT_EQ(pt.x, 32);
    EXPECT_EQ(pt.y, 41);
    ScreenToClient(parent, &pt);
    EXPECT_EQ(pt.x, 22);
    POINT pts[2] = {{0, 0}, {5, 5}};
    MapWindowPoints(w, parent, pts, 2);
    // The client origin is 22 in the parent's coordinates, and the second point adds 5.
    EXPECT_EQ(pts[1].x, 27);
    spy.Clear();
    // Moving only sends no WM_SIZE.
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(spy.Count(WM_SIZE), 0);
    EXPECT_EQ(spy.Count(WM_MOVE), 1);
}

TEST_F(GeometryTest, ZOrderAndTopmostBands) {
    HWND a = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND b = CreateTestWindow(WS_POPUP | WS_VISIBLE, {50, 50, 150, 150});
    HWND t = CreateTestWindow(WS_POPUP | WS_VISIBLE, {80, 80, 120, 120}, nullptr, {}, WS_EX_TOPMOST);
    // Walks the top-level windows from the top of the stack down.
    auto order = [] {
        std::vector<HWND> windows;
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
            windows.push_back(w);
        return windows;
    };
    // A new window goes to the top of its band, so b lies above a, and the topmost t above both.
    EXPECT_EQ(order(), (std::vector<HWND>{t, b, a}));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{t, a, b})); // a normal window stays below topmost ones
    EXPECT_EQ(WindowFromPoint({90, 90}), t);
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Becoming topmost puts b at the head of that band, above t.
    EXPECT_EQ(order(), (std::vector<HWND>{b, t, a}));
    EXPECT_TRUE(GetWindowLongA(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Losing topmost puts b at the head of the normal band, still above a.
    EXPECT_EQ(order(), (std::vector<HWND>{t, b, a}));
    SetWindowPos(t, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Sending a topmost window to the bottom also takes its topmost style away, as the check below
    // shows.
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, t}));
    EXPECT_FALSE(GetWindowLongA(t, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The second argument names the window to be placed behind, so t lands directly below b.
    SetWindowPos(t, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, t, a}));
}

TEST_F(GeometryTest, OwnedWindowsStayAboveTheirOwner) {
    HWND owner = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND dialog = CreateTestWindow(WS_POPUP | WS_VISIBLE, {50, 50, 150, 150}, owner);
    HWND other = CreateTestWindow(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    EXPECT_EQ(GetTopWindow(nullptr), other);
    // Raising the owner brings its dialog along, and the dialog stays directly above it.
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(nullptr), dialog);
    EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    // A click on the owner activates it without covering its dialog.
    Inject::Click(10, 10);
    system.PumpUntilIdle();
    EXPECT_EQ(GetTopWindow(nullptr), dialog);
}

TEST_F(GeometryTest, ShowWindowTogglesVisibilityThroughAncestors) {
    HWND parent = CreateTestWindow(WS_POPUP, {0, 0, 100, 100});
    HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent);
    MessageSpy spy(parent);
    // The child has WS_VISIBLE itself, but it counts as visible only when its parent is visible
    // too.
    EXPECT_FALSE(IsWindowVisible(child));
    // ShowWindow returns whether the window was visible before, not whether the call succeeded.
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(spy.Count(WM_SHOWWINDOW), 1);
    EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(parent, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(parent));
    RECT r;
    GetClientRect(parent, &r);
    // A popup has no frame, so its maximized client area is as wide as the screen.
    EXPECT_EQ(r.right, 800);
    ShowWindow(parent, SW_RESTORE);
    GetWindowRect(parent, &r);
    // Restoring returns to the rectangle held before maximizing, whose right edge was 100.
    EXPECT_EQ(r.right, 100);
}

} // namespace
