// Drawing the standard controls: a dialog-sized panel of buttons and labels repainted whole
// (as after a palette or colour-scheme change), and a window's scroll bar moved with redraw
// (as a list scrolled line by line does at every line).
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

namespace {

void RepaintPanelOfButtonsAndLabels(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND panel = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 400, 200});
    const DWORD styles[] = {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON};
    for (int i = 0; i < 12; ++i) {
        HWND b = CreateWindowExA(0, "BUTTON", "&Button", WS_CHILD | WS_VISIBLE | styles[i % 4], 10 + (i % 4) * 95,
                                 10 + (i / 4) * 30, 90, 24, panel, nullptr, nullptr, nullptr);
        SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        HWND s = CreateWindowExA(0, "STATIC", "Label text", WS_CHILD | WS_VISIBLE | SS_LEFT, 10 + (i % 4) * 95,
                                 110 + (i / 4) * 20, 90, 16, panel, nullptr, nullptr, nullptr);
        SendMessageA(s, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    system.PumpUntilIdle();
    for (auto _ : state) {
        RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        system.PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(RepaintPanelOfButtonsAndLabels);

void ScrollBarPositionWithRedraw(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND list = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 200, 400});
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 999, 25, 0, 0};
    SetScrollInfo(list, SB_VERT, &info, TRUE);
    int pos = 0;
    for (auto _ : state) {
        pos = (pos + 1) % 975;
        SetScrollPos(list, SB_VERT, pos, TRUE);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ScrollBarPositionWithRedraw);

} // namespace
