// The map painter: whole 1280 x 1024 frames of the NOAA harbour (US5MD1MC at 1:12,000) and
// approach (US4MD81M at 1:80,000) views with the grid, timed by layer (query, chart, labels,
// routes, grid and compass); how long an Abort waits while the painter thread draws a US4MD81M
// frame into the back buffer; and MapToDevice of 1,000,000 points of a view turned by 30 degrees.
#include "bench/PresCharts.h"

#include "src/zev/ShadowPainter.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

void PainterFrames(benchmark::State& state, const char* cell, long scale) {
    TPresCharts& c = PresCharts();
    if (!c.noaa) {
        state.SkipWithError("chart data absent");
        return;
    }
    const TPainterView view = c.NoaaView(cell, scale, MapOptions::Grid);
    TPainterFrame frame(1280, 1024);
    TMapFrameTimes sum;
    for (auto _ : state) {
        frame.Draw(*c.noaa, view);
        sum.queryNs += frame.times.queryNs;
        sum.chartNs += frame.times.chartNs;
        sum.labelsNs += frame.times.labelsNs;
        sum.routesNs += frame.times.routesNs;
        sum.gridNs += frame.times.gridNs;
        sum.objects = frame.times.objects;
    }
    const double n = static_cast<double>(state.iterations()) * 1e6;
    state.counters["query_ms"] = static_cast<double>(sum.queryNs) / n;
    state.counters["chart_ms"] = static_cast<double>(sum.chartNs) / n;
    state.counters["labels_ms"] = static_cast<double>(sum.labelsNs) / n;
    state.counters["routes_ms"] = static_cast<double>(sum.routesNs) / n;
    state.counters["grid_ms"] = static_cast<double>(sum.gridNs) / n;
    state.counters["objects"] = sum.objects;
}
void PainterHarbour12000(benchmark::State& state) { PainterFrames(state, "US5MD1MC", 12000); }
void PainterApproach80000(benchmark::State& state) { PainterFrames(state, "US4MD81M", 80000); }

// A view change during a frame: the time from Abort until it returns, the frame stopped.
void AbortDuringApproachFrame(benchmark::State& state) {
    TPresCharts& c = PresCharts();
    if (!c.noaa) {
        state.SkipWithError("chart data absent");
        return;
    }
    const TPainterView view = c.NoaaView("US4MD81M", 80000);
    TestWindowSystem system(1280, 1024);
    TInstalledZevResources resources; // the map window's caption menu
    TMapWindow window(nullptr, static_cast<double>(view.scale), view.centre, view.level, c.noaa.get());
    window.Attr.Style = WS_POPUP | WS_VISIBLE;
    window.Attr.W = 1280;
    window.Attr.H = 1024;
    window.Create();
    HDC screen = GetDC(nullptr);
    for (HBITMAP& buffer : window.Buffers)
        buffer = CreateCompatibleBitmap(screen, 1280, 1024);
    ReleaseDC(nullptr, screen);
    {
        TMapWindow__TShadowPainter painter(&window, c.noaa.get());
        long scale = view.scale;
        for (auto _ : state) {
            painter.ChangeView([scale](TMapWindowCore& core) { core.Scale = static_cast<double>(scale); });
            scale = scale == 80000 ? 80001 : 80000;
            painter.StartFrame(nullptr, nullptr, nullptr, nullptr);
            // Well into the frame's chart layer (a whole frame takes about 20 ms).
            std::this_thread::sleep_for(std::chrono::milliseconds(6));
            const auto start = std::chrono::steady_clock::now();
            painter.Abort();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    for (HBITMAP buffer : window.Buffers)
        DeleteObject(buffer);
}

void MapToDeviceRotated(benchmark::State& state) {
    TMapWindowCore core(12000, GeoPoint{}, 6, 0.0f, GeoPoint{}, nullptr);
    core.SetRotation(30, false);
    std::vector<POINT> in(1000000), out(in.size());
    std::mt19937 random(7);
    std::uniform_int_distribution<LONG> coordinate(-4000, 4000);
    for (POINT& p : in)
        p = {coordinate(random), coordinate(random)};
    for (auto _ : state) {
        core.MapToDevice(in.data(), out.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

BENCHMARK(PainterHarbour12000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PainterApproach80000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MapToDeviceRotated)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AbortDuringApproachFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
