// Great-circle computations: IPC and DPC calls per second over harbour and ocean distances.
#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// A fixed seed yields the same 1024 points in every run, scattered about one centre with half the
// spread in latitude; both benchmarks walk through them in a ring.
std::vector<GeoPoint> positions(double spreadDeg) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> offset(-spreadDeg, spreadDeg);
    std::vector<GeoPoint> points(1024);
    for (GeoPoint& point : points)
        point = {deg2nrm(4.0 + offset(random)), deg2nrm(30.0 + offset(random) / 2)};
    return points;
}

void GeoIpc(benchmark::State& state) {
    const auto points = positions(static_cast<double>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        double distNm, courseRad;
        // The mask works because 1024 is a power of two: at i = 1023 the last point is paired with
        // point 0.
        IPC(points[i & 1023], points[(i + 1) & 1023], &distNm, &courseRad);
        benchmark::DoNotOptimize(distNm);
        benchmark::DoNotOptimize(courseRad);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
// The arguments are the spread in degrees.
BENCHMARK(GeoIpc)->Arg(1)->Arg(60);

void GeoDpc(benchmark::State& state) {
    const auto points = positions(1.0);
    std::size_t i = 0;
    for (auto _ : state) {
        GeoPoint out;
        // The distance grows from 0 to 1.023 and then starts again, so zero is covered too.
        DPC(points[i & 1023], &out, 0.001 * static_cast<double>(i & 1023), 25.0);
        benchmark::DoNotOptimize(out);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GeoDpc);

} // namespace
