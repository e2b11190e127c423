/*
 * Checks TGeoPolygone, a linked list of points edited through node pointers, and the rectangle
 * that calcCover puts round its path. The editing test compares the whole list, read by pointsOf,
 * after a group of changes. The cover test grows from no point to paths across the 180-degree
 * meridian and right round the globe.
 */
#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

GeoPoint at(double lonDeg, double latDeg) { return {deg2nrm(lonDeg), deg2nrm(latDeg)}; }

std::vector<GeoPoint> pointsOf(const TGeoPolygone& polygon) {
    std::vector<GeoPoint> points;
    for (TLGeoPoint* node = polygon.head(); node; node = TGeoPolygone::next(node))
        points.push_back(node->point);
    return points;
}

TEST(GeoPolygoneTest, EditingByNode) {
    TGeoPolygone polygon;
    TLGeoPoint* a = polygon.add(at(1, 1));
    TLGeoPoint* c = polygon.add(at(3, 3));
    // The new point goes after the given node; a null node, as in the next call, puts it at the
    // front.
    TLGeoPoint* b = polygon.insert(at(2, 2), a);
    polygon.insert(at(0, 0), nullptr);
    EXPECT_EQ(pointsOf(polygon), (std::vector<GeoPoint>{at(0, 0), at(1, 1), at(2, 2), at(3, 3)}));
    TGeoPolygone::move(b, at(2, 5));
    polygon.remove(c);
    EXPECT_EQ(pointsOf(polygon), (std::vector<GeoPoint>{at(0, 0), at(1, 1), at(2, 5)}));
    EXPECT_EQ(polygon.count(), 3);
    EXPECT_EQ(polygon.at(2), b);
    EXPECT_EQ(polygon.at(3), nullptr);
    EXPECT_TRUE(polygon.isMember(b));

    TGeoPolygone copy(polygon);
    // Emptying the source shows that the copy has nodes of its own.
    polygon.clear();
    EXPECT_EQ(polygon.count(), 0);
    EXPECT_EQ(pointsOf(copy), (std::vector<GeoPoint>{at(0, 0), at(1, 1), at(2, 5)}));
    const TGeoPolygone& same = copy; // through a reference: assigning a polygone to itself
    copy = same;
    EXPECT_EQ(copy.count(), 3);
}

TEST(GeoPolygoneTest, CalcCoverFollowsThePath) {
    TGeoPolygone polygon;
    EXPECT_EQ(polygon.calcCover(), GeoRect::wholeWorld());
    polygon.add(at(5, 50));
    EXPECT_EQ(polygon.calcCover(), (GeoRect{at(5, 50), at(5, 50)}));
    polygon.add(at(7, 49));
    polygon.add(at(6, 52));
    EXPECT_EQ(polygon.calcCover(), (GeoRect{at(5, 49), at(7, 52)}));

    TGeoPolygone acrossTheMeridian;
    acrossTheMeridian.add(at(178, -17));
    acrossTheMeridian.add(at(-178, -16));
    acrossTheMeridian.add(at(-179, -18));
    // The step from 178 to -178 is taken the short way, 4 degrees east, so the cover spans 4
    // degrees and not 356.
    const GeoRect cover = acrossTheMeridian.calcCover();
    EXPECT_EQ(cover, (GeoRect{at(178, -18), at(-178, -16)}));
    EXPECT_TRUE(cover.crossesAntimeridian());

    TGeoPolygone allRound;
    // Each step is 100 degrees east by the short way, 400 in all, so the path passes its own
    // start.
    for (double lon : {0.0, 100.0, -160.0, -60.0, 40.0})
        allRound.add(at(lon, 70));
    EXPECT_TRUE(allRound.calcCover().coversAllLongitudes());
}

} // namespace
