#include "src/navigation/NaviWindows.h"

#include <atomic>

namespace NVS {

namespace {
class NoWindows final : public TNaviWindowSystem {
public:
    bool IsWindow(HWND) override { return false; }
    bool PostMessage(HWND, UINT, WPARAM, LPARAM) override { return false; }
    void RemovePosted(HWND, UINT) override {}
    UINT RegisterWindowMessage(const char*) override { return 0xC000; }
    UINT_PTR SetTimer(UINT, TNaviTimerProc) override { return 0; }
    void KillTimer(UINT_PTR) override {}
    bool InstallKeyboardHook(TNaviKeyProc) override { return false; }
    void RemoveKeyboardHook() override {}
};

NoWindows s_noWindows;
std::atomic<TNaviWindowSystem*> s_system{nullptr};
std::atomic<UINT> s_message{0};
} // namespace

TNaviWindowSystem& NaviWindowSystem() {
    TNaviWindowSystem* system = s_system.load(std::memory_order_acquire);
    return system ? *system : s_noWindows;
}

void SetNaviWindowSystem(TNaviWindowSystem* system) {
    s_system.store(system, std::memory_order_release);
    s_message.store(0);
}

UINT NavigationServerMessage() {
    UINT id = s_message.load(std::memory_order_acquire);
    if (id == 0) {
        id = NaviWindowSystem().RegisterWindowMessage("NAVIGATION SERVER MESSAGE");
        s_message.store(id, std::memory_order_release);
    }
    return id;
}

} // namespace NVS
