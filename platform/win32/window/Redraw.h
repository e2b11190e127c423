// Repainting after windows move, resize, change places in the z-order, appear or vanish: a
// snapshot of every window's visible area before the change and after it says what each
// window must paint again. A window that moved or changed size paints all it shows (its
// pixels are not carried along); one that stayed paints what was uncovered; the desktop
// background is refilled where no window covers it any more.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Region.h"

#include <vector>

struct WindowSnapshot {
    HWND hwnd = nullptr;
    RECT rectOnScreen{};
    Region visible; // whole window area, screen coordinates
};
using ScreenSnapshot = std::vector<WindowSnapshot>;

// The root window (a parent whose children change) and all its descendants.
ScreenSnapshot TakeScreenSnapshot(HWND root);
void RepaintChanges(const ScreenSnapshot& before, const ScreenSnapshot& after);

// Fills part of the screen with the desktop's background colour (COLOR_BACKGROUND).
void PaintDesktopBackground(const Region& screenRegion);
// Every window repaints all of itself and the desktop its background (system colours changed).
void RepaintEverything();
