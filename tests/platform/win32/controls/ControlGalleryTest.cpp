// Every button and static style, and the scroll bars, on one window: kept as screenshots in
// the default colours and in a dark scheme for a person to look at.
#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/controls/Static.h"

#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A 12 x 12 arrow on a light grey ground, 8 bits per pixel in the default palette's indices.
HBITMAP ArrowBitmap() {
    // One byte per pixel, row after row. CreateBitmap expects rows of an even number of bytes,
    // which 12 is, so no padding is needed.
    std::vector<BYTE> bits(12 * 12, 7); // light grey
    // The arrow points up and widens by two pixels every second row. At y = 4 it covers x 5 to 6,
    // at y = 6 it covers 4 to 7, and at y = 8 and 9 it covers 3 to 8. For y = 2 and 3 the inner
    // range is empty.
    for (int y = 2; y < 10; ++y)
        for (int x = 6 - (y - 2) / 2; x <= 5 + (y - 2) / 2; ++x)
            bits[static_cast<std::size_t>(y * 12 + x)] = 0; // black
    return CreateBitmap(12, 12, 1, 8, bits.data());
}

// Fills a given parent with one control for each style and state. It owns the arrow bitmap, which
// is made before the constructor's body runs and is shared by all the controls that show it; the
// parent stays the caller's.
struct Gallery {
    HWND parent;
    std::vector<HWND> controls;
    HBITMAP arrow = ArrowBitmap();

    // Ids count up from 100 in the order of creation. The text is passed on untouched, since for
    // an icon static it is a resource id rather than a string. The font is a stock object and is
    // never deleted.
    HWND Add(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h) {
        HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + controls.size())), nullptr, nullptr);
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        controls.push_back(c);
        return c;
    }

    explicit Gallery(HWND p) : parent(p) {
        // Buttons, left column.
        Add("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24);
        Add("BUTTON", "&Default", BS_DEFPUSHBUTTON, 100, 10, 80, 24);
        Add("BUTTON", "Disabled", BS_PUSHBUTTON | WS_DISABLED, 190, 10, 80, 24);
        // Shows the pressed look without any input, which would pass and leave nothing for the
        // picture.
        SendMessageA(Add("BUTTON", "Pushed", BS_PUSHBUTTON, 280, 10, 80, 24), BM_SETSTATE, TRUE, 0);
        SetFocus(Add("BUTTON", "Focused", BS_PUSHBUTTON, 370, 10, 80, 24));
        // A check box drawn as a push button: being checked shows as staying pressed.
        SendMessageA(Add("BUTTON", "Lock", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER, 460, 10, 60, 24), BM_SETCHECK,
                     BST_CHECKED, 0);

        Add("BUTTON", "Task switched &on", BS_AUTOCHECKBOX, 10, 44, 130, 18);
        SendMessageA(Add("BUTTON", "Checked", BS_AUTOCHECKBOX, 150, 44, 90, 18), BM_SETCHECK, BST_CHECKED, 0);
        // Only a three-state box can take the indeterminate mark, hence the different style.
        SendMessageA(Add("BUTTON", "Indeterminate", BS_AUTO3STATE, 250, 44, 110, 18), BM_SETCHECK,
                     BST_INDETERMINATE, 0);
        SendMessageA(Add("BUTTON", "Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 370, 44, 90, 18), BM_SETCHECK,
                     BST_CHECKED, 0);
        Add("BUTTON", "Left text", BS_AUTOCHECKBOX | BS_LEFTTEXT, 460, 44, 80, 18);

        Add("BUTTON", "Display", BS_GROUPBOX, 10, 70, 200, 96);
        // WS_GROUP starts the group within which automatic radio buttons clear one another. The
        // two created next lack the style and so belong to the same group.
        SendMessageA(Add("BUTTON", "&Base", BS_AUTORADIOBUTTON | WS_GROUP, 20, 88, 100, 18), BM_SETCHECK,
                     BST_CHECKED, 0);
        Add("BUTTON", "Stand", BS_AUTORADIOBUTTON, 20, 110, 100, 18);
        Add("BUTTON", "Full (disabled)", BS_AUTORADIOBUTTON | WS_DISABLED, 20, 132, 120, 18);

        Add("BUTTON", "Centred group", BS_GROUPBOX | BS_CENTER, 220, 70, 150, 96);
        // A button does not take ownership of the image it is given, so one bitmap serves all of
        // these controls and is deleted once, in the destructor.
        SendMessageA(Add("BUTTON", "", BS_PUSHBUTTON | BS_BITMAP, 236, 96, 24, 24), BM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(arrow));
        SendMessageA(Add("BUTTON", "", BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED, 268, 96, 24, 24), BM_SETIMAGE,
                     IMAGE_BITMAP, reinterpret_cast<LPARAM>(arrow));
        SendMessageA(Add("BUTTON", "", BS_PUSHBUTTON | BS_BITMAP, 300, 96, 24, 24), BM_SETSTATE, TRUE, 0);
        // The line above used Add's result to set the pressed state, so the same button is fetched
        // again as the last one created.
        SendMessageA(controls.back(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(arrow));

        // Statics, lower half.
        Add("STATIC", "Left aligned text that wraps at words", SS_LEFT, 10, 180, 120, 30);
        Add("STATIC", "Centred", SS_CENTER, 140, 180, 80, 14);
        Add("STATIC", "Right", SS_RIGHT, 230, 180, 80, 14);
        Add("STATIC", "UNKNOWN", SS_CENTER | SS_SUNKEN, 320, 180, 90, 16);
        // The ampersand underlines the t here, while SS_NOPREFIX in the next static shows it as a
        // character.
        Add("STATIC", "La&t", SS_LEFT, 420, 180, 40, 14);
        Add("STATIC", "No&prefix", SS_LEFT | SS_NOPREFIX, 470, 180, 70, 14);
        Add("STATIC", "Disabled", SS_LEFT | WS_DISABLED, 140, 198, 80, 14);
        Add("STATIC", "", SS_BLACKRECT, 10, 220, 24, 24);
        Add("STATIC", "", SS_GRAYRECT, 40, 220, 24, 24);
        Add("STATIC", "", SS_WHITERECT, 70, 220, 24, 24);
        Add("STATIC", "", SS_BLACKFRAME, 100, 220, 24, 24);
        Add("STATIC", "", SS_GRAYFRAME, 130, 220, 24, 24);
        Add("STATIC", "", SS_WHITEFRAME, 160, 220, 24, 24);
        Add("STATIC", "", SS_ETCHEDFRAME, 190, 220, 60, 24);
        Add("STATIC", "", SS_ETCHEDHORZ, 260, 230, 80, 2);
        Add("STATIC", "", SS_ETCHEDVERT, 350, 220, 2, 24);
        // Given as 1 x 1 because a bitmap static takes the size of its image, here 12 x 12.
        SendMessageA(Add("STATIC", "", SS_BITMAP, 360, 220, 1, 1), STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(arrow));
        SendMessageA(Add("STATIC", "", SS_BITMAP | WS_DISABLED, 380, 220, 1, 1), STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(arrow));

        // The name is a number in the form of a string pointer and must not be read as text. The
        // static takes its icon from it and its size from the icon.
        Add("STATIC", IDI_EXCLAMATION, SS_ICON, 400, 216, 1, 1);
        // A system icon loaded without a module is shared, so nothing destroys it.
        SendMessageA(Add("BUTTON", "", BS_PUSHBUTTON | BS_ICON, 440, 212, 40, 40), BM_SETIMAGE, IMAGE_ICON,
                     reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_QUESTION)));

        HWND horizontal = Add("SCROLLBAR", "", SBS_HORZ, 10, 256, 200, 16);
        // Range 0 to 100 with a page of 25: the thumb takes about a quarter of the track, and the
        // furthest position is 100 - 25 + 1 = 76, so 30 lies well inside. All three bars use the
        // same values.
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 25, 30, 0};
        SetScrollInfo(horizontal, SB_CTL, &info, TRUE);
        HWND vertical = Add("SCROLLBAR", "", SBS_VERT, 540, 10, 16, 160);
        SetScrollInfo(vertical, SB_CTL, &info, TRUE);
        HWND disabled = Add("SCROLLBAR", "", SBS_HORZ, 220, 256, 120, 16);
        SetScrollInfo(disabled, SB_CTL, &info, TRUE);
        EnableWindow(disabled, FALSE);
    }
    ~Gallery() { DeleteObject(arrow); }
};

// Takes both pictures of the same windows. They are not rebuilt for the dark scheme, so a control
// that kept its colours from creation would show the old ones.
TEST(ControlGallery, EveryButtonAndStaticStyleInTheDefaultAndADarkScheme) {
    TestWindowSystem system(600, 320);
    // The parent paints its own ground and asks for the face brush each time, so the ground
    // follows the scheme. Returning 1 says the erasing is done; other messages go on to the usual
    // handling.
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {10, 10, 590, 310}, nullptr,
                                   [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                       if (message != WM_ERASEBKGND)
                                           return std::nullopt;
                                       RECT r;
                                       GetClientRect(hwnd, &r);
                                       FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_3DFACE));
                                       return 1;
                                   });
    Gallery gallery(parent);
    system.PumpUntilIdle();
    // Starts from the source folder, so the pictures land in the same place whatever the working
    // directory is.
    const std::filesystem::path folder = std::filesystem::path(ZEV_SOURCE_DIR) / "build" / "artefacts";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(system.Screenshot((folder / "controls-day.png").string()));
    // The parent starts at (10, 10), so this is its client point (50, 20), within the OK button
    // that spans 10 to 90 across and 10 to 34 down. The value is a palette index, compared with
    // the same pixel after the change.
    int dayFace = system.PixelAt(60, 30);

    // A dark scheme from the static colours, so that the palette display shows it as set.
    const INT indices[] = {COLOR_3DFACE, COLOR_BTNTEXT,   COLOR_3DHILIGHT, COLOR_3DLIGHT,    COLOR_3DSHADOW,
                           COLOR_3DDKSHADOW, COLOR_GRAYTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_WINDOWFRAME,
                           COLOR_SCROLLBAR};
    // Paired with the indices by position, so an entry added to one array needs its partner at the
    // same place in the other. The face turns navy with white text.
    const COLORREF colours[] = {RGB(0, 0, 128),   RGB(255, 255, 255), RGB(0, 0, 255), RGB(0, 0, 128),
                                RGB(0, 0, 0),     RGB(0, 0, 0),       RGB(128, 128, 128), RGB(0, 0, 0),
                                RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0)};
    SetSysColors(static_cast<int>(std::size(indices)), indices, colours);
    // Lets the controls repaint in the new colours before the second picture and the pixel check.
    system.PumpUntilIdle();
    EXPECT_TRUE(system.Screenshot((folder / "controls-dark.png").string()));
    EXPECT_NE(system.PixelAt(60, 30), dayFace) << "the push button's face follows SetSysColors";
    // Puts the default colours back, as the tests that follow share them.
    ResetSysColors();
}

} // namespace
