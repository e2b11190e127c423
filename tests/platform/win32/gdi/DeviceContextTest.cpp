/*
 * Checks the device-context side of the GDI layer by calling it and reading back return values, DC
 * state or raw palette indices. A test that draws takes either the screen DC, after sizing the
 * screen with Screen::Reset, or a MemorySurface that brings its own DC. The system colours and
 * their change hook are shared by the whole process, so a test that changes them has to put them
 * back for those that run later.
 */
#include "GdiFixture.h"

#include "platform/win32/gdi/Screen.h"

namespace {

TEST(DeviceContext, ScreenDcCoversTheScreenAndMarksItChanged) {
    Screen::Reset(64, 48);
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 48);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), 20);
    EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
    std::uint64_t before = Screen::Instance().ChangeCount();
    // The rectangle hangs over the right and bottom edges of the 64 x 48 screen, so clipping
    // leaves columns 60 to 63 and rows 40 to 47. Row 47, column 63 is the last pixel inside, and
    // row 39 lies just above it.
    RECT r{60, 40, 70, 50};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_GT(Screen::Instance().ChangeCount(), before);
    Surface s = Screen::Instance().GetSurface();
    EXPECT_EQ(s.Row(47)[63], 255);
    EXPECT_EQ(s.Row(39)[63], 0);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "a released DC is stale";
}

TEST(DeviceContext, CreateDcDisplayOnly) {
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(CreateDC("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
}

TEST(DeviceContext, StaleAndForeignHandlesFail) {
    MemorySurface m(4, 4);
    HDC dead = CreateCompatibleDC(nullptr);
    DeleteDC(dead);
    RECT r{0, 0, 2, 2};
    EXPECT_FALSE(FillRect(dead, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(SelectObject(dead, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(SetPixel(dead, 0, 0, 0), CLR_INVALID);
    // A pen is not a brush.
    EXPECT_FALSE(FillRect(m.dc(), &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_PEN))));
    EXPECT_EQ(SelectObject(m.dc(), nullptr), nullptr);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x1234)), nullptr);
}

TEST(DeviceContext, StockObjectsSurviveDeleteObject) {
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), OBJ_PAL);
    EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT);
}

TEST(DeviceContext, SelectObjectReturnsPreviousAndSaveRestore) {
    MemorySurface m(4, 4);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(m.dc(), red);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(m.dc(), OBJ_PEN), red);
    // Saves the red pen together with the default OPAQUE background mode. The restore has to bring
    // back both and drop the saved level, which is why a second restore to the same level fails.
    int level = SaveDC(m.dc());
    SelectObject(m.dc(), GetStockObject(WHITE_PEN));
    SetBkMode(m.dc(), TRANSPARENT);
    EXPECT_TRUE(RestoreDC(m.dc(), level));
    EXPECT_EQ(GetCurrentObject(m.dc(), OBJ_PEN), red);
    EXPECT_EQ(GetBkMode(m.dc()), OPAQUE);
    EXPECT_FALSE(RestoreDC(m.dc(), level)) << "the saved state was used up";
    // Takes the red pen out of the DC first, as GDI does not allow deleting a pen that is still
    // selected.
    SelectObject(m.dc(), old);
    EXPECT_TRUE(DeleteObject(red));
}

TEST(DeviceContext, CompatibleBitmapOfFreshMemoryDcIsMonochrome) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a one-pixel monochrome bitmap, and compatibility follows the selected
    // bitmap, not the screen.
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
    BITMAP info{};
    ASSERT_EQ(GetObject(mono, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
    GetObject(colour, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 8);
    EXPECT_EQ(info.bmWidthBytes, 8);
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 8), nullptr);
    ReleaseDC(nullptr, screen);
    DeleteObject(mono);
    DeleteObject(colour);
    DeleteDC(dc);
}

TEST(DeviceContext, FillRectUsesSystemColourValuesAndStaticIndices) {
    MemorySurface m(4, 4);
    m.Fill(0);
    RECT r{1, 1, 3, 3};
    // COLOR_WINDOW + 1 as a brush: white, static index 255.
    FillRect(m.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)));
    EXPECT_EQ(m.Picture(0), Rows({"....", ".##.", ".##.", "...."}));
    EXPECT_EQ(m.At(1, 1), 255);
    RECT all{0, 0, 4, 4};
    FillRect(m.dc(), &all, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(m.At(0, 0), 7) << "192,192,192 is static entry 7";
    FillRect(m.dc(), &all, GetSysColorBrush(COLOR_INFOBK));
    EXPECT_EQ(m.At(0, 0), 246) << "255,255,225 is nearest to the cream static colour";
}

TEST(DeviceContext, SetSysColorsChangesBrushesAndCallsTheHook) {
    // Static, so that the lambda can count without a capture. The value outlives the test body,
    // hence the reset on the next line for repeated runs.
    static int calls = 0;
    calls = 0;
    auto previous = SetSystemColorsChangedHook([] { ++calls; });
    INT index = COLOR_BTNFACE;
    COLORREF red = RGB(255, 0, 0);
    EXPECT_TRUE(SetSysColors(1, &index, &red));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), red);
    MemorySurface m(2, 2);
    RECT all{0, 0, 2, 2};
    FillRect(m.dc(), &all, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(m.At(0, 0), 249);
    EXPECT_EQ(calls, 1);
    // Colours and hook outlive this test, so both go back. The count is read before this, so
    // whatever the reset does to the hook has no effect on it.
    ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    SetSystemColorsChangedHook(previous);
}

TEST(DeviceContext, FrameRectAndInvertRect) {
    MemorySurface m(5, 5);
    m.Fill(255);
    RECT r{0, 0, 4, 4};
    FrameRect(m.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(m.Picture(), Rows({"####.", "#..#.", "#..#.", "####.", "....."}));
    RECT inner{1, 1, 3, 3};
    InvertRect(m.dc(), &inner);
    EXPECT_EQ(m.At(1, 1), 0);
    InvertRect(m.dc(), &inner);
    EXPECT_EQ(m.At(1, 1), 255);
}

TEST(DeviceContext, FocusRectTwiceRestores) {
    MemorySurface m(7, 6);
    m.Fill(7);
    auto before = m.Pixels();
    RECT r{0, 0, 7, 6};
    DrawFocusRect(m.dc(), &r);
    EXPECT_NE(m.Pixels(), before);
    // Inverting index 7 gives 248 while the neighbour stays 7, since the dots take alternate
    // pixels. A second XOR with 0xFF undoes the first.
    EXPECT_EQ(m.At(0, 0), 7 ^ 0xFF);
    EXPECT_EQ(m.At(1, 0), 7);
    DrawFocusRect(m.dc(), &r);
    EXPECT_EQ(m.Pixels(), before);
}

TEST(DeviceContext, DrawEdgeRaisedUsesTheClassicColours) {
    MemorySurface m(4, 4);
    m.Fill(0);
    RECT r{0, 0, 4, 4};
    DrawEdge(m.dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // Outer ring: light (7) top-left, dark shadow (0) bottom-right; inner: highlight (255),
    // shadow (248); the middle button face (7).
    const std::uint8_t expected[16] = {7, 7, 7, 0, 7, 255, 248, 0, 7, 248, 248, 0, 0, 0, 0, 0};
    auto p = m.Pixels();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], expected[i]) << "pixel " << i % 4 << "," << i / 4;
    // A raised edge is two rings of one pixel, and BF_ADJUST moves r inside them: left 0 + 2,
    // right 4 - 2. On 4 x 4 pixels the rings use up everything, so r ends empty.
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 2);
}

TEST(DeviceContext, SetPixelGetPixel) {
    MemorySurface m(3, 3);
    // SetPixel returns the colour that was really stored, not the one asked for: 250,10,10 lands
    // on the static red at index 249.
    EXPECT_EQ(SetPixel(m.dc(), 1, 1, RGB(250, 10, 10)), RGB(255, 0, 0));
    EXPECT_EQ(m.At(1, 1), 249);
    EXPECT_EQ(GetPixel(m.dc(), 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc(), 3, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(m.dc(), -1, 0, 0), CLR_INVALID);
}

} // namespace
