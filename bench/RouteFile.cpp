// Route files of a 200-way-point route: the whole save (stream, temporary file, sync, rename)
// and the whole load (read, graph checks, numbering and channels).
#include "src/rps/RouteFiles.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/rps/RouteFixtures.h"

#include <benchmark/benchmark.h>

using namespace RouteFixtures;

namespace {

// Each step adds 0.05 to the first coordinate while the second swings by 0.05 on odd points over a
// drift of 0.01: 10, 10.06, 10.02, 10.08. The course therefore turns at every inner point, and no
// two points coincide.
std::unique_ptr<TRoute> LongRoute() {
    std::vector<GeoPoint> points;
    for (int i = 0; i < 200; ++i)
        points.push_back(Deg(54 + i * 0.05, 10 + (i % 2) * 0.05 + i * 0.01));
    return RouteThrough(points, Template(), "Long");
}

void WriteRouteFile(benchmark::State& state) {
    TempDirectory dir;
    auto route = LongRoute();
    const std::string path = dir / "Long";
    // The route is built before timing starts. Every pass saves to the same path, so from the
    // second pass on the save replaces an existing file.
    for (auto _ : state) {
        if (RouteFiles::WriteRoute(path, *route).IsError())
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteRouteFile);

void ReadRouteFile(benchmark::State& state) {
    TempDirectory dir;
    const std::string path = dir / "Long";
    // Written once outside the timed loop, so only loading is measured; without the file there is
    // nothing to read, hence the early return.
    if (RouteFiles::WriteRoute(path, *LongRoute()).IsError()) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        auto read = RouteFiles::ReadRoute(path);
        if (read.IsError())
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadRouteFile);

} // namespace
