// Every dialog template of the program, set up by the font-correcting dialog base in each of the
// application's fonts, shows every label whole: the text of each static text, push button,
// check box, radio button and group box, measured in the control's own font, fits the part of
// the control's client area where the control draws it (beside a check mark, inside a push
// button's frame), on one line as wide and as high as the font's line, or over the lines a
// wrapping static text has room for.
#include "platform/win32/controls/ButtonPainting.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/ZevResources.h"
#include "src/framework/DialogCorrectFont.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

std::string NameOf(LPCSTR name) {
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name);
}

BOOL CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(NameOf(name));
    return TRUE;
}

// The text as drawn: a single "&" marks the next letter and takes no room, "&&" shows one.
std::string TextOf(HWND control, bool prefixes) {
    char text[512] = "";
    GetWindowText(control, text, sizeof text);
    std::string shown;
    for (const char* c = text; *c != '\0'; ++c) {
        if (prefixes && *c == '&' && *++c == '\0')
            break;
        shown += *c;
    }
    return shown;
}

std::string ClassOf(HWND control) {
    char name[32] = "";
    GetClassName(control, name, sizeof name);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Where the control draws its label, or an empty rectangle for a control without one; `wraps`
// tells whether the text may run over several lines there.
RECT LabelArea(HWND control, bool& wraps) {
    RECT client{};
    GetClientRect(control, &client);
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    const std::string cls = ClassOf(control);
    if (cls == "BUTTON" && !(style & (BS_BITMAP | BS_ICON))) {
        wraps = (style & BS_MULTILINE) != 0;
        return ButtonLabelArea(client, style);
    }
    const DWORD type = style & SS_TYPEMASK;
    if (cls == "STATIC" && (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP ||
                            type == SS_SIMPLE) && !(style & SS_ELLIPSISMASK)) {
        wraps = type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE && !(style & SS_CENTERIMAGE);
        return client;
    }
    return RECT{};
}

} // namespace

TEST(DialogLabelsFit, EveryLabelOfEveryDialogFitsItsControlInEachApplicationFont) {
    TestWindowSystem system{1280, 1024};
    InstallZevResources();
    // The tide dialog makes its graph as a window object of its own; a plain window stands in.
    WNDCLASSA graph{};
    graph.lpfnWndProc = DefWindowProcA;
    graph.lpszClassName = "TGraphWindow";
    RegisterClassA(&graph);
    for (int slot = 0; slot < kAppFontCount; ++slot)
        LoadFont(slot, nullptr);
    std::vector<std::string> dialogs;
    ASSERT_TRUE(EnumResourceNames(GetModuleHandle(nullptr), RT_DIALOG, CollectName, reinterpret_cast<LONG_PTR>(&dialogs)));
    const char* const fontNames[kAppFontCount] = {"SMALL", "NORMAL", "LARGE"};
    int labels = 0;
    for (const std::string& name : dialogs) {
        for (int slot = 0; slot < kAppFontCount; ++slot) {
            SCOPED_TRACE("dialog " + name + " in " + fontNames[slot]);
            TWindow host(nullptr, "host");
            host.Attr.Style = WS_POPUP | WS_VISIBLE;
            host.Attr.W = 1280;
            host.Attr.H = 1024;
            host.Create();
            TDialogCorrectFont dialog(&host, TResId(name.c_str()), GetAppFont(slot));
            ASSERT_TRUE(dialog.Create());
            system.PumpUntilIdle();
            for (HWND child = GetWindow(dialog.GetHandle(), GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                bool wraps = false;
                const RECT area = LabelArea(child, wraps);
                const bool prefixes = !(GetWindowLong(child, GWL_STYLE) & SS_NOPREFIX) || ClassOf(child) != "STATIC";
                const std::string text = TextOf(child, prefixes);
                if (area.right <= area.left || text.empty())
                    continue;
                ++labels;
                HDC dc = GetDC(child);
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(child, WM_GETFONT, 0, 0)));
                SIZE line{};
                GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &line);
                RECT wrapped{0, 0, area.right - area.left, 0};
                DrawText(dc, text.c_str(), -1, &wrapped, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
                SelectObject(dc, old);
                ReleaseDC(child, dc);
                const int width = area.right - area.left;
                const int height = area.bottom - area.top;
                const bool fits = (line.cx <= width && line.cy <= height) ||
                                  (wraps && wrapped.right <= width && wrapped.bottom <= height);
                EXPECT_TRUE(fits) << "\"" << text << "\" is " << line.cx << " x " << line.cy << " pixels, its area "
                                  << width << " x " << height;
            }
            dialog.Destroy();
        }
    }
    EXPECT_GT(labels, 0) << "the dialogs' labels were found";
    FreeFonts();
}
