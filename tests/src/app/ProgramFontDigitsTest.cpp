// Every font the program draws text in keeps its digits apart: each digit, and the letter O, is
// drawn alone at the same pen position and every two of them must differ in enough pixels to be
// read at a glance on the bridge, 0 and 8 above all ("1 : 10 000" must never read "1 : 18 888").
//
// Margins, in pixels that are ink in one glyph and not in the other: any two digits at least 5,
// 0 and 8 at least 8, 0 and O at least 5.
#include "engine/pres/GdText.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kLeastDigitDifference = 5;
constexpr int kLeastZeroEightDifference = 8;
constexpr int kLeastZeroOhDifference = 5;
constexpr int kCell = 64; // the drawing square of one glyph, pixels
constexpr char kGlyphs[] = "0123456789O";

// The ink of one character drawn at the same baseline point, one flag a pixel.
std::vector<bool> Ink(HDC dc, char c) {
    RECT all{0, 0, kCell, kCell};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutA(dc, kCell / 4, kCell * 3 / 4, &c, 1);
    std::vector<bool> ink(kCell * kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            ink[static_cast<std::size_t>(y * kCell + x)] = GetPixel(dc, x, y) == RGB(0, 0, 0);
    return ink;
}

int Difference(const std::vector<bool>& a, const std::vector<bool>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

HFONT MakeFont(const char* face, LONG height, LONG weight) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

struct ProgramFont {
    std::string name;
    HFONT font;
    bool owned;
};

} // namespace

TEST(ProgramFontDigits, EveryDigitAndTheLetterOStayApartInEveryFontTheProgramDrawsWith) {
    TestWindowSystem system{64, 64};
    // The three application fonts as the shipped VIZARUDUZA.INI gives them: dialogs, the map
    // caption and the cursor indicators (NORMAL), the sensors window (LARGE and NORMAL), the
    // sectors window, message indicators and route labels (SMALL).
    const char* const keys[kAppFontCount] = {"SMALL", "NORMAL", "LARGE"};
    for (int slot = 0; slot < kAppFontCount; ++slot) {
        char text[1024] = "";
        GetPrivateProfileStringA("FONTS", keys[slot], "", text, sizeof text, ZEV_SOURCE_DIR "/data/VIZARUDUZA.INI");
        LoadFont(slot, text);
    }
    std::vector<ProgramFont> fonts = {
        {"SMALL", GetSmallFont(), false},
        {"NORMAL", GetNormalFont(), false},
        {"LARGE", GetLargeFont(), false},
        // Gadgets, frames and menus; controls without a font of their own.
        {"DEFAULT_GUI_FONT", static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false},
        {"SYSTEM_FONT", static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), false},
        // Chart texts and soundings, remarks, notes.
        {"chart text", GD_GetFont(kGdDefaultFont), false},
        {"chart remark", GD_GetFont(kGdRemarkFont), false},
        {"chart note", GD_GetFont(kGdNoteFont), false},
        // The chart grid's labels.
        {"grid labels", MakeFont("Arial", -12, 100), true},
        {"grid labels at full detail", MakeFont("Arial", -40, 500), true},
    };

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kCell, kCell);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const ProgramFont& font : fonts) {
        ASSERT_NE(font.font, nullptr) << font.name;
        HGDIOBJ oldFont = SelectObject(dc, font.font);
        char face[LF_FACESIZE] = "";
        GetTextFace(dc, sizeof face, face);
        std::vector<std::vector<bool>> ink;
        for (const char* c = kGlyphs; *c != '\0'; ++c)
            ink.push_back(Ink(dc, *c));
        for (std::size_t i = 0; i < ink.size(); ++i) {
            for (std::size_t j = i + 1; j < ink.size(); ++j) {
                const char a = kGlyphs[i], b = kGlyphs[j];
                const int least = a == '0' && b == '8'   ? kLeastZeroEightDifference
                                  : a == '0' && b == 'O' ? kLeastZeroOhDifference
                                  : b == 'O'             ? 0
                                                         : kLeastDigitDifference;
                EXPECT_GE(Difference(ink[i], ink[j]), least)
                    << font.name << " (" << face << "): " << a << " against " << b;
            }
        }
        SelectObject(dc, oldFont);
        if (font.owned)
            DeleteObject(font.font);
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    FreeFonts();
}
