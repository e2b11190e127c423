// Menus on a right click: the chart objects' menus copied from their resource and cascaded
// into one another (done on every right click on the chart), and the cascade shown, walked
// with the keys and closed again (the popups measured, painted and the chart repaired).
#include "platform/owl/Menu.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The way point menu's size: eleven items with separators, one sub-menu.
MenuSpec WayPointMenu() {
    MenuSpec spec;
    spec.items = {{"Append", 6001, 0, {}},
                  {"Info", 6099, 0, {}},
                  {"Move", 6002, 0, {}},
                  {"Delete", 6003, 0, {}},
                  MenuItemSpec::Separator(),
                  {"Next", 6004, 0, {}},
                  {"Previous", 6005, 0, {}},
                  MenuItemSpec::Separator(),
                  {"Alter. way", 0, MF_POPUP, {{"Left", 6011, 0, {}}, {"Right", 6012, MF_CHECKED, {}}}},
                  MenuItemSpec::Separator(),
                  {"Properties...\tF4", 6999, 0, {}}};
    return spec;
}

void CopyAndCascadeThreeMenus(benchmark::State& state) {
    InstallResources(nullptr, std::move(ResourceTable().Menu(6000, WayPointMenu())));
    TMenu resource(GetModuleHandle(nullptr), TResId(6000));
    for (auto _ : state) {
        std::vector<std::unique_ptr<TPopupMenu>> copies;
        for (int i = 0; i < 3; ++i) {
            copies.push_back(std::make_unique<TPopupMenu>(resource));
            if (i > 0) {
                copies[static_cast<std::size_t>(i - 1)]->AppendMenu(MF_SEPARATOR);
                copies[static_cast<std::size_t>(i - 1)]->AppendMenu(
                    MF_POPUP, reinterpret_cast<TMenuItem>(copies.back()->GetHandle()), "Route");
            }
        }
        benchmark::DoNotOptimize(copies.front()->GetMenuItemCount());
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(CopyAndCascadeThreeMenus);

void ShowWalkAndCloseACascade(benchmark::State& state) {
    TestWindowSystem system(1280, 1024);
    InstallResources(nullptr, std::move(ResourceTable().Menu(6000, WayPointMenu())));
    TPopupMenu menu(TMenu(GetModuleHandle(nullptr), TResId(6000)));
    int step = 0;
    // The keys go in one at a time, each when the menu's loop has finished with the last.
    HWND owner =
        CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 1280, 1024}, nullptr,
                         [&step](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                             static constexpr int kKeys[] = {VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE};
                             if (message != WM_ENTERIDLE)
                                 return std::nullopt;
                             if (step < 5)
                                 Inject::KeyPress(kKeys[step++]);
                             else
                                 EndMenu();
                             return 0;
                         });
    SetFocus(owner);
    system.PumpUntilIdle();
    // Up twice is the item with the sub-menu (separators skipped); Right opens it.
    for (auto _ : state) {
        step = 0;
        menu.TrackPopupMenu(0, 600, 500, 0, owner);
        system.PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ShowWalkAndCloseACascade);

} // namespace
