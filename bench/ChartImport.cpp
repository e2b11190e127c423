// chart-import of the six NOAA cells, against GDAL alone reading every feature of them with
// the same open options, in the same run.
#include "bench/ChartBenchRoot.h"

#include <benchmark/benchmark.h>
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

void BM_ChartImportSixCells(benchmark::State& state) {
    if (!std::filesystem::exists(BenchS57Dir() + "/US5MD1MC/US5MD1MC.000")) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    std::string root = (std::filesystem::temp_directory_path() / ("zev-bench-import-" + std::to_string(getpid()))).string();
    int failures = 0;
    for (auto _ : state) {
        TImportResult result = ImportCharts(BenchSources(), root, BenchDictionary(), nullptr);
        failures += result.Failures();
    }
    std::filesystem::remove_all(root);
    if (failures)
        state.SkipWithError("a cell did not import");
}

BENCHMARK(BM_GdalReadsEveryFeature)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChartImportSixCells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
