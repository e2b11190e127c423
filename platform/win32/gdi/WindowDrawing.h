// What the drawing layer needs of the window manager, declared here so that GDI includes
// nothing of window/ (window/WindowDrawing.cpp defines it): where a window's client area or
// whole window lies on the screen and which part of it is visible now (its own area less what
// siblings and children cover, by WS_CLIPSIBLINGS and WS_CLIPCHILDREN, and less what lies
// outside its ancestors), in screen coordinates.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Region.h"

enum class DrawingArea { Client, Window };

// False for an invalid or hidden window (the region is then empty).
bool GetWindowDrawingArea(HWND hwnd, DrawingArea area, POINT& originOnScreen, Region& visibleOnScreen);
