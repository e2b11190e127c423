// Start-up and shut-down of the application: every process-wide object made and deleted again
// (palette, fonts, chart dictionary, presentation, database and catalogue over the six
// imported NOAA cells, routes, logbook, mariner objects, tide data, autopilot), in a working
// directory made from data/. With and without the tide data, whose loading dominates.
#include "bench/ChartBenchRoot.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ZevApplication.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// The working directory, entered while the benchmark runs; the tide data file or none.
class BenchWorkspace {
public:
    BenchWorkspace(const std::string& chartRoot, bool tides) {
        namespace fs = std::filesystem;
        for (const char* name : {"ECPALETT.INI", "NMEA.INI", "ROV1SYMB.ZSF", "VESSEL.INI"})
            fs::copy_file(fs::path(ZEV_SOURCE_DIR "/data") / name, m_dir / name);
        std::ifstream in(ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        std::string dictionary;
        for (std::string line; std::getline(in, line);)
            dictionary += (!tides && line.rfind("TIDEDATA ", 0) == 0 ? "TIDEDATA none.tcd" : line) + "\n";
        m_dir.Write("PV50ATTR.DIC", dictionary);
        m_dir.Write("VIZARUDUZA.INI",
                    "[ROUTES]\nPATH=routes\\\n[DIRECTORY]\nPV50ROOT=" + chartRoot + "/\nLOGARCHIVE=logbook\\\n");
        m_previous = fs::current_path();
        fs::current_path(m_dir.Path());
    }
    ~BenchWorkspace() { std::filesystem::current_path(m_previous); }

private:
    TempDirectory m_dir;
    std::filesystem::path m_previous;
};

// The tide data's loader reports every station it leaves out; the benchmark's output keeps
// only the figures.
class QuietErrors {
public:
    QuietErrors() : m_saved(dup(2)) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    ~QuietErrors() {
        dup2(m_saved, 2);
        close(m_saved);
    }

private:
    int m_saved;
};

void BM_StartupShutdown(benchmark::State& state) {
    const std::string& root = BenchChartRoot();
    if (root.empty()) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    const bool tides = state.range(0) != 0;
    BenchWorkspace workspace(root, tides);
    QuietErrors quiet;
    for (auto _ : state) {
        TZevApplication application;
        if (!g_pv50Db || (tides && !g_tidesLoaded)) {
            state.SkipWithError("start-up did not make every object");
            return;
        }
        benchmark::DoNotOptimize(g_pv50Db);
    }
}
BENCHMARK(BM_StartupShutdown)->ArgName("tides")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
