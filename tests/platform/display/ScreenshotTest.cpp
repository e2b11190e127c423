/*
 * Checks how the screen's palette-indexed pixels turn into colours, how the display starts and
 * stops without a real screen, and how SDL keys become virtual keys. The screenshot tests write a
 * PNG, decode it again with libpng and compare its size or pixels with what the window system
 * holds. Environment variables steer the display tests; they belong to the whole process, so a
 * value set or cleared in one test is still in force in those that run after it.
 */
#include "platform/display/Display.h"
#include "platform/display/PaletteConversion.h"
#include "platform/display/Screenshot.h"
#include "platform/display/SdlPresenter.h"
#include "platform/win32/gdi/Screen.h"
#include "tests/support/WindowTest.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // Rows are packed at three bytes a pixel with no padding: in an image 320 wide, pixel (100,
    // 15) starts at byte (15 * 320 + 100) * 3 = 14700. The caller must keep x and y inside the
    // image.
    std::array<int, 3> At(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Width and height are filled in last, so an image of size 0 by 0 means that the file could not be
// read.
Image ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it; libpng
    // then converts whatever the file holds to RGB bytes.
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
        return {};
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

// A COLORREF holds red in its lowest byte, so RGB(0, 128, 128), which is 0x808000, gives {0, 128,
// 128}.
std::array<int, 3> Rgb(COLORREF c) { return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)}; }

TEST(Screenshot, NestedFramedWindowsAreDrawnInTheSystemColours) {
    TestWindowSystem system(320, 240);
    HWND main = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_CLIPCHILDREN, {10, 10, 310, 230}, nullptr, {},
                                 0, "Main");
    HWND dialog = CreateTestWindow(WS_CHILD | WS_VISIBLE | WS_DLGFRAME, {10, 10, 150, 120}, main);
    HWND bordered = CreateTestWindow(WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 10, 80, 60}, dialog);
    HWND sunken = CreateTestWindow(WS_CHILD | WS_VISIBLE, {160, 10, 280, 120}, main, {}, WS_EX_CLIENTEDGE);
    system.PumpUntilIdle();
    std::string path = testing::TempDir() + "/zev-nested-windows.png";
    ASSERT_TRUE(system.Screenshot(path));
    Image image = ReadPng(path);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    // The PNG is exactly the screen through the palette.
    EXPECT_EQ(image.rgb, Screen::Instance().ToRgb());
    POINT origin{0, 0};
    // The image is in screen coordinates, so a point of the client area has to be moved by the
    // client origin, which lies below the caption.
    ClientToScreen(main, &origin);
    EXPECT_EQ(image.At(100, 15), Rgb(GetSysColor(COLOR_ACTIVECAPTION))); // the caption of the active window
    EXPECT_EQ(image.At(origin.x + 100, origin.y + 180), Rgb(GetSysColor(COLOR_WINDOW))); // client background
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(image.At(r.left + 2, r.top + 20), Rgb(GetSysColor(COLOR_3DFACE))); // dialog frame, inner ring
    // A RECT's right edge is exclusive; the last column of the window is right - 1.
    EXPECT_EQ(image.At(r.right - 1, r.top + 20), Rgb(GetSysColor(COLOR_3DDKSHADOW)));
    GetWindowRect(bordered, &r);
    EXPECT_EQ(image.At(r.left, r.top + 5), Rgb(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(image.At(r.left + 1, r.top + 5), Rgb(GetSysColor(COLOR_WINDOW)));
    GetWindowRect(sunken, &r);
    // A client edge looks sunken, so its outer line on the left is in shadow.
    EXPECT_EQ(image.At(r.left, r.top + 30), Rgb(GetSysColor(COLOR_3DSHADOW)));
    std::filesystem::remove(path);
}

TEST(Screenshot, WritingToAnUnwritablePlaceFailsAndNamesIt) {
    TestWindowSystem system(64, 64);
    auto result = WriteScreenshot("/nonexistent-directory/shot.png");
    ASSERT_FALSE(result.HasValue());
    EXPECT_NE(result.ErrorMessage().find("/nonexistent-directory/shot.png"), std::string::npos);
}

TEST(PaletteConversion, FollowsThePaletteWithoutTouchingPixels) {
    TestWindowSystem system(64, 64);
    Screen& screen = Screen::Instance();
    Surface s = screen.GetSurface();
    s.Row(3)[5] = 100;
    s.Row(0)[0] = 0;
    std::vector<std::uint32_t> out(64 * 64);
    // The last argument is the length of a row in bytes: 64 pixels of 4 bytes. This first result
    // is overwritten below; it shows that a palette change between two conversions is picked up
    // although the surface stays as it was.
    ConvertToArgb(s, MakeArgbTable(screen.Palette()), out.data(), 64 * 4);
    PALETTEENTRY red{255, 0, 0, 0};
    screen.SetPaletteEntries(100, &red, 1);
    ConvertToArgb(s, MakeArgbTable(screen.Palette()), out.data(), 64 * 4);
    EXPECT_EQ(out[3 * 64 + 5], 0xFFFF0000u);
    EXPECT_EQ(out[0], 0xFF000000u); // index 0, black
}

TEST(Display, HeadlessWhenAskedOrWhenNoDisplayIsReachable) {
    setenv("ZEV_DISPLAY", "headless", 1);
    EXPECT_EQ(Display::Start(), Display::Kind::Headless);
    Display::Stop();
    unsetenv("ZEV_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Display::Start(), Display::Kind::Headless);
    std::string notice = testing::internal::GetCapturedStderr();
    EXPECT_NE(notice.find("headless"), std::string::npos);
    // One newline means that the notice is a single line.
    EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1);
    Display::Stop();
}

TEST(Display, ScreenshotIsWrittenOnStop) {
    TestWindowSystem system(64, 48);
    std::string path = testing::TempDir() + "/zev-exit-shot.png";
    setenv("ZEV_DISPLAY", "headless", 1);
    // The variable stays set from before Start until after Stop, and is cleared then so that a
    // later Stop does not write the file again.
    setenv("ZEV_SCREENSHOT", path.c_str(), 1);
    Display::Start();
    Display::Stop();
    unsetenv("ZEV_SCREENSHOT");
    Image image = ReadPng(path);
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    std::filesystem::remove(path);
}

TEST(SdlKeys, MapToVirtualKeys) {
    struct Row {
        // Letters go from SDL's lower case to the upper-case virtual key, left and right modifiers
        // to the key without a side, and an unknown key to 0.
        int sdl, vk;
    } rows[] = {{SDLK_a, 'A'},         {SDLK_z, 'Z'},          {SDLK_5, '5'},        {SDLK_F5, VK_F5},
                {SDLK_UP, VK_UP},      {SDLK_RETURN, VK_RETURN}, {SDLK_LALT, VK_MENU}, {SDLK_RSHIFT, VK_SHIFT},
                {SDLK_KP_4, VK_NUMPAD4}, {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_UNKNOWN, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(VirtualKeyFromSdl(row.sdl), row.vk) << SDL_GetKeyName(row.sdl);
}

} // namespace
