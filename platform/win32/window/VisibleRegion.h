// The visible region of a window in screen coordinates, as GetWindowDrawingArea gives it,
// for callers holding WindowLock: its client or whole area, less the siblings above it (always
// for top-level windows, with WS_CLIPSIBLINGS for children), less what lies outside its
// ancestors' client areas, less its children with WS_CLIPCHILDREN. Transparent windows
// (WS_EX_TRANSPARENT) hide nothing. Empty for a hidden window.
#pragma once

#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/WindowDrawing.h"

class Window;
Region LockedVisibleRegion(const Window& window, DrawingArea area);
