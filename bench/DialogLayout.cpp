// The dialog base and the docking layout: the rescaling set-up of a dialog of thirty controls to
// a large font (timed inside SetupWindow, as each docked dialog pays it when it opens), and one
// arrangement of a desktop layout with two controls zones on each side and three map windows
// (as each zone or map window added or removed costs).
#include "bench/ThirtyControlsDialog.h"
#include "platform/owl/FrameWindow.h"
#include "platform/owl/Static.h"
#include "platform/win32/windows.h"
#include "src/framework/DialogCorrectFont.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVLayout.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

namespace {

constexpr int kDialogId = 7400;

void InstallThirtyControls() {
    ResourceTable table;
    table.Dialog(kDialogId, ThirtyControlsDialog());
    InstallResources(nullptr, std::move(table));
}

// Times the rescaling set-up alone.
class TTimedDialog : public TDialogCorrectFont {
public:
    TTimedDialog(HFONT font) : TDialogCorrectFont(nullptr, kDialogId, font) {}
    double seconds = 0;
    void SetupWindow() override {
        const auto start = std::chrono::steady_clock::now();
        TDialogCorrectFont::SetupWindow();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

void RescaleDialogOfThirtyControls(benchmark::State& state) {
    TestWindowSystem system(1280, 1024);
    InstallThirtyControls();
    LOGFONT logFont{};
    logFont.lfHeight = -16;
    logFont.lfWeight = FW_BOLD;
    std::strcpy(logFont.lfFaceName, "Arial");
    TFont large(logFont);
    for (auto _ : state) {
        TTimedDialog dialog(large);
        dialog.Create();
        state.SetIterationTime(dialog.seconds);
        dialog.Destroy();
    }
    state.SetItemsProcessed(state.iterations() * kThirtyControls);
}
BENCHMARK(RescaleDialogOfThirtyControls)->UseManualTime()->Unit(benchmark::kMicrosecond);

void RearrangeTwoZonesPerSideAndThreeMaps(benchmark::State& state) {
    TestWindowSystem system(1280, 1024);
    auto* layout = new TPVLayout(nullptr, 0, 0, 3);
    TFrameWindow frame(nullptr, "Desktop", layout);
    frame.Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    frame.Attr.X = frame.Attr.Y = 0;
    frame.Attr.W = 1280;
    frame.Attr.H = 1024;
    frame.Create();
    for (int side = 0; side < 4; ++side) {
        for (int copy = 0; copy < 2; ++copy) {
            auto* zone = new TPVControlsZone(layout, 0, 60 + 20 * copy);
            zone->Create();
            layout->AddZone(zone, side);
            auto* label = new TStatic(zone, 1, "Sensors", 0, 0, 40, 20);
            label->Create();
            zone->AddControl(label, 0, 10);
        }
    }
    for (int map = 0; map < 3; ++map) {
        auto* window = new TWindow(layout->GetClientZone(), "Map");
        window->Create();
        layout->AddClientWindow(window);
    }
    system.PumpUntilIdle();
    for (auto _ : state)
        layout->Rearrange();
}
BENCHMARK(RearrangeTwoZonesPerSideAndThreeMaps)->Unit(benchmark::kMicrosecond);

} // namespace
