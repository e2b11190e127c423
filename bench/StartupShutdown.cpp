// Start-up and shut-down of the application: every process-wide object made and deleted again
// (palette, fonts, chart dictionary, presentation, database and catalogue over the six
// imported NOAA cells, routes, logbook, mariner objects, tide data, autopilot), in a working
// directory made from data/. With and without the tide data, whose loading dominates.
#include "bench/BenchWorkspace.h"
#include "bench/ChartBenchRoot.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ZevApplication.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace {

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
