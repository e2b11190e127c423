/*
 * Passes palette and system colour changes from the drawing layer on to the top-level windows,
 * once InstallDrawingHooks has registered the two callbacks.
 */
#include "platform/win32/window/PaletteMessages.h"

#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Redraw.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowTree.h"

namespace {

// Same-thread windows are sent the message; others are told without waiting, as the caller
// may hold locks their threads need.
void TellTopLevelWindows(UINT message, WPARAM wParam) {
    DWORD self = GetCurrentThreadId();
    for (HWND top : TopLevelWindows()) {
        // An owner of 0 means the window has gone since the list was taken, so it is skipped.
        DWORD owner = GetWindowThreadProcessId(top, nullptr);
        if (owner == self)
            SendMessageA(top, message, wParam, 0);
        else if (owner)
            SendNotifyMessageA(top, message, wParam, 0);
    }
}

void SystemColorsChanged() {
    // Windows hear of the new colours before the repaint, so those of this thread can renew cached
    // brushes first; other threads may still be handling the message when the repaint is
    // requested.
    TellTopLevelWindows(WM_SYSCOLORCHANGE, 0);
    RepaintEverything();
}

} // namespace

void SendPaletteChanged(HWND cause) { TellTopLevelWindows(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(cause)); }

void InstallDrawingHooks() {
    SetSystemPaletteChangedHook(SendPaletteChanged);
    SetSystemColorsChangedHook(SystemColorsChanged);
}
