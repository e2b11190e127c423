/*
 * Clips lines and areas given in map pixels against a square search polygon and checks the hits,
 * distances and bearings that result. The fixture makes a working map and takes the geographic
 * position of plane point (0, 0) as the origin, so pixel coordinates in the tests can be read as
 * offsets from the vessel. The tests then vary the object's parts, its outline runs, the origin
 * and the number of polygon points.
 */
#include "src/safety/DangerClip.h"

#include "engine/geo/Angles.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "src/safety/DangerObject.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A working map as the searches make it: 1 pixel = 1 mm on paper, so at 1:10000 one pixel is
// 10 m and 100 pixels 0.54 NM.
class DangerClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Longitude comes before latitude, and both go from degrees to radians and then to the
        // engine's normalized angles.
        const GeoPoint centre{rad2nrm(-76.0 * 3.141592653589793 / 180),
                              rad2nrm(38.0 * 3.141592653589793 / 180)};
        m_map.reset(Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), 10000, centre, 500, 500,
                                1000, 1000, nullptr));
        // Stops a failed set-up here, before the map is dereferenced for the origin.
        ASSERT_NE(m_map, nullptr);
        POINT device{0, 0};
        // Converting plane point (0, 0) puts the origin in the middle of m_square, which the
        // expected distances and courses depend on.
        m_map->planeToGeo(&device, &m_origin, 1);
    }

    // Passes all five points, the last of which repeats the first. The test of open polygons calls
    // ClipObjectToPolygon itself to pass fewer.
    bool Clip(TDangerObject& danger, const Geo::MapObject& object, const GeoPoint* origin) {
        return ClipObjectToPolygon(danger, object, static_cast<int>(m_square.size()), m_square.data(), *m_map,
                                   origin);
    }

    std::unique_ptr<Geo::TMap> m_map;
    GeoPoint m_origin{};
    // The search polygon: 200 pixels square round the origin, clockwise (y up).
    std::vector<POINT> m_square{{-100, -100}, {-100, 100}, {100, 100}, {100, -100}, {-100, -100}};
};

constexpr double kNmPerPixel = 10.0 / 1852.0;

TEST_F(DangerClipTest, LineCrossingTwiceInOnePartAddsItsNearestEndAndAnOutsidePartSortsLast) {
    Geo::MapObject line(Geo::MapObject::Line);
    // The left arm enters the square at (-100, 50) and the right arm leaves it at (100, 50). The
    // shared vertex (0, 20) is the nearest end, 20 pixels straight up from the origin.
    const std::vector<POINT> vee{{-200, 80}, {0, 20}, {200, 80}};
    const std::vector<POINT> outside{{300, 300}, {400, 300}};
    line.appendPart(vee);
    line.appendPart(outside);
    TDangerObject danger;
    EXPECT_TRUE(Clip(danger, line, &m_origin));
    // One record for each part: the nearest end of the vee, and 100000.0 for the part that misses
    // the square. That large value keeps the missed part behind real distances.
    ASSERT_EQ(danger.distances.count(), 2);
    // The map's scale holds at its centre: 20 pixels are 200 m (to the sphere's 0.3 %).
    EXPECT_NEAR(danger.Nearest()->distance, 20 * kNmPerPixel, 0.001);
    EXPECT_NEAR(danger.Nearest()->course, 0.0, 1e-3) << "the nearest end lies due north";
    EXPECT_EQ(danger.distances.tail()->distance, 100000.0);
    EXPECT_EQ(danger.bearings.count(), 2u) << "one interval per clipped segment";

    // Without an origin the hit is still reported, but there is nothing to measure from, so
    // neither list is filled.
    TDangerObject withoutOrigin;
    EXPECT_TRUE(Clip(withoutOrigin, line, nullptr));
    EXPECT_EQ(withoutOrigin.distances.count(), 0);
    EXPECT_TRUE(withoutOrigin.bearings.isEmpty());
}

// A positive run marks outline and a negative one edges made by clipping; only outline can score a
// hit. In each case the absolute runs add up to the five points of the ring. With {2, -3} the
// first edge, at x = 50, is outline and crosses the square; with {-2, 3} the same edge is left out
// and the rest lies outside.
TEST_F(DangerClipTest, AreaIsTestedAlongItsOutlineRunsOnly) {
    // A ring whose first edge crosses the search square; the others lie outside it.
    const std::vector<POINT> ring{{50, -200}, {50, 200}, {300, 200}, {300, -200}, {50, -200}};
    const struct {
        const char* name;
        std::vector<std::int32_t> runs;
        bool hit;
    } cases[] = {
        {"crossing edge is outline", {2, 3}, true},
        {"crossing edge made by the clip", {-2, 3}, false},
        {"zero runs are passed over", {0, 2, 0, -3}, true},
        {"only the last edge is outline", {-4, 1}, false},
    };
    for (const auto& c : cases) {
        Geo::MapObject area(Geo::MapObject::Area);
        area.appendPart(ring);
        for (std::int32_t run : c.runs)
            area.appendRun(run);
        TDangerObject danger;
        EXPECT_EQ(Clip(danger, area, &m_origin), c.hit) << c.name;
    }
}

TEST_F(DangerClipTest, OriginInAreaByAnyRingBoundaryIncluded) {
    const std::vector<POINT> far{{300, 300}, {300, 400}, {400, 400}, {400, 300}, {300, 300}};
    const std::vector<POINT> around{{-10, -10}, {-10, 10}, {10, 10}, {10, -10}, {-10, -10}};
    const std::vector<POINT> touching{{0, 0}, {0, 50}, {50, 50}, {50, 0}, {0, 0}};
    Geo::MapObject area(Geo::MapObject::Area);
    area.appendPart(far);
    EXPECT_FALSE(IsOriginInArea(area, *m_map, &m_origin));
    // Added to the same object, so a true answer needs the search to go on past the first ring,
    // which does not hold the origin.
    area.appendPart(around);
    EXPECT_TRUE(IsOriginInArea(area, *m_map, &m_origin)) << "the second ring holds it";
    EXPECT_FALSE(IsOriginInArea(area, *m_map, nullptr));

    Geo::MapObject corner(Geo::MapObject::Area);
    corner.appendPart(touching);
    EXPECT_TRUE(IsOriginInArea(corner, *m_map, &m_origin)) << "on a vertex";
}

TEST_F(DangerClipTest, PolygonThatIsNotClosedHoldsNothing) {
    Geo::MapObject line(Geo::MapObject::Line);
    // The line runs right across the square, so a false result comes from the polygon and not from
    // a miss.
    const std::vector<POINT> across{{-200, 0}, {200, 0}};
    line.appendPart(across);
    TDangerObject danger;
    // Four points end at (100, -100) and three at (100, 100), neither of which is the starting
    // point (-100, -100).
    EXPECT_FALSE(ClipObjectToPolygon(danger, line, 4, m_square.data(), *m_map, &m_origin));
    EXPECT_FALSE(ClipObjectToPolygon(danger, line, 3, m_square.data(), *m_map, &m_origin));
}

} // namespace
