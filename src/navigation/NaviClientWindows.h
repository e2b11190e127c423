// The windows subscribed to own-vessel data (wParam 1) and to targets (wParam 2) of the
// registered message "NAVIGATION SERVER MESSAGE", and the navigation-server callbacks that
// feed the master own-vessel record and the target list and post to them.
#pragma once

#include "platform/win32/WinTypes.h"

#include <mutex>
#include <vector>

namespace NVS {
struct TData;
}

// A list of subscribed windows that all receive one wParam.
class TNaviWindowList {
public:
    explicit TNaviWindowList(WPARAM wParam) : m_wParam(wParam) {}

    // False when the handle is no window, is listed already, or memory ran out.
    bool Add(HWND window);
    // False when the handle is no window or was not listed; otherwise the window's pending
    // posts of the message are removed from the calling thread's queue.
    bool Remove(HWND window);
    // Posts (wParam, lParam) to every window in list order.
    void Post(LPARAM lParam);
    std::size_t Count();

    // Holds the list's lock while it exists.
    class TIterator {
    public:
        explicit TIterator(TNaviWindowList& list) : m_list(list), m_guard(list.m_lock) {}
        HWND Next() { return m_at < m_list.m_windows.size() ? m_list.m_windows[m_at++] : nullptr; }

    private:
        TNaviWindowList& m_list;
        std::lock_guard<std::recursive_mutex> m_guard;
        std::size_t m_at = 0;
    };

private:
    std::recursive_mutex m_lock;
    std::vector<HWND> m_windows;
    WPARAM m_wParam;
};

class TOVClientsList {
public:
    static bool Register(HWND window);
    static bool Unregister(HWND window);
    static void Post(LPARAM lParam);
    static TNaviWindowList& Windows();

    // Keys 1 (a source changed) and 3 (the radar picture).
    void OnNavServerData(DWORD key, NVS::TData* record);

    class TIterator : public TNaviWindowList::TIterator {
    public:
        TIterator() : TNaviWindowList::TIterator(Windows()) {}
    };
};

class TTGClientsList {
public:
    static bool Register(HWND window);
    static bool Unregister(HWND window);
    static void Post(LPARAM lParam);
    static TNaviWindowList& Windows();

    // Keys 2 (a target) and 0x7fff (the network restarted: every target is removed).
    void OnNavServerTarget(DWORD key, NVS::TData* record);

    class TIterator : public TNaviWindowList::TIterator {
    public:
        TIterator() : TNaviWindowList::TIterator(Windows()) {}
    };
};
