// Whole 1280 x 1024 chart frames, query and drawing, as the map painter draws them on one
// core: the harbour (US5MD1MC at 1:12,000 and 1:5,000) and approach (US4MD81M at 1:80,000)
// views of the NOAA cells, and the densest demo view (harbour level, every category, full
// detail). Counters give the query, the drawing and the label time per frame apart.
#include "bench/PresCharts.h"

#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/pres/MapContext.h"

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

// The labels and symbol boxes the rules hand in for a frame's view, before placement: the
// frame's chart objects drawn again through a context of the frame's map and zoom.
TLabelPlacement PendingLabels(TPv50Db& db, const TPainterView& view, TPainterFrame& frame) {
    frame.Draw(db, view);
    TMapWindowCore& core = frame.core();
    RECT plane = frame.View();
    core.DeviceRectToMap(&plane, &plane, 1);
    GeoRect g = GeoRect::wholeWorld();
    frame.map()->planeRectsToGeo(&plane, &g, 1);
    TMapContext context(frame.dc(), frame.map(), g, MapZoom(core.NativeScale, core.Scale),
                        view.fullDetail ? kDetailsFull : 0, kPresNormal);
    context.setDepthTable(4, MapDepthLimits(view.level));
    TChartQueryFormula formula;
    formula.Contents = static_cast<std::int32_t>(view.contents);
    TGdbQuery query(db);
    query.open(g, view.level, &formula);
    while (TGdbObject* object = query.next())
        context.Draw(object);
    query.close();
    return context.labels();
}

// The placement alone of one frame's labels (no drawing), placed again and again.
void PlaceLabels(benchmark::State& state, TPv50Db* db, const TPainterView& view) {
    if (!db) {
        state.SkipWithError("chart data absent");
        return;
    }
    TPainterFrame frame(1280, 1024);
    const TLabelPlacement pending = PendingLabels(*db, view, frame);
    const TLabelBox box{-(1280 + 1) / 2, -(1024 + 1) / 2, 1280 - (1280 + 1) / 2, 1024 - (1024 + 1) / 2};
    TLabelPlacement placement;
    int placed = 0, leftOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        placement = pending;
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
