// What the window manager and the scroll-bar control share about scroll bars: reading and
// changing a bar's values under the window lock, where a bar lies, painting it, and tracking
// the mouse on it.
//
// A window's bars lie in its non-client area, beside the client area (right of it for
// SB_VERT, below it for SB_HORZ), and are shown while the window has WS_VSCROLL / WS_HSCROLL;
// setting a range with nothing to scroll hides the bar (SIF_DISABLENOSCROLL disables it
// instead), and a range with something to scroll shows it again. A scroll-bar control's bar
// (SB_CTL) is its whole client area.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/ScrollBarGeometry.h"
#include "platform/win32/window/ScrollBarState.h"

#include <functional>

// A copy of a bar's values; false for a stale window or a bar it does not have.
bool ReadScrollBar(HWND hwnd, int bar, ScrollBarState& out);
// Changes a bar's values under the window lock; false as ReadScrollBar.
bool ChangeScrollBar(HWND hwnd, int bar, const std::function<void(ScrollBarState&)>& change);
// Makes a window a scroll-bar control: SB_CTL applies to it, with the range 0..0.
void MarkScrollBarControl(HWND hwnd);

// The bar's rectangle: for SB_HORZ and SB_VERT in window coordinates (as GetWindowDC draws),
// for SB_CTL in client coordinates; false when the bar is not shown.
bool ScrollBarRect(HWND hwnd, int bar, RECT& rect);
// The bar's layout in screen coordinates, with the arrows it has disabled (ESB_DISABLE_BOTH
// for a disabled window); false when the bar is not shown.
bool ScrollBarScreenLayout(HWND hwnd, int bar, ScrollBarLayout& layout, UINT& disabledArrows);
// Paints a bar into `hdc` (a window DC for SB_HORZ/SB_VERT, a client DC for SB_CTL).
void PaintScrollBarOf(HWND hwnd, int bar, HDC hdc);
// Paints a bar now through a DC of its own.
void RedrawScrollBar(HWND hwnd, int bar);

// The mouse went down on a bar at `screenPt`: runs the tracking loop until the button is
// released, sending the scroll codes (WM_HSCROLL/WM_VSCROLL to the window for its own bars,
// to the parent with the control's handle for SB_CTL) and SB_ENDSCROLL last.
void TrackScrollBar(HWND hwnd, int bar, POINT screenPt);
