/*
 * Checks the static control in its text, shape, bitmap and icon styles by what it draws and what
 * it tells its parent. The fixture creates statics in a parent window that records WM_COMMAND
 * values and counts its own clicks. Drawing is checked by reading the test screen: ScreenRgb gives
 * one pixel's colour, and Ink gives the box around whatever differs from the background. Static
 * pumps the messages after creating a control, so it is painted when a test looks at it, but later
 * changes to how it looks need another pump.
 */
#include "platform/win32/controls/Static.h"

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/Screen.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct StaticTest : ::testing::Test {
    // Declared first, so that it is built before the parent window and destroyed after the other
    // members.
    TestWindowSystem system{320, 240};
    // The whole wParam is kept: the control's id in the low word and the notification code in the
    // high word.
    std::vector<WPARAM> commands;
    int parentClicks = 0;
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 220}, nullptr,
                                   [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                       if (message == WM_COMMAND)
                                           commands.push_back(wParam);
                                       if (message == WM_LBUTTONDOWN)
                                           ++parentClicks;
                                       return std::nullopt;
                                   });
    HWND Static(DWORD style, LPCSTR text = "", RECT r = {10, 10, 210, 50}, int id = 7) {
        HWND s = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                                 nullptr);
        system.PumpUntilIdle();
        return s;
    }
    COLORREF ScreenRgb(int x, int y) const {
        PALETTEENTRY e = Screen::Instance().Palette()[static_cast<std::size_t>(system.PixelAt(x, y))];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    // The box of the pixels in the control's client area that differ from its top-left pixel,
    // in client coordinates; empty when there are none.
    RECT Ink(HWND s) const {
        RECT client;
        GetClientRect(s, &client);
        POINT origin{0, 0};
        ClientToScreen(s, &origin);
        // Works only while the top-left pixel is bare, which holds for the texts and icons
        // measured here.
        int background = system.PixelAt(origin.x, origin.y);
        // Starts inside out, with left at the far right and right at 0, so the first ink pixel
        // sets all four sides. Without ink, left stays greater than right, which is what callers
        // test for.
        RECT box{client.right, client.bottom, 0, 0};
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (system.PixelAt(origin.x + x, origin.y + y) != background) {
                    // Right and bottom lie one past the last ink pixel, as in other RECTs.
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
                }
        return box;
    }
};

TEST_F(StaticTest, TextIsAlignedAndWrappedAsTheStyleSays) {
    struct Case {
        const char* name;
        DWORD style;
        const char* text;
        bool nearLeft, nearRight, twoLines;
    } cases[] = {
        {"left", SS_LEFT, "Depth", true, false, false},
        {"right", SS_RIGHT, "Depth", false, true, false},
        {"centre", SS_CENTER, "Depth", false, false, false},
        {"left wraps at words", SS_LEFT, "Safety contour depth and the safety depth", true, false, true},
        {"no word wrap", SS_LEFTNOWORDWRAP, "Safety contour depth and the safety depth", true, true, false},
        {"simple is one line", SS_SIMPLE, "Safety contour depth and the safety depth", true, true, false},
    };
    for (const Case& c : cases) {
        // The control is 200 by 50 pixels. Ink within 5 pixels of a side counts as near it, and
        // ink below 25 means a second line.
        HWND s = Static(c.style, c.text, {10, 10, 210, 60});
        RECT ink = Ink(s);
        ASSERT_LT(ink.left, ink.right) << c.name << ": draws something";
        EXPECT_EQ(ink.left < 5, c.nearLeft) << c.name;
        // The long texts that do not wrap are cut off at the right edge, so they count as near
        // both sides.
        EXPECT_EQ(ink.right > 195, c.nearRight) << c.name;
        // Just the centred text comes here, and the middle of its ink must be the middle of the
        // control, 100, give or take 3.
        if (!c.nearLeft && !c.nearRight) {
            EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3) << c.name;
        }
        EXPECT_EQ(ink.bottom > 25, c.twoLines) << c.name;
        // The next case uses the same place, and the old control would cover it.
        DestroyWindow(s);
    }
}

// A one-line label in a static a little lower than its font's line (a sunken field of a dialog
// template at a larger font) shows every pixel of its ink: the blank leading above the capitals
// gives way, not the descenders ("Dead reckoning" read "Dead reckonina").
TEST_F(StaticTest, AOneLineTextInAStaticLowerThanItsLineKeepsItsDescenders) {
    LOGFONTA lf{};
    // A negative height asks for the size of the characters without the internal leading, so the
    // line is higher than 11 pixels by that leading.
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&lf);
    const TEXTMETRICA metrics = FontMetricsOn(parent, font);
    // Without leading, the last height tried below would equal the full line and the test would
    // prove nothing.
    ASSERT_GT(metrics.tmInternalLeading, 0);
    // Counts ink pixels instead of taking a box, so a lost row shows up even if the text has moved
    // up or down.
    auto inkCount = [&](int height, DWORD style) {
        HWND s = Static(style, "Dead reckoning", {10, 60, 210, 60 + height});
        // The control was first painted in its default font, so the new font needs another pump
        // before the pixels are read.
        SendMessageA(s, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        system.PumpUntilIdle();
        RECT client;
        GetClientRect(s, &client);
        POINT origin{0, 0};
        ClientToScreen(s, &origin);
        const int background = system.PixelAt(origin.x, origin.y);
        int count = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                count += system.PixelAt(origin.x + x, origin.y + y) != background;
        DestroyWindow(s);
        return count;
    };
    for (DWORD style : {DWORD{SS_LEFT}, DWORD{SS_CENTER}, DWORD{SS_LEFTNOWORDWRAP}}) {
        SCOPED_TRACE(style);
        // The count at the full line height is the reference for the two lower controls.
        const int whole = inkCount(metrics.tmHeight, style);
        ASSERT_GT(whole, 0);
        EXPECT_EQ(inkCount(metrics.tmHeight - 1, style), whole) << "one pixel lower than the line";
        EXPECT_EQ(inkCount(metrics.tmHeight - metrics.tmInternalLeading, style), whole) << "without the leading";
    }
    // The statics that used the font were destroyed in inkCount, so nothing holds it any more.
    DeleteObject(font);
}

TEST_F(StaticTest, PrefixUnderlinesTheMnemonicUnlessNoPrefix) {
    HWND plain = Static(SS_LEFT, "Lat", {10, 10, 110, 30});
    HWND marked = Static(SS_LEFT, "La&t", {10, 40, 110, 60});
    HWND literal = Static(SS_LEFT | SS_NOPREFIX, "La&t", {10, 70, 110, 90});
    // The boxes are in client coordinates, so they compare directly although the controls stand
    // below each other.
    RECT a = Ink(plain), b = Ink(marked), c = Ink(literal);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right) << "the '&' takes no room";
    // "Lat" has no descenders, so anything below the baseline must be the underline.
    EXPECT_GT(b.bottom, a.bottom) << "the underline lies below the letters";
    EXPECT_GT(c.right, a.right) << "SS_NOPREFIX shows the '&'";
}

TEST_F(StaticTest, RectanglesFramesAndEdgesUseTheThreeDColours) {
    HWND black = Static(SS_BLACKRECT, "", {10, 10, 40, 40});
    HWND grayFrame = Static(SS_GRAYFRAME, "", {50, 10, 80, 40});
    HWND white = Static(SS_WHITERECT, "", {90, 10, 120, 40});
    HWND etched = Static(SS_ETCHEDHORZ, "", {130, 10, 200, 12});
    (void)black, (void)grayFrame, (void)white, (void)etched;
    // The middle of the 30 by 30 rectangle. The black style takes the dark shadow colour of the
    // scheme, not pure black.
    EXPECT_EQ(ScreenRgb(25, 25), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(ScreenRgb(50, 25), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(ScreenRgb(65, 25), GetSysColor(COLOR_WINDOW)) << "a frame leaves its inside to the parent";
    EXPECT_EQ(ScreenRgb(105, 25), GetSysColor(COLOR_3DHILIGHT));
    // The etched line is two pixels high: a shadow row above a highlight row.
    EXPECT_EQ(ScreenRgb(150, 10), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(ScreenRgb(150, 11), GetSysColor(COLOR_3DHILIGHT));

    HWND sunken = Static(SS_CENTER | SS_SUNKEN, "Source", {10, 60, 110, 80});
    // The control turns the SS_SUNKEN style into an extended window style, and the edge then
    // belongs to the window's frame.
    EXPECT_TRUE(GetWindowLongA(sunken, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    RECT client;
    GetClientRect(sunken, &client);
    // The edge takes one pixel on each side of the 100 pixel width.
    EXPECT_EQ(client.right, 98);
    EXPECT_EQ(ScreenRgb(50, 60), GetSysColor(COLOR_3DSHADOW)) << "the edge's top line";
}

TEST_F(StaticTest, OnlyNotifyingStaticsTakeTheMouse) {
    HWND quiet = Static(SS_LEFT, "Quiet", {10, 10, 110, 30}, 7);
    HWND notify = Static(SS_LEFT | SS_NOTIFY, "Loud", {10, 40, 110, 60}, 8);
    Inject::Click(20, 20);
    system.PumpUntilIdle();
    EXPECT_EQ(parentClicks, 1) << "through the quiet static to its parent";
    EXPECT_TRUE(commands.empty());
    // Two clicks at the same point in quick succession: the first is reported as a click, the
    // second as a double click.
    Inject::Click(20, 50);
    Inject::Click(20, 50);
    system.PumpUntilIdle();
    EnableWindow(notify, FALSE);
    EnableWindow(notify, TRUE);
    // The full list is compared, so it also shows that the quiet static reported nothing.
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(8, STN_CLICKED), MAKEWPARAM(8, STN_DBLCLK),
                                             MAKEWPARAM(8, STN_DISABLE), MAKEWPARAM(8, STN_ENABLE)}));
    EXPECT_EQ(SendMessageA(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, BitmapStaticsTakeTheImageAndItsSize) {
    HWND lamp = Static(SS_BITMAP, "", {10, 10, 60, 60});
    HWND centred = Static(SS_BITMAP | SS_CENTERIMAGE, "", {70, 10, 120, 60});
    HBITMAP first = CreateBitmap(12, 8, 1, 8, nullptr), second = CreateBitmap(6, 6, 1, 8, nullptr);
    // STM_SETIMAGE returns the image that was there before, here none.
    EXPECT_EQ(SendMessageA(lamp, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    RECT r;
    GetClientRect(lamp, &r);
    // The control shrinks from 50 by 50 to the size of its bitmap.
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 8);
    // The old bitmap comes back to the caller and is not deleted: first is used again for the
    // centred static below.
    EXPECT_EQ(SendMessageA(lamp, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessageA(lamp, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
    // Asking for an image type the control does not hold gives 0, not the handle of the other
    // type.
    EXPECT_EQ(SendMessageA(lamp, STM_GETIMAGE, IMAGE_ICON, 0), 0);
    SendMessageA(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first));
    GetClientRect(centred, &r);
    EXPECT_EQ(r.right, 50) << "a centred image keeps the control's size";
    // The controls go before the bitmaps they show, and the test deletes the bitmaps because it
    // created them.
    DestroyWindow(lamp);
    DestroyWindow(centred);
    DeleteObject(first);
    DeleteObject(second);
}

TEST_F(StaticTest, IconStaticsTakeTheirIconByNameOrMessageAndItsSize) {
    // The creation text names the icon: here a stock one, as a template's ordinal would.
    HWND named = Static(SS_ICON, IDI_EXCLAMATION, {10, 10, 20, 20});
    // Stock icons are shared, so loading the same one again gives the handle the control got by
    // name, and the two can be compared.
    HICON exclamation = LoadIconA(nullptr, IDI_EXCLAMATION);
    EXPECT_EQ(SendMessageA(named, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(exclamation));
    RECT r;
    GetClientRect(named, &r);
    // Created at 10 by 10, the control grows to the system's icon size.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    RECT ink = Ink(named);
    EXPECT_LT(ink.left, ink.right) << "the icon is drawn";

    HWND set = Static(SS_ICON, "", {60, 10, 70, 20});
    HICON question = LoadIconA(nullptr, IDI_QUESTION);
    EXPECT_EQ(SendMessageA(set, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(question)), 0);
    // STM_SETICON and STM_SETIMAGE work on the same stored icon, so this returns the one set by
    // the other message.
    EXPECT_EQ(SendMessageA(set, STM_SETICON, reinterpret_cast<WPARAM>(exclamation), 0),
              reinterpret_cast<LRESULT>(question));
    EXPECT_EQ(SendMessageA(set, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(exclamation));
    EXPECT_EQ(SendMessageA(set, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // Both controls showed the exclamation icon at the end, so if a static freed its icon on
    // destruction, the check below would fail.
    DestroyWindow(named);
    DestroyWindow(set);
    IconPicture picture;
    EXPECT_TRUE(GetIconPicture(exclamation, picture)) << "a loaded icon is shared: the static leaves it alone";
}

} // namespace
