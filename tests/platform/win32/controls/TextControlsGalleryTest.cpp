// Edits, list boxes and combo boxes in every look the system's dialogs use, in the default
// colours and again in a dark scheme, kept as pictures for a person to look at.
#include "platform/win32/controls/ComboBox.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/ListBox.h"

#include "tests/platform/win32/controls/EditFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Saves the screen under build/artefacts in the source tree, wherever the test is run from.
// create_directories gets an error code and so does not throw; a folder that cannot be made shows
// up as a failed screenshot, reported with the picture's name.
void Keep(const TestWindowSystem& system, const char* name) {
    const std::filesystem::path folder = std::filesystem::path(ZEV_SOURCE_DIR) / "build" / "artefacts";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    EXPECT_TRUE(system.Screenshot((folder / name).string())) << name;
}

// Returns the drop-down list combo box.
HWND Fill(ControlFixture& f) {
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    // The rectangle holds edges, not sizes: {10, 10, 170, 32} becomes a control of 160 by 22 at
    // 10, 10. The combo boxes pass 0 as exStyle to go without the sunken edge that the other
    // controls get by default.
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
    // ES_AUTOHSCROLL is left out because it would keep a multi-line edit from wrapping; the text
    // is there to show a wrapped line as well as the hard break.
    make("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, {180, 70, 340, 150},
         "A multi-line remark that wraps at the blanks of its words.\r\nSecond paragraph.");

    HWND list = make("LISTBOX", LBS_NOTIFY | WS_VSCROLL, {10, 160, 170, 260}, "");
    for (const char* name : {"Route Kiel - Oslo", "Route Aarhus", "Harbour approach", "Fairway", "Anchorage",
                             "Canal", "Pilot station", "Roads"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    // The height of a drop-down combo box includes its list, so these 140 pixels cover the field
    // and the opened list together.
    HWND levels = make("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, {180, 160, 340, 300}, "", 0);
    HWND scales = make("COMBOBOX", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, {180, 190, 260, 290}, "", 0);
    for (const char* level : {"Overview", "World", "General nautical", "Coastal", "Coastal approach", "Approach"})
        SendMessageA(levels, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level));
    for (const char* scale : {"50 000", "25 000", "12 500"})
        SendMessageA(scales, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(scale));
    SendMessageA(levels, CB_SETCURSEL, 3, 0);
    // CBS_SORT orders the strings as 12 500, 25 000, 50 000, so index 1 is "25 000".
    SendMessageA(scales, CB_SETCURSEL, 1, 0);
    HWND simple = make("COMBOBOX", CBS_SIMPLE, {270, 190, 340, 260}, "", 0);
    for (const char* mode : {"Base", "Stand", "Full"})
        SendMessageA(simple, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
    SendMessageA(simple, CB_SETCURSEL, 1, 0);
    SetFocus(focused);
    // Characters 0 to 8 are "Waypoint", which puts selected and plain text side by side. The focus
    // is set first, since an edit without ES_NOHIDESEL hides its selection while it lacks the
    // focus.
    SendMessageA(focused, EM_SETSEL, 0, 8);
    f.system.PumpUntilIdle();
    return levels;
}

} // namespace

TEST(TextControlsGallery, DefaultAndDarkColours) {
    ControlFixture f(400, 320);
    HWND levels = Fill(f);
    Keep(f.system, "text-controls-default.png");
    HWND focus = GetFocus();
    ASSERT_NE(focus, nullptr);
    RECT rect;
    GetWindowRect(focus, &rect);
    // Just inside the lower right corner and past the end of the short text, so the sample is
    // background and not part of a letter.
    const int dayBackground = f.system.PixelAt(rect.right - 6, rect.bottom - 5);

    const INT elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_3DFACE, COLOR_BTNTEXT, COLOR_HIGHLIGHT,
                            COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    const COLORREF dark[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255),
                             RGB(128, 0, 0), RGB(255, 255, 255), RGB(192, 192, 192)};
    // The count must match both arrays, which pair up by index. COLOR_WINDOW, the background of an
    // enabled edit, turns black here.
    ASSERT_TRUE(SetSysColors(7, elements, dark));
    // Opened only after the colour change, so that the second picture shows the list in the dark
    // scheme too.
    SendMessageA(levels, CB_SHOWDROPDOWN, TRUE, 0);
    f.system.PumpUntilIdle();
    Keep(f.system, "text-controls-dark.png");
    EXPECT_NE(f.system.PixelAt(rect.right - 6, rect.bottom - 5), dayBackground) << "the edit follows the scheme";
}
