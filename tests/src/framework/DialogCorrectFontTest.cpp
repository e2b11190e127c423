// The dialog base's rescaling of a template to the dialog's font: the client size and place from
// the template's box in the font's units, controls scaled with their dialog, the font handed to
// the dialog and every control, and the three application fonts on the keyboard panel's layout.
#include "src/framework/DialogCorrectFont.h"

#include "platform/owl/Window.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDialogId = 7100;
constexpr int kFullWidthItem = 101;
constexpr int kZeroWidthItem = 102;
constexpr int kCentredItem = 103;
constexpr const char* kFontLogClass = "ZevFontLog";

struct TFontSpec {
    const char* face;
    int height; // LOGFONT height: > 0 cell height, < 0 character height
    int width;
    int weight;
    BYTE pitch;
};

std::unique_ptr<TFont> MakeFont(const TFontSpec& spec) {
    LOGFONT logFont{};
    logFont.lfHeight = spec.height;
    logFont.lfWidth = spec.width;
    logFont.lfWeight = spec.weight;
    logFont.lfPitchAndFamily = spec.pitch;
    std::strncpy(logFont.lfFaceName, spec.face, LF_FACESIZE - 1);
    return std::make_unique<TFont>(::CreateFontIndirect(&logFont), TGdiObject::TAutoDelete::AutoDelete);
}

// WM_SETFONT as the dialog (id 0) and its controls received it.
struct TFontMessage {
    int id;
    HFONT font;
    bool redraw;
    bool operator==(const TFontMessage&) const = default;
};
std::vector<TFontMessage> g_fontLog;

LRESULT CALLBACK FontLogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETFONT)
        g_fontLog.push_back({::GetDlgCtrlID(hwnd), reinterpret_cast<HFONT>(wParam), lParam != 0});
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterFontLogClass() {
    WNDCLASS windowClass{};
    if (::GetClassInfoA(nullptr, kFontLogClass, &windowClass))
        return;
    windowClass.lpfnWndProc = &FontLogProc;
    windowClass.lpszClassName = kFontLogClass;
    ::RegisterClassA(&windowClass);
}

DialogItemSpec Item(int id, short x, short y, short cx, short cy, const char* windowClass = kFontLogClass) {
    DialogItemSpec item;
    item.style = WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = static_cast<DWORD>(id);
    item.windowClass.text = windowClass;
    return item;
}

// A popup with a caption (so that the frame allowance counts) in the system font: one control
// across the whole width, one of no width, one in the centre.
DialogSpec BoxTemplate(bool extended, short x, short y, short cx, short cy) {
    DialogSpec dialog;
    dialog.extended = extended;
    dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    dialog.x = x;
    dialog.y = y;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.caption = "Box";
    dialog.items = {
        Item(kFullWidthItem, 0, 0, cx, 10), Item(kZeroWidthItem, 10, 20, 0, 10),
        Item(kCentredItem, static_cast<short>(cx / 2 - 10), static_cast<short>(cy / 2 - 5), 20, 10)};
    return dialog;
}

void InstallTemplate(const DialogSpec& dialog) {
    ResourceTable table;
    table.Dialog(kDialogId, dialog);
    InstallResources(nullptr, std::move(table));
}

// Records the WM_SETFONT it is sent from the time its set-up starts; may lose its template
// just before the rescaling looks for it.
class TLoggingDialog : public TDialogCorrectFont {
public:
    using TDialogCorrectFont::TDialogCorrectFont;
    bool loseTemplate = false;

    void SetupWindow() override {
        g_fontLog.clear(); // what the dialog manager sent while making the controls
        if (loseTemplate)
            InstallResources(nullptr, ResourceTable());
        TDialogCorrectFont::SetupWindow();
    }
    void EvSetFont(HFONT font, bool redraw) {
        g_fontLog.push_back({0, font, redraw});
        TDialogCorrectFont::EvSetFont(font, redraw);
    }
    TRect ChildRect(int id) const {
        RECT rect{};
        ::GetWindowRect(GetDlgItem(id), &rect);
        ::MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
        return TRect(rect);
    }
    TPoint ClientOrigin() const {
        POINT origin{0, 0};
        ::ClientToScreen(GetHandle(), &origin);
        return {origin.x, origin.y};
    }

    DECLARE_RESPONSE_TABLE(TLoggingDialog);
};
DEFINE_RESPONSE_TABLE1(TLoggingDialog, TDialogCorrectFont)
EV_WM_SETFONT, END_RESPONSE_TABLE;

struct RescaleFixture {
    TestWindowSystem system{1280, 1024};
    RescaleFixture() {
        RegisterFontLogClass();
        g_fontLog.clear();
    }
};

const TFontSpec kArial16{"Arial", 16, 0, FW_NORMAL, 0};                   // height 16, average 8, maximum 14
const TFontSpec kFixed8x16{"Courier New", 16, 8, FW_NORMAL, FIXED_PITCH}; // height 16, every glyph 8 wide
const TFontSpec kArial4{"Arial", 4, 0, FW_NORMAL, 0}; // height 4, average 2, maximum 4: unit 4

} // namespace

TEST(DialogCorrectFont, ATemplateIsRescaledToTheFontsUnits) {
    struct Case {
        const char* name;
        TFontSpec font;
        bool extended;
        short x, y, cx, cy;
        TSize client;
        TPoint origin; // of the client area, on the screen
    };
    const Case cases[] = {
        {"proportional font of height 16", kArial16, false, 10, 10, 100, 50, {200, 100}, {20, 20}},
        {"fixed-pitch font 8 wide and 16 high", kFixed8x16, false, 10, 10, 100, 50, {200, 100}, {20, 20}},
        {"a negative position is divided toward zero", kArial4, false, -9, 20, 100, 50, {50, 25}, {-4, 10}},
        {"an extended template as the standard one", kArial16, true, 10, 10, 100, 50, {200, 100}, {20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RescaleFixture fixture;
        InstallTemplate(BoxTemplate(c.extended, c.x, c.y, c.cx, c.cy));
        const auto font = MakeFont(c.font);
        TLoggingDialog dialog(nullptr, kDialogId, *font);
        dialog.Create();

        EXPECT_EQ(dialog.GetClientRect().Size(), c.client);
        EXPECT_EQ(dialog.ClientOrigin(), c.origin);
        // Edge to edge a control across the dialog stays across it; one of no width is one
        // pixel wide; a centred one stays centred.
        const TRect full = dialog.ChildRect(kFullWidthItem);
        EXPECT_EQ(full.left, 0);
        EXPECT_EQ(full.Width(), c.client.cx);
        EXPECT_EQ(dialog.ChildRect(kZeroWidthItem).Width(), 1);
        const TRect centred = dialog.ChildRect(kCentredItem);
        EXPECT_NEAR((centred.left + centred.right) / 2, c.client.cx / 2, 1);
        EXPECT_NEAR((centred.top + centred.bottom) / 2, c.client.cy / 2, 1);
    }
}

TEST(DialogCorrectFont, TheFontGoesToTheDialogThenToTheControlsFromTheLast) {
    RescaleFixture fixture;
    InstallTemplate(BoxTemplate(false, 10, 10, 100, 50));
    const auto first = MakeFont(kArial16);
    const auto second = MakeFont(kFixed8x16);
    TLoggingDialog dialog(nullptr, kDialogId, static_cast<HFONT>(*first));
    dialog.SetFont(static_cast<HFONT>(*second)); // no window yet: only the set-up sends it
    dialog.Create();

    // The dialog's own copy of a wrapped handle is the handle itself.
    const HFONT font = *second;
    const std::vector<TFontMessage> setup = {{0, font, true},
                                             {kCentredItem, font, true},
                                             {kZeroWidthItem, font, true},
                                             {kFullWidthItem, font, true}};
    EXPECT_EQ(g_fontLog, setup);

    g_fontLog.clear();
    dialog.SetFont(static_cast<HFONT>(*first));
    const std::vector<TFontMessage> later = {{0, static_cast<HFONT>(*first), true}};
    EXPECT_EQ(g_fontLog, later) << "once created, the dialog alone is told";
    EXPECT_EQ(dialog.GetClientRect().Size(), TSize(200, 100)) << "SetFont does not lay the dialog out again";
}

TEST(DialogCorrectFont, AFontOfTheDialogsOwnOutlivesItsReplacementWhileTheControlsUseIt) {
    RescaleFixture fixture;
    InstallTemplate(BoxTemplate(false, 10, 10, 100, 50));
    const auto font = MakeFont(kArial16);
    TLoggingDialog dialog(nullptr, kDialogId, *font); // the dialog's own copy
    dialog.Create();
    ASSERT_FALSE(g_fontLog.empty());
    const HFONT copy = g_fontLog.back().font;
    EXPECT_NE(copy, static_cast<HFONT>(*font));
    dialog.SetFont(static_cast<HFONT>(*font));
    EXPECT_EQ(::GetObjectType(copy), static_cast<DWORD>(OBJ_FONT)) << "the controls still draw with it";
}

TEST(DialogCorrectFont, ADialogWithoutItsTemplateKeepsTheDialogManagersLayout) {
    RescaleFixture fixture;
    const DialogSpec box = BoxTemplate(false, 10, 10, 100, 50);
    InstallTemplate(box);
    TDialog reference(nullptr, kDialogId);
    reference.Create();
    const TRect expected = reference.GetWindowRect();
    reference.Destroy();

    const auto font = MakeFont(kArial16);
    TLoggingDialog dialog(nullptr, kDialogId, *font);
    dialog.loseTemplate = true;
    dialog.Create();
    EXPECT_EQ(dialog.GetWindowRect(), expected);
    EXPECT_TRUE(g_fontLog.empty()) << "no font is sent without rescaling";
}

// A drop list made for four rows keeps them in a dialog rescaled to a font twice the system
// font's height: the configuration's palette list showed three and a half of its four.
TEST(DialogCorrectFont, ADropListKeepsItsRowsAtALargerFont) {
    RescaleFixture fixture;
    DialogSpec dialog = BoxTemplate(false, 10, 10, 100, 80);
    DialogItemSpec list = Item(kCentredItem + 1, 10, 10, 60, 60, "COMBOBOX");
    list.style |= CBS_DROPDOWNLIST | WS_VSCROLL;
    dialog.items.push_back(list);
    InstallTemplate(dialog);
    TEXTMETRIC system{};
    HDC screen = ::GetDC(nullptr);
    ::SelectObject(screen, ::GetStockObject(SYSTEM_FONT));
    ::GetTextMetrics(screen, &system);
    ::ReleaseDC(nullptr, screen);
    const auto font = MakeFont({"Arial", 2 * static_cast<int>(system.tmHeight), 0, FW_NORMAL, 0});
    TLoggingDialog box(nullptr, kDialogId, *font);
    box.Create();
    HWND combo = box.GetDlgItem(kCentredItem + 1);
    const char* palettes[] = {"Day", "Twilight", "Dusk", "Night"};
    for (const char* name : palettes)
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The template gives field and list 60 units: four rows of the dialog's font and more.
    const int rows = static_cast<int>(std::size(palettes));
    const int rowHeight = static_cast<int>(::SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    ::SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(combo, &info));
    RECT shown{};
    ::GetClientRect(info.hwndList, &shown);
    EXPECT_GE(shown.bottom - shown.top, rows * rowHeight) << "row height " << rowHeight;
    ::SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST(DialogCorrectFont, TheKeyboardPanelRescalesToEachApplicationFont) {
    // The keyboard panel's layout: 106 x 88 units, twelve buttons of 46 x 12 in two columns.
    const char* labels[12] = {"Log book",  "Log event",  "MOB",      "Autopilot", "Route", "Voyage",
                              "Nav. mode", "Dead reck.", "Navigat.", "New Map",   "Mark",  "Config"};
    DialogSpec panel;
    panel.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    panel.x = 4;
    panel.y = 4;
    panel.cx = 106;
    panel.cy = 88;
    panel.pointSize = 8;
    panel.faceName = "MS Sans Serif";
    for (int index = 0; index < 12; ++index) {
        DialogItemSpec button = Item(1121 + index, index % 2 == 0 ? 4 : 55,
                                     static_cast<short>(2 + 14 * (index / 2)), 46, 12, "BUTTON");
        button.style |= BS_PUSHBUTTON | WS_TABSTOP;
        button.text.text = labels[index];
        panel.items.push_back(button);
    }

    struct Case {
        const char* name;
        TFontSpec font;
        TSize client;
    };
    // The application's default fonts: SMALL, NORMAL and LARGE. The units give 132 x 110, 159 x 132
    // and 238 x 198; at the two smaller fonts the panel grows until a button's label, inside the
    // default button's thicker frame, has its font's whole line.
    const Case cases[] = {
        {"small", {"MS Sans Serif", -9, 0, FW_NORMAL, 0}, {132, 132}}, // height 10, proportional
        {"normal", {"Courier", -10, 0, FW_BOLD, 0}, {162, 146}},       // height 12, fixed pitch 6
        {"large", {"Arial", -16, 0, FW_BOLD, 0}, {238, 198}},          // height 18, proportional
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindowSystem system(256, 216);
        InstallTemplate(panel);
        TWindow host(nullptr, "host");
        host.Attr.Style = WS_POPUP | WS_VISIBLE;
        host.Attr.X = host.Attr.Y = 0;
        host.Attr.W = 256;
        host.Attr.H = 216;
        host.Create();
        const auto font = MakeFont(c.font);
        TLoggingDialog keyboard(&host, kDialogId, static_cast<HFONT>(*font));
        keyboard.Create();
        system.PumpUntilIdle();

        EXPECT_EQ(keyboard.GetClientRect().Size(), c.client);
        const TRect client = keyboard.GetClientRect();
        std::vector<TRect> buttons;
        for (int index = 0; index < 12; ++index) {
            const TRect button = keyboard.ChildRect(1121 + index);
            EXPECT_TRUE(client.Contains(button)) << labels[index] << " lies inside the panel";
            for (const TRect& other : buttons)
                EXPECT_FALSE(other.Touches(button)) << labels[index] << " overlaps another button";
            buttons.push_back(button);
        }
        std::filesystem::create_directories("build/artefacts");
        EXPECT_TRUE(system.Screenshot(std::string("build/artefacts/dialog-rescale-") + c.name + ".png"));
    }
}
