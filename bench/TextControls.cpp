// The text controls under load: a character typed at the end of a long wrapped remark (the
// edit lays its lines out again each time), and names added to a sorted list box.
#include "platform/win32/windows.h"

#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Repeats the 74-character sentence until it is long enough, then cuts it to the exact length:
// 1,000 characters take 14 copies, 1,036 characters, less the last 36.
std::string Remark(std::size_t characters) {
    const std::string words = "Passed the fairway buoy at slack water, pilot boarded off the breakwater. ";
    std::string text;
    while (text.size() < characters)
        text += words;
    text.resize(characters);
    return text;
}

HWND MakeControl(LPCSTR className, DWORD style) {
    return CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE | style, 10, 10, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
}

void TypeIntoWrappedEdit(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND edit = MakeControl("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL);
    // Zero raises the text limit from the default to the largest the control allows.
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    const std::string text = Remark(static_cast<std::size_t>(state.range(0)));
    SetWindowTextA(edit, text.c_str());
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-2), -1);
    for (auto _ : state) {
        // Selects the one position after the original text. The first pass finds nothing there and
        // inserts the x; later passes replace that x, so the text stays at size() + 1 characters
        // and the cost doesn't grow with the iterations.
        SendMessageA(edit, EM_SETSEL, text.size(), text.size() + 1);
        SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("x"));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["lines"] = static_cast<double>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    DestroyWindow(edit);
}
BENCHMARK(TypeIntoWrappedEdit)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void AddToSortedListBox(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND list = MakeControl("LISTBOX", LBS_SORT | WS_VSCROLL);
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each iteration fills an empty list, so the clearing is timed along with the insertions.
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < count; ++i) {
            // 7919 shares no factor with 1,000, so the numbers run 0, 919, 838 and so on, giving
            // each name once in scattered order. A count that is a multiple of 7919 would produce
            // duplicates.
            std::string name = "Route " + std::to_string((i * 7919) % count);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    DestroyWindow(list);
}
BENCHMARK(AddToSortedListBox)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
