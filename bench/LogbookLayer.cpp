// The logbook's track layer over an empty chart: one chart frame of a 10,000-event logbook drawn
// by the map painter's frame at 1:50,000 (glyphs and labels of the events in view) and at
// 1:500,000 (the whole track, circles only). And the logbook window's refill of the same
// logbook's 10,000 rows, with a row current that it keeps.
#include "engine/geo/Angles.h"
#include "engine/pres/GdText.h"
#include "engine/pres/PresLib.h"
#include "src/AppGlobals.h"
#include "src/log/LogBook.h"
#include "src/log/LogBookDrawRoutines.h"
#include "src/log/LogEventType.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/log/LogbookDlg.h"
#include "src/log/PVLogGrid.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/PainterFrame.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kEvents = 10000;
constexpr int kSide = 1024;
const GeoPoint kCentre{deg2nrm(-76.45), deg2nrm(38.95)};

// A zigzag of one event a minute at 6 knots (0.1 NM) round the centre, an event an hour and two
// sensor changes every 500 minutes among the watches.
void AddZigzag(TLogBook& book) {
    for (int i = 0; i < kEvents; ++i) {
        const std::int32_t type = i % 60 == 0 ? kLogEvent : (i % 500 < 2 ? kLogSensorChanged : kLogWatch);
        auto* event = new TLogEvent(type, TTime(1797501930u + 60u * i), "");
        const double step = deg2nrm(0.1 / 60.0);
        event->position = {kCentre.lon + static_cast<std::int32_t>(step * ((i % 200) - 100)),
                           kCentre.lat + static_cast<std::int32_t>(step * ((i / 200) - 25))};
        book.Events()->Add(event);
    }
}

void LogbookFrame(benchmark::State& state) {
    TestWindowSystem system(kSide, kSide);
    TPaletteScreen screen(kSide, kSide);
    GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
    TempDirectory dir;
    TLogBook::TDictionary dictionary;
    std::unique_ptr<TPresLib> presentation(
        TPresLib::Create(dictionary, kLogBookDrawRoutineCount, g_logBookDrawRoutines, ""));
    dictionary.SetPresentation(presentation.get());
    {
        TLogBook book(dictionary, (dir.Path() + "\\logs").c_str(), 0, 0);
        AddZigzag(book);
        g_logBook = &book;
        HeldChartDb chart;
        TPainterFrame frame(kSide, kSide);
        const TPainterView view{kCentre, state.range(0), 5, 3, false, MapOptions::LogbookTrack};
        for (auto _ : state)
            benchmark::DoNotOptimize(frame.Draw(chart, view));
        g_logBook = nullptr;
    }
    dictionary.SetPresentation(nullptr);
}

} // namespace

BENCHMARK(LogbookFrame)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

namespace {

void LogbookWindowFill(benchmark::State& state) {
    LayoutFixture desktop;
    ResourceTable resources;
    TLogbookDlg::AddResources(resources);
    InstallResources(nullptr, std::move(resources));
    TempDirectory dir;
    TLogBook::TDictionary dictionary;
    TLogBook book(dictionary, (dir.Path() + "\\logs").c_str(), 0, 0);
    AddZigzag(book);
    TFont font{"Arial", -12};
    TWindow owner(nullptr, "Owner");
    {
        TLogbookDialog window(desktop.layout, &book, font, &owner, 1011, 1014);
        window.Create();
        desktop.system.PumpUntilIdle();
        window.GetHostedDialog()->Grid().SetCurrentRow(kEvents / 2);
        for (auto _ : state)
            window.FillList();
        if (window.GetHostedDialog()->Grid().GetItemCount() != kEvents)
            state.SkipWithError("the rows are not all there");
    }
}

} // namespace

BENCHMARK(LogbookWindowFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
