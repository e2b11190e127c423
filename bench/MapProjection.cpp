// Projecting the points of a frame: 1,000,000 GeoPoints to the map plane, the plane to the
// rotated device (the fixed-point transform of a map view) and back to GeoPoints.
#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "tests/support/engine/map/RotatingWin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times the map's point transforms over one shared set of random points, then the build of a large
// area object on the same map. The first call of frame() makes the set, and its constructor
// already projects the points, so plane holds input for the later benchmarks even when one of them
// runs alone. MapGeoToPlane writes plane again, and two benchmarks overwrite device, which none of
// them reads back.
constexpr int kPoints = 1000000;

struct Frame {
    // Stands before map, which is given its address: members are destroyed in reverse order, so
    // the map goes while the window still exists.
    TRotatingWin win{0.5f, POINT{12, -7}};
    std::unique_ptr<Geo::TMap> map;
    std::vector<GeoPoint> geo;
    std::vector<POINT> plane;
    std::vector<POINT> device;

    Frame() {
        const GeoPoint centre{deg2nrm(4.3), deg2nrm(52.0)};
        map.reset(Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), 50000, centre, 250, 250, 3780,
                              3780, &win));
        // The fixed seed gives the same points on every run with the same standard library, so
        // timings can be compared.
        std::mt19937 random(7);
        std::uniform_int_distribution<std::int32_t> lon(deg2nrm(3.8), deg2nrm(4.8));
        std::uniform_int_distribution<std::int32_t> lat(deg2nrm(51.7), deg2nrm(52.3));
        geo.resize(kPoints);
        for (GeoPoint& point : geo)
            point = {lon(random), lat(random)};
        plane.resize(kPoints);
        device.resize(kPoints);
        map->geoToPlane(geo.data(), plane.data(), kPoints);
    }
};

Frame& frame() {
    // Built on the first call, which each benchmark makes ahead of its timed loop, so the set-up
    // is not measured.
    static Frame s_frame;
    return s_frame;
}

void MapGeoToPlane(benchmark::State& state) {
    Frame& f = frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.map->geoToPlane(f.geo.data(), f.plane.data(), kPoints));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(MapGeoToPlane)->Unit(benchmark::kMillisecond);

void MapPlaneToDeviceRotated(benchmark::State& state) {
    Frame& f = frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.win.MapToDevice(f.plane.data(), f.device.data(), kPoints));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(MapPlaneToDeviceRotated)->Unit(benchmark::kMillisecond);

void MapPlaneToGeo(benchmark::State& state) {
    Frame& f = frame();
    // A buffer of its own keeps f.geo unchanged as the input of the other benchmarks.
    std::vector<GeoPoint> out(kPoints);
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.map->planeToGeo(f.plane.data(), out.data(), kPoints));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(MapPlaneToGeo)->Unit(benchmark::kMillisecond);

void MapGeoToDevice(benchmark::State& state) {
    Frame& f = frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.map->geoToDevice(f.geo.data(), f.device.data(), kPoints));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(MapGeoToDevice)->Unit(benchmark::kMillisecond);

// The device geometry of an area of 10,000 points that the map's edge cuts, built again and again
// into one reused map object (points per second).
void MapObjectAreaClipped(benchmark::State& state) {
    Frame& f = frame();
    TGeoPolygone ring;
    constexpr int kRing = 10000;
    const GeoPoint centre = f.map->centre();
    for (int i = 0; i < kRing; ++i) {
        const double a = 2.0 * kPi * i / kRing;
        // An ellipse around the centre, 0.2 degrees to each side in longitude and 0.1 in latitude:
        // i = 0 gives the eastern end, i = 2500 (a quarter turn) the northern one.
        ring.add({centre.lon + static_cast<std::int32_t>(std::cos(a) * deg2nrm(0.2)),
                  centre.lat + static_cast<std::int32_t>(std::sin(a) * deg2nrm(0.1))});
    }
    // Closes the ring on its first point, so it holds 10,001 points while the item count takes
    // 10,000.
    ring.add(ring.head()->point);
    Geo::MapObject object(Geo::MapObject::Area, -1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(object.build(*f.map, GeoRect::wholeWorld(), ring, Geo::MapObject::Area));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRing);
}
BENCHMARK(MapObjectAreaClipped)->Unit(benchmark::kMicrosecond);

} // namespace
