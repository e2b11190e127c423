/*
 * Pins down the arithmetic of points, sizes and rectangles: the left and top edges belong to a
 * rectangle, the right and bottom ones do not. Intersection, union and containment follow from
 * that rule, and empty or reversed rectangles count as nothing until normalized.
 */
#include "platform/owl/Geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, RectEdgesAreHalfOpen) {
    TRect rect(10, 20, 30, 50);
    EXPECT_EQ(rect.Width(), 20);
    EXPECT_EQ(rect.Height(), 30);
    EXPECT_TRUE(rect.Contains(TPoint(10, 20)));
    EXPECT_TRUE(rect.Contains(TPoint(29, 49)));
    EXPECT_FALSE(rect.Contains(TPoint(30, 20)));
    EXPECT_FALSE(rect.Contains(TPoint(10, 50)));
    EXPECT_EQ(TRect(TPoint(10, 20), TSize(20, 30)), rect);
    EXPECT_EQ(rect.Size(), TSize(20, 30));
    // Subtracting two points yields a size, here 30 - 10 by 50 - 20.
    EXPECT_EQ(rect.BottomRight() - rect.TopLeft(), TSize(20, 30));
}

TEST(Geometry, IntersectionAndUnionTreatEmptyRectsAsNothing) {
    struct Case {
        const char* name;
        TRect a, b, intersection, bounds;
    };
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {"touching edges do not intersect", {0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}},
        {"disjoint", {0, 0, 5, 5}, {20, 20, 30, 30}, {}, {0, 0, 30, 30}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {"empty operand adds nothing", {2, 2, 6, 6}, {100, 100, 100, 200}, {}, {2, 2, 6, 6}},
        {"reversed operand is empty", {0, 0, 10, 10}, {8, 8, 2, 2}, {}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a & c.b, c.intersection);
        EXPECT_EQ(c.a | c.b, c.bounds);
        // Touches has to agree with the intersection: rectangles that merely share the edge x = 10
        // do not touch.
        EXPECT_EQ(c.a.Touches(c.b), !c.intersection.IsEmpty());
    }
}

TEST(Geometry, NormalizedSwapsReversedEdges) {
    EXPECT_EQ(TRect(30, 50, 10, 20).Normalized(), TRect(10, 20, 30, 50));
    EXPECT_EQ(TRect(10, 50, 30, 20).Normalized(), TRect(10, 20, 30, 50));
    EXPECT_TRUE(TRect(30, 50, 10, 20).IsEmpty());
    EXPECT_FALSE(TRect(30, 50, 10, 20).Normalized().IsEmpty());
}

TEST(Geometry, OffsetAndInflateMoveEdges) {
    TRect rect(10, 10, 20, 20);
    // These calls return new rectangles and leave rect alone, so each expectation starts from 10,
    // 10, 20, 20 again.
    EXPECT_EQ(rect.OffsetBy(-5, 3), TRect(5, 13, 15, 23));
    // Each edge moves outwards by the amount, so 2 widens the rectangle by 4 and -1 lowers its
    // height by 2.
    EXPECT_EQ(rect.InflatedBy(2, -1), TRect(8, 11, 22, 19));
    EXPECT_EQ(rect + TSize(1, 2), TRect(11, 12, 21, 22));
    EXPECT_EQ(TRect(rect).MoveTo(0, 0), TRect(0, 0, 10, 10));
    // Equal right and bottom edges still count as contained; one pixel more, 21, does not.
    EXPECT_TRUE(rect.Contains(TRect(12, 12, 20, 20)));
    EXPECT_FALSE(rect.Contains(TRect(12, 12, 21, 20)));
    // The types stay layout-compatible with the window system's records.
    RECT* raw = &rect;
    // Writing through the plain RECT must show in the wrapper: 20 - 0 gives a width of 20.
    raw->left = 0;
    EXPECT_EQ(rect.Width(), 20);
}
