// The danger searches on the approach cell US4MD81M at 1:50000: one search of a safety sector
// (1 NM ahead, seven rays over +-5 degrees) and the corridors of a 20-leg route, each leg 0.5 NM
// long and 0.1 NM wide, zigzagging across the approach.
#include "bench/ChartBenchRoot.h"
#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/geo/Geodesy.h"
#include "src/safety/DangerClassRules.h"
#include "src/safety/DangerObject.h"
#include "src/safety/DangerSearch.h"

#include <benchmark/benchmark.h>
#include <numbers>
#include <vector>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

TPv50Db* Db() { return BenchChartDb(); }

// Longitude comes first, as in GeoPoint: Deg(-76.45, 38.85) is 38.85N 76.45W.
GeoPoint Deg(double lonDeg, double latDeg) {
    return {rad2nrm(lonDeg * kDeg), rad2nrm(latDeg * kDeg)};
}

GeoPoint Ahead(const GeoPoint& from, double courseRad, double distNm) {
    GeoPoint to{};
    DPC(from, &to, courseRad, distNm);
    return to;
}

// Origin, the ray ends from port to starboard, back to the origin: clockwise with north up.
TGeoPolygone Sector(const GeoPoint& origin, double courseRad, double reachNm) {
    // The ring has nine points: the origin, seven ray ends, and the origin again to close it.
    TGeoPolygone sector;
    sector.add(origin);
    // Rays are 5/3 degrees apart, so a course of 30 degrees gives ray ends from 25 to 35 degrees,
    // the middle one dead ahead.
    for (int ray = -3; ray <= 3; ++ray)
        sector.add(Ahead(origin, courseRad + ray * (5.0 / 3.0) * kDeg, reachNm));
    sector.add(origin);
    return sector;
}

// Port side from start to end, then starboard back: clockwise with north up.
TGeoPolygone Corridor(const GeoPoint& start, const GeoPoint& end, double halfWidthNm) {
    double distNm = 0.0;
    double courseRad = 0.0;
    // Only the course is used below; the distance is a required output of the call.
    IPC(start, end, &distNm, &courseRad);
    // For a leg on course 30 degrees, port is -60 degrees and starboard 120. The start course
    // serves both ends, which suits legs as short as these.
    const double port = courseRad - std::numbers::pi / 2;
    const double starboard = courseRad + std::numbers::pi / 2;
    // Four corners plus the first one repeated to close the ring. The half width is laid off on
    // each side, so 0.05 gives a corridor 0.1 NM wide.
    TGeoPolygone corridor;
    corridor.add(Ahead(start, port, halfWidthNm));
    corridor.add(Ahead(end, port, halfWidthNm));
    corridor.add(Ahead(end, starboard, halfWidthNm));
    corridor.add(Ahead(start, starboard, halfWidthNm));
    corridor.add(Ahead(start, port, halfWidthNm));
    return corridor;
}

// The sector and the search parameters are built once before the loop, so the timing covers
// emptying the list and one search.
void SafetySectorSearch(benchmark::State& state) {
    if (Db() == nullptr) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    const GeoPoint origin = Deg(-76.45, 38.85);
    const TGeoPolygone sector = Sector(origin, 30.0 * kDeg, 1.0);
    TChartQueryFormula formula;
    formula.Category = 8;
    // The search keeps the address of origin, so origin has to outlive it.
    const TDangerSearch search{.chartDb = *Db(),
                               .formula = formula,
                               .safetyDepthM = 10.0,
                               .scale = 50000,
                               .origin = &origin,
                               .classes = &SectorDangerClasses};
    TDangerObjectList dangers;
    for (auto _ : state) {
        // Emptied before each search, so the dangers counter reports the finds of one search and
        // not a sum over the iterations.
        dangers.Flush();
        FindDangerObjects(search, dangers, sector);
        benchmark::DoNotOptimize(dangers.head());
    }
    state.counters["dangers"] = dangers.count();
}
BENCHMARK(SafetySectorSearch)->Unit(benchmark::kMillisecond);

// Times a whole route at once: each iteration runs twenty searches, one for each leg, into a
// single list.
void TwentyLegCorridors(benchmark::State& state) {
    if (Db() == nullptr) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    // Each way point is laid off from the one before, on 30 and -10 degrees in turn. Twenty legs
    // of 0.5 NM make 21 points and about 9.4 NM made good on a mean course of 10 degrees.
    std::vector<GeoPoint> ways{Deg(-76.45, 38.85)};
    for (int leg = 0; leg < 20; ++leg)
        ways.push_back(Ahead(ways.back(), (leg % 2 == 0 ? 30.0 : -10.0) * kDeg, 0.5));
    std::vector<TGeoPolygone> corridors;
    for (int leg = 0; leg < 20; ++leg)
        corridors.push_back(Corridor(ways[leg], ways[leg + 1], 0.05));
    TChartQueryFormula formula;
    formula.Category = 8;
    TDangerObjectList dangers;
    for (auto _ : state) {
        // Emptied once per route and not per leg, so the counter covers all twenty corridors.
        dangers.Flush();
        for (int leg = 0; leg < 20; ++leg) {
            // Built anew for each leg because the origin is the leg's own start point.
            const TDangerSearch search{.chartDb = *Db(),
                                       .formula = formula,
                                       .safetyDepthM = 10.0,
                                       .scale = 50000,
                                       .origin = &ways[leg],
                                       .classes = &LegDangerClasses};
            FindDangerObjects(search, dangers, corridors[leg]);
        }
        benchmark::DoNotOptimize(dangers.head());
    }
    state.counters["dangers"] = dangers.count();
}
BENCHMARK(TwentyLegCorridors)->Unit(benchmark::kMillisecond);

} // namespace
