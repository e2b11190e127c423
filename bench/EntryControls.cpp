// The position and date entries: reading typed coordinate texts and writing angles (done for
// every entry of a dialog each time it is read or set), a set-then-read through the position
// entry's messages, and a date entry repainted whole.
#include "platform/win32/controls/PositionText.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

namespace {

// The first two benchmarks call the text functions directly, without a window. The other two
// create a real entry under a popup parent and drive it with messages, pumping the queue inside
// the loop so that the work a message leaves behind is timed too. Angles change from round to
// round, so the same value is not handled again and again.
void ParseTypedCoordinates(benchmark::State& state) {
    const char* texts[] = {"53 17.364 N", "002 34.345 W", "53\xB0 17' 21.84\" N",
                           "30.5N",       "-002 34.345",  "91 N"};
    for (auto _ : state)
        for (const char* text : texts)
            benchmark::DoNotOptimize(ParseGeoCoordinate(text, GeoAxisChoice::Either));
    // One iteration parses the whole list, so it counts as six items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(texts)));
}
BENCHMARK(ParseTypedCoordinates);

void FormatCoordinates(benchmark::State& state) {
    std::int32_t angle = 0;
    for (auto _ : state) {
        angle += 104'729;
        benchmark::DoNotOptimize(FormatGeoCoordinate(angle, GeoAxis::Longitude));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatCoordinates);

void PositionEntrySetThenRead(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 100});
    HWND entry = CreateWindowExA(0, GEOPOSITION_CLASS, "Lat", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 160,
                                 22, parent, nullptr, nullptr, nullptr);
    std::int32_t angle = 0;
    for (auto _ : state) {
        // The remainder keeps the angle below 0x40000000, so the next addition cannot overflow 32
        // bits. The 10,253rd step reaches 1,073,786,437 and wraps to 44,613.
        angle = (angle + 104'729) % 0x40000000;
        SendMessageA(entry, GPM_SETVALUE, 0, angle);
        std::int32_t read = 0;
        // The entry writes its value through the address in lParam; the message's own result is
        // what DoNotOptimize keeps.
        benchmark::DoNotOptimize(SendMessageA(entry, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&read)));
        system.PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PositionEntrySetThenRead);

void RepaintDateEntry(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 100});
    HWND entry = CreateWindowExA(0, DATEENTRY_CLASS, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 120, 22,
                                 parent, nullptr, nullptr, nullptr);
    SendMessageA(entry, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // The entry takes the focus before the timing, so the repaints show it in its focused state.
    SetFocus(entry);
    system.PumpUntilIdle();
    for (auto _ : state) {
        // Null rectangle and region mean the whole client area; RDW_UPDATENOW has it painted
        // before the call returns.
        RedrawWindow(entry, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        system.PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RepaintDateEntry);

} // namespace
