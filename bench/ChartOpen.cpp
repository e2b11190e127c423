// Opening the chart root of the six imported NOAA cells: mapping and checking every cell.
#include "bench/ChartBenchRoot.h"
#include "engine/chart/Pv50Db.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// Resident memory of the process in bytes (/proc/self/statm).
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void BM_OpenChartRoot(benchmark::State& state) {
    const std::string& root = BenchChartRoot();
    if (root.empty()) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    auto& dictionary = const_cast<TPv50Dictionary&>(BenchDictionary());
    double cellBytes = 0, residentGrowth = 0;
    for (auto _ : state) {
        double before = ResidentBytes();
        auto db = TPv50Db::Create(dictionary, root, 0);
        if (!db || !db.Value()->OpenErrors().empty()) {
            state.SkipWithError("the chart root does not open");
            return;
        }
        cellBytes = static_cast<double>(db.Value()->MappedBytes());
        residentGrowth = ResidentBytes() - before;
        benchmark::DoNotOptimize(db.Value().get());
    }
    state.counters["cell_MB"] = cellBytes / 1e6;
    state.counters["resident_growth_per_cell_byte"] = residentGrowth / cellBytes;
}
BENCHMARK(BM_OpenChartRoot)->Unit(benchmark::kMillisecond);

}  // namespace
