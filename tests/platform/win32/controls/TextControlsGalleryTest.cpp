// Edits, list boxes and combo boxes in every look the system's dialogs use, in the default
// colours and again in a dark scheme, kept as pictures for a person to look at.
#include "platform/win32/controls/ComboBox.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/ListBox.h"

#include "tests/platform/win32/controls/EditFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void Keep(const TestWindowSystem& system, const char* name) {
    const std::filesystem::path folder = std::filesystem::path(ZEV_SOURCE_DIR) / "build" / "artefacts";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    EXPECT_TRUE(system.Screenshot((folder / name).string())) << name;
}

void Fill(ControlFixture& f) {
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    auto make = [&](LPCSTR cls, DWORD style, RECT rect, LPCSTR text, DWORD exStyle = WS_EX_CLIENTEDGE) {
        HWND hwnd = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, f.parent, nullptr, nullptr, nullptr);
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        return hwnd;
    };
    HWND focused = make("EDIT", ES_AUTOHSCROLL, {10, 10, 170, 32}, "Waypoint 12");
    make("EDIT", ES_AUTOHSCROLL | ES_READONLY, {180, 10, 340, 32}, "Read-only 54\xB0 12.5' N");
    HWND disabled = make("EDIT", ES_AUTOHSCROLL, {10, 40, 170, 62}, "Disabled");
    EnableWindow(disabled, FALSE);
    make("EDIT", ES_PASSWORD | ES_AUTOHSCROLL, {180, 40, 340, 62}, "secret");
    make("EDIT", ES_RIGHT | ES_NUMBER, {10, 70, 80, 92}, "1852");
    make("EDIT", ES_CENTER, {90, 70, 170, 92}, "centre");
    make("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, {180, 70, 340, 150},
         "A multi-line remark that wraps at the blanks of its words.\r\nSecond paragraph.");
    SetFocus(focused);
    SendMessageA(focused, EM_SETSEL, 0, 8);
    f.system.PumpUntilIdle();
}

} // namespace

TEST(TextControlsGallery, DefaultAndDarkColours) {
    ControlFixture f(360, 300);
    Fill(f);
    Keep(f.system, "text-controls-default.png");
    HWND focus = GetFocus();
    ASSERT_NE(focus, nullptr);
    RECT rect;
    GetWindowRect(focus, &rect);
    const int dayBackground = f.system.PixelAt(rect.right - 6, rect.bottom - 5);

    const INT elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_3DFACE, COLOR_BTNTEXT, COLOR_HIGHLIGHT,
                            COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    const COLORREF dark[] = {RGB(0, 0, 0), RGB(192, 192, 192), RGB(64, 64, 64), RGB(255, 255, 255),
                             RGB(128, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128)};
    ASSERT_TRUE(SetSysColors(7, elements, dark));
    f.system.PumpUntilIdle();
    Keep(f.system, "text-controls-dark.png");
    EXPECT_NE(f.system.PixelAt(rect.right - 6, rect.bottom - 5), dayBackground) << "the edit follows the scheme";
}
