// Drawing one scroll bar in the system colours: raised arrow buttons (sunken while pressed,
// greyed when disabled), the track in `trackBrush`, a pressed page area in the 3-D shadow
// colour, and a raised thumb in the 3-D face colour.
#pragma once

#include "platform/win32/WinTypes.h"

#include "platform/win32/window/ScrollBarGeometry.h"

// `disabledArrows` holds ESB_DISABLE_* bits (ESB_DISABLE_BOTH for a disabled window).
void PaintScrollBar(HDC hdc, const ScrollBarLayout& layout, UINT disabledArrows, ScrollPart pressed, HBRUSH trackBrush);

// The brush of a scroll bar's track: a checkerboard of COLOR_3DHILIGHT on COLOR_SCROLLBAR
// while the scroll-bar colour is the 3-D face colour (the classic look, which sets the thumb
// apart from the track), else solid COLOR_SCROLLBAR. Sets the text and background colours of
// `hdc` the checkerboard draws with.
HBRUSH ScrollTrackBrush(HDC hdc);
