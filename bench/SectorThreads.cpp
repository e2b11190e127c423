// One safety sector search through the safety sectors thread, as the desktop drives it: the
// feed of position, course, speed, look-ahead and draught, the search of the fan of seven rays
// 1 NM ahead on the most detailed chart at the position (the approach cell US4MD81M), and the
// message it posts when the result is ready.
#include "bench/ChartBenchRoot.h"
#include "engine/chart/Pv50Db.h"
#include "engine/geo/Angles.h"
#include "src/navigation/NaviWindows.h"
#include "src/safety/SafetySectorsThread.h"
#include "src/zev/ChartCatalog.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

struct Charts {
    TPv50Db* db = nullptr;
    std::unique_ptr<TChartCatalog> catalog;
};

const Charts& BenchCharts() {
    static Charts charts = [] {
        Charts c;
        const std::string& root = BenchChartRoot();
        if (root.empty())
            return c;
        c.db = BenchChartDb();
        c.catalog = std::make_unique<TChartCatalog>(root.c_str());
        return c;
    }();
    return charts;
}

void SafetySectorThreadRun(benchmark::State& state) {
    const Charts& charts = BenchCharts();
    if (charts.db == nullptr) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    TestWindowSystem system;
    HWND window = CreateTestWindow(WS_POPUP, RECT{0, 0, 10, 10});
    const UINT message = NVS::NavigationServerMessage();
    TSafetySectorsThread thread({*charts.db, *charts.catalog, nullptr}, window, message, 0x7f00, 0);
    const TSectorParams params{.position = {rad2nrm(-76.45 * kDeg), rad2nrm(38.85 * kDeg)},
                               .courseRad = 30.0 * kDeg,
                               .speedKn = 6.0,
                               .prognoseTimeH = 10.0 / 60.0,
                               .safetyDepthM = 10.0};
    int dangers = 0;
    for (auto _ : state) {
        thread.Feed(params);
        MSG msg;
        GetMessageA(&msg, window, message, message);
        TCriticalSection::Lock lock(thread.Lock());
        dangers = thread.dangers.count();
    }
    state.counters["dangers"] = dangers;
    DestroyWindow(window);
}
BENCHMARK(SafetySectorThreadRun)->Unit(benchmark::kMillisecond);

} // namespace
