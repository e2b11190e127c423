#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "tests/support/engine/map/RotatingWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numeric>

namespace {

using Geo::MapObject;
using Geo::TMap;

// A map 1000 pixels wide and high, one pixel per 10 m of ground at the centre.
std::unique_ptr<TMap> makeMap(GeoPoint centre) {
    const auto projection = TMap::RegisterProjection("TPv50Map", nullptr);
    return std::unique_ptr<TMap>(Geo::newMap(projection, 10000, centre, 500, 500, 1000, 1000, nullptr));
}

GeoPoint planeToGeo(const TMap& map, LONG x, LONG y) {
    const POINT plane{x, y};
    GeoPoint point;
    map.planeToGeo(&plane, &point, 1);
    return point;
}

// The rule by which the polygon tests walk an area's runs: the first non-zero run covers |count|
// points, each later one |count| further segments.
int pointsCoveredByRuns(const MapObject& object) {
    int points = 0;
    for (std::int32_t run : object.runs()) {
        if (run == 0)
            continue;
        points += points == 0 ? std::abs(run) : std::abs(run);
    }
    return points;
}

TEST(MapObjectTest, LineIsClippedToTheMap) {
    auto map = makeMap({0, deg2nrm(50.0)});
    const GeoPoint inside = planeToGeo(*map, -100, 20), outside = planeToGeo(*map, 900, 20);
    std::unique_ptr<MapObject> line(map->projectLine(inside, outside));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type(), MapObject::Line);
    ASSERT_EQ(line->partCount(), 1);
    ASSERT_EQ(line->pointCount(), 2);
    EXPECT_NEAR(line->points()[0].x, -100, 1);
    EXPECT_NEAR(line->points()[0].y, 20, 1);
    // Clipped two pixels beyond the map's edge at 500.
    EXPECT_EQ(line->points()[1].x, 502);

    // Nothing visible: null, and the object handed in is left as it was.
    EXPECT_EQ(map->projectLine(planeToGeo(*map, 700, 0), planeToGeo(*map, 800, 900), line.get()), nullptr);
    EXPECT_EQ(line->partCount(), 1);
    // A second segment is appended as a part.
    EXPECT_EQ(map->projectLine(planeToGeo(*map, 0, 0), planeToGeo(*map, 0, 100), line.get()), line.get());
    EXPECT_EQ(line->partCount(), 2);
    EXPECT_EQ(line->part(1).size(), 2u);
}

TEST(MapObjectTest, LineAcrossTheMeridianStaysShort) {
    auto map = makeMap({deg2nrm(180.0), 0});
    std::unique_ptr<MapObject> line(map->projectLine({deg2nrm(179.99), 0}, {deg2nrm(-179.99), 0}));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->pointCount(), 2);
    EXPECT_LT(line->points()[0].x, 0);
    EXPECT_GT(line->points()[1].x, 0);
    EXPECT_LT(line->points()[1].x - line->points()[0].x, 300);
}

TEST(MapObjectTest, PointInsideTheAreaOnly) {
    auto map = makeMap({0, 0});
    TGeoPolygone points;
    points.add(planeToGeo(*map, 10, -20));
    MapObject object(*map, map->extent(), points, MapObject::Point);
    EXPECT_EQ(object.type(), MapObject::Point);
    EXPECT_NEAR(object.point().x, 10, 1);
    EXPECT_NEAR(object.point().y, -20, 1);
    const GeoRect elsewhere{{deg2nrm(20.0), deg2nrm(20.0)}, {deg2nrm(21.0), deg2nrm(21.0)}};
    EXPECT_FALSE(object.build(*map, elsewhere, points, MapObject::Point));
    EXPECT_EQ(object.type(), MapObject::None);
}

TEST(MapObjectTest, AreaRunsMarkTheClipEdges) {
    auto map = makeMap({0, 0});
    // A square from the centre out past the map's east edge (500 + 2).
    TGeoPolygone ring;
    for (auto [x, y] : {std::pair{0, 0}, {800, 0}, {800, 300}, {0, 300}, {0, 0}})
        ring.add(planeToGeo(*map, x, y));
    MapObject area(*map, GeoRect::wholeWorld(), ring, MapObject::Area);
    ASSERT_EQ(area.type(), MapObject::Area);
    ASSERT_EQ(area.partCount(), 1);
    const auto part = area.part(0);
    EXPECT_EQ(part.front().x, part.back().x);
    EXPECT_EQ(part.front().y, part.back().y);
    EXPECT_EQ(pointsCoveredByRuns(area), area.pointCount());
    int clipSegments = 0, outlineSegments = 0;
    for (std::size_t i = 0; i < area.runs().size(); ++i) {
        const std::int32_t run = area.runs()[i];
        const int segments = std::abs(run) - (i == 0 ? 1 : 0);
        (run < 0 ? clipSegments : outlineSegments) += segments;
    }
    // Four sides of outline (bottom and top cut short) and the one clip edge at x = 502.
    EXPECT_EQ(clipSegments, 1);
    EXPECT_EQ(outlineSegments, 3);
    for (const POINT& point : part)
        EXPECT_LE(point.x, 502);

    // Reused for an area wholly inside: one positive run of all its points.
    TGeoPolygone small;
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 0}})
        small.add(planeToGeo(*map, x, y));
    ASSERT_TRUE(area.build(*map, GeoRect::wholeWorld(), small, MapObject::Area));
    ASSERT_EQ(area.runCount(), 1);
    EXPECT_EQ(area.runs()[0], 4);
    EXPECT_EQ(area.pointCount(), 4);

    area.clear();
    EXPECT_EQ(area.type(), MapObject::None);
    EXPECT_EQ(area.pointCount(), 0);
    EXPECT_EQ(area.runCount(), 0);
}

// Device points go through the map's window: with the view turned by 90 degrees, a line running
// east on the plane runs up on the device; the clip stays in the plane, so the whole map is kept.
TEST(MapObjectTest, DevicePointsAreTurnedByTheWindow) {
    TRotatingWin window(0.0f);
    window.SetRotation(90.0f, false);
    window.Map = Geo::newMap(TMap::RegisterProjection("TPv50Map", nullptr), 10000, {0, 0}, 500, 500, 1000, 1000,
                             &window);
    const TMap& map = *window.Map;
    std::unique_ptr<MapObject> line(map.projectLine(planeToGeo(map, -100, 0), planeToGeo(map, 400, 0)));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->pointCount(), 2);
    EXPECT_LE(std::abs(line->points()[0].x), 1);
    EXPECT_NEAR(line->points()[0].y, -100, 1);
    EXPECT_LE(std::abs(line->points()[1].x), 1);
    EXPECT_NEAR(line->points()[1].y, 400, 1);
}

TEST(MapObjectTest, NothingOnTheMapIsEmpty) {
    auto map = makeMap({0, 0});
    TGeoPolygone far;
    for (auto [lon, lat] : {std::pair{40.0, 40.0}, {41.0, 40.0}, {41.0, 41.0}, {40.0, 40.0}})
        far.add({deg2nrm(lon), deg2nrm(lat)});
    EXPECT_EQ(MapObject(*map, GeoRect::wholeWorld(), far, MapObject::Area).type(), MapObject::None);
    EXPECT_EQ(MapObject(*map, GeoRect::wholeWorld(), far, MapObject::Line).type(), MapObject::None);
    MapObject tagged(MapObject::Point, 7);
    EXPECT_EQ(tagged.tag(), 7);
    EXPECT_EQ(tagged.type(), MapObject::Point);
}

} // namespace
