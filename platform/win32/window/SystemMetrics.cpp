/*
 * Answers metric queries from fixed constants, except that the screen-based ones are computed from
 * the Screen's current size. The double-click time is a single value for the whole process, atomic
 * so that threads can read and set it without a lock.
 */
#include "platform/win32/window/SystemMetrics.h"

#include "platform/win32/gdi/Screen.h"
#include "platform/win32/window/UserConstants.h"

#include <atomic>

namespace {
std::atomic<UINT> s_doubleClickMs{500};
}

int GetSystemMetrics(int index) {
    Screen& screen = Screen::Instance();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return screen.Width();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return screen.Height();
    // A maximised window's frame lies just outside the screen.
    case SM_CXMAXIMIZED: return screen.Width() + 8;
    // The 8 is twice the 4-pixel SM_CYFRAME, one frame at each end: a height of 768 gives 776.
    case SM_CYMAXIMIZED: return screen.Height() + 8;
    case SM_CXFULLSCREEN: return screen.Width();
    // The screen less one caption, the 19 of SM_CYCAPTION: 768 gives 749.
    case SM_CYFULLSCREEN: return screen.Height() - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYSMCAPTION: return 15;
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    // An index not listed gives 0, with no error set.
    default: return 0;
    }
}

UINT GetDoubleClickTime() { return s_doubleClickMs.load(); }

BOOL SetDoubleClickTime(UINT milliseconds) {
    // Zero brings back the default of 500 ms.
    s_doubleClickMs.store(milliseconds ? milliseconds : 500);
    return TRUE;
}
