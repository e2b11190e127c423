// The values behind one scroll bar (a window's horizontal or vertical bar, or a scroll-bar
// control) and the rules that keep them consistent: the range, the page, the position and,
// while the thumb is dragged, the tracking position.
//
// Invariants after every change: minPos <= maxPos, page <= maxPos - minPos + 1, and
// minPos <= pos <= LastScrollPos (the position that shows the last page).
#pragma once

#include "platform/win32/WinTypes.h"

struct SCROLLINFO;

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarState {
    int minPos = 0;
    int maxPos = 100; // a window's bars start at 0..100, a scroll-bar control's at 0..0
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;   // the thumb is being dragged: it is drawn at trackPos
    UINT disabledArrows = 0; // ESB_DISABLE_* bits
    ScrollPart pressed = ScrollPart::None; // drawn pressed while the mouse holds it
};

// The largest position: maxPos - (page - 1) for a page, maxPos without one, never below minPos.
int LastScrollPos(const ScrollBarState& state);
// True when the range is larger than the page, so that there is something to scroll.
bool IsScrollable(const ScrollBarState& state);
// Takes the fields `info.fMask` names (SIF_RANGE, SIF_PAGE, SIF_POS) and restores the
// invariants: a maximum below the minimum becomes the minimum, a page larger than the range
// becomes the range, a position outside is brought to the nearest end.
void ApplyScrollInfo(ScrollBarState& state, const SCROLLINFO& info);
// Fills the fields `info->fMask` names; the tracking position is the position unless the
// thumb is being dragged.
void FillScrollInfo(const ScrollBarState& state, SCROLLINFO& info);
