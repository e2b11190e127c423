/*
 * Checks the rectangle helpers on small literal rectangles. The right and bottom edges count as
 * outside, so an empty rectangle contains no point at all. One table sends each pair through
 * intersection, union and subtraction in turn and compares the results field by field with
 * EqualRect.
 */
#include "platform/win32/window/RectFunctions.h"

#include <gtest/gtest.h>

namespace {
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }
} // namespace

TEST(RectFunctions, PointsOnTheRightAndBottomEdgesAreOutside) {
    RECT r{10, 10, 20, 20};
    EXPECT_TRUE(PtInRect(&r, {10, 10}));
    EXPECT_TRUE(PtInRect(&r, {19, 19}));
    EXPECT_FALSE(PtInRect(&r, {20, 15}));
    EXPECT_FALSE(PtInRect(&r, {15, 20}));
    RECT empty{5, 5, 5, 9};
    EXPECT_TRUE(IsRectEmpty(&empty));
    EXPECT_FALSE(PtInRect(&empty, {5, 5}));
}

TEST(RectFunctions, IntersectUnionAndSubtract) {
    struct Case {
        const char* name;
        RECT a, b;
        BOOL intersects;
        RECT intersection, unionRect, difference;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}, {0, 0, 10, 10}},
        {"touching edges do not meet", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}, {0, 0, 10, 10}},
        {"b covers the top band", {0, 0, 10, 10}, {-5, -5, 15, 4}, TRUE, {0, 0, 10, 4}, {-5, -5, 15, 10}, {0, 4, 10, 10}},
        {"b covers the right band", {0, 0, 10, 10}, {6, -1, 11, 11}, TRUE, {6, 0, 10, 10}, {0, -1, 11, 11}, {0, 0, 6, 10}},
        {"empty b is ignored by the union", {0, 0, 10, 10}, {50, 50, 50, 60}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        // Starts non-zero, so the all-zero result expected when nothing intersects must have been
        // written by the call.
        RECT out{1, 2, 3, 4};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects) << c.name;
        EXPECT_TRUE(Same(out, c.intersection)) << c.name;
        UnionRect(&out, &c.a, &c.b);
        EXPECT_TRUE(Same(out, c.unionRect)) << c.name;
        // Only a b that spans the full width or height of a trims it; the corner bite of the
        // overlap case leaves a whole.
        SubtractRect(&out, &c.a, &c.b);
        EXPECT_TRUE(Same(out, c.difference)) << c.name;
    }
    RECT r{0, 0, 4, 4};
    // Inflating gives {-1, -2, 5, 6}, which the offset then moves to {9, 8, 15, 16}.
    InflateRect(&r, 1, 2);
    OffsetRect(&r, 10, 10);
    EXPECT_TRUE(Same(r, {9, 8, 15, 16}));
}
