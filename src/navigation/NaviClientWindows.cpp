/*
 * Keeps two lists of subscribed windows and posts navigation changes to them. Both lists send the
 * same message and differ in the wParam each is built with. A target notification first updates
 * the target list, whose result becomes the lParam. Each list has its own lock for adding,
 * removing and posting, so these may come from different threads.
 */
#include "src/navigation/NaviClientWindows.h"

#include "src/navigation/NaviData.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/Target.h"

#include <algorithm>
#include <new>

using NVS::NavigationServerMessage;
using NVS::NaviWindowSystem;

bool TNaviWindowList::Add(HWND window) {
    NavigationServerMessage();
    if (!NaviWindowSystem().IsLiveWindow(window))
        return false;
    std::lock_guard guard(m_lock);
    // A handle listed twice would get every post twice, so a second registration is refused.
    if (std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end())
        return false;
    try {
        m_windows.push_back(window);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool TNaviWindowList::Remove(HWND window) {
    if (!NaviWindowSystem().IsLiveWindow(window))
        return false;
    {
        std::lock_guard guard(m_lock);
        auto at = std::find(m_windows.begin(), m_windows.end(), window);
        if (at == m_windows.end())
            return false;
        m_windows.erase(at);
    }
    // Erasing comes first: Post walks the list under the same lock, so nothing new can be queued
    // from this list once the handle is out, and pending posts can then be cleared.
    NaviWindowSystem().RemovePosts(window, NavigationServerMessage());
    return true;
}

void TNaviWindowList::Post(LPARAM lParam) {
    UINT message = NavigationServerMessage();
    std::lock_guard guard(m_lock);
    for (HWND window : m_windows)
        NaviWindowSystem().Post(window, message, m_wParam,
                                lParam); // a full or gone queue fails silently
}

std::size_t TNaviWindowList::Count() {
    std::lock_guard guard(m_lock);
    return m_windows.size();
}

TNaviWindowList& TOVClientsList::Windows() {
    static TNaviWindowList windows(1);
    return windows;
}
bool TOVClientsList::Register(HWND window) {
    return Windows().Add(window);
}
bool TOVClientsList::Unregister(HWND window) {
    return Windows().Remove(window);
}
void TOVClientsList::Post(LPARAM lParam) {
    Windows().Post(lParam);
}

TNaviWindowList& TTGClientsList::Windows() {
    static TNaviWindowList windows(2);
    return windows;
}
bool TTGClientsList::Register(HWND window) {
    return Windows().Add(window);
}
bool TTGClientsList::Unregister(HWND window) {
    return Windows().Remove(window);
}
void TTGClientsList::Post(LPARAM lParam) {
    Windows().Post(lParam);
}

void TTGClientsList::OnNavServerTarget(DWORD key, NVS::TData* record) {
    if (key == NVS::NK_RESET) {
        // Each id goes out with its top bit set: id 5 is posted as 0x80000005.
        TTarget::TList::RemoveAll([](DWORD id) { Post(static_cast<LPARAM>(id | 0x80000000u)); });
        return;
    }
    if (key != NVS::NK_TARGET)
        return;
    // A zero result means there is nothing to post.
    DWORD post = TTarget::TList::Apply(record->Payload<NVS::TTargetParams>());
    if (post != 0)
        Post(static_cast<LPARAM>(post));
}
