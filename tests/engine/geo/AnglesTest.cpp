/*
 * Checks angle conversions around a 32-bit form in which a full turn is 2^32 units, so 90 degrees
 * is 2^30 and wrapping round the circle matches integer wraparound. It also covers the rounding,
 * scaling and shortest-difference helpers that go with it.
 */
#include "engine/geo/Angles.h"
#include "engine/geo/GeoPoint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// 180 degrees would be 2^31, one above the largest value, so it shares the minimum with -180 and
// converts back as -180. One minute is 2^32 / 21600, about 198841.08, which rounds to 198841.
TEST(AnglesTest, DegreesToNormalizedAtTheEdges) {
    struct Case {
        double deg;
        std::int32_t nrm;
    } const cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {90.0, 0x40000000},
        {-90.0, -0x40000000},
        {180.0, std::numeric_limits<std::int32_t>::min()},
        {-180.0, std::numeric_limits<std::int32_t>::min()},
        {270.0, -0x40000000},
        {360.0, 0},
        {1.0 / 60.0, 198841},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deg);
        EXPECT_EQ(deg2nrm(c.deg), c.nrm);
        EXPECT_EQ(rad2nrm(deg2rad(c.deg)), c.nrm);
        EXPECT_EQ(min2nrm(c.deg * 60.0), c.nrm);
    }
    EXPECT_EQ(deg2nrm(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_DOUBLE_EQ(nrm2deg(0x40000000), 90.0);
    EXPECT_DOUBLE_EQ(nrm2deg(std::numeric_limits<std::int32_t>::min()), -180.0);
    EXPECT_NEAR(nrm2min(deg2nrm(1.5)), 90.0, 1e-6);
    EXPECT_NEAR(nrm2rad(0x40000000), kPi / 2, 1e-15);
}

// Nearest sends ties to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values beyond the
// 32-bit range are clamped to its ends, and NaN gives 0.
TEST(AnglesTest, RoundModes) {
    struct Case {
        double value;
        int mode;
        std::int32_t expected;
    } const cases[] = {
        {2.5, RoundNearest, 2},     {3.5, RoundNearest, 4},   {-2.5, RoundNearest, -2}, {-2.6, RoundNearest, -3},
        {2.9, RoundTruncate, 2},    {-2.9, RoundTruncate, -2}, {-2.1, RoundDown, -3},   {2.1, RoundUp, 3},
        {1e12, RoundNearest, 2147483647}, {-1e12, RoundTruncate, -2147483647 - 1},
        {-0.0000000437 * 1073741824.0, RoundNearest, -47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " mode " << c.mode);
        EXPECT_EQ(round(c.value, c.mode), c.expected);
    }
    EXPECT_EQ(round(std::numeric_limits<double>::quiet_NaN(), RoundNearest), 0);
}

TEST(AnglesTest, MulDivAndDifferences) {
    EXPECT_EQ(dwMulDiv(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(dwMulDiv(0x80000000u, 1000, 0x40000000u), 2000u);
    // 21 / 2 is cut to 10. A quotient too large for 32 bits, or a zero divisor, gives the largest
    // value.
    EXPECT_EQ(dwMulDiv(7, 3, 2), 10u);
    EXPECT_EQ(dwMulDiv(0xFFFFFFFFu, 2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(dwMulDiv(1, 1, 0), 0xFFFFFFFFu);

    // The plain difference is -358 degrees; wrapping makes it the short way round, +2.
    EXPECT_EQ(nrmDiff(deg2nrm(-179.0), deg2nrm(179.0)), 2 * deg2nrm(1.0));
    EXPECT_EQ(nrmDiff(deg2nrm(179.0), deg2nrm(-179.0)), -2 * deg2nrm(1.0));
    EXPECT_EQ(nrmDiff(0x7FFFFFFF, -0x7FFFFFFF - 1), -1);
    EXPECT_NEAR(radDiff(deg2rad(1.0), deg2rad(359.0)), deg2rad(2.0), 1e-15);
    EXPECT_NEAR(radDiff(deg2rad(359.0), deg2rad(1.0)), deg2rad(-2.0), 1e-15);
    EXPECT_DOUBLE_EQ(radDiff(kPi, 0.0), kPi);
    // Half a turn comes out as +pi from either side, so -pi is not returned here.
    EXPECT_DOUBLE_EQ(radDiff(-kPi, 0.0), kPi);
    EXPECT_DOUBLE_EQ(radNormalized(-0.0), 0.0);
    EXPECT_NEAR(radNormalized(-kPi / 2), 1.5 * kPi, 1e-15);
}

} // namespace
