// Dialogs: building a dialog of thirty controls from its template and destroying it (as a
// docked dialog is opened and closed), Tab through all of its stops (the focus and default
// button bookkeeping of each key), and drawing a stock icon (message boxes, SS_ICON labels).
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kControls = 30;

std::vector<std::uint8_t> ThirtyControls() {
    DialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    spec.cx = 300;
    spec.cy = 200;
    spec.caption = "Route table";
    spec.pointSize = 8;
    spec.faceName = "MS Sans Serif";
    for (int i = 0; i < kControls; ++i) {
        DialogItemSpec item;
        bool edit = i % 3 == 0;
        item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (edit ? WS_BORDER : DWORD{BS_AUTOCHECKBOX});
        item.x = static_cast<short>(4 + (i % 5) * 58);
        item.y = static_cast<short>(4 + (i / 5) * 20);
        item.cx = 54;
        item.cy = 12;
        item.id = static_cast<DWORD>(100 + i);
        item.windowClass.ordinal = edit ? kDialogClassEdit : kDialogClassButton;
        item.text.text = edit ? "0.5" : "&Check";
        spec.items.push_back(item);
    }
    return BuildDialogTemplate(spec);
}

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
