// The common controls at logbook sizes: filling a report list view with a page of events (rows
// of eleven columns, as the logbook window loads them), scrolling it line by line with a full
// repaint of what moved, and repainting an expanded tree.
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kColumns = 11;

HWND MakeList(HWND parent) {
    HWND list = CreateWindowExA(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, 600, 400, parent,
                                nullptr, nullptr, nullptr);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    for (int c = 0; c < kColumns; ++c) {
        std::string title = "Column " + std::to_string(c);
        LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, c % 2 ? LVCFMT_CENTER : LVCFMT_LEFT, 70, title.data(), 0, 0, 0, 0};
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    return list;
}

void Fill(HWND list, int rows) {
    char text[] = "18.12.26  14:07";
    for (int r = 0; r < rows; ++r) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = r;
        item.pszText = text;
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < kColumns; ++c) {
            LVITEMA sub{};
            sub.iSubItem = c;
            sub.pszText = text;
            SendMessageA(list, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&sub));
        }
    }
}

void ListViewFillPageOfEvents(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 620, 420});
    HWND list = MakeList(parent);
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Fill(list, rows);
        system.PumpUntilIdle();
        state.PauseTiming();
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        system.PumpUntilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(ListViewFillPageOfEvents)->Arg(100)->Arg(1000);

void ListViewScrollLineAndRepaint(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 620, 420});
    HWND list = MakeList(parent);
    Fill(list, 1000);
    system.PumpUntilIdle();
    int code = SB_LINEDOWN;
    for (auto _ : state) {
        int top = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
        if (top >= 900)
            code = SB_LINEUP;
        else if (top == 0)
            code = SB_LINEDOWN;
        SendMessageA(list, WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), 0);
        UpdateWindow(list);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ListViewScrollLineAndRepaint);

void TreeViewRepaintExpanded(benchmark::State& state) {
    TestWindowSystem system(640, 480);
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 420, 420});
    HWND tree = CreateWindowExA(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0,
                                0, 400, 400, parent, nullptr, nullptr, nullptr);
    char text[] = "Route leg";
    for (int i = 0; i < 50; ++i) {
        TVINSERTSTRUCTA insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = text;
        auto branch = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        insert.hParent = branch;
        for (int j = 0; j < 10; ++j)
            SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(branch));
    }
    system.PumpUntilIdle();
    for (auto _ : state) {
        InvalidateRect(tree, nullptr, TRUE);
        UpdateWindow(tree);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TreeViewRepaintExpanded);

} // namespace
