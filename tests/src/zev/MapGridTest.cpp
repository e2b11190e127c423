// The latitude/longitude grid: its labels, the spacing a view gets, the views that get none,
// the bounded walk over the longitudes of narrow views, and the distance bar's segments.
#include "src/zev/MapGrid.h"

#include "engine/geo/Angles.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/PainterFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

TEST(MapGrid, FormatGridLabel) {
    struct Case {
        const char* name;
        int value;
        unsigned form;
        const char* text;
    } cases[] = {
        {"18 minutes", 18 * 300, GridDegreesMinutes, "0 18'"},
        {"minus 18 minutes shows no sign", -18 * 300, GridDegreesMinutes, "0 18'"},
        {"180 degrees and 5 units stops at 180", 3240005, GridDegrees, "180"},
        {"3 minutes 3.6 seconds", 3 * 300 + 18, GridDegreesMinutesSeconds, "0 03'03\""},
        {"38 degrees 59 minutes 59 seconds", 38 * 18000 + 59 * 300 + 59 * 5, GridDegreesMinutesSeconds, "38 59'59\""},
        {"form 3 writes nothing", 18 * 300, 3, ""},
    };
    for (const Case& c : cases) {
        char buffer[16] = "garbage";
        EXPECT_EQ(FormatGridLabel(c.value, buffer, c.form), 0);
        EXPECT_STREQ(buffer, c.text) << c.name;
    }
}

TEST(MapGrid, SpacingChosenByTheViewsSpan) {
    struct Case {
        const char* name;
        double lon1, lat1, lon2, lat2;
        double latMinor;
        unsigned latForm;
        double lonMinor;
        unsigned lonForm;
    } cases[] = {
        // 1 degree high: half of it is 9000, 30 minutes; 1 degree wide: a third is 6000, 20 minutes.
        {"one degree square", -77, 38, -76, 39, 1800, GridDegreesMinutes, 1200, GridDegreesMinutes},
        {"nine seconds high, fifty seconds wide", -76.5, 38.5, -76.5 + 50 / 3600.0, 38.5 + 9 / 3600.0, 5,
         GridDegreesMinutesSeconds, 20, GridDegreesMinutesSeconds},
        {"ninety degrees high, a hundred wide", -50, -10, 50, 80, 162000, GridDegrees, 162000, GridDegrees},
        {"across 180 degrees", 179.5, 10, -179.5, 11, 1800, GridDegreesMinutes, 1200, GridDegreesMinutes},
    };
    for (const Case& c : cases) {
        TGridLayout layout;
        ASSERT_TRUE(LayOutGrid(c.lon1, c.lat1, c.lon2, c.lat2, layout)) << c.name;
        EXPECT_EQ(layout.latitudes.minor, c.latMinor) << c.name;
        EXPECT_EQ(layout.latitudes.form, c.latForm) << c.name;
        EXPECT_EQ(layout.longitudes.minor, c.lonMinor) << c.name;
        EXPECT_EQ(layout.longitudes.form, c.lonForm) << c.name;
        // Majors sit on whole spacings, and the ticks cover the view.
        for (const TGridAxis* axis : {&layout.latitudes, &layout.longitudes}) {
            for (std::size_t i = 0; i < axis->ticks.size(); ++i) {
                if (axis->IsMajor(i)) {
                    EXPECT_EQ(std::fmod(axis->ticks[i], axis->step), 0.0) << c.name << " tick " << i;
                }
            }
        }
        EXPECT_LE(layout.latitudes.ticks.front(), c.lat1 * 18000) << c.name;
        EXPECT_GE(layout.latitudes.ticks.back(), c.lat2 * 18000) << c.name;
        for (double lon : layout.longitudes.ticks) {
            EXPECT_GE(lon, -MapGrid::kUnits180) << c.name;
            EXPECT_LT(lon, MapGrid::kUnits180) << c.name;
        }
    }
}

TEST(MapGrid, NoGridWithoutALatitudeSpanBelowHalfTheWorld) {
    TGridLayout layout;
    EXPECT_FALSE(LayOutGrid(-1, 10, 1, 10, layout)) << "a span of 0";
    EXPECT_FALSE(LayOutGrid(-1, -90, 1, 90, layout)) << "a span of 180 degrees";
    EXPECT_FALSE(LayOutGrid(-1, 11, 1, 10, layout)) << "a span below 0";
    EXPECT_TRUE(LayOutGrid(-1, -89.99, 1, 89.99, layout));
}

// At the south pole's edge the ticks at or below -90 degrees are skipped; the rest follow one
// minor step apart and the majors stay on whole multiples of the spacing.
TEST(MapGrid, TicksAtTheSouthPolesEdge) {
    TGridLayout layout;
    ASSERT_TRUE(LayOutGrid(0, -90, 1, -89, layout));
    const TGridAxis& lat = layout.latitudes;
    ASSERT_EQ(lat.step, 9000);
    EXPECT_EQ(lat.ticks.front(), -MapGrid::kUnits90 + lat.minor);
    EXPECT_FALSE(lat.IsMajor(0));
    for (std::size_t i = 1; i < lat.ticks.size(); ++i)
        EXPECT_EQ(lat.ticks[i] - lat.ticks[i - 1], lat.minor);
    EXPECT_TRUE(lat.IsMajor(4));
    EXPECT_EQ(std::fmod(lat.ticks[4], lat.step), 0.0);
}

// A view inside one spacing, as a narrow window at 1:1,000 or one of width 0 while it is laid
// out, walks the ticks of that one spacing, not round the world.
TEST(MapGrid, NarrowViewsWalkABoundedNumberOfLongitudes) {
    struct Case {
        const char* name;
        double lon1, lon2;
    } cases[] = {
        {"width 0", -76.4, -76.4},
        {"a 10 m wide view", -76.4, -76.4 + 0.0001},
        {"width 0 on 180 degrees", 180, 180},
        {"the whole world's longitudes", -180 + 1e-7, 180 - 1e-7},
    };
    for (const Case& c : cases) {
        TGridLayout layout;
        ASSERT_TRUE(LayOutGrid(c.lon1, 38.9, c.lon2, 38.91, layout)) << c.name;
        const std::size_t ticks = layout.longitudes.ticks.size();
        EXPECT_GE(ticks, 5u) << c.name;
        EXPECT_LE(ticks, 25u) << c.name;
        // Every tick once.
        EXPECT_EQ(std::set<double>(layout.longitudes.ticks.begin(), layout.longitudes.ticks.end()).size(), ticks) << c.name;
    }
}

TEST(MapGrid, DistanceBarThresholds) {
    struct Case {
        double scale;
        bool shown;
        double segmentNm;
        int colour;
    } cases[] = {
        {3500000, true, 5, 0}, {3500001, false, 5, 0}, {79999, true, 0.5, 3}, {80000, true, 5, 0}, {1000, true, 0.5, 3},
    };
    for (const Case& c : cases) {
        const TGridBar bar = GridBarOf(c.scale);
        EXPECT_EQ(bar.shown, c.shown) << c.scale;
        if (c.shown) {
            EXPECT_EQ(bar.segmentNm, c.segmentNm) << c.scale;
            EXPECT_EQ(bar.colour, c.colour) << c.scale;
        }
    }
}

class MapGridDrawing : public ::testing::Test {
protected:
    static constexpr int kSide = 200;
    TPaletteScreen m_screen{kSide, kSide};
    HeldChartDb m_db;
    const GeoPoint m_centre{deg2nrm(-76.45), deg2nrm(38.95)};

    // The chart colours of one pixel column of the frame.
    static std::set<int> ColumnColours(const TPainterFrame& frame, int column) {
        std::set<int> colours;
        for (int row = 0; row < frame.height(); ++row)
            colours.insert(TPaletteScreen::ChartColourOfPixel(frame.At(column, row)));
        return colours;
    }
};

// The bar runs up the left edge inside the frame lines: 0.5-mile segments in colours 3 and 1
// below 1:80,000, 5-mile segments starting in colour 0 from there on.
TEST_F(MapGridDrawing, DistanceBarColoursBelowAndFromEightyThousand) {
    TPainterFrame frame(kSide, kSide);
    ASSERT_TRUE(frame.Draw(m_db, {m_centre, 79999, 5, 3, false, MapOptions::Grid}));
    EXPECT_EQ(ColumnColours(frame, 1), (std::set<int>{1, 3}));
    EXPECT_EQ(ColumnColours(frame, 2), (std::set<int>{1, 3}));
    ASSERT_TRUE(frame.Draw(m_db, {m_centre, 80000, 5, 3, false, MapOptions::Grid}));
    EXPECT_EQ(ColumnColours(frame, 1), (std::set<int>{0}));
    // The frame: outer line in colour 0, the two middle ones in colour 1, the inner in 0.
    const int middle = kSide / 2 + 3;
    for (auto [row, colour] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 0}})
        EXPECT_EQ(TPaletteScreen::ChartColourOfPixel(frame.At(middle, row)), colour) << "row " << row;
    ASSERT_TRUE(frame.Draw(m_db, {m_centre, 3500001, 2, 3, false, MapOptions::Grid}));
    // Without the bar the column is the middle frame line, crossed by the outer one.
    int middleLine = 0;
    for (int row = 0; row < kSide; ++row)
        middleLine += TPaletteScreen::ChartColourOfPixel(frame.At(1, row)) == 1;
    EXPECT_EQ(middleLine, kSide - 2) << "no bar above 1:3,500,000";
}

// Grid lines and labels in colour 0 over the background, and nothing without the grid option.
TEST_F(MapGridDrawing, LinesAndLabelsOnlyWithTheGridOption) {
    TPainterFrame frame(kSide, kSide);
    ASSERT_TRUE(frame.Draw(m_db, {m_centre, 20000, 5}));
    const auto plain = frame.Pixels();
    EXPECT_EQ(std::set<std::uint8_t>(plain.begin(), plain.end()), (std::set<std::uint8_t>{TPaletteScreen::PixelOfChartColour(16)}));
    ASSERT_TRUE(frame.Draw(m_db, {m_centre, 20000, 5, 3, false, MapOptions::Grid}));
    // The 38 57' parallel: a line of colour 0 right across the inner frame.
    GeoPoint parallel{m_centre.lon, deg2nrm(38 + 57 / 60.0)};
    int column = 0, row = 0;
    ASSERT_TRUE(frame.PixelOf(parallel, column, row));
    int ink = 0;
    for (int x = 4; x < kSide - 4; ++x)
        ink += TPaletteScreen::ChartColourOfPixel(frame.At(x, row)) == 0;
    EXPECT_EQ(ink, kSide - 8);
    // Its label just above the line at the left.
    int label = 0;
    for (int y = row - 12; y < row; ++y)
        for (int x = 9; x < 60; ++x)
            label += TPaletteScreen::ChartColourOfPixel(frame.At(x, y)) == 0;
    EXPECT_GT(label, 10);
}

// A view of width 0, and a narrow one at 1:1,000, draw their grid and finish.
TEST_F(MapGridDrawing, NarrowAndEmptyViewsFinish) {
    TPainterFrame narrow(6, kSide);
    ASSERT_TRUE(narrow.Draw(m_db, {m_centre, 1000, 7, 3, false, MapOptions::Grid}));
    TPainterFrame frame(kSide, kSide);
    ASSERT_TRUE(frame.Draw(m_db, {m_centre, 1000, 7}));
    const auto before = frame.Pixels();
    frame.core().DrawGrid(frame.Dc(), TRect(0, -100, 0, 100));
    EXPECT_NE(frame.Pixels(), before) << "the ticks of a view of width 0";
    ASSERT_TRUE(frame.Draw(m_db, {m_centre, 1000, 7}));
    frame.core().DrawGrid(frame.Dc(), TRect(-100, 0, 100, 0));
    EXPECT_EQ(frame.Pixels(), before) << "a view of height 0 has no grid";
}

} // namespace
