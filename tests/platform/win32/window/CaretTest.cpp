/*
 * The caret is tested through the pixels it inverts on the test screen, with a clock that the
 * tests advance by hand. Creating it leaves it hidden; showing, moving, blinking and hiding then
 * change the pixels, and taking it away must bring back the white beneath. The pending paints are
 * pumped first, so the white reference is read from a painted window.
 */
#include "platform/win32/window/Caret.h"

#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

// A white window whose painting fills its client area white again, so that any pixel left
// inverted after a paint is the caret's.
struct CaretFixture {
    TestWindowSystem system;
    // The popup has no frame, so its client area starts at screen (10, 10) and measures 100 by 50.
    HWND hwnd = CreateTestWindow(WS_POPUP | WS_VISIBLE, {10, 10, 110, 60});
    // Screen (60, 50) is client (50, 40), which no caret in these tests covers.
    int White() const { return system.PixelAt(60, 50); }
    int At(int x, int y) const { return system.PixelAt(10 + x, 10 + y); }
};

} // namespace

TEST(Caret, BlinksOnTheClockByInversionAndRestoresThePixels) {
    CaretFixture f;
    f.system.PumpUntilIdle();
    int white = f.White();
    ASSERT_TRUE(CreateCaret(f.hwnd, nullptr, 2, 10));
    ASSERT_TRUE(SetCaretPos(5, 5));
    EXPECT_EQ(f.At(5, 5), white) << "a new caret is hidden";
    ASSERT_TRUE(ShowCaret(f.hwnd));
    int inverted = f.At(5, 5);
    EXPECT_NE(inverted, white);
    // A caret of 2 by 10 at (5, 5) covers x 5 to 6 and y 5 to 14, so this is its last pixel.
    EXPECT_EQ(f.At(6, 14), inverted);
    EXPECT_EQ(f.At(7, 5), white) << "two pixels wide";

    UINT blink = GetCaretBlinkTime();
    f.system.AdvanceAndPump(blink);
    EXPECT_EQ(f.At(5, 5), white) << "off after one period";
    f.system.AdvanceAndPump(blink);
    EXPECT_EQ(f.At(5, 5), inverted) << "on after two";

    POINT pos{};
    ASSERT_TRUE(SetCaretPos(20, 3));
    ASSERT_TRUE(GetCaretPos(&pos));
    EXPECT_EQ(pos.x, 20);
    EXPECT_EQ(pos.y, 3);
    EXPECT_EQ(f.At(5, 5), white) << "moving takes the caret away from its old place";
    EXPECT_EQ(f.At(20, 3), inverted) << "and shows it at once at the new one";

    ASSERT_TRUE(DestroyCaret());
    EXPECT_EQ(f.At(20, 3), white);
    EXPECT_FALSE(ShowCaret(f.hwnd));
}

TEST(Caret, ShowsAndHidesCountAndPaintingNeverMeetsIt) {
    CaretFixture f;
    f.system.PumpUntilIdle();
    int white = f.White();
    ASSERT_TRUE(CreateCaret(f.hwnd, nullptr, 1, 8));
    ShowCaret(f.hwnd);
    int inverted = f.At(0, 0);
    ASSERT_NE(inverted, white);

    // The hide count goes to 1, then 2, and the one show brings it back to 1, so the caret stays
    // off until the ShowCaret further down.
    HideCaret(f.hwnd);
    HideCaret(nullptr);
    ShowCaret(nullptr);
    EXPECT_EQ(f.At(0, 0), white) << "two hides need two shows";
    // An odd number of periods: a caret that wrongly blinked from off would end up on.
    f.system.AdvanceAndPump(GetCaretBlinkTime() * 3);
    EXPECT_EQ(f.At(0, 0), white) << "a hidden caret does not blink";
    ShowCaret(f.hwnd);
    EXPECT_EQ(f.At(0, 0), inverted);

    // A repaint of the whole window with the caret on: BeginPaint takes it off first and
    // EndPaint puts it back, so the caret stays a single inversion.
    InvalidateRect(f.hwnd, nullptr, TRUE);
    f.system.PumpUntilIdle();
    // A second inversion over the first would read as white here.
    EXPECT_EQ(f.At(0, 0), inverted);
    HideCaret(f.hwnd);
    EXPECT_EQ(f.At(0, 0), white);

    HWND other = CreateTestWindow(WS_POPUP | WS_VISIBLE, {200, 10, 260, 60});
    EXPECT_FALSE(ShowCaret(other)) << "only the caret's window shows it";
    DestroyWindow(f.hwnd);
    EXPECT_FALSE(SetCaretPos(1, 1)) << "the caret goes with its window";
}

TEST(Caret, BlinkTimeIsSettableAndZeroIsRefused) {
    TestWindowSystem system;
    UINT before = GetCaretBlinkTime();
    EXPECT_FALSE(SetCaretBlinkTime(0));
    EXPECT_TRUE(SetCaretBlinkTime(250));
    EXPECT_EQ(GetCaretBlinkTime(), 250u);
    // The blink time is put back so that later tests do not inherit 250.
    SetCaretBlinkTime(before);
}
