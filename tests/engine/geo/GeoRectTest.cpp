/*
 * Checks which points lie in a GeoRect, whether two rectangles meet, and the pieces that intersect
 * cuts from them. Edges belong to the rectangle, and longitudes run eastwards from min to max,
 * through 180 degrees when min is the greater. Both table tests run each case under its name, so a
 * failure tells which one broke.
 */
#include "engine/geo/Angles.h"
#include "engine/geo/GeoRect.h"

#include <gtest/gtest.h>

namespace {

GeoPoint at(double lonDeg, double latDeg) { return {deg2nrm(lonDeg), deg2nrm(latDeg)}; }
GeoRect box(double westDeg, double southDeg, double eastDeg, double northDeg) {
    return {at(westDeg, southDeg), at(eastDeg, northDeg)};
}
// The 180-degree meridian as an east edge.
constexpr std::int32_t kEast180 = -2147483647 - 1;

TEST(GeoRectTest, PointInRectangle) {
    const GeoRect pacific = box(170.0, -10.0, -170.0, 10.0);
    GeoRect toTheMeridian = box(170.0, -10.0, 0.0, 10.0);
    // As a signed number this edge is the smallest there is, so min exceeds max and the rectangle
    // looks like one that crosses the meridian. It must still take in the meridian itself and
    // nothing beyond it, such as -179.
    toTheMeridian.max.lon = kEast180;
    // The bearing cases use longitude as a compass direction and a latitude band from -1 to 1 unit
    // around a point at latitude 0. An arc from 160 to -160 therefore holds south but not north.
    struct Case {
        const char* name;
        GeoRect rect;
        GeoPoint point;
        bool inside;
    } const cases[] = {
        {"plain inside", box(0, 50, 10, 60), at(5, 55), true},
        {"west edge", box(0, 50, 10, 60), at(0, 55), true},
        {"north-east corner", box(0, 50, 10, 60), at(10, 60), true},
        {"just west", box(0, 50, 10, 60), {-1, deg2nrm(55)}, false},
        {"just north", box(0, 50, 10, 60), {deg2nrm(5), deg2nrm(60) + 1}, false},
        {"across 180, east side", pacific, at(175, 0), true},
        {"across 180, west side", pacific, at(-175, 0), true},
        {"across 180, on the meridian", pacific, {kEast180, 0}, true},
        {"across 180, outside", pacific, at(0, 0), false},
        {"east edge 0x80000000 takes the meridian", toTheMeridian, {kEast180, 0}, true},
        {"east edge 0x80000000 keeps out the west", toTheMeridian, at(-179, 0), false},
        {"whole world, the meridian", GeoRect::wholeWorld(), {kEast180, 0}, true},
        {"whole world, north pole", GeoRect::wholeWorld(), {0, 0x40000000}, true},
        {"whole world, south pole", GeoRect::wholeWorld(), {123, -0x40000000}, true},
        {"bearing arc through north", {{deg2nrm(-20.0), -1}, {deg2nrm(20.0), 1}}, {0, 0}, true},
        {"bearing arc through south", {{deg2nrm(160.0), -1}, {deg2nrm(-160.0), 1}}, {kEast180, 0}, true},
        {"bearing arc, the other side", {{deg2nrm(160.0), -1}, {deg2nrm(-160.0), 1}}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.point & c.rect, c.inside);
    }
}

TEST(GeoRectTest, RectanglesOverlapAndIntersect) {
    const GeoRect pacific = box(170.0, -10.0, -170.0, 10.0);
    // Rectangles that share just an edge overlap and give one piece of no width, here at longitude
    // 10.
    struct Case {
        const char* name;
        GeoRect a, b;
        bool overlap;
        int pieces;
    } const cases[] = {
        {"apart", box(0, 0, 10, 10), box(20, 0, 30, 10), false, 0},
        {"touching", box(0, 0, 10, 10), box(10, 0, 20, 10), true, 1},
        {"latitudes apart", box(0, 0, 10, 10), box(0, 20, 10, 30), false, 0},
        {"contained", box(0, 0, 10, 10), box(2, 2, 3, 3), true, 1},
        {"pacific and its east", pacific, box(-175, 0, -160, 5), true, 1},
        {"pacific and its west", pacific, box(160, 0, 175, 5), true, 1},
        {"pacific and greenwich", pacific, box(-10, 0, 10, 5), false, 0},
        {"both across 180", pacific, box(175, -5, -175, 5), true, 1},
        {"long arc meets both ends", box(-175, 0, 175, 5), pacific, true, 2},
        {"whole world", GeoRect::wholeWorld(), pacific, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a & c.b, c.overlap);
        // The overlap must not depend on which rectangle comes first.
        EXPECT_EQ(c.b & c.a, c.overlap);
        // Two arcs of a circle can meet in two separate places, so the caller provides room for
        // two pieces.
        GeoRect pieces[2];
        EXPECT_EQ(intersect(c.a, c.b, pieces), c.pieces);
    }
    GeoRect pieces[2];
    // The first box runs from -175 through 0 to 175 and the other from 170 through 180 to -170.
    // They share 170 to 175 and -175 to -170, each with the narrower latitudes 0 to 5.
    ASSERT_EQ(intersect(box(-175, 0, 175, 5), pacific, pieces), 2);
    EXPECT_EQ(pieces[0], box(170, 0, 175, 5));
    EXPECT_EQ(pieces[1], box(-175, 0, -170, 5));
}

} // namespace
