// Every font the program draws text in keeps its digits apart: each digit, and the letter O, is
// drawn alone at the same pen position and every two of them must differ in enough pixels to be
// read at a glance on the bridge, 0 and 8 above all ("1 : 10 000" must never read "1 : 18 888").
//
// Margins, in pixels that are ink in one glyph and not in the other: any two digits at least 5,
// 0 and 8 at least 8, 0 and O at least 5.
//
// And the narrow stems of a run of letters keep the background between them: "Twilight" in a
// menu must not read "Tw" and a block and "ght".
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

// A memory bitmap of the screen's kind for black text drawn at its baseline on a transparent
// background.
struct Canvas {
    Canvas(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        oldBitmap = SelectObject(dc, bitmap);
        SetTextAlign(dc, TA_LEFT | TA_BASELINE);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    ~Canvas() {
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap;
};

struct ProgramFont {
    std::string name;
    HFONT font;
    bool owned;
};

// The fonts the program draws text in, with the three application fonts loaded as the shipped
// VIZARUDUZA.INI gives them (FreeFonts() releases those).
std::vector<ProgramFont> LoadProgramFonts() {
    // Dialogs, the map caption and the cursor indicators (NORMAL), the sensors window (LARGE and
    // NORMAL), the sectors window, message indicators and route labels (SMALL).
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
    return fonts;
}

void ReleaseProgramFonts(const std::vector<ProgramFont>& fonts) {
    for (const ProgramFont& font : fonts)
        if (font.owned)
            DeleteObject(font.font);
    FreeFonts();
}

} // namespace

TEST(ProgramFontDigits, EveryDigitAndTheLetterOStayApartInEveryFontTheProgramDrawsWith) {
    TestWindowSystem system{64, 64};
    const std::vector<ProgramFont> fonts = LoadProgramFonts();
    const Canvas canvas(kCell, kCell);
    HDC dc = canvas.dc;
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
    }
    ReleaseProgramFonts(fonts);
}

namespace {

// A word and the run of narrow glyphs in it whose stems must stay apart, one stem a glyph.
struct StemRun {
    const char* word;
    int start;  // first glyph of the run
    int length; // glyphs in the run
};
constexpr StemRun kStemRuns[] = {
    {"Twilight", 2, 3}, // the palette of the caption bar's menu
    {"Mill", 1, 3},
    {"ill", 0, 3},
    {"111", 0, 3},
    {"il", 0, 2},
    {"lil", 0, 3},
};

int ExtentOf(HDC dc, const char* text, int count) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, count, &size);
    return size.cx;
}

} // namespace

TEST(ProgramFontStems, NarrowStemsInARowKeepTheBackgroundBetweenThemInEveryFontTheProgramDrawsWith) {
    TestWindowSystem system{64, 64};
    const std::vector<ProgramFont> fonts = LoadProgramFonts();
    constexpr int kWidth = 256, kHeight = 80, kLeft = 8, kBaseline = 60;
    const Canvas canvas(kWidth, kHeight);
    HDC dc = canvas.dc;
    const RECT all{0, 0, kWidth, kHeight};
    auto draw = [&](const char* text) {
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOutA(dc, kLeft, kBaseline, text, static_cast<int>(std::strlen(text)));
    };
    auto ink = [&](int x, int y) { return GetPixel(dc, x, y) == RGB(0, 0, 0); };
    for (const ProgramFont& font : fonts) {
        ASSERT_NE(font.font, nullptr) << font.name;
        HGDIOBJ oldFont = SelectObject(dc, font.font);
        char face[LF_FACESIZE] = "";
        GetTextFace(dc, sizeof face, face);
        // The lower half of the x-height but its bottom row, where every stem of the runs stands
        // alone (the 1's flag reaches lower at large sizes, its foot spreads on the baseline).
        draw("x");
        int xTop = kBaseline;
        for (int y = 0; y < kBaseline && xTop == kBaseline; ++y)
            for (int x = 0; x < kWidth && xTop == kBaseline; ++x)
                if (ink(x, y))
                    xTop = y;
        const int lowest = kBaseline - 2, highest = (xTop + kBaseline) / 2;
        ASSERT_LE(highest, lowest) << font.name << " (" << face << "): no x-height";
        for (const StemRun& run : kStemRuns) {
            draw(run.word);
            const int from = kLeft + ExtentOf(dc, run.word, run.start);
            const int to = kLeft + ExtentOf(dc, run.word, run.start + run.length);
            for (int y = highest; y <= lowest; ++y) {
                int stems = 0;
                std::string row;
                for (int x = from; x < to; ++x) {
                    stems += ink(x, y) && (x == from || !ink(x - 1, y));
                    row += ink(x, y) ? '#' : '.';
                }
                EXPECT_EQ(stems, run.length) << font.name << " (" << face << "): \"" << run.word << "\" row "
                                             << kBaseline - y << " above the baseline reads " << row;
            }
        }
        SelectObject(dc, oldFont);
    }
    ReleaseProgramFonts(fonts);
}
