// The desktop on the demo chart: its set-up, from the frame's creation until the first map
// window has adopted its first chart frame, and its clean-up (every window, thread and
// subscription taken down again); and one paint of the sectors window with 50 danger intervals.
#include "bench/DemoDesktopBench.h"
#include "engine/geo/Angles.h"
#include "platform/owl/Window.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/FontLoader.h"
#include "src/PaletteManager.h"
#include "src/navigation/OwnVessel.h"
#include "src/safety/SectorsWindow.h"
#include "src/zev/MapWindow.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

// Two independent benchmarks with separate set-ups. The first keeps one bench environment for the
// whole run and, in each iteration, creates a desktop, pumps messages until its map's FrontIndex
// leaves 0, and deletes it again, so creation and teardown both count. The second needs no
// desktop: it loads the palette and font itself and repaints one child of a bare window.
void BM_DesktopSetupUntilFirstFrameAndCleanup(benchmark::State& state) {
    TDemoDesktopBench bench;
    if (!bench.Ready(state))
        return;
    TestWindowSystem& windows = bench.windows;
    TZevApplication& application = bench.application;
    TOwnVessel* master = TOwnVessel::Master();
    master->position.value = GeoPoint{deg2nrm(-30.03), deg2nrm(44.98)};
    // An item's lost bit lies OV_LOST_SHIFT above its own bit. It is cleared as the position bit
    // is set; the other flags stay.
    master->flags = (master->flags & ~(OV_POSITION << OV_LOST_SHIFT)) | OV_POSITION;
    for (auto _ : state) {
        auto* desktop = new TECSDesktop;
        application.SetMainWindow(desktop);
        desktop->Create();
        TMapWindow* map = desktop->GetFirstMapWindow();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (map != nullptr && map->FrontIndex == 0 && std::chrono::steady_clock::now() < deadline) {
            windows.PumpUntilIdle();
            std::this_thread::yield();
        }
        if (map == nullptr || map->FrontIndex == 0) {
            state.SkipWithError("the first chart frame was not adopted");
            break;
        }
        // The application lets go of the desktop first, so it never holds a pointer to a deleted
        // window.
        application.SetMainWindow(nullptr);
        delete desktop;
        windows.PumpUntilIdle();
    }
}
BENCHMARK(BM_DesktopSetupUntilFirstFrameAndCleanup)->Unit(benchmark::kMillisecond);

void BM_SectorsWindowPaintFiftyDangers(benchmark::State& state) {
    TestWindowSystem windows(400, 40);
    InitPalette(ZEV_SOURCE_DIR "/data");
    LoadFont(SMALL_FONT, nullptr);
    {
        TWindow top(nullptr, "Top");
        top.Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        top.Attr.W = 400;
        top.Attr.H = 40;
        auto* sectors = new TSectorsWindow(&top);
        top.Create();
        sectors->MoveWindow(0, 0, 400, 40, true);
        GeoCover cover;
        for (int i = 0; i < 50; ++i) {
            // Interval i starts at -88 + 3.5i degrees and is 0, 0.5 or 1 degree wide: i = 49 runs
            // from 83.5 to 84. The step exceeds the greatest width, so no two intervals meet.
            const double first = -88.0 + i * 3.5;
            cover.add(GeoRect{{deg2nrm(first), -1}, {deg2nrm(first + (i % 3) * 0.5), 1}});
        }
        sectors->SetSectorsValid(true);
        sectors->SetDangerCover(cover);
        windows.PumpUntilIdle();
        for (auto _ : state) {
            sectors->Invalidate(false);
            // Invalidate only marks the area; this paints it before returning, inside the timed
            // iteration.
            sectors->UpdateWindow();
        }
    }
    FreeFonts();
    DonePalette();
}
BENCHMARK(BM_SectorsWindowPaintFiftyDangers)->Unit(benchmark::kMicrosecond);

} // namespace
