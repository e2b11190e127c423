// The colours that tell danger, caution and free apart (the sectors window's band, the state
// lamps, the message levels) stay apart in every scheme of the shipped ECPALETT.INI, measured
// on what the screen shows: the system palette entries their pixels address once the
// application palette is realised in that scheme.
//
// Measure: CIE 1976 L*a*b* (sRGB, D65). Every pair differs by a colour difference dE*ab of at
// least 30; and where both colours are dim (the lighter has L* below 40, as the Dusk and Night
// schemes make them), where an eye adapted to the dark no longer tells hues apart, their
// lightness differs by at least 15 as well.
#include "platform/owl/Module.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/ZevResources.h"
#include "src/safety/SectorsWindow.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kLeastDifference = 30;
constexpr double kDimLightness = 40;
constexpr double kLeastDimLightnessStep = 15;

struct Lab {
    double l, a, b;
};

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToLab(const PALETTEENTRY& e) {
    const double r = Linear(e.peRed), g = Linear(e.peGreen), b = Linear(e.peBlue);
    const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b,
                           (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
    double f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = xyz[i] > 216.0 / 24389 ? std::cbrt(xyz[i]) : (24389.0 / 27 * xyz[i] + 16) / 116;
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// Realised with only black and white static, application entry k is system entry k + 1; chart
// colour c is application entry c + 9.
constexpr int ChartColourPixel(int colour) {
    return colour + kFirstChartColorEntry + 1;
}

// The palette index at the centre of a state lamp bitmap.
int LampPixel(int lamp) {
    HBITMAP bitmap = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(kFirstLampBitmap + lamp));
    EXPECT_NE(bitmap, nullptr) << "lamp " << lamp;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(info.bmWidthBytes) * info.bmHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    DeleteObject(bitmap);
    EXPECT_EQ(info.bmBitsPixel, 8);
    return bits[static_cast<std::size_t>(info.bmHeight / 2) * info.bmWidthBytes + info.bmWidth / 2];
}

struct Shade {
    const char* name;
    int pixel;
};

struct Group {
    const char* name;
    std::vector<Shade> shades;
};

} // namespace

TEST(AlertColours, DangerCautionAndFreeStayApartInEverySchemeOfTheShippedPalette) {
    TestWindowSystem system{64, 16};
    InstallZevResources();
    InitPalette(ZEV_SOURCE_DIR "/data");
    HDC screen = GetDC(nullptr);
    SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
    const std::vector<Group> groups = {
        {"sectors band",
         {{"danger", ChartColourPixel(TSectorsWindow::kDangerChartColour)},
          {"free", ChartColourPixel(TSectorsWindow::kFreeChartColour)}}},
        {"state lamps", {{"red", LampPixel(2)}, {"yellow", LampPixel(3)}, {"green", LampPixel(1)}}},
        // The indicator faces of the alarm, warning and normal levels.
        {"message levels", {{"alarm", 249}, {"warning", 3}, {"normal", 2}}},
    };
    const char* const schemes[] = {"Day", "Twilight", "Dusk", "Night"};
    for (int scheme = 0; scheme < kPaletteSchemeCount; ++scheme) {
        ASSERT_EQ(SwitchPalette(scheme), 0);
        HPALETTE old = SelectPalette(screen, GetApplicationPalette(), FALSE);
        RealizePalette(screen);
        std::array<PALETTEENTRY, 256> shown{};
        GetSystemPaletteEntries(screen, 0, 256, shown.data());
        SelectPalette(screen, old, FALSE);
        for (const Group& group : groups) {
            for (std::size_t i = 0; i < group.shades.size(); ++i) {
                for (std::size_t j = i + 1; j < group.shades.size(); ++j) {
                    const Shade& first = group.shades[i];
                    const Shade& second = group.shades[j];
                    const Lab p = ToLab(shown[static_cast<std::size_t>(first.pixel)]);
                    const Lab q = ToLab(shown[static_cast<std::size_t>(second.pixel)]);
                    const double difference = std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
                    const double lightnessStep = std::abs(p.l - q.l);
                    const std::string what = std::string(schemes[scheme]) + " " + group.name + ": " + first.name +
                                             " L*=" + std::to_string(p.l) + " against " + second.name +
                                             " L*=" + std::to_string(q.l) + ", dE=" + std::to_string(difference);
                    EXPECT_GE(difference, kLeastDifference) << what;
                    if (std::max(p.l, q.l) < kDimLightness) {
                        EXPECT_GE(lightnessStep, kLeastDimLightnessStep) << what;
                    }
                }
            }
        }
    }
    SetSystemPaletteUse(screen, SYSPAL_STATIC);
    ReleaseDC(nullptr, screen);
    DonePalette();
}
