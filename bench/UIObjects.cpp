// A right click on three chart objects at one place: the chain built, activated, its menus
// cascaded three deep, shown and walked into the last level with the keys, dismissed, and the
// chain deleted again.
#include "platform/owl/Window.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/framework/PvUIObj.h"
#include "src/framework/UIHandlerWindow.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

MenuSpec ObjectMenu(UINT first) {
    MenuSpec spec;
    spec.items = {{"Move", first, 0, {}}, {"Insert", first + 1, 0, {}}, {"Delete", first + 2, 0, {}},
                  MenuItemSpec::Separator(), {"Properties...", kPropertiesCommand, 0, {}}};
    return spec;
}

// The map caption's part: a window with the handler mixed in, walking the menu with the keys.
class TCaption : public TWindow, public TUIHandlerWindow {
public:
    TCaption() : TWindow(nullptr, "caption"), TUIHandlerWindow(static_cast<TWindow&>(*this)) {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.X = Attr.Y = 0;
        Attr.W = 1280;
        Attr.H = 1024;
    }
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        return TUIHandlerWindow::EvCommand(id, control, code);
    }
    // Up to the first cascade, into it, down to the second, into it; then out of all three.
    LRESULT EvEnterIdle(WPARAM, LPARAM) {
        static constexpr int kKeys[] = {VK_UP, VK_RIGHT, VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE};
        if (step < 7)
            Inject::KeyPress(kKeys[step++]);
        else
            EndMenu();
        return 0;
    }
    int step = 0;
    DECLARE_RESPONSE_TABLE(TCaption);
};
DEFINE_RESPONSE_TABLE2(TCaption, TWindow, TUIHandlerWindow)
EV_MESSAGE(WM_ENTERIDLE, EvEnterIdle), END_RESPONSE_TABLE;

void BuildShowAndDismissAThreeLevelCascade(benchmark::State& state) {
    TestWindowSystem system(1280, 1024);
    InstallResources(nullptr,
                     std::move(ResourceTable().Menu(6000, ObjectMenu(6001)).Menu(6100, ObjectMenu(6101)).Menu(
                         8090, ObjectMenu(8091))));
    TCaption caption;
    caption.Create();
    SetFocus(caption.GetHandle());
    system.PumpUntilIdle();
    for (auto _ : state) {
        auto* head = new TPvUIObj(6000, "Waypoint", &caption);
        head->Next = std::make_unique<TPvUIObj>(6100, "Leg", &caption);
        head->Next->Next = std::make_unique<TPvUIObj>(8090, "GeoPoint", &caption);
        caption.SetActiveUIObj(head, -1);
        caption.step = 0;
        head->ShowPopupMenu(TRect(600, 500, 611, 511), 0);
        system.PumpUntilIdle();
        caption.SetActiveUIObj(nullptr, -1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildShowAndDismissAThreeLevelCascade);

} // namespace
