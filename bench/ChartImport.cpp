// chart-import of the six NOAA cells with one worker and with one worker per core (jobs:0),
// against GDAL alone reading every feature of them on one thread, in the same run.
#include "bench/ChartBenchRoot.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <iterator>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

namespace {

void BM_GdalReadsEveryFeature(benchmark::State& state) {
    if (!std::filesystem::exists(BenchS57Dir() + "/US5MD1MC/US5MD1MC.000")) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    GDALAllRegister();
    const char* options[] = {"UPDATES=APPLY", "SPLIT_MULTIPOINT=ON", "ADD_SOUNDG_DEPTH=ON", "LNAM_REFS=ON",
                             "RECODE_BY_DSSI=OFF", nullptr};
    const char* drivers[] = {"S57", nullptr};
    int64_t features = 0;
    for (auto _ : state) {
        for (const std::string& path : BenchSources()) {
            std::unique_ptr<GDALDataset> dataset(
                GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr));
            for (OGRLayer* layer : dataset->GetLayers())
                for (auto& feature : *layer) {
                    benchmark::DoNotOptimize(feature->GetGeometryRef());
                    ++features;
                }
        }
    }
    state.counters["features"] = static_cast<double>(features) / static_cast<double>(state.iterations());
}

// The import with state.range(0) workers (0: one per core).
void BM_ChartImportSixCells(benchmark::State& state) {
    if (!std::filesystem::exists(BenchS57Dir() + "/US5MD1MC/US5MD1MC.000")) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    const int jobs = static_cast<int>(state.range(0));
    TempDirectory root;
    int failures = 0;
    for (auto _ : state) {
        TImportResult result = ImportCharts(BenchSources(), root.Path(), BenchDictionary(), nullptr, jobs);
        failures += result.Failures();
    }
    state.counters["workers"] = std::min<double>(ImportWorkers(jobs), std::size(kBenchCells));
    if (failures)
        state.SkipWithError("a cell did not import");
}

BENCHMARK(BM_GdalReadsEveryFeature)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ChartImportSixCells)->ArgName("jobs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
