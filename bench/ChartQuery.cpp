// Chart queries of a 1280 x 1024 pixel view: the harbour view of US5MD1MC and an approach
// view of US4MD81M, with the painter's formula and the device geometry of every object, and
// a full scan of the same cell (every object's bounds tested) in the same run.
#include "bench/ChartBenchRoot.h"
#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/Angles.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"

#include <benchmark/benchmark.h>

namespace {

struct View {
    const char* cell;
    int level;
    long scale;
    double lon, lat;
};
const View kHarbour{"US5MD1MC", 6, 12000, -76.47, 38.97};
const View kApproach{"US4MD81M", 5, 50000, -76.40, 38.90};

TPv50Db* Db() { return BenchChartDb(); }

// A map of 1280 x 1024 pixels of 0.28 mm at the view's scale, and its extent.
std::unique_ptr<Geo::TMap> MapOf(const View& view) {
    Geo::EProjection projection = Geo::TMap::RegisterProjection("TPv50Map", nullptr);
    const long pixelsPerMetre = 3571;   // 0.28 mm pixels
    return std::unique_ptr<Geo::TMap>(Geo::newMap(projection, view.scale, {deg2nrm(view.lon), deg2nrm(view.lat)},
                                                  1280 * 1000 / pixelsPerMetre / 2, 1024 * 1000 / pixelsPerMetre / 2,
                                                  pixelsPerMetre, pixelsPerMetre, nullptr));
}

void Query(benchmark::State& state, const View& view, bool geometry) {
    TPv50Db* db = Db();
    if (!db) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    auto map = MapOf(view);
    GeoRect area = map->extent();
    TChartQueryFormula painter{0, 7, -1, 2, 1, 1, 0, nullptr, {}};
    Geo::MapObject shape(Geo::MapObject::Point, -1);
    int64_t objects = 0;
    for (auto _ : state) {
        TGdbQuery query(*db);
        query.open(area, view.level, &painter);
        while (TGdbObject* o = query.next()) {
            if (geometry) {
                o->newMapObject(map.get(), area, &shape);
                shape.clear();
            }
            ++objects;
        }
    }
    state.counters["objects_per_ms"] = benchmark::Counter(static_cast<double>(objects) / 1000.0, benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(objects) / static_cast<double>(state.iterations());
}

void FullScan(benchmark::State& state, const View& view) {
    TPv50Db* db = Db();
    const TCellFile* cell = db ? db->FindCell(view.cell) : nullptr;
    if (!cell) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    auto map = MapOf(view);
    TPlaneRect planes[2];
    PlaneRectsOf(map->extent(), planes);
    int64_t scanned = 0, met = 0;
    for (auto _ : state) {
        for (uint32_t i = 0; i < cell->ObjectCount(); ++i)
            met += cell->ObjectBounds(i).Meets(planes[0]);
        scanned += cell->ObjectCount();
    }
    benchmark::DoNotOptimize(met);
    state.counters["objects_per_ms"] = benchmark::Counter(static_cast<double>(scanned) / 1000.0, benchmark::Counter::kIsRate);
    state.counters["met"] = static_cast<double>(met) / static_cast<double>(state.iterations());
}

void BM_HarbourViewQuery(benchmark::State& state) { Query(state, kHarbour, false); }
void BM_HarbourViewQueryWithGeometry(benchmark::State& state) { Query(state, kHarbour, true); }
void BM_HarbourCellFullScan(benchmark::State& state) { FullScan(state, kHarbour); }
void BM_ApproachViewQuery(benchmark::State& state) { Query(state, kApproach, false); }
void BM_ApproachViewQueryWithGeometry(benchmark::State& state) { Query(state, kApproach, true); }
void BM_ApproachCellFullScan(benchmark::State& state) { FullScan(state, kApproach); }
BENCHMARK(BM_HarbourViewQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarbourViewQueryWithGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarbourCellFullScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApproachViewQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApproachViewQueryWithGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApproachCellFullScan)->Unit(benchmark::kMillisecond);

}  // namespace
