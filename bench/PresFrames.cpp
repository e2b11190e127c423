// Whole 1280 x 1024 chart frames, query and drawing, as the map painter draws them on one
// core: the harbour (US5MD1MC at 1:12,000 and 1:5,000) and approach (US4MD81M at 1:80,000)
// views of the NOAA cells, and the densest demo view (harbour level, every category, full
// detail). Counters give the query, the drawing and the label time per frame apart.
#include "bench/PresCharts.h"

#include "tests/engine/pres/LabelFrame.h"

#include <benchmark/benchmark.h>

namespace {

void RunFrames(benchmark::State& state, TPv50Db* db, const TPainterView& view) {
    if (!db) {
        state.SkipWithError("chart data absent");
        return;
    }
    TPainterFrame frame(1280, 1024);
    double queryNs = 0, drawNs = 0, labelsNs = 0;
    int objects = 0;
    for (auto _ : state) {
        frame.Draw(*db, view);
        queryNs += static_cast<double>(frame.times.queryNs);
        drawNs += static_cast<double>(frame.times.chartNs);
        labelsNs += static_cast<double>(frame.times.labelsNs);
        objects = frame.times.objects;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["query_ms"] = queryNs / n / 1e6;
    state.counters["draw_ms"] = drawNs / n / 1e6;
    // Placing the frame's labels and writing them, after the objects are drawn.
    state.counters["labels_ms"] = labelsNs / n / 1e6;
    state.counters["objects"] = objects;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}

void HarbourFrame12000(benchmark::State& state) {
    TPresCharts& c = PresCharts();
    RunFrames(state, c.noaa.get(), c.noaa ? c.NoaaView("US5MD1MC", 12000) : TPainterView{});
}
void HarbourFrame5000(benchmark::State& state) {
    TPresCharts& c = PresCharts();
    RunFrames(state, c.noaa.get(), c.noaa ? c.NoaaView("US5MD1MC", 5000) : TPainterView{});
}
void ApproachFrame80000(benchmark::State& state) {
    TPresCharts& c = PresCharts();
    RunFrames(state, c.noaa.get(), c.noaa ? c.NoaaView("US4MD81M", 80000) : TPainterView{});
}
void DemoDensestFrame(benchmark::State& state) {
    TPresCharts& c = PresCharts();
    RunFrames(state, c.demo.get(), c.demo ? c.DemoDensestView() : TPainterView{});
}

// The placement alone of one frame's labels (no drawing): the labels and symbol boxes the
// rules handed in for the frame, placed again and again.
void PlaceLabels(benchmark::State& state, TPv50Db* db, const TPainterView& view) {
    if (!db) {
        state.SkipWithError("chart data absent");
        return;
    }
    LabelFrame frame(GetApplicationPalette(), 1280, 1024);
    frame.Draw(*db, {view.centre, view.scale, view.level, view.contents, view.fullDetail});
    const TLabelBox box = frame.FrameBox();
    TLabelPlacement placement;
    int placed = 0, leftOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        placement = frame.pendingLabels;
        state.ResumeTiming();
        placement.place(box);
        placed = static_cast<int>(placement.placed().size());
        leftOut = placement.leftOut();
    }
    state.counters["labels"] = placed;
    state.counters["left_out"] = leftOut;
}
void HarbourLabels12000(benchmark::State& state) {
    TPresCharts& c = PresCharts();
    PlaceLabels(state, c.noaa.get(), c.noaa ? c.NoaaView("US5MD1MC", 12000) : TPainterView{});
}
void ApproachLabels80000(benchmark::State& state) {
    TPresCharts& c = PresCharts();
    PlaceLabels(state, c.noaa.get(), c.noaa ? c.NoaaView("US4MD81M", 80000) : TPainterView{});
}
void DemoDensestLabels(benchmark::State& state) {
    TPresCharts& c = PresCharts();
    PlaceLabels(state, c.demo.get(), c.demo ? c.DemoDensestView() : TPainterView{});
}

// Median of five runs per view, each run as many frames as fit the minimum time.
BENCHMARK(HarbourFrame12000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(HarbourFrame5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ApproachFrame80000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DemoDensestFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(HarbourLabels12000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ApproachLabels80000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DemoDensestLabels)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
