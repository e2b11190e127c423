// Tide data: loading the station index at start-up, and predicting one station's day as the
// tide dialog does (points every 0.3 h, high and low waters, sun times).
#include "engine/tide/TideData.h"
#include "engine/tide/TideWave.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kTideDataFile = "/usr/share/xtide/harmonics-dwf-20191229-free.tcd";

// A dictionary file naming the tide data, in a folder of its own.
const std::string& dictionaryFile() {
    static const std::string path = [] {
        static TempDirectory dir; // removed at exit
        const std::string file = dir / "PV50ATTR.DIC";
        std::ofstream(file) << "TIDEDATA " << kTideDataFile << "\n";
        return file;
    }();
    return path;
}

bool tideDataPresent(benchmark::State& state) {
    if (std::filesystem::exists(kTideDataFile))
        return true;
    state.SkipWithError("the tide data file is absent (Debian package xtide-data)");
    return false;
}

void BM_TideLoadIndex(benchmark::State& state) {
    if (!tideDataPresent(state))
        return;
    std::freopen("/dev/null", "w", stderr); // the load log names every station left out
    for (auto _ : state) {
        if (TD_LoadDataFiles(dictionaryFile().c_str()) != 0)
            state.SkipWithError("tide data not loaded");
        benchmark::DoNotOptimize(TD_GetNumPorts());
        TD_DoneTides();
    }
}
BENCHMARK(BM_TideLoadIndex)->Unit(benchmark::kMillisecond);

// Friday Harbor (reference station) and Kiawah River Bridge (subordinate station).
void BM_TideStationDay(benchmark::State& state) {
    if (!tideDataPresent(state))
        return;
    std::freopen("/dev/null", "w", stderr);
    if (TD_LoadDataFiles(dictionaryFile().c_str()) != 0) {
        state.SkipWithError("tide data not loaded");
        return;
    }
    TideWave wave(state.range(0) == 0 ? 2913 : 1956, state.range(0) == 0 ? -7381 : -4808,
                  dictionaryFile().c_str(), nullptr);
    int day = 0;
    for (auto _ : state) {
        wave.Calculate(0.3, static_cast<char>(1 + day++ % 28), 7, 2026);
        benchmark::DoNotOptimize(wave.highLowWaters().data());
    }
    state.SetLabel(state.range(0) == 0 ? "reference" : "subordinate");
    TD_DoneTides();
}
BENCHMARK(BM_TideStationDay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
