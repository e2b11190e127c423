/*
 * Checks the integer-point geometry helpers against hand-worked cases: distance from a point to a
 * segment, the foot of the perpendicular, where two lines cross, nearness to a rectangle's edge
 * and the side of a line a point is on. Most tests walk a table and name the failing row through
 * SCOPED_TRACE. Output variables often start at values no case expects, so a missing write, or an
 * unwanted one, shows up.
 */
#include "src/framework/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The relation is 0 when the foot lies within the segment, 1 when end a is the nearest point and 2
// when it is end b. The distance is to the segment, not to the endless line through it.
struct DistanceCase {
    const char* name;
    POINT a, b, p;
    double distance;
    bool footWithin;
    int relation;
};

// Reference distances by hand: hypot of the offsets.
const DistanceCase kDistanceCases[] = {
    {"right of vertical, within height", {5, 0}, {5, 10}, {8, 4}, 3.0, true, 0},
    {"level with horizontal, 10 beyond its right end", {0, 0}, {10, 0}, {20, 0}, 10.0, false, 2},
    {"level with horizontal, beyond its left end", {0, 0}, {10, 0}, {-4, 3}, 5.0, false, 1},
    {"above vertical, beyond its top", {0, 0}, {0, 10}, {3, 14}, 5.0, false, 2},
    {"diagonal, foot within", {0, 0}, {10, 10}, {20, 0}, std::sqrt(200.0), true, 0},
    {"diagonal, foot beyond b", {0, 0}, {10, 10}, {30, 40}, std::hypot(20.0, 30.0), false, 2},
    {"diagonal, foot before a", {0, 0}, {10, 10}, {-3, -4}, 5.0, false, 1},
    {"degenerate segment, point off it", {2, 2}, {2, 2}, {5, 6}, 5.0, false, 2},
    {"degenerate segment, point level with it", {2, 2}, {2, 2}, {7, 2}, 5.0, true, 0},
    {"on the segment", {0, 0}, {10, 0}, {4, 0}, 0.0, true, 0},
};

TEST(GeometryTest, SegmentDistanceTable) {
    for (const DistanceCase& c : kDistanceCases) {
        SCOPED_TRACE(c.name);
        // Not compared here, because it differs from the segment distance beyond the ends: for
        // (20, 0) and the segment from 0 to 10 the line distance is 0 but the segment distance is
        // 10.
        double lineDistance = -1;
        POINT foot{};
        EXPECT_EQ(PerpendicularFoot(c.a, c.b, c.p, &foot, &lineDistance), c.footWithin);
        EXPECT_NEAR(SegmentDistance(c.a, c.b, c.p, nullptr), c.distance, 1e-9);
        double relationDistance = -1;
        EXPECT_EQ(PointSegmentRelation(&c.a, &c.b, &c.p, &relationDistance), c.relation);
        EXPECT_NEAR(relationDistance, c.distance, 1e-9);
    }
}

TEST(GeometryTest, PerpendicularFootIsOnTheLineEvenBeyondTheSegment) {
    POINT foot{};
    double distance = 0;
    // The foot of (30, 40) on the line y = x is ((30 + 40) / 2, same) = (35, 35). The offset is
    // (-5, 5), hence the square root of 50.
    EXPECT_FALSE(PerpendicularFoot({0, 0}, {10, 10}, {30, 40}, &foot, &distance));
    EXPECT_EQ(foot.x, 35);
    EXPECT_EQ(foot.y, 35);
    EXPECT_NEAR(distance, std::sqrt(50.0), 1e-9);

    EXPECT_FALSE(PerpendicularFoot({0, 0}, {10, 0}, {20, 0}, &foot, &distance));
    EXPECT_EQ(foot.x, 20);
    EXPECT_EQ(foot.y, 0);
    EXPECT_EQ(distance, 0.0);
}

// Both ends are 5 away from the point, so neither is nearer and the result must be 2, not 1.
TEST(GeometryTest, RelationTieGoesToTheSecondEnd) {
    const POINT a{0, 0}, b{0, 0}, p{3, 4};
    double distance = 0;
    EXPECT_EQ(PointSegmentRelation(&a, &b, &p, &distance), 2);
    EXPECT_EQ(distance, 5.0);
}

// The result is 1 when the crossing lies within the first segment and 2 when it lies beyond it.
// The second pair of points only gives a direction: (0, 10) to (1, 9) stops well short of (5, 5)
// and still counts. Crossings are cut to integers toward zero, so y = -1/3 becomes 0, where
// rounding down would give -1.
TEST(GeometryTest, SegmentIntersectionOfTheLines) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2, x3, y3, x4, y4;
        int result;
        POINT crossing;
    } cases[] = {
        {"crossing inside", 0, 0, 10, 10, 0, 10, 10, 0, 1, {5, 5}},
        {"crossing beyond the first segment", 0, 0, 10, 10, 20, 0, 20, 5, 2, {20, 20}},
        {"second segment's extent not tested", 0, 0, 10, 10, 0, 10, 1, 9, 1, {5, 5}},
        {"axis-parallel first segment, crossing beyond its end", 0, 0, 10, 0, 30, -5, 30, 5, 2, {30, 0}},
        {"truncation toward zero", 0, 0, 3, 1, 1, 0, 1, 5, 1, {1, 0}},
        {"negative truncation toward zero", 0, 0, -3, -1, -1, 0, -1, -5, 1, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT out{-99, -99};
        EXPECT_EQ(SegmentIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &out), c.result);
        EXPECT_EQ(out.x, c.crossing.x);
        EXPECT_EQ(out.y, c.crossing.y);
    }
}

TEST(GeometryTest, ParallelLinesLeaveTheOutputUntouched) {
    POINT out{7, 8};
    EXPECT_EQ(SegmentIntersection(0, 0, 10, 0, 0, 5, 10, 5, &out), 0);
    // Both segments lie on the line y = x. Lines that coincide count as parallel, even though they
    // share points.
    EXPECT_EQ(SegmentIntersection(0, 0, 10, 10, 1, 1, 5, 5, &out), 0);
    EXPECT_EQ(out.x, 7);
    EXPECT_EQ(out.y, 8);
}

// The margin of 20 is exclusive: x = 19 is near the left edge and x = 20 is not, while x = 81 is
// 19 from the right edge. Points outside are never near, even one pixel away as at (101, 50).
TEST(GeometryTest, NearRectEdge) {
    const RECT rect{0, 0, 100, 100};
    struct Case {
        int x, y;
        bool near;
    } cases[] = {{19, 50, true}, {20, 50, false}, {50, 50, false}, {101, 50, false},
                 {81, 50, true}, {50, 99, true},  {0, 0, true},    {50, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(NearRectEdge(rect, c.x, c.y, 20), c.near);
    }
}

// Off the line, 0 and 1 tell the two sides apart. On it, 3 is before a, 5 at a, 4 between the
// ends, 6 at b and 2 beyond b, so the ends must be told apart from the stretch between them.
TEST(GeometryTest, OrientationTest) {
    const POINT a{0, 0}, b{10, 0};
    struct Case {
        POINT c;
        int result;
    } cases[] = {{{5, 5}, 0}, {{5, -5}, 1}, {{-5, 0}, 3}, {{15, 0}, 2}, {{0, 0}, 5}, {{10, 0}, 6}, {{5, 0}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c.x << "," << c.c.y);
        EXPECT_EQ(OrientationTest(a, b, c.c), c.result);
    }
}

} // namespace
