#include "platform/win32/window/WindowDrawing.h"

// Placeholder until the window manager computes visible regions.
bool GetWindowDrawingArea(HWND, DrawingArea, POINT& originOnScreen, Region& visibleOnScreen) {
    originOnScreen = {0, 0};
    visibleOnScreen.Clear();
    return false;
}
