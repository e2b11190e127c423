#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "engine/map/Map.h"
#include "engine/map/MercatorMap.h"
#include "tests/support/engine/map/RotatingWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Geo::TMap;

const Geo::EProjection kMercator = TMap::RegisterProjection("TPv50Map", nullptr);

std::unique_ptr<TMap> makeMap(long scale, GeoPoint centre, long halfMm = 250, long pixelsPerMetre = 3780,
                              TMap::TWin* win = nullptr) {
    return std::unique_ptr<TMap>(
        Geo::newMap(kMercator, scale, centre, halfMm, halfMm, pixelsPerMetre, pixelsPerMetre, win));
}

TEST(MercatorMapTest, ProjectionsByName) {
    EXPECT_NE(kMercator, Geo::NoProjection);
    EXPECT_EQ(TMap::RegisterProjection("TPv50Map", nullptr), kMercator);
    EXPECT_EQ(TMap::RegisterProjection("Lambert", nullptr), Geo::NoProjection);
    EXPECT_EQ(TMap::RegisterProjection(nullptr, nullptr), Geo::NoProjection);
    const GeoPoint centre{0, 0};
    EXPECT_EQ(Geo::newMap(Geo::NoProjection, 50000, centre, 100, 100, 4000, 4000, nullptr), nullptr);
    EXPECT_EQ(Geo::newMap(kMercator, 0, centre, 100, 100, 4000, 4000, nullptr), nullptr);
    EXPECT_EQ(Geo::newMap(kMercator, 50000, centre, 100, 100, 0, 4000, nullptr), nullptr);
    EXPECT_EQ(Geo::newMap(kMercator, 50000, {0, deg2nrm(89.5)}, 100, 100, 4000, 4000, nullptr), nullptr);
}

// The chart catalogue's records are on the same sphere: x = R lon, y = R ln tan(pi/4 + lat/2). At
// scale 1:1 on the equator with 1000 pixels per metre, plane pixels are millimetres of the sphere.
TEST(MercatorMapTest, CatalogueExampleOnTheSphere) {
    auto map = makeMap(1, {0, 0}, 100, 1000);
    ASSERT_TRUE(map);
    const double xM = Geo::kMercatorSphereRadiusM * deg2rad(10.0);
    const double yM = Geo::kMercatorSphereRadiusM * std::log(std::tan(deg2rad(50.0)));
    const POINT plane{static_cast<LONG>(std::lrint(xM * 1000.0)), static_cast<LONG>(std::lrint(yM * 1000.0))};
    GeoPoint point;
    ASSERT_TRUE(map->planeToGeo(&plane, &point, 1));
    // Half a millimetre of rounding is less than 0.1 unit.
    EXPECT_LE(std::abs(point.lon - deg2nrm(10.0)), 1);
    EXPECT_LE(std::abs(point.lat - deg2nrm(10.0)), 1);
    EXPECT_NEAR(nrm2deg(deg2nrm(Geo::mercatorLat(yM / Geo::kMercatorSphereRadiusM) * 180.0 / kPi)), 10.0, 1e-7);
}

// The scale is true at the map's centre: a nautical mile there is 1852 m / N on the device, within
// the difference of the sphere and the ellipsoid (under 1 %: 0.7 % north-south at the equator).
TEST(MercatorMapTest, ScaleIsTrueAtTheCentre) {
    for (double latDeg : {0.0, 45.0, 70.0}) {
        SCOPED_TRACE(latDeg);
        const GeoPoint centre{deg2nrm(3.0), deg2nrm(latDeg)};
        auto map = makeMap(10000, centre, 250, 4000);
        GeoPoint north, east;
        DPC(centre, &north, 0.0, 1.0);
        DPC(centre, &east, kPi / 2, 1.0);
        POINT plane[2];
        const GeoPoint points[2] = {north, east};
        ASSERT_TRUE(map->geoToPlane(points, plane, 2));
        const double expectedPx = 1852.0 * 4000.0 / 10000.0;
        EXPECT_NEAR(plane[0].y / expectedPx, 1.0, 0.01);
        EXPECT_NEAR(plane[1].x / expectedPx, 1.0, 0.01);
        EXPECT_EQ(plane[0].x, 0);
    }
}

TEST(MercatorMapTest, RoundTripsOverScalesAndLatitudes) {
    for (long scale : {1000L, 25000L, 1000000L, 40000000L}) {
        for (double latDeg : {-80.0, -45.0, 0.0, 30.0, 60.0, 80.0}) {
            for (double lonDeg : {0.0, 179.9, -120.0}) {
                SCOPED_TRACE(testing::Message() << "1:" << scale << " at " << latDeg << ", " << lonDeg);
                auto map = makeMap(scale, {deg2nrm(lonDeg), deg2nrm(latDeg)}, 250, 3780);
                ASSERT_TRUE(map);
                const RECT& rect = map->planeRect();
                // Beyond half the world's width the plane wraps round to the other side.
                const double halfWorldPx = map->lonOffsetToPlaneX(std::int64_t{1} << 31);
                for (int i = 0; i <= 8; ++i) {
                    for (int j = 0; j <= 8; ++j) {
                        const POINT plane{rect.left + (rect.right - rect.left) * i / 8,
                                          rect.top + (rect.bottom - rect.top) * j / 8};
                        GeoPoint geo;
                        POINT back;
                        map->planeToGeo(&plane, &geo, 1);
                        if (std::abs(geo.lat) > deg2nrm(85.0) || std::abs(plane.x) >= halfWorldPx - 1.0)
                            continue;
                        ASSERT_TRUE(map->geoToPlane(&geo, &back, 1));
                        EXPECT_LE(std::abs(back.x - plane.x), 1);
                        EXPECT_LE(std::abs(back.y - plane.y), 1);
                        // The other way: within the ground of one pixel plus one unit.
                        GeoPoint again, step;
                        const POINT next{back.x + 1, back.y + 1};
                        map->planeToGeo(&back, &again, 1);
                        map->planeToGeo(&next, &step, 1);
                        EXPECT_LE(std::abs(nrmDiff(again.lon, geo.lon)), std::abs(nrmDiff(step.lon, again.lon)) + 1);
                        EXPECT_LE(std::abs(again.lat - geo.lat), std::abs(step.lat - again.lat) + 1);
                    }
                }
            }
        }
    }
}

// The conversions take the latitude's ordinate from an interpolation table below 85 degrees; at the
// largest scale and a fine device it must round to the same pixel as the formula itself.
TEST(MercatorMapTest, FastConversionMatchesTheExactFormula) {
    for (double latDeg = -89.0; latDeg <= 89.0; latDeg += 0.731) {
        SCOPED_TRACE(latDeg);
        auto map = makeMap(1000, {deg2nrm(10.0), deg2nrm(latDeg)}, 200, 10000);
        ASSERT_TRUE(map);
        for (std::int32_t step = -3000000; step <= 3000000; step += 1234567) {
            const GeoPoint point{deg2nrm(10.0) + step / 7, deg2nrm(latDeg) + step};
            POINT fast;
            double x, y;
            map->geoToPlane(&point, &fast, 1);
            x = nrmDiff(point.lon, deg2nrm(10.0)) * map->lonOffsetToPlaneX(1);
            const double cosCentre = std::cos(deg2rad(latDeg)), metresPerPx = 1000.0 / 10000.0;
            y = Geo::kMercatorSphereRadiusM * cosCentre *
                (Geo::mercatorY(nrm2rad(point.lat)) - Geo::mercatorY(nrm2rad(deg2nrm(latDeg)))) / metresPerPx;
            EXPECT_LE(std::abs(fast.x - x), 0.5 + 1e-3);
            EXPECT_LE(std::abs(fast.y - y), 0.5 + 1e-3);
            // And back: the latitude of the plane point by the inverse formula, to one unit.
            GeoPoint back;
            map->planeToGeo(&fast, &back, 1);
            const double latRad = Geo::mercatorLat(fast.y * metresPerPx / (Geo::kMercatorSphereRadiusM * cosCentre) +
                                                   Geo::mercatorY(nrm2rad(deg2nrm(latDeg))));
            EXPECT_LE(std::abs(back.lat - latRad * kNrmPerRad), 1.0);
        }
    }
}

// Painters and sector threads project through maps at once; conversions are const and share only
// immutable tables.
TEST(MercatorMapTest, ConcurrentConversionsAgree) {
    auto map = makeMap(50000, {deg2nrm(4.0), deg2nrm(52.0)});
    std::vector<GeoPoint> points;
    for (int i = 0; i < 5000; ++i)
        points.push_back({deg2nrm(4.0) + i * 97, deg2nrm(52.0) - i * 61});
    std::vector<POINT> expected(points.size());
    map->geoToPlane(points.data(), expected.data(), static_cast<int>(points.size()));
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::vector<POINT> plane(points.size());
            std::vector<GeoPoint> back(points.size());
            for (int round = 0; round < 20; ++round) {
                map->geoToPlane(points.data(), plane.data(), static_cast<int>(points.size()));
                map->planeToGeo(plane.data(), back.data(), static_cast<int>(plane.size()));
                for (std::size_t i = 0; i < plane.size(); ++i)
                    mismatches[t] += plane[i].x != expected[i].x || plane[i].y != expected[i].y;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int count : mismatches)
        EXPECT_EQ(count, 0);
}

TEST(MercatorMapTest, ExtentAndOuterRectangle) {
    auto map = makeMap(100000, {deg2nrm(179.9), deg2nrm(-17.0)}, 250, 4000);
    const GeoRect& extent = map->extent();
    // 250 mm at 1:100,000 is 25 km each way, 0.235 degrees of longitude: the extent crosses the
    // 180-degree meridian, and the outer rectangle reaches 0.47 degrees.
    EXPECT_TRUE(extent.crossesAntimeridian());
    EXPECT_TRUE((GeoPoint{deg2nrm(-179.9), deg2nrm(-17.0)} & extent));
    EXPECT_FALSE((GeoPoint{deg2nrm(-179.7), deg2nrm(-17.0)} & extent));
    EXPECT_TRUE((GeoPoint{deg2nrm(-179.7), deg2nrm(-17.0)} & map->outerRect()));
    EXPECT_FALSE((GeoPoint{deg2nrm(-179.3), deg2nrm(-17.0)} & map->outerRect()));
    EXPECT_EQ(map->scale(), 100000);

    auto world = makeMap(40000000, {0, 0}, 600, 4000);
    EXPECT_TRUE(world->extent().coversAllLongitudes());

    RECT rects[1] = {{1000, 500, -1000, -500}};
    GeoRect out;
    ASSERT_TRUE(map->planeRectsToGeo(rects, &out, 1));
    EXPECT_LT(out.min.lat, out.max.lat);
    EXPECT_TRUE((GeoPoint{deg2nrm(179.9), deg2nrm(-17.0)} & out));
}

TEST(MercatorMapTest, PolesHaveNoImage) {
    auto map = makeMap(50000, {0, 0});
    const GeoPoint points[3] = {{0, 0x40000000}, {0, 0}, {0, -0x40000000}};
    POINT plane[3];
    EXPECT_FALSE(map->geoToPlane(points, plane, 3));
    EXPECT_EQ(plane[1].x, 0);
    EXPECT_EQ(plane[1].y, 0);
}

TEST(TPMapTest, OwnerTransfersAndDestroys) {
    TRotatingWin painter, window;
    painter.Map = Geo::newMap(kMercator, 50000, {0, 0}, 250, 250, 4000, 4000, &painter);
    ASSERT_TRUE(painter.Map);
    TMap* map = painter.Map.get();
    EXPECT_EQ(map->win(), &painter);
    window.Map = painter.Map;
    EXPECT_FALSE(painter.Map);
    EXPECT_EQ(window.Map.get(), map);
    EXPECT_EQ(map->win(), &window);
    window.Map = window.Map;
    EXPECT_EQ(window.Map.get(), map);
    // From a const view, as a view copies another's state.
    const TRotatingWin& constWindow = window;
    painter.Map = constWindow.Map;
    EXPECT_EQ(painter.Map.get(), map);
    EXPECT_FALSE(window.Map);
    EXPECT_EQ(map->win(), &painter);
    window.Map = painter.Map;
    window.Map = 0;
    EXPECT_FALSE(window.Map);
}

TEST(TPMapTest, DeviceGoesThroughTheWindowsRotation) {
    TRotatingWin window(0.0f);
    window.SetRotation(90.0f, false);
    EXPECT_EQ(window.sinFixed(), 1073741824);
    EXPECT_EQ(window.cosFixed(), -47);
    RECT rect{-100, -50, 100, 50};
    window.DeviceRectToMap(&rect, &rect, 1);
    EXPECT_EQ(rect.left, -51);
    EXPECT_EQ(rect.top, -101);
    EXPECT_EQ(rect.right, 50);
    EXPECT_EQ(rect.bottom, 100);

    window.Map = Geo::newMap(kMercator, 50000, {0, 0}, 250, 250, 4000, 4000, &window);
    GeoPoint east;
    DPC({0, 0}, &east, kPi / 2, 1.0);
    POINT device, plane;
    ASSERT_TRUE(window.Map->geoToDevice(&east, &device, 1));
    ASSERT_TRUE(window.Map->geoToPlane(&east, &plane, 1));
    // Turned counter-clockwise by 90 degrees: east goes up.
    EXPECT_LE(std::abs(device.x), 1);
    EXPECT_LE(std::abs(device.y - plane.x), 1);
    GeoPoint back;
    ASSERT_TRUE(window.Map->deviceToGeo(&device, &back, 1));
    double missNm;
    IPC(back, east, &missNm, nullptr);
    // A pixel is 12.5 m of ground here; the device round trip may lose one in each axis.
    EXPECT_LT(missNm * kMetresPerNm, 2.0 * 12.5);
}

} // namespace
