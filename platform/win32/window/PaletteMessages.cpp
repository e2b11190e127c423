#include "platform/win32/window/PaletteMessages.h"

#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowTree.h"

void SendPaletteChanged(HWND cause) {
    DWORD self = GetCurrentThreadId();
    for (HWND top : TopLevelWindows()) {
        DWORD owner = GetWindowThreadProcessId(top, nullptr);
        if (owner == self)
            SendMessageA(top, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(cause), 0);
        else if (owner)
            SendNotifyMessageA(top, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(cause), 0);
    }
}
