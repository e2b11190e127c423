// A recording stand-in for the window system's posts, windows and the window-less timer.
#pragma once

#include "src/navigation/NaviWindows.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

// Installs itself as the navigation code's window system while it lives, and keeps windows, posts
// and timers in plain lists that tests inspect. Nothing happens by itself: a post stays in its
// list until taken or removed, and a timer runs only when a test calls FireTimers. Use one at a
// time, since the destructor leaves none installed.
class FakeWindows final : public NVS::TNaviWindowSystem {
public:
    struct Posted {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    FakeWindows() { NVS::SetNaviWindowSystem(this); }
    ~FakeWindows() override { NVS::SetNaviWindowSystem(nullptr); }

    HWND NewWindow() {
        std::lock_guard guard(m_mutex);
        // The handles run 0x1000, 0x1004, 0x1008 and so on. Windows are never taken out of the
        // set, so its size gives a new value each time, and none is null.
        HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + m_windows.size() * 4));
        m_windows.insert(window);
        return window;
    }

    bool IsLiveWindow(HWND window) override {
        std::lock_guard guard(m_mutex);
        return m_windows.count(window) != 0;
    }
    // A handle that did not come from NewWindow is refused and nothing is recorded.
    bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        std::lock_guard guard(m_mutex);
        if (!m_windows.count(window))
            return false;
        m_posts.push_back({window, message, wParam, lParam});
        return true;
    }
    void RemovePosts(HWND window, UINT message) override {
        std::lock_guard guard(m_mutex);
        std::erase_if(m_posts, [&](const Posted& p) { return p.window == window && p.message == message; });
    }
    // Every name gets the same number, which lies in the range Windows uses for registered
    // messages.
    UINT RegisterMessage(const char*) override { return 0xC123; }
    UINT_PTR StartTimer(UINT periodMs, NVS::TNaviTimerProc proc) override {
        std::lock_guard guard(m_mutex);
        // Ids start at 1, so a caller can take 0 to mean no timer.
        m_timers.push_back({++m_lastTimer, periodMs, proc});
        return m_lastTimer;
    }
    void StopTimer(UINT_PTR id) override {
        std::lock_guard guard(m_mutex);
        std::erase_if(m_timers, [&](const Timer& t) { return t.id == id; });
    }

    bool InstallKeyboardHook(NVS::TNaviKeyProc proc) override {
        keyProc = proc;
        return true;
    }
    void RemoveKeyboardHook() override { keyProc = nullptr; }
    NVS::TNaviKeyProc keyProc = nullptr;

    // Takes the posts made so far.
    std::vector<Posted> TakePosts() {
        std::lock_guard guard(m_mutex);
        return std::exchange(m_posts, {});
    }
    std::vector<Posted> PostsTo(HWND window) {
        std::lock_guard guard(m_mutex);
        std::vector<Posted> found;
        for (const Posted& p : m_posts)
            if (p.window == window)
                found.push_back(p);
        return found;
    }
    // Runs every timer of that period once, as the GUI loop would, with the tick `now`.
    void FireTimers(UINT periodMs, DWORD now) {
        // The procedures run on a copy and without the lock, because one that posts or starts or
        // stops a timer takes the same mutex, which is not recursive. A timer stopped by an
        // earlier procedure in the round is therefore still called in that round.
        std::vector<Timer> timers;
        {
            std::lock_guard guard(m_mutex);
            timers = m_timers;
        }
        for (const Timer& t : timers)
            if (t.periodMs == periodMs)
                t.proc(nullptr, 0x0113, t.id, now);
    }
    std::size_t TimerCount() {
        std::lock_guard guard(m_mutex);
        return m_timers.size();
    }

private:
    struct Timer {
        UINT_PTR id;
        UINT periodMs;
        NVS::TNaviTimerProc proc;
    };
    std::mutex m_mutex;
    std::set<HWND> m_windows;
    std::vector<Posted> m_posts;
    std::vector<Timer> m_timers;
    UINT_PTR m_lastTimer = 0;
};
