// Dialogs: building a dialog of thirty controls from its template and destroying it (as a
// docked dialog is opened and closed), Tab through all of its stops (the focus and default
// button bookkeeping of each key), and drawing a stock icon (message boxes, SS_ICON labels).
#include "bench/ThirtyControlsDialog.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kControls = kThirtyControls;

std::vector<std::uint8_t> ThirtyControls() { return BuildDialogTemplate(ThirtyControlsDialog()); }

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

void CreateAndDestroyDialogOfThirtyControls(benchmark::State& state) {
    TestWindowSystem system(800, 600);
    std::vector<std::uint8_t> bytes = ThirtyControls();
    for (auto _ : state) {
        HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                                 Quiet, 0);
        system.PumpUntilIdle();
        DestroyWindow(dialog);
    }
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(CreateAndDestroyDialogOfThirtyControls)->Unit(benchmark::kMicrosecond);

void TabThroughThirtyControls(benchmark::State& state) {
    TestWindowSystem system(800, 600);
    std::vector<std::uint8_t> bytes = ThirtyControls();
    HWND dialog =
        CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, Quiet, 0);
    system.PumpUntilIdle();
    MSG tab{};
    for (auto _ : state) {
        tab = MSG{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        IsDialogMessageA(dialog, &tab);
        system.PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TabThroughThirtyControls)->Unit(benchmark::kMicrosecond);

void DrawStockIcon(benchmark::State& state) {
    TestWindowSystem system(200, 100);
    HDC screen = GetDC(nullptr);
    HICON icon = LoadIconA(nullptr, IDI_EXCLAMATION);
    for (auto _ : state)
        DrawIconEx(screen, 10, 10, icon, 0, 0, 0, nullptr, DI_NORMAL);
    ReleaseDC(nullptr, screen);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DrawStockIcon)->Unit(benchmark::kMicrosecond);

} // namespace
