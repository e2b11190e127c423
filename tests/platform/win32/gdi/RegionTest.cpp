/*
 * Compares regions built from rectangles with plain per-pixel answers. The combining operations
 * run as one parameterised test that asks both operands and the result about every pixel of a
 * small window. The remaining tests check that equality depends on the covered area, not on how it
 * was cut up, and that degenerate input gives an empty region.
 */
#include "platform/win32/gdi/Region.h"

#include <gtest/gtest.h>

namespace {

// Counts the pixels of a region in a small window by brute force.
int PixelCount(const Region& region) {
    // Only x and y from -4 to 23 are visited, so a region reaching beyond that is undercounted.
    int count = 0;
    for (int y = -4; y < 24; ++y)
        for (int x = -4; x < 24; ++x)
            count += region.Contains(x, y) ? 1 : 0;
    return count;
}

struct OpCase {
    const char* name;
    Region::Op op;
};

// Lets GoogleTest show the operation's name in failure messages instead of raw bytes.
void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class RegionOps : public ::testing::TestWithParam<OpCase> {};

TEST_P(RegionOps, MatchPixelwiseSetOperation) {
    // The rectangles overlap in several places and reach negative x, yet stay inside the scanned
    // window with a margin. Pixel (7, 7) is in both, so And and Or keep it while Xor and Diff drop
    // it.
    const Region a = Region::FromRects(std::vector<RECT>{{0, 0, 10, 10}, {12, 2, 16, 8}});
    const Region b = Region::FromRects(std::vector<RECT>{{5, 5, 15, 15}, {-2, 0, 1, 3}});
    const Region c = a.Combined(b, GetParam().op);
    for (int y = -4; y < 24; ++y) {
        for (int x = -4; x < 24; ++x) {
            bool inA = a.Contains(x, y), inB = b.Contains(x, y);
            bool expected = false;
            switch (GetParam().op) {
            case Region::Op::And: expected = inA && inB; break;
            case Region::Op::Or: expected = inA || inB; break;
            case Region::Op::Xor: expected = inA != inB; break;
            case Region::Op::Diff: expected = inA && !inB; break;
            }
            ASSERT_EQ(c.Contains(x, y), expected) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, RegionOps,
                         ::testing::Values(OpCase{"And", Region::Op::And}, OpCase{"Or", Region::Op::Or},
                                           OpCase{"Xor", Region::Op::Xor}, OpCase{"Diff", Region::Op::Diff}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Region, EqualPixelSetsHaveEqualRectangleLists) {
    // The same L shape built two ways.
    Region one = Region::FromRects(std::vector<RECT>{{0, 0, 4, 8}, {4, 4, 8, 8}});
    Region two = Region::FromRects(std::vector<RECT>{{0, 0, 4, 4}, {0, 4, 8, 8}});
    EXPECT_TRUE(one == two);
    // 4 * 8 + 4 * 4 = 48; the count rules out two regions that are equal but wrong.
    EXPECT_EQ(PixelCount(one), 48);
}

TEST(Region, EmptyRectanglesGiveEmptyRegions) {
    EXPECT_TRUE(Region(RECT{5, 5, 5, 9}).IsEmpty());
    // Right lies left of left here; such a rectangle counts as empty and is not swapped into
    // order.
    EXPECT_TRUE(Region(RECT{5, 5, 2, 9}).IsEmpty());
    Region r(RECT{0, 0, 4, 4});
    r.Subtract(RECT{0, 0, 4, 4});
    EXPECT_TRUE(r.IsEmpty());
    RECT box = r.Bounds();
    EXPECT_EQ(box.right - box.left, 0);
}

} // namespace
