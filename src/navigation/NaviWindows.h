// What the navigation distribution needs of the window system: window checks, posts, the
// removal of pending posts, the registered message, window-less timers and the keyboard hook.
// The default is the window system itself; tests install a recording implementation.
#pragma once

#include "platform/win32/WinTypes.h"

namespace NVS {

using TNaviTimerProc = void (*)(HWND, UINT, UINT_PTR, DWORD);
using TNaviKeyProc = void (*)(int code, WPARAM virtualKey, LPARAM keyData);

class TNaviWindowSystem {
public:
    virtual ~TNaviWindowSystem() = default;
    virtual bool IsLiveWindow(HWND window) = 0;
    virtual bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Removes the pending posts of `message` to `window` from the calling thread's queue.
    virtual void RemovePosts(HWND window, UINT message) = 0;
    virtual UINT RegisterMessage(const char* name) = 0;
    // A window-less timer whose procedure the GUI thread runs; 0 on failure.
    virtual UINT_PTR StartTimer(UINT periodMs, TNaviTimerProc proc) = 0;
    virtual void StopTimer(UINT_PTR id) = 0;
    // A keyboard hook of the calling thread that hands every key to `proc` and passes it on.
    virtual bool InstallKeyboardHook(TNaviKeyProc proc) = 0;
    virtual void RemoveKeyboardHook() = 0;
};

TNaviWindowSystem& NaviWindowSystem();
// Null reinstalls the default.
void SetNaviWindowSystem(TNaviWindowSystem* system);

// The registered message "NAVIGATION SERVER MESSAGE", one id for the whole run.
UINT NavigationServerMessage();

} // namespace NVS
