// The tide stations on the chart and the tide dialog: DrawTidePorts over every station of the
// Debian tide data in a view of most of the world and
// in a harbour view (one frame each), and one refresh of the tide dialog for a station-day,
// with and without painting its graph.
#include "engine/geo/Angles.h"
#include "engine/map/Map.h"
#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "engine/tide/TideData.h"
#include "platform/owl/DC.h"
#include "src/PaletteManager.h"
#include "src/ZevResources.h"
#include "src/framework/PVDialogZone.h"
#include "src/tides/TideInfoDlg.h"
#include "src/tides/TidePorts.h"
#include "src/tides/TidePrediction.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapWindowCore.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/framework/LayoutFixture.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const char* const kTideDataFile = "/usr/share/xtide/harmonics-dwf-20191229-free.tcd";

// Loads the tide data for the program's life; false (with the reason given to state) without it.
bool LoadTideData(benchmark::State& state) {
    static const bool loaded = [] {
        if (!std::filesystem::exists(kTideDataFile))
            return false;
        static TempDirectory dir; // removed at exit
        const std::string dictionary = dir / "PV50ATTR.DIC";
        std::ofstream(dictionary) << "TIDEDATA " << kTideDataFile << "\n";
        std::freopen("/dev/null", "w", stderr); // the load log names every station left out
        return TD_LoadDataFiles(dictionary.c_str()) == 0;
    }();
    if (!loaded)
        state.SkipWithError("the tide data file is absent (Debian package xtide-data)");
    return loaded;
}

// Arg 0: a view of 1:40,000,000 over the Americas; arg 1: Annapolis harbour at 1:50,000.
void BM_DrawTidePorts(benchmark::State& state) {
    if (!LoadTideData(state))
        return;
    constexpr int kWidth = 1280, kHeight = 1024;
    const bool world = state.range(0) == 0;
    const double scale = world ? 40'000'000 : 50'000;
    const GeoPoint centre = world ? GeoPoint{deg2nrm(-100.0), deg2nrm(20.0)} : GeoPoint{deg2nrm(-76.48), deg2nrm(38.98)};
    InitPalette(ZEV_SOURCE_DIR "/data");
    GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
    TMapWindowCore core(scale, centre, 0, 0.0f, GeoPoint{});
    core.Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), static_cast<long>(scale), centre,
                           kWidth * 1000 / 3780 / 2 + 1, kHeight * 1000 / 3780 / 2 + 1, 3780, 3780, &core);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 8, nullptr);
    {
        TMapWindow::TMemoryDC dc(TScreenDC(), bitmap);
        TMapContext context(dc, core.Map.get(), core.Map->visibleRect(), 0, 0, kPresNormal);
        int shown = 0;
        IndexFileStruct station{};
        for (int i = 0; i < TD_GetNumPorts(); ++i)
            if (TD_GetTidePoint(i, &station) == 0 && (TidePortPosition(station) & core.Map->visibleRect()))
                ++shown;
        for (auto _ : state)
            DrawTidePorts(context);
        state.SetLabel(std::string(world ? "world" : "harbour") + ", " + std::to_string(shown) + " of " +
                       std::to_string(TD_GetNumPorts()) + " stations in view");
    }
    DeleteObject(bitmap);
    DonePalette();
}
BENCHMARK(BM_DrawTidePorts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: Refresh alone (the prediction and the texts); arg 1: with the graph painted.
void BM_TideDialogRefresh(benchmark::State& state) {
    if (!LoadTideData(state))
        return;
    LayoutFixture desktop;
    InitPalette(ZEV_SOURCE_DIR "/data");
    InstallZevResources();
    auto* zone = new TPVDialogZone(desktop.layout);
    auto* dialog = new TTideInfoDlg(zone, 2913, -7381, t_date{15, 7, 2026}, 0.3f, nullptr, nullptr, 0);
    zone->SetDialog(dialog);
    zone->SetSide(pvSideBottom);
    zone->Create();
    desktop.system.PumpUntilIdle();
    const bool paint = state.range(0) == 1;
    for (auto _ : state) {
        dialog->Refresh();
        if (paint)
            desktop.system.PumpUntilIdle();
    }
    state.SetLabel(paint ? "with the graph painted" : "prediction and texts");
    delete dialog;
    delete zone;
    DonePalette();
}
BENCHMARK(BM_TideDialogRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
