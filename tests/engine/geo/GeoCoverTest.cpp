/*
 * Checks GeoCover, a list of rectangles that is tested, bounded and cut as one area. Rectangles
 * are added one by one and stay separate; bounds joins them, and the operators look at each by
 * itself. Longitudes run eastwards from min to max, so a west edge greater than the east edge
 * means a crossing of the 180-degree meridian.
 */
#include "engine/geo/Angles.h"
#include "engine/geo/GeoCover.h"

#include <gtest/gtest.h>

namespace {

GeoPoint at(double lonDeg, double latDeg) { return {deg2nrm(lonDeg), deg2nrm(latDeg)}; }
GeoRect box(double westDeg, double southDeg, double eastDeg, double northDeg) {
    return {at(westDeg, southDeg), at(eastDeg, northDeg)};
}

TEST(GeoCoverTest, BoundsAcrossTheMeridianAndIntersection) {
    GeoCover cover;
    // An empty cover is bounded by the whole world, yet it meets nothing, as the check after clear
    // shows.
    EXPECT_EQ(cover.bounds(), GeoRect::wholeWorld());
    cover.add(box(175, 0, 179, 5));
    cover.add(box(-179, -5, -175, 2));
    EXPECT_EQ(cover.bounds(), box(175, -5, -175, 5));
    cover.add(box(-170, 1, -160, 3));
    // The new box only moves the east edge, so the gap from -175 to -170 now lies within the
    // bounds.
    EXPECT_EQ(cover.bounds(), box(175, -5, -160, 5));

    EXPECT_TRUE(at(177, 1) & cover);
    EXPECT_FALSE(at(0, 1) & cover);
    EXPECT_TRUE(box(178, 4, -178, 10) & cover);
    EXPECT_FALSE(box(-100, 0, 100, 10) & cover);

    GeoCover other;
    other.add(cover, 0);
    EXPECT_EQ(other.count(), 3u);
    EXPECT_TRUE(other & cover);
    GeoCover copied;
    copied.copy(cover);
    EXPECT_EQ(copied.count(), 3u);
    copied.clear();
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_FALSE(copied & cover);

    // The view of a sectors strip cut from bearing intervals: the part of each inside the view.
    const GeoCover cut = box(178, -90, -165, 90) * cover;
    ASSERT_EQ(cut.count(), 3u);
    EXPECT_EQ(cut[0], box(178, 0, 179, 5));
    EXPECT_EQ(cut[1], box(-179, -5, -175, 2));
    EXPECT_EQ(cut[2], box(-170, 1, -165, 3));
}

TEST(GeoCoverTest, BoundsOfAllLongitudes) {
    GeoCover cover;
    cover.add(box(-120, 0, 0, 1));
    cover.add(box(0, 0, 120, 1));
    // This box closes the circle across 180 degrees, leaving no gap where the bounds could begin.
    cover.add(box(120, 0, -120, 1));
    const GeoRect bounds = cover.bounds();
    EXPECT_TRUE(bounds.coversAllLongitudes());
    EXPECT_EQ(bounds.min.lat, 0);
    EXPECT_EQ(bounds.max.lat, deg2nrm(1));
}

} // namespace
