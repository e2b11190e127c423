/*
 * Forwards timers, posts and the keyboard hook to the Windows calls, unless SetNaviWindowSystem
 * has installed another implementation. NaviWindowSystem chooses between the two at each call. The
 * hook handle and its procedure are kept in atomics outside the class, because KeyboardHook is a
 * plain callback without an object.
 */
#include "src/navigation/NaviWindows.h"

#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/Hooks.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/RegisteredMessages.h"
#include "platform/win32/window/Timers.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowTree.h"

#include <atomic>

namespace NVS {

namespace {
std::atomic<TNaviKeyProc> s_keyProc{nullptr};
std::atomic<HHOOK> s_hook{nullptr};

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    if (TNaviKeyProc proc = s_keyProc.load())
        proc(code, wParam, lParam);
    return CallNextHookEx(s_hook.load(), code, wParam, lParam); // the key always goes on
}

class UserWindows final : public TNaviWindowSystem {
public:
    bool IsLiveWindow(HWND window) override { return ::IsWindow(window) != FALSE; }
    bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return ::PostMessage(window, message, wParam, lParam) != FALSE;
    }
    void RemovePosts(HWND window, UINT message) override {
        MSG msg;
        // Equal lower and upper limits restrict the removal to this one message.
        while (::PeekMessage(&msg, window, message, message, PM_REMOVE)) {
        }
    }
    UINT RegisterMessage(const char* name) override { return ::RegisterWindowMessage(name); }
    UINT_PTR StartTimer(UINT periodMs, TNaviTimerProc proc) override {
        // Without a window the system ignores the id 0 and returns one of its own, which StopTimer
        // needs.
        return ::SetTimer(nullptr, 0, periodMs, proc);
    }
    void StopTimer(UINT_PTR id) override { ::KillTimer(nullptr, id); }
    bool InstallKeyboardHook(TNaviKeyProc proc) override {
        // Stored before the hook exists, so that the first key already finds its procedure.
        s_keyProc.store(proc);
        HHOOK hook = ::SetWindowsHookEx(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId());
        s_hook.store(hook);
        return hook != nullptr;
    }
    void RemoveKeyboardHook() override {
        // The exchange makes a second call find null and unhook nothing.
        if (HHOOK hook = s_hook.exchange(nullptr))
            ::UnhookWindowsHookEx(hook);
        s_keyProc.store(nullptr);
    }
};

UserWindows s_userWindows;
std::atomic<TNaviWindowSystem*> s_system{nullptr};
std::atomic<UINT> s_message{0};
} // namespace

TNaviWindowSystem& NaviWindowSystem() {
    TNaviWindowSystem* system = s_system.load(std::memory_order_acquire);
    return system ? *system : s_userWindows;
}

void SetNaviWindowSystem(TNaviWindowSystem* system) {
    s_system.store(system, std::memory_order_release);
    // The id came from the former system; zero makes the next NavigationServerMessage register
    // with the new one.
    s_message.store(0);
}

UINT NavigationServerMessage() {
    UINT id = s_message.load(std::memory_order_acquire);
    if (id == 0) {
        // Two threads may both get here, but Windows returns the same id for the same name.
        id = NaviWindowSystem().RegisterMessage("NAVIGATION SERVER MESSAGE");
        s_message.store(id, std::memory_order_release);
    }
    return id;
}

} // namespace NVS
