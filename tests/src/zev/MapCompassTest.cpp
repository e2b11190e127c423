// The compass card of a course-up frame: only in course up, in the bottom-left corner, the
// chart left as it was round the card, and the needles turned with the view.
#include "src/zev/MapCompass.h"

#include "engine/geo/Angles.h"
#include "src/ZevResources.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/PainterFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

class MapCompass : public ::testing::Test {
protected:
    static constexpr int kSide = 120;
    // The card's centre in device pixels: 19 right of the left edge, 19 up from the bottom.
    static constexpr int kCentreX = kCompassSide / 2, kCentreY = kSide - kCompassSide / 2;

    void SetUp() override { InstallZevResources(); }

    bool Draw(float rotationDeg, std::uint32_t mode) {
        return m_frame.Draw(m_db, {m_centre, 20000, 5, 3, false, 0, rotationDeg, mode});
    }
    // The colour the screen shows for a pixel of the frame.
    static PALETTEENTRY Shown(std::uint8_t pixel) { return Screen::Instance().Palette()[pixel]; }
    static bool Bluish(const PALETTEENTRY& e) { return e.peBlue > 150 && e.peRed < 100 && e.peGreen < 100; }
    static bool Reddish(const PALETTEENTRY& e) { return e.peRed > 150 && e.peBlue < 100 && e.peGreen < 100; }

    TPaletteScreen m_screen{kSide, kSide};
    HeldChartDb m_db;
    TPainterFrame m_frame{kSide, kSide};
    const GeoPoint m_centre{deg2nrm(-76.45), deg2nrm(38.95)};
};

TEST_F(MapCompass, OnlyInCourseUp) {
    ASSERT_TRUE(Draw(90, 0));
    const auto northUp = m_frame.Pixels();
    EXPECT_EQ(std::set<std::uint8_t>(northUp.begin(), northUp.end()),
              (std::set<std::uint8_t>{TPaletteScreen::PixelOfChartColour(16)}));

    ASSERT_TRUE(Draw(90, MapMode::CourseUp));
    const auto pixels = m_frame.Pixels();
    const std::uint8_t background = TPaletteScreen::PixelOfChartColour(16);
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            const double r = std::hypot(column + 0.5 - kCompassSide / 2.0, row + 0.5 - (kSide - kCompassSide / 2.0));
            const std::uint8_t p = pixels[static_cast<std::size_t>(row * kSide + column)];
            if (r > kCompassSide / 2.0 + 1) {
                ASSERT_EQ(p, background) << "off the card at " << column << ", " << row;
            } else if (r < kCompassSide / 2.0 - 3) {
                ASSERT_NE(p, background) << "the card at " << column << ", " << row;
            }
        }
}

// The north needle points where north lies on the turned chart: up at 0 degrees, to the left
// at 90, and at 30 degrees up and to the left.
TEST_F(MapCompass, NeedlesTurnWithTheView) {
    struct Case {
        float rotationDeg;
        int northX, northY; // a pixel of the north needle, from the card's centre (y down)
    } cases[] = {{0, 0, -9}, {90, -9, 0}, {30, -4, -8}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Draw(c.rotationDeg, MapMode::CourseUp));
        EXPECT_TRUE(Bluish(Shown(m_frame.At(kCentreX + c.northX, kCentreY + c.northY)))) << c.rotationDeg;
        EXPECT_TRUE(Reddish(Shown(m_frame.At(kCentreX - c.northX, kCentreY - c.northY)))) << c.rotationDeg;
        EXPECT_FALSE(Bluish(Shown(m_frame.At(kCentreX - c.northX, kCentreY - c.northY)))) << c.rotationDeg;
    }
}

} // namespace
