/*
 * Checks the palette manager on an in-memory screen: how colour schemes are read from an INI file,
 * laid out in the logical palette, switched and given up again. InitPalette must come first, since
 * the colour getters, SwitchPalette and the palette handles all work on the state it sets up for
 * the whole process. Chart colour k sits at palette entry 9 + k, and the tests compare those
 * entries with GetChartColor. The later tests go on to the pixels of the screen and to the
 * brightness and contrast of the shipped colours.
 */
#include "src/PaletteManager.h"

#include "engine/pres/ColorsMap.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/windows.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

const char* const kShippedDirectory = ZEV_SOURCE_DIR "/data";

class PaletteManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(64, 16); }
    // Palette, message box hook, system colours and screen are shared by the whole process, so
    // each is put back for the next test. DonePalette also runs here after a test that called it
    // already or whose InitPalette threw.
    void TearDown() override {
        DonePalette();
        SetPaletteMessageBox(nullptr);
        ResetSysColors();
        Screen::Reset(64, 16);
    }

    // A snapshot of the palette, so it has to be taken again after SwitchPalette. Entries that are
    // not filled in stay zero.
    std::array<PALETTEENTRY, kApplicationPaletteSize> Entries() const {
        std::array<PALETTEENTRY, kApplicationPaletteSize> e{};
        GetPaletteEntries(GetApplicationPalette(), 0, kApplicationPaletteSize, e.data());
        return e;
    }
};

// Drops peFlags, so that entries compare by colour alone.
COLORREF Rgb(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

TEST_F(PaletteManagerTest, ReadsSchemesGroupByGroupAndKeepsWhatAGroupDoesNotGive) {
    TempDirectory dir;
    std::string text = "[ECPALETTE]\n";
    // Keys 0 to 40 give the Day group alone, for example "5=5,1,2". Key 3 is left out here because
    // it is written below with two groups, Day and Twilight separated by a bar.
    for (int k = 0; k <= 40; ++k)
        if (k != 3)
            text += std::to_string(k) + "=" + std::to_string(k) + ",1,2\n";
    dir.Write("ECPALETT.INI", text + "3=255,0,0|0,0,255\n-1=1,2,3|4,5,6\n");
    InitPalette(dir.Path().c_str());

    EXPECT_EQ(GetChartColorCount(), 41);
    EXPECT_EQ(GetChartColor(5, kPaletteDay), RGB(5, 1, 2));
    // Groups missing from a line leave their schemes black; they do not fall back to the Day
    // colour.
    for (int scheme : {kPaletteTwilight, kPaletteDusk, kPaletteNight})
        EXPECT_EQ(GetChartColor(5, scheme), RGB(0, 0, 0)) << "scheme " << scheme;
    EXPECT_EQ(GetChartColor(3, kPaletteDay), RGB(255, 0, 0));
    EXPECT_EQ(GetChartColor(3, kPaletteTwilight), RGB(0, 0, 255));
    EXPECT_EQ(GetChartColor(3, kPaletteDusk), RGB(0, 0, 0));
    EXPECT_EQ(Rgb(Entries()[0]), RGB(1, 2, 3)) << "key -1 replaces static colour 0";
    EXPECT_EQ(SwitchPalette(kPaletteTwilight), 0);
    EXPECT_EQ(Rgb(Entries()[0]), RGB(4, 5, 6));
    EXPECT_EQ(Rgb(Entries()[9 + 3]), RGB(0, 0, 255));
}

TEST_F(PaletteManagerTest, LaysOutChartColoursTheFourRangesAndTheEngineColourMap) {
    InitPalette(kShippedDirectory);
    ASSERT_EQ(GetChartColorCount(), 22);
    const auto e = Entries();
    for (int k = 0; k < 22; ++k)
        EXPECT_EQ(Rgb(e[static_cast<std::size_t>(9 + k)]), GetChartColor(k, kPaletteDay)) << "chart colour " << k;
    struct Range {
        int first, last, colour;
    };
    // The 22 chart colours fill entries 9 to 30. Each range after them repeats one chart colour:
    // three of 32 entries, then 118 entries from 127 to 244.
    for (const Range r : {Range{31, 62, 2}, Range{63, 94, 4}, Range{95, 126, 11}, Range{127, 244, 0}})
        for (int i = r.first; i <= r.last; ++i)
            ASSERT_EQ(Rgb(e[static_cast<std::size_t>(i)]), GetChartColor(r.colour, kPaletteDay)) << "entry " << i;
    // Reserved entries can be animated and are not merged with equal colours when realised, so the
    // 32 equal entries of a range keep separate places in the system palette.
    for (const auto& entry : e)
        EXPECT_EQ(entry.peFlags, PC_RESERVED);
    for (int k = 0; k < 22; ++k)
        EXPECT_EQ(_anSp57ColorsMap[k], static_cast<std::uint32_t>(k + 9));
    // Engine colours 22 to 25 are the XOR colours; each maps to the first entry of its range.
    EXPECT_EQ(_anSp57ColorsMap[22], 31u);
    EXPECT_EQ(_anSp57ColorsMap[23], 63u);
    EXPECT_EQ(_anSp57ColorsMap[24], 95u);
    EXPECT_EQ(_anSp57ColorsMap[25], 127u);
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128)) << "the run's system colours";
    DonePalette();
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), DefaultSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(GetApplicationPalette(), nullptr);
}

TEST_F(PaletteManagerTest, SwitchesOnlyToTheFourSchemes) {
    InitPalette(kShippedDirectory);
    EXPECT_EQ(SwitchPalette(kPaletteDay), 0) << "the scheme in force";
    // A refused number returns -1 and leaves the scheme in force unchanged.
    EXPECT_EQ(SwitchPalette(4), -1);
    EXPECT_EQ(SwitchPalette(-1), -1);
    EXPECT_EQ(GetPaletteScheme(), kPaletteDay);
    EXPECT_EQ(SwitchPalette(kPaletteNight), 0);
    EXPECT_EQ(GetPaletteScheme(), kPaletteNight);
    EXPECT_EQ(Rgb(Entries()[9 + 16]), GetChartColor(16, kPaletteNight));
}

TEST_F(PaletteManagerTest, WithoutTheFileThereAreNoChartColoursButTheIdentityPalette) {
    TempDirectory dir;
    InitPalette(dir.Path().c_str());
    // The count is -1 here, not 0, and even switching to Day fails because there is no application
    // palette.
    EXPECT_EQ(GetChartColorCount(), -1);
    EXPECT_EQ(GetApplicationPalette(), nullptr);
    EXPECT_EQ(SwitchPalette(kPaletteDay), -1);
    ASSERT_NE(GetIdentityPalette(), nullptr);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(GetIdentityPalette(), 0, 256, e), 256u);
    EXPECT_EQ(e[200].peRed, 200);
    // With PC_EXPLICIT the entry holds a system palette index in its low word, so peRed is index
    // 200 and not an amount of red.
    EXPECT_EQ(e[200].peFlags, PC_EXPLICIT);
}

TEST_F(PaletteManagerTest, RefusesADisplayWithoutAPalette) {
    Screen::Reset(64, 16, false);
    // Static, because a lambda that becomes a plain function pointer cannot capture a local.
    static std::string shown;
    SetPaletteMessageBox([](const char* text, const char* caption, UINT) {
        shown = std::string(caption) + ": " + text;
        return 1;
    });
    EXPECT_THROW(InitPalette(kShippedDirectory), std::runtime_error);
    EXPECT_EQ(shown, "Palette initialization: This application requires 256-color palette mode");
}

// Realised in the foreground without static colours, XOR drawing with an XOR colour over any
// chart colour must land in the range of the one chart colour it stands for.
TEST_F(PaletteManagerTest, XorColoursOverEveryChartColourShowTheirOneChartColour) {
    InitPalette(kShippedDirectory);
    HDC screen = GetDC(nullptr);
    // Leaves just black and white static, at the two ends of the system palette, so logical entry
    // i lands at i + 1. Chart colours become pixels 10 to 31 and XOR colour 22 becomes 32. 32 XOR
    // 10 is 42 and 32 XOR 31 is 63, which are logical entries 41 and 62, inside the range 31 to
    // 62.
    SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
    HPALETTE old = SelectPalette(screen, GetApplicationPalette(), FALSE);
    RealizePalette(screen);
    struct Row {
        int xorColour, shows;
    };
    // The palette is realised once, before this loop, so a switch has to reach the system palette
    // by itself.
    for (int scheme = 0; scheme < kPaletteSchemeCount; ++scheme) {
        ASSERT_EQ(SwitchPalette(scheme), 0);
        for (const Row row : {Row{22, 2}, Row{23, 4}, Row{24, 11}, Row{25, 0}}) {
            // Repainted for each XOR colour, since the previous line has changed these pixels.
            for (int k = 0; k < 22; ++k)
                SetPixelV(screen, k, 0, Sp57Color(k));
            HPEN pen = CreatePen(PS_SOLID, 1, Sp57Color(row.xorColour));
            HGDIOBJ oldPen = SelectObject(screen, pen);
            const int oldRop = SetROP2(screen, R2_XORPEN);
            MoveToEx(screen, 0, 0, nullptr);
            // LineTo leaves out its end point, so exactly pixels 0 to 21 are XORed.
            LineTo(screen, 22, 0);
            SetROP2(screen, oldRop);
            // A pen has to be out of the device context before it is deleted.
            SelectObject(screen, oldPen);
            DeleteObject(pen);
            const auto system = Screen::Instance().Palette();
            const std::uint8_t* pixels = Screen::Instance().GetSurface().Row(0);
            for (int k = 0; k < 22; ++k) {
                // The surface holds palette indexes, so the colour seen is looked up in the system
                // palette.
                const PALETTEENTRY& shown = system[pixels[k]];
                ASSERT_EQ(Rgb(shown), GetChartColor(row.shows, scheme))
                    << "scheme " << scheme << ", XOR colour " << row.xorColour << " over chart colour " << k;
            }
        }
    }
    SelectPalette(screen, old, FALSE);
    SetSystemPaletteUse(screen, SYSPAL_STATIC);
    ReleaseDC(nullptr, screen);
}

// Relative luminance and contrast ratio of sRGB colours (WCAG 2.x, section 1.4.3 definitions).
double Luminance(COLORREF c) {
    auto channel = [](BYTE v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}
// The order of the arguments does not matter. Equal colours give 1, and black against white gives
// 1.05 / 0.05 = 21.
double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The shipped schemes: Dusk and Night dim on black (the bounds come from the night tables of
// chart systems), Day and Twilight legible in bright light, and every text colour readable on
// the background in its scheme.
TEST_F(PaletteManagerTest, ShippedSchemesKeepTheirBrightnessBoundsAndTextContrast) {
    InitPalette(kShippedDirectory);
    ASSERT_EQ(GetChartColorCount(), 22);
    struct SchemeRow {
        int scheme;
        const char* name;
        // Upper bound for red, green and blue separately, not for luminance.
        int maxChannel;
        double minTextContrast;
    };
    // The dim schemes need low contrast bounds: a grey of 70 on black has luminance of about
    // 0.061, so its contrast is about 0.111 / 0.05 = 2.2.
    const SchemeRow schemes[] = {
        {kPaletteDay, "Day", 255, 4.5},
        {kPaletteTwilight, "Twilight", 255, 3.0},
        {kPaletteDusk, "Dusk", 80, 1.4},
        {kPaletteNight, "Night", 70, 1.3},
    };
    struct TextRow {
        int colour;
        const char* role;
    };
    const TextRow texts[] = {{0, "grid and labels"}, {2, "route labels"}, {4, "log and mariner labels"},
                             {14, "magenta names"},  {17, "deep soundings"}};
    for (const SchemeRow& s : schemes) {
        const COLORREF background = GetChartColor(16, s.scheme);
        for (int k = 0; k < 22; ++k) {
            const COLORREF c = GetChartColor(k, s.scheme);
            EXPECT_LE(std::max({GetRValue(c), GetGValue(c), GetBValue(c)}), s.maxChannel)
                << s.name << " chart colour " << k;
        }
        // Relies on Dusk and Night having the highest scheme numbers.
        if (s.scheme >= kPaletteDusk)
            EXPECT_EQ(background, RGB(0, 0, 0)) << s.name << " background";
        else
            EXPECT_GT(Luminance(background), 0.3) << s.name << " background";
        for (const TextRow& t : texts)
            EXPECT_GE(Contrast(GetChartColor(t.colour, s.scheme), background), s.minTextContrast)
                << s.name << ": " << t.role << " (chart colour " << t.colour << ")";
        // Stricter than the loop above for Dusk and Night, whose general bounds are 1.4 and 1.3;
        // on black, 2.0 takes a luminance of at least 0.05.
        EXPECT_GE(Contrast(GetChartColor(0, s.scheme), background), 2.0) << s.name << ": labels";
    }
}

} // namespace
