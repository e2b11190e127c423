// The scale state of the map caption against the catalogue of the six imported NOAA cells, at
// the centre of the Baltimore harbour cell US5MD1MC: one call per standard scale of every level
// (31 calls an iteration), as the zoom buttons and the navigation updates make them.
#include "src/zev/ScaleState.h"

#include "bench/ChartBenchRoot.h"
#include "src/zev/ChartCatalog.h"
#include "src/zev/StandardScales.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

void GetScaleStateOverTheStandardScales(benchmark::State& state) {
    const std::string& root = BenchChartRoot();
    if (root.empty()) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    const TChartCatalog catalog(root.c_str());
    GeoPoint centre{};
    for (int level = 0; level < TChartCatalog::kLevels; ++level)
        for (int i = 0; i < catalog.Count(level); ++i)
            if (std::strncmp(catalog.Entries(level)[i].Name, "US5MD1MC", 8) == 0) {
                const GeoRect& bounds = catalog.Entries(level)[i].Bounds;
                centre = {static_cast<std::int32_t>(
                              (static_cast<std::int64_t>(bounds.min.lon) + bounds.max.lon) / 2),
                          static_cast<std::int32_t>(
                              (static_cast<std::int64_t>(bounds.min.lat) + bounds.max.lat) / 2)};
            }
    std::int64_t calls = 0;
    for (auto _ : state) {
        for (int level = 0; level < StandardScales::kLevels; ++level)
            for (std::uint32_t scale : StandardScales::OfLevel(level)) {
                int shown = level;
                benchmark::DoNotOptimize(GetScaleState(catalog, centre, scale, shown));
                benchmark::DoNotOptimize(shown);
                ++calls;
            }
    }
    state.SetItemsProcessed(calls);
}
BENCHMARK(GetScaleStateOverTheStandardScales);

} // namespace
