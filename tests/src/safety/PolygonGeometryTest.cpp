/*
 * Checks three things against fixed polygons: clipping a segment to a polygon, telling whether a
 * point lies in one, and the small helpers for dot products and segment comparison. Most checks
 * run from tables whose rows point to shared polygon constants, so changing a constant changes
 * every row that uses it. Clipping expects a closed, clockwise polygon and answers outside for
 * other rings, while the point test must give the same answer for both directions. Both tables use
 * the huge square to reach coordinates where narrow arithmetic would overflow.
 */
#include "src/safety/PolygonGeometry.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Polygon = std::vector<POINT>;

// Square 0..10, clockwise with y upwards: (0,0) up to (0,10), across, down, back.
const Polygon kSquareCw{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
// The same square the other way round. Clipping must answer outside even for a segment in its
// middle, as the direction decides which side of an edge is inner.
const Polygon kSquareCcw{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
// A right triangle below the diagonal, clockwise.
const Polygon kTriangleCw{{0, 0}, {10, 10}, {10, 0}, {0, 0}};
// A square of two thousand million device units a side: differences and products need more than
// 64 bits.
const Polygon kHugeCw{{-2000000000, -2000000000},
                      {-2000000000, 2000000000},
                      {2000000000, 2000000000},
                      {2000000000, -2000000000},
                      {-2000000000, -2000000000}};
// An L: the square without its upper right quarter (not convex; only for the point test).
const Polygon kEll{{0, 0}, {0, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 0}, {0, 0}};
// The last point differs from the first, so the ring is not closed. Both functions must reject it,
// even for (5,5) in the middle.
const Polygon kOpen{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
// Closed, but it runs up and back on one line and encloses no area. Even a point or segment on
// that line counts as outside.
const Polygon kTwoEdges{{0, 0}, {0, 10}, {0, 0}};

// Takes its polygon by value, so the shared constant stays as it is. A closed ring stays closed
// when reversed, because its first and last points are equal; only the direction changes.
Polygon Reversed(Polygon polygon) {
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

// One clipping row: the segment from start to end, the expected code, and the expected clipped
// ends. The ends are compared only when the answer is not kSegmentOutside, so outside rows leave
// them empty.
struct ClipCase {
    const char* name;
    const Polygon* polygon;
    POINT start;
    POINT end;
    int answer;
    POINT outStart;
    POINT outEnd;
};

// In the rounded diagonal, y rises 7 over 20 units of x. At x = 0 it is 5 * 7 / 20 = 1.75, rounded
// to 2, and at x = 10 it is 15 * 7 / 20 = 5.25, rounded to 5. Touching a single corner still
// counts as cut at both ends, with both results on that corner.
const ClipCase kClipCases[] = {
    {"wholly inside", &kSquareCw, {2, 2}, {8, 8}, kSegmentInside, {2, 2}, {8, 8}},
    {"outside to outside", &kSquareCw, {-5, 5}, {15, 5}, kSegmentBothCut, {0, 5}, {10, 5}},
    {"starts inside and leaves", &kSquareCw, {5, 5}, {15, 5}, kSegmentStartKept, {5, 5}, {10, 5}},
    {"enters and ends inside", &kSquareCw, {-5, 5}, {5, 5}, kSegmentEndKept, {0, 5}, {5, 5}},
    {"along an edge", &kSquareCw, {0, 2}, {0, 8}, kSegmentInside, {0, 2}, {0, 8}},
    {"along an edge beyond a corner", &kSquareCw, {0, 5}, {0, 15}, kSegmentStartKept, {0, 5}, {0, 10}},
    {"outside and parallel to an edge", &kSquareCw, {-1, 2}, {-1, 8}, kSegmentOutside, {}, {}},
    {"outside, slanted", &kSquareCw, {20, 0}, {30, 5}, kSegmentOutside, {}, {}},
    {"ends short of the polygon", &kSquareCw, {-9, 5}, {-1, 5}, kSegmentOutside, {}, {}},
    {"diagonal, rounded to the nearest unit", &kSquareCw, {-5, 0}, {15, 7}, kSegmentBothCut, {0, 2}, {10, 5}},
    {"touches one corner", &kSquareCw, {-5, 5}, {5, -5}, kSegmentBothCut, {0, 0}, {0, 0}},
    {"across the bottom and the slanted edge",
     &kTriangleCw,
     {2, -3},
     {2, 8},
     kSegmentBothCut,
     {2, 0},
     {2, 2}},
    {"inside an anticlockwise polygon counts as outside",
     &kSquareCcw,
     {2, 2},
     {8, 8},
     kSegmentOutside,
     {},
     {}},
    {"huge polygon, crossing",
     &kHugeCw,
     {-2100000000, 0},
     {2100000000, 0},
     kSegmentBothCut,
     {-2000000000, 0},
     {2000000000, 0}},
    {"huge polygon, inside",
     &kHugeCw,
     {-1999999999, 1999999999},
     {1999999999, -1999999999},
     kSegmentInside,
     {-1999999999, 1999999999},
     {1999999999, -1999999999}},
    {"polygon not closed", &kOpen, {2, 2}, {8, 8}, kSegmentOutside, {}, {}},
    {"polygon of two edges", &kTwoEdges, {0, 2}, {0, 8}, kSegmentOutside, {}, {}},
};

TEST(PolygonGeometry, ClipSegmentToPolygonCases) {
    for (const ClipCase& c : kClipCases) {
        const POINT segment[2] = {c.start, c.end};
        // No row expects -7, so an end that the function reports but does not write fails the
        // comparison.
        POINT out[2] = {{-7, -7}, {-7, -7}};
        const int answer =
            ClipSegmentToPolygon(segment, out, c.polygon->data(), static_cast<int>(c.polygon->size()));
        EXPECT_EQ(answer, c.answer) << c.name;
        if (answer != kSegmentOutside) {
            EXPECT_EQ(out[0].x, c.outStart.x) << c.name;
            EXPECT_EQ(out[0].y, c.outStart.y) << c.name;
            EXPECT_EQ(out[1].x, c.outEnd.x) << c.name;
            EXPECT_EQ(out[1].y, c.outEnd.y) << c.name;
        }
    }
}

// One row for the point test, with the answer that must hold for the polygon as listed and for its
// reverse.
struct PointCase {
    const char* name;
    const Polygon* polygon;
    POINT point;
    bool inside;
};

// The boundary belongs to the polygon: vertices, edges and the inner corner of the L all expect
// true. For the triangle the slanted edge is y = x, so (7,3) is inside, (5,5) on the edge and
// (3,7) beyond it.
const PointCase kPointCases[] = {
    {"centre", &kSquareCw, {5, 5}, true},
    {"right of the square", &kSquareCw, {15, 5}, false},
    {"above the square", &kSquareCw, {5, 11}, false},
    {"diagonally out", &kSquareCw, {11, 11}, false},
    {"on a vertex", &kSquareCw, {10, 10}, true},
    {"on the first vertex", &kSquareCw, {0, 0}, true},
    {"on a horizontal edge", &kSquareCw, {5, 10}, true},
    {"on a vertical edge", &kSquareCw, {0, 5}, true},
    {"on a slanted edge", &kTriangleCw, {5, 5}, true},
    {"inside the triangle", &kTriangleCw, {7, 3}, true},
    {"beyond the slanted edge", &kTriangleCw, {3, 7}, false},
    {"in the notch of an L", &kEll, {8, 8}, false},
    {"in the foot of an L", &kEll, {8, 2}, true},
    {"on the inner corner of an L", &kEll, {5, 5}, true},
    {"huge polygon, centre", &kHugeCw, {0, 0}, true},
    {"huge polygon, near a corner inside", &kHugeCw, {1999999999, -1999999999}, true},
    {"huge polygon, outside", &kHugeCw, {2100000000, 2100000000}, false},
    {"polygon not closed", &kOpen, {5, 5}, false},
    {"polygon of two edges", &kTwoEdges, {0, 5}, false},
};

TEST(PolygonGeometry, IsPointInPolygonCasesEitherOrientation) {
    for (const PointCase& c : kPointCases) {
        // A named copy, because the call below takes a bare pointer into it and the points must
        // live until the call returns.
        const Polygon reversed = Reversed(*c.polygon);
        EXPECT_EQ(IsPointInPolygon(c.point, c.polygon->data(), static_cast<int>(c.polygon->size())), c.inside)
            << c.name;
        EXPECT_EQ(IsPointInPolygon(c.point, reversed.data(), static_cast<int>(reversed.size())), c.inside)
            << c.name << " (reversed)";
    }
}

TEST(PolygonGeometry, DotProductAndCompareSegments) {
    // 3 * 5 + (-4) * 6 = 15 - 24 = -9.
    EXPECT_EQ(DotProduct({3, -4}, {5, 6}), -9.0L);
    // 2 * (2^31 - 1)^2 needs 63 bits: exact in extended precision.
    const long double big = DotProduct({2147483647, 2147483647}, {2147483647, 2147483647});
    // The L suffixes keep the expected value in long double. In plain double the square of
    // 2147483647 needs 62 bits and would be rounded.
    EXPECT_EQ(big, 2.0L * 2147483647.0L * 2147483647.0L);

    // The other segments share with this one the start, the end, both or neither; each pair of
    // names below says which.
    const POINT s[2] = {{0, 0}, {10, 0}};
    const POINT sameStart[2] = {{0, 0}, {5, 0}};
    const POINT sameEnd[2] = {{5, 0}, {10, 0}};
    const POINT bothEqual[2] = {{0, 0}, {10, 0}};
    const POINT neither[2] = {{1, 0}, {9, 0}};
    EXPECT_EQ(CompareSegments(s, sameStart), 4);
    EXPECT_EQ(CompareSegments(s, sameEnd), 3);
    // With both ends equal the answer is 4, the same as for an equal start alone, so the start
    // takes precedence over the end.
    EXPECT_EQ(CompareSegments(s, bothEqual), 4);
    // Lying within the other segment does not count: (1,0) to (9,0) shares no end point with it
    // and gives 2.
    EXPECT_EQ(CompareSegments(s, neither), 2);
}

} // namespace
