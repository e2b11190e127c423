// One leg check of a 20-leg route through the approach cell US4MD81M, through the leg checking
// thread as the leg-check dialog drives it: for each leg SetLeg, the cell's level, one check,
// and the WM_COMMAND 1000 that reports it. The route zigzags 30 and -10 degrees in legs of
// 0.5 NM with channels 0.05 NM each side, as in the SafetySearch benchmark.
#include "bench/ChartBenchRoot.h"
#include "engine/chart/Pv50Db.h"
#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "src/rps/Leg.h"
#include "src/rps/WayPoint.h"
#include "src/safety/LegCheckingThread.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

TPv50Db* Db() { return BenchChartDb(); }

int LevelOf(const TPv50Db& db, const char* cellName) {
    for (int level = 0; level < TGeoDb::kLevels; ++level)
        for (const TCellFile* cell : db.Cells(level))
            if (cell->Name() == cellName)
                return level;
    return -1;
}

void TwentyLegRouteCheck(benchmark::State& state) {
    if (Db() == nullptr) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    const int level = LevelOf(*Db(), "US4MD81M");
    std::vector<std::unique_ptr<TWayPoint>> ways;
    ways.push_back(std::make_unique<TWayPoint>(GeoPoint{rad2nrm(-76.45 * kDeg), rad2nrm(38.85 * kDeg)}, 0, "W0"));
    for (int leg = 0; leg < 20; ++leg) {
        GeoPoint next{};
        DPC(ways.back()->m_position, &next, (leg % 2 == 0 ? 30.0 : -10.0) * kDeg, 0.5);
        ways.push_back(std::make_unique<TWayPoint>(next, 0, "W"));
    }
    const TLeg templateLeg(0, 93, 10, ""); // 0.05 NM
    std::vector<std::unique_ptr<TLeg>> legs;
    for (int leg = 0; leg < 20; ++leg)
        legs.push_back(std::make_unique<TLeg>(templateLeg, ways[leg].get(), ways[leg + 1].get()));

    TestWindowSystem system;
    HWND window = CreateTestWindow(WS_POPUP, RECT{0, 0, 10, 10});
    TLegCheckingThread thread(*Db());
    thread.SetNotifyWindow(window);
    int dangers = 0;
    for (auto _ : state) {
        dangers = 0;
        for (const auto& leg : legs) {
            thread.SetLeg(*leg);
            thread.SetLevel(level);
            thread.StartCheck();
            MSG msg;
            GetMessageA(&msg, window, WM_COMMAND, WM_COMMAND);
            TCriticalSection::Lock lock(thread.GetLock());
            dangers += thread.Dangers().count();
        }
    }
    state.counters["dangers"] = dangers;
    thread.SetNotifyWindow(nullptr);
    DestroyWindow(window);
}
BENCHMARK(TwentyLegRouteCheck)->Unit(benchmark::kMillisecond);

} // namespace
