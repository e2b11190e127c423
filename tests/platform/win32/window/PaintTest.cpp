/*
 * Checks which windows repaint, in which parts and in which order, and how drawing is clipped by
 * the windows around. Handlers from Painter() note paint rectangles and erases by window. A
 * typical test creates its windows, calls Reset() to drop what creation caused, makes a change,
 * pumps and compares the record. Clipping is tested through the region from GetWindowDrawingArea
 * and through pixels on the screen. Recorded rectangles are in client coordinates, regions and
 * pixels in screen coordinates.
 */
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct PaintTest : ::testing::Test {
    TestWindowSystem system{400, 300};
    std::map<HWND, std::vector<RECT>> painted;
    std::map<HWND, int> erased;

    // The handler holds a pointer to the fixture, so it must not outlive it. An erase is counted
    // and then left to the class brush through nullopt. It arrives while BeginPaint runs, which is
    // why fErase is already false afterwards.
    TestHandler Painter() {
        return [this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_ERASEBKGND)
                ++erased[hwnd];
            if (message != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            painted[hwnd].push_back(ps.rcPaint);
            EXPECT_FALSE(ps.fErase); // the class brush erased it
            EndPaint(hwnd, &ps);
            return 0;
        };
    }
    void Reset() {
        // Pump first, then clear: the other way round, the paints still owed would land in the
        // fresh record.
        system.PumpUntilIdle();
        painted.clear();
        erased.clear();
    }
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PaintTest, ThreeInvalidationsBeforeTheLoopGiveOnePaintOfTheirUnion) {
    HWND w = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, Painter());
    Reset();
    RECT a{0, 0, 10, 10}, b{20, 20, 30, 30}, c{5, 5, 25, 15};
    // The three rectangles span 0 to 30 both ways, and that bounding box is what rcPaint reports.
    // Just b asks for an erase, but the request holds for the merged update, so one erase is
    // counted.
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    InvalidateRect(w, &c, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    system.PumpUntilIdle();
    ASSERT_EQ(painted[w].size(), 1u);
    EXPECT_TRUE(SameRect(painted[w][0], {0, 0, 30, 30}));
    EXPECT_EQ(erased[w], 1);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(PaintTest, ValidateRectRemovesThePaintAndUpdateWindowPaintsAtOnce) {
    HWND w = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, Painter());
    Reset();
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    system.PumpUntilIdle();
    EXPECT_TRUE(painted[w].empty());
    InvalidateRect(w, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT before it returns; the pump after it must find nothing left to
    // paint.
    UpdateWindow(w);
    EXPECT_EQ(painted[w].size(), 1u);
    system.PumpUntilIdle();
    EXPECT_EQ(painted[w].size(), 1u);
}

TEST_F(PaintTest, ChildClippingDecidesWhoIsInvalidated) {
    struct Row {
        const char* name;
        DWORD parentStyle;
        bool childPainted;
    } rows[] = {{"without WS_CLIPCHILDREN children repaint too", 0, true},
                {"with WS_CLIPCHILDREN only the parent", WS_CLIPCHILDREN, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE | row.parentStyle, {0, 0, 200, 200}, nullptr, Painter());
        HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, {50, 50, 100, 100}, parent, Painter());
        Reset();
        InvalidateRect(parent, nullptr, TRUE);
        system.PumpUntilIdle();
        EXPECT_EQ(painted[parent].size(), 1u);
        EXPECT_EQ(painted[child].size(), row.childPainted ? 1u : 0u);
        if (row.childPainted) {
            EXPECT_TRUE(SameRect(painted[child][0], {0, 0, 50, 50}));
        }
        // The child goes with its parent, which clears the screen for the next row.
        DestroyWindow(parent);
    }
}

TEST_F(PaintTest, VisibleRegionsFollowClipStyles) {
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {10, 10, 210, 210});
    HWND lower = CreateTestWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {0, 0, 100, 100}, parent);
    // On the screen lower covers 10 to 110 both ways, and upper 60 to 260 by 60 to 160, cut off on
    // the right where the parent ends at 210. (70, 70) is therefore in both, and upper, once
    // raised, keeps it.
    HWND upper = CreateTestWindow(WS_CHILD | WS_VISIBLE, {50, 50, 250, 150}, parent);
    // Children are created below their siblings: put `upper` above `lower`.
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    POINT origin;
    Region visible;
    ASSERT_TRUE(GetWindowDrawingArea(parent, DrawingArea::Client, origin, visible));
    EXPECT_EQ(origin.x, 10);
    EXPECT_FALSE(visible.Contains(20, 20)); // under a child
    EXPECT_TRUE(visible.Contains(150, 190));
    ASSERT_TRUE(GetWindowDrawingArea(lower, DrawingArea::Client, origin, visible));
    EXPECT_TRUE(visible.Contains(20, 20));
    EXPECT_FALSE(visible.Contains(70, 70)); // the sibling above covers it
    ASSERT_TRUE(GetWindowDrawingArea(upper, DrawingArea::Client, origin, visible));
    EXPECT_TRUE(visible.Contains(209, 100));
    EXPECT_FALSE(visible.Contains(211, 100)); // outside the parent
    EXPECT_TRUE(visible.Contains(70, 70));
    // A top-level window above takes its part from all of them.
    HWND cover = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
    // cover spans 0 to 40: it takes (20, 20) from lower, although lower is a child of another
    // top-level window, and leaves (45, 45).
    ASSERT_TRUE(GetWindowDrawingArea(lower, DrawingArea::Client, origin, visible));
    EXPECT_FALSE(visible.Contains(20, 20));
    EXPECT_TRUE(visible.Contains(45, 45));
    ShowWindow(parent, SW_HIDE);
    // visible still holds the region of the call before; the failing call has to empty it as well
    // as return false.
    EXPECT_FALSE(GetWindowDrawingArea(lower, DrawingArea::Client, origin, visible));
    EXPECT_TRUE(visible.IsEmpty());
    DestroyWindow(cover);
}

TEST_F(PaintTest, UncoveringAWindowPaintsWhatWasUncovered) {
    HWND below = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, nullptr, Painter());
    HWND above = CreateTestWindow(WS_POPUP | WS_VISIBLE, {50, 50, 100, 100}, nullptr, Painter());
    Reset();
    // The move takes above from columns 50 to 100 over to 150 to 200, so below owes a paint for
    // just the old square. Hiding it later uncovers the second square.
    SetWindowPos(above, nullptr, 150, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    system.PumpUntilIdle();
    ASSERT_EQ(painted[below].size(), 1u);
    EXPECT_TRUE(SameRect(painted[below][0], {50, 50, 100, 100}));
    EXPECT_EQ(erased[below], 1);
    ASSERT_EQ(painted[above].size(), 1u); // moved: paints all of itself
    Reset();
    ShowWindow(above, SW_HIDE);
    system.PumpUntilIdle();
    ASSERT_EQ(painted[below].size(), 1u);
    EXPECT_TRUE(SameRect(painted[below][0], {150, 50, 200, 100}));
    EXPECT_TRUE(painted[above].empty());
}

TEST_F(PaintTest, TransparentWindowsPaintAfterTheirSiblings) {
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 200}, nullptr, Painter());
    HWND glass = CreateTestWindow(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, parent, Painter(), WS_EX_TRANSPARENT);
    HWND solid = CreateTestWindow(WS_CHILD | WS_VISIBLE, {50, 50, 150, 150}, parent, Painter());
    Reset();
    std::vector<HWND> order;
    // These handlers replace the painters. glass was created first and so lies on top, and it is
    // invalidated first, yet solid has to paint before it.
    for (HWND w : {glass, solid})
        SetTestHandler(w, [&order](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT)
                return std::nullopt;
            order.push_back(hwnd);
            ValidateRect(hwnd, nullptr);
            return 0;
        });
    InvalidateRect(glass, nullptr, TRUE);
    InvalidateRect(solid, nullptr, TRUE);
    system.PumpUntilIdle();
    EXPECT_EQ(order, (std::vector<HWND>{solid, glass}));
    // The transparent window hides nothing of the window beneath it.
    POINT origin;
    Region visible;
    // Of the children, glass alone covers (10, 10), and a transparent child is not cut out for
    // WS_CLIPCHILDREN; (60, 60) is under solid and is cut.
    GetWindowDrawingArea(parent, DrawingArea::Client, origin, visible);
    EXPECT_TRUE(visible.Contains(10, 10));
    EXPECT_FALSE(visible.Contains(60, 60));
}

// A DC kept for long (the sprite stacks keep theirs) clips by the windows as they are when it
// draws, not as they were when it was obtained: a dialog that comes above the window later keeps
// its pixels.
TEST_F(PaintTest, AWindowDcKeptForLongClipsByTheWindowsAsTheyAreWhenItDraws) {
    HWND map = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    Reset();
    HDC kept = GetDC(map);
    HBRUSH ink = CreateSolidBrush(PALETTEINDEX(1));
    // The index the brush ends up as is read from a drawn pixel instead of assumed.
    const int inkIndex = [&] {
        RECT one{0, 0, 1, 1};
        FillRect(kept, &one, ink);
        return system.PixelAt(0, 0);
    }();
    HWND dialog = nullptr;
    // The rows build on one another, each starting from the windows as the last one left them, so
    // their order matters. The lambdas capture by reference because the first sets dialog for the
    // others. (-1, -1) is off the screen, for rows that have nothing to spare.
    const struct Row {
        const char* name;
        std::function<void()> change;
        POINT spared; // on the screen
        POINT inked;
    } rows[] = {
        {"a dialog shown above", [&] { dialog = CreateTestWindow(WS_POPUP | WS_VISIBLE, {50, 50, 150, 150}); },
         {100, 100}, {20, 20}},
        {"the dialog moved", [&] { SetWindowPos(dialog, nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         {130, 130}, {100, 100}},
        {"the window raised above it", [&] { SetWindowPos(map, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {-1, -1}, {130, 130}},
        {"the dialog raised again and hidden", [&] {
             SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
             ShowWindow(dialog, SW_HIDE);
         },
         {-1, -1}, {140, 140}},
        {"the window moved", [&] { MoveWindow(map, 200, 0, 200, 200, TRUE); }, {20, 20}, {220, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        system.PumpUntilIdle();
        // Read after the pump, so that repaints caused by the change are not mistaken for drawing
        // through the kept DC.
        const int before = system.PixelAt(row.spared.x, row.spared.y);
        // These are client coordinates: after the last row moves the window to x = 200, the same
        // rectangle lands on columns 200 to 399, so (220, 20) is inked and (20, 20), the old
        // place, is not.
        RECT all{0, 0, 200, 200};
        FillRect(kept, &all, ink);
        EXPECT_EQ(system.PixelAt(row.spared.x, row.spared.y), before) << "spared";
        EXPECT_EQ(system.PixelAt(row.inked.x, row.inked.y), inkIndex) << "drawn";
    }
    DeleteObject(ink);
    ReleaseDC(map, kept);
}

// A list that moves its selection paints at once (UpdateWindow) while the dialog it lies in,
// just shown, still owes its own paint: the dialog's later erase, which no WS_CLIPCHILDREN
// keeps off its children, wiped the list, and nothing painted it again until a click. A window
// painted at once paints after the ancestors that owe a paint over it.
TEST_F(PaintTest, AChildPaintedAtOnceIsNotWipedByTheParentsPaintThatWasOwed) {
    const struct Row {
        const char* name;
        DWORD middleStyle; // the style of the window between the top-level one and the child
    } rows[] = {{"the parent owes it", 0}, {"the grandparent owes it", WS_CLIPCHILDREN}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A zone, a dialog in it, a list in the dialog; the top two without WS_CLIPCHILDREN.
        HWND zone = CreateTestWindow(WS_POPUP, {0, 0, 300, 200}, nullptr, Painter());
        // With WS_CLIPCHILDREN the dialog's erase keeps off the list, but the zone, without the
        // style, would still erase across it.
        HWND dialog = CreateTestWindow(WS_CHILD | WS_VISIBLE | row.middleStyle, {10, 10, 290, 190}, zone, Painter());
        HWND list = CreateTestWindow(WS_CHILD | WS_VISIBLE, {20, 20, 200, 150}, dialog,
                                     [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                         // Reporting the erase as done leaves the black from
                                         // WM_PAINT as the list's one mark.
                                         if (message == WM_ERASEBKGND)
                                             return 1;
                                         if (message != WM_PAINT)
                                             return std::nullopt;
                                         PAINTSTRUCT ps;
                                         HDC hdc = BeginPaint(hwnd, &ps);
                                         FillRect(hdc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                                         EndPaint(hwnd, &ps);
                                         return 0;
                                     });
        Reset();
        // The zone was created hidden, so showing it makes the zone and the dialog owe a paint.
        // UpdateWindow then asks for the list's paint while they still do.
        ShowWindow(zone, SW_SHOWNA);
        UpdateWindow(list);
        system.PumpUntilIdle();
        EXPECT_EQ(painted[zone].size(), 1u);
        // The list starts at 10 + 20 = 30, so (100, 100) is in it, while (5, 5) shows the bare
        // zone. An erase by the zone after the list's paint would leave the same colour at both.
        EXPECT_NE(system.PixelAt(100, 100), system.PixelAt(5, 5)) << "the list keeps its black";
        DestroyWindow(zone);
    }
}

} // namespace
