/*
 * Keeps a bar's range, page and position consistent as callers change some of them.
 * ApplyScrollInfo merges the named fields and then repairs the rest, relying on LastScrollPos for
 * the upper limit; FillScrollInfo copies values back out by the same mask.
 */
#include "platform/win32/window/ScrollBarState.h"

#include "platform/win32/window/ScrollBarsApi.h"

#include <algorithm>
#include <cstdint>

int LastScrollPos(const ScrollBarState& state) {
    std::int64_t last = state.maxPos;
    // Range 0..99 with page 10 ends at 99 - 9 = 90, where the page shows 90 to 99; a page of 1
    // acts like none.
    if (state.page > 0)
        last -= static_cast<std::int64_t>(state.page) - 1;
    return static_cast<int>(std::max<std::int64_t>(last, state.minPos));
}

bool IsScrollable(const ScrollBarState& state) { return LastScrollPos(state) > state.minPos; }

void ApplyScrollInfo(ScrollBarState& state, const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        state.minPos = info.nMin;
        state.maxPos = std::max(info.nMax, info.nMin);
    }
    if (info.fMask & SIF_PAGE)
        state.page = info.nPage;
    // The range holds at most 2^32 positions, so the page is compared in 64 bits.
    std::int64_t span = static_cast<std::int64_t>(state.maxPos) - state.minPos + 1;
    if (static_cast<std::int64_t>(state.page) > span)
        state.page = static_cast<UINT>(span);
    if (info.fMask & SIF_POS)
        state.pos = info.nPos;
    // Comes after the range and page are settled, because both move the upper limit; a smaller
    // range alone can therefore pull the position back.
    state.pos = std::clamp(state.pos, state.minPos, LastScrollPos(state));
    // During a drag the tracking position belongs to the mouse and is left alone.
    if (!state.tracking)
        state.trackPos = state.pos;
}

void FillScrollInfo(const ScrollBarState& state, SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        info.nMin = state.minPos;
        info.nMax = state.maxPos;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = state.page;
    if (info.fMask & SIF_POS)
        info.nPos = state.pos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = state.tracking ? state.trackPos : state.pos;
}
