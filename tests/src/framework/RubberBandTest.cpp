/*
 * Draws rubber bands on a small 8-bit screen and probes single pixels against the frame painted
 * beforehand. A band is drawn when its stack adds it and erased when it is removed, after which
 * the screen must equal the frame again. The ring radii and the handling of labels by Update are
 * checked without drawing.
 */
#include "src/framework/RubberBand.h"

#include "engine/pres/ColorsMap.h"
#include "src/framework/SpriteOwner.h"
#include "tests/src/framework/SpriteFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

class RubberBandTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset(64, 64);
        // The table is global, so the old entry is kept and put back in TearDown for the tests
        // that follow.
        savedColour = _anSp57ColorsMap[22];
        _anSp57ColorsMap[22] = 5; // an entry of the default palette
        frame = PaintFrame();
    }
    void TearDown() override {
        // The cache of device contexts is shared by all stacks and would otherwise outlast the
        // test's screen.
        TSpriteStack::ReleaseAllCachedDCs();
        _anSp57ColorsMap[22] = savedColour;
    }
    // The 64 is the screen width given to Reset and must change with it.
    bool Changed(int x, int y) const { return ScreenPixels()[y * 64 + x] != frame[y * 64 + x]; }

    PlainOwner owner;
    TestStack stack;
    std::vector<std::uint8_t> frame;
    std::uint32_t savedColour = 0;
};

// Both radii span the same length in millimetres, rounded to whole pixels. For (100, 0) that is
// 100 * 0.2441 = 24.41 mm, which is 100 pixels across and 24.41 / 0.2474 = 98.7, so 99, down.
TEST(RingRadiiTest, CircularOnTheGlassWithNonSquarePixels) {
    const double xMm = 250.0 / 1024, yMm = 190.0 / 768;
    struct Row {
        int dx, dy;
        LONG rx, ry;
    } rows[] = {{100, 0, 100, 99}, {0, 100, 101, 100}, {0, 0, 0, 0}, {-60, 80, 101, 100}};
    for (const Row& row : rows) {
        const SIZE r = RingRadii(row.dx, row.dy, xMm, yMm);
        EXPECT_EQ(r.cx, row.rx) << row.dx << "," << row.dy;
        EXPECT_EQ(r.cy, row.ry) << row.dx << "," << row.dy;
    }
    // Before the screen is measured its millimetres per pixel are 0: no division by them.
    const SIZE square = RingRadii(30, -40, 0.0, 0.0);
    // Without a scale the plain pixel distance is used for both radii: 30 and 40 give 50.
    EXPECT_EQ(square.cx, 50);
    EXPECT_EQ(square.cy, 50);
}

TEST_F(RubberBandTest, CoincidingEndsDrawTheCircleAndABearingLineStraightOn) {
    TRubberBand band(owner, {32, 20}, {32, 20}, 0x0F);
    stack.Add(&band);
    // Either column will do, as the rightmost pixel of the circle may fall on radius 11 or 12.
    EXPECT_TRUE(Changed(32 + 12, 20) || Changed(32 + 11, 20)) << "the 12-pixel circle";
    // The bearing line runs on along the y axis from A off the surface (the map's context has
    // its y axis up, this one down).
    for (int y = 21; y < 64; ++y) {
        if (y >= 31 && y <= 33) // where the circle crosses it the two cancel
            continue;
        EXPECT_TRUE(Changed(32, y)) << y;
    }
    EXPECT_FALSE(Changed(32, 14)) << "nothing on the other side inside the circle";
    EXPECT_FALSE(Changed(28, 20)) << "no line, a ring of radius 0";
    stack.Remove(&band);
    EXPECT_EQ(ScreenPixels(), frame);
}

// The gap needs both option bit 0x10 and a text that is not empty.
TEST_F(RubberBandTest, TheLabelLeavesAGapAroundItsFramedBox) {
    SIZE text{};
    HDC dc = ::GetDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextExtentPoint32(dc, "1", 1, &text);
    ::ReleaseDC(nullptr, dc);
    // Half the text width, rounded up. The line's middle is (4 + 60) / 2 = 32; with hx = 4 the
    // probes are 25 for the line, 26 for the frame and 27 and 36 for the gap.
    const int hx = (text.cx + 1) / 2;
    const int y = 32;

    struct Row {
        const char* name;
        int options;
        const char* label;
        bool gap;
    } rows[] = {
        {"label", 0x11, "1", true},
        {"label without its option", 0x01, "1", false},
        {"option without a label", 0x11, "", false},
    };
    for (const Row& row : rows) {
        TRubberBand band(owner, {4, y}, {60, y}, row.options);
        // Set before Add, which draws the band at once.
        band.SetLabel(row.label);
        stack.Add(&band);
        EXPECT_TRUE(Changed(32 - hx - 3, y)) << row.name << ": the line";
        EXPECT_EQ(!Changed(32 - hx - 1, y), row.gap) << row.name << ": the gap";
        EXPECT_EQ(!Changed(32 + hx, y), row.gap) << row.name << ": the gap";
        EXPECT_TRUE(Changed(32 - hx - 2, y)) << row.name << ": the line or the box's frame";
        stack.Remove(&band);
        EXPECT_EQ(ScreenPixels(), frame) << row.name;
    }
}

TEST_F(RubberBandTest, UpdateKeepsTheLabelUntilANewOneIsSet) {
    // The band is in no stack, so Update only takes over the new values here. Clearing the label's
    // option bit at the end leaves the text itself in place.
    TRubberBand band(owner, {0, 0}, {10, 10}, 0x19);
    band.SetLabel("1");
    band.Update();
    EXPECT_STREQ(band.Label(), "1");
    band.SetPoint({5, 5});
    band.Update();
    EXPECT_STREQ(band.Label(), "1");
    EXPECT_EQ(band.DrawnPoint(), (GeoPoint{5, 5}));
    band.SetLabel("2");
    band.SetOptions(0x01);
    band.Update();
    EXPECT_STREQ(band.Label(), "2");
    EXPECT_EQ(band.Options(), 0x01);
}

} // namespace
