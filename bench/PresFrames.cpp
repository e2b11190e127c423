// Whole 1280 x 1024 chart frames, query and drawing, as the map painter draws them on one
// core: the harbour (US5MD1MC at 1:12,000 and 1:5,000) and approach (US4MD81M at 1:80,000)
// views of the NOAA cells, and the densest demo view (harbour level, every category, full
// detail). Counters give the query, the drawing and the label time per frame apart.
#include "src/PaletteManager.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/PresLib.h"
#include "platform/win32/gdi/Screen.h"
#include "tests/engine/pres/ChartFrame.h"
#include "tools/chart-import/ChartImporter.h"
#include "tools/demo-chart/DemoChart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct Charts {
    std::unique_ptr<TPv50Dictionary> dictionary;
    std::unique_ptr<TPresLib> presentation;
    std::unique_ptr<TPv50Db> noaa;
    std::unique_ptr<TPv50Db> demo;
    fs::path root;

    Charts() {
        Screen::Reset(1280, 1024);
        InitPalette(ZEV_SOURCE_DIR "/data");
        HDC screen = GetDC(nullptr);
        SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
        SelectPalette(screen, GetApplicationPalette(), FALSE);
        RealizePalette(screen);
        ReleaseDC(nullptr, screen);
        dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC").ReleaseValue();
        presentation.reset(TPresLib::Create(*dictionary, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        dictionary->SetPresentation(presentation.get());
        root = fs::temp_directory_path() / ("zev-bench-pres-" + std::to_string(::getpid()));
        const std::string s57 = ZEV_SOURCE_DIR "/../shared/data/s57/";
        if (fs::exists(s57 + "US5MD1MC")) {
            ImportCharts({s57 + "US5MD1MC", s57 + "US4MD81M"}, (root / "noaa").string(), *dictionary, nullptr);
            noaa = TPv50Db::Create(*dictionary, (root / "noaa").string(), 0).ReleaseValue();
        }
        if (!WriteDemoChartRoot((root / "demo").string(), *dictionary).IsError())
            demo = TPv50Db::Create(*dictionary, (root / "demo").string(), 0).ReleaseValue();
    }
    ~Charts() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Charts& TheCharts() {
    static Charts charts;
    return charts;
}

GeoPoint Centre(const GeoRect& r) {
    return {static_cast<std::int32_t>((static_cast<std::int64_t>(r.min.lon) + r.max.lon) / 2),
            static_cast<std::int32_t>((static_cast<std::int64_t>(r.min.lat) + r.max.lat) / 2)};
}

void RunFrames(benchmark::State& state, TPv50Db* db, const TFrameView& view) {
    if (!db) {
        state.SkipWithError("chart data absent");
        return;
    }
    TChartFrame frame(1280, 1024, GetApplicationPalette());
    double queryNs = 0, drawNs = 0, labelsNs = 0;
    int objects = 0, labels = 0;
    for (auto _ : state) {
        frame.Draw(*db, view);
        queryNs += static_cast<double>(frame.queryNs);
        drawNs += static_cast<double>(frame.drawNs);
        labelsNs += static_cast<double>(frame.labelsNs);
        objects = frame.objects;
        labels = static_cast<int>(frame.labels.size());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["query_ms"] = queryNs / n / 1e6;
    state.counters["draw_ms"] = drawNs / n / 1e6;
    // Placing the frame's labels and writing them, after the objects are drawn.
    state.counters["labels_ms"] = labelsNs / n / 1e6;
    state.counters["labels"] = labels;
    state.counters["objects"] = objects;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}

TFrameView NoaaView(const char* cell, long scale) {
    Charts& c = TheCharts();
    GeoCover cover;
    c.noaa->getCover(cell, cover);
    return {Centre(cover.bounds()), scale, c.noaa->FindCell(cell)->Level()};
}

void HarbourFrame12000(benchmark::State& state) {
    Charts& c = TheCharts();
    RunFrames(state, c.noaa.get(), c.noaa ? NoaaView("US5MD1MC", 12000) : TFrameView{});
}
void HarbourFrame5000(benchmark::State& state) {
    Charts& c = TheCharts();
    RunFrames(state, c.noaa.get(), c.noaa ? NoaaView("US5MD1MC", 5000) : TFrameView{});
}
void ApproachFrame80000(benchmark::State& state) {
    Charts& c = TheCharts();
    RunFrames(state, c.noaa.get(), c.noaa ? NoaaView("US4MD81M", 80000) : TFrameView{});
}
// The demo's harbour level with every category in full detail.
TFrameView DemoDensestView(TPv50Db& demo) {
    int level = TGeoDb::kLevels - 1;
    GeoCover cover;
    while (level > 0 && !(demo.getCover(level, cover) && !cover.isEmpty()))
        --level;
    return {Centre(cover.bounds()), demo.getScale(level), level, 7, true};
}
void DemoDensestFrame(benchmark::State& state) {
    Charts& c = TheCharts();
    RunFrames(state, c.demo.get(), c.demo ? DemoDensestView(*c.demo) : TFrameView{});
}

// The placement alone of one frame's labels (no drawing): the labels and symbol boxes the
// rules handed in for the frame, placed again and again.
void PlaceLabels(benchmark::State& state, TPv50Db* db, const TFrameView& view) {
    if (!db) {
        state.SkipWithError("chart data absent");
        return;
    }
    TChartFrame frame(1280, 1024, GetApplicationPalette());
    frame.keepPendingLabels = true;
    frame.Draw(*db, view);
    TLabelPlacement placement;
    int placed = 0, leftOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        placement = frame.pendingLabels;
        state.ResumeTiming();
        placement.place(frame.FrameBox());
        placed = static_cast<int>(placement.placed().size());
        leftOut = placement.leftOut();
    }
    state.counters["labels"] = placed;
    state.counters["left_out"] = leftOut;
}
void HarbourLabels12000(benchmark::State& state) {
    Charts& c = TheCharts();
    PlaceLabels(state, c.noaa.get(), c.noaa ? NoaaView("US5MD1MC", 12000) : TFrameView{});
}
void ApproachLabels80000(benchmark::State& state) {
    Charts& c = TheCharts();
    PlaceLabels(state, c.noaa.get(), c.noaa ? NoaaView("US4MD81M", 80000) : TFrameView{});
}
void DemoDensestLabels(benchmark::State& state) {
    Charts& c = TheCharts();
    PlaceLabels(state, c.demo.get(), c.demo ? DemoDensestView(*c.demo) : TFrameView{});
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
