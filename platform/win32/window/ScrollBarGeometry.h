// Where the parts of a scroll bar lie: the two arrows at the ends, the thumb, and the page
// areas between them, for a bar rectangle and its values; which part a point hits; and the
// position a dragged thumb stands for.
//
// Along the bar: arrows of the bar's width (SM_CXVSCROLL / SM_CYHSCROLL, 16 px), or half the
// bar each when it is shorter than two; the thumb's length is the track's length times
// page / (range + 1), at least kMinThumbPx, and the bar's width without a page. A disabled
// bar, one with nothing to scroll, or one whose track is too short has no thumb.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/ScrollBarState.h"

// The shortest thumb, in pixels: still easy to grab with a trackball on a moving bridge.
constexpr int kMinThumbPx = 8;

struct ScrollBarLayout {
    RECT bar{};
    bool vertical = true;
    int arrowPx = 0;      // length of each arrow along the bar
    int trackPx = 0;      // length between the arrows
    bool hasThumb = false;
    int thumbStartPx = 0; // from the bar's start (top or left), arrow included
    int thumbPx = 0;
};

// `enabled` false (a disabled window, or both arrows disabled) leaves the thumb out. While the
// state is tracking, the thumb stands at the tracking position.
ScrollBarLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& state, bool enabled);
// The rectangle of a part (empty for None, or for the thumb and page areas without a thumb:
// then the whole track is PageUp).
RECT ScrollPartRect(const ScrollBarLayout& layout, ScrollPart part);
ScrollPart HitScrollBar(const ScrollBarLayout& layout, POINT pt);
// The position shown by a thumb whose start is `thumbStartPx` from the bar's start, rounded to
// the nearest position and kept inside the range.
int ScrollPosFromThumb(const ScrollBarLayout& layout, const ScrollBarState& state, int thumbStartPx);
