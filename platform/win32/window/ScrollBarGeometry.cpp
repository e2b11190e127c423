/*
 * Turns a bar rectangle and its scroll values into pixel lengths along the bar, then answers from
 * that layout alone which rectangle a part has and which part a point hits. Working along one axis
 * lets vertical and horizontal bars share the arithmetic; Span converts back to a rectangle.
 * ScrollPosFromThumb is the inverse of the thumb placement in LayoutScrollBar, so the two formulas
 * must change together.
 */
#include "platform/win32/window/ScrollBarGeometry.h"

#include "platform/win32/window/ScrollBarState.h"

#include <algorithm>
#include <cstdint>

ScrollBarLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& state, bool enabled) {
    ScrollBarLayout layout;
    layout.bar = bar;
    layout.vertical = vertical;
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int width = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    length = std::max(length, 0);
    width = std::max(width, 0);
    // A bar 16 wide and 20 long gets two arrows of 10 and no track; at length 21 the odd pixel
    // stays in the track.
    layout.arrowPx = std::min(width, length / 2);
    layout.trackPx = length - 2 * layout.arrowPx;
    if (!enabled || !IsScrollable(state))
        return layout;
    // Both ends count, so 0..99 is 100 positions; 64 bits hold the count even for the full int
    // range.
    std::int64_t positions = static_cast<std::int64_t>(state.maxPos) - state.minPos + 1;
    int thumb = width;
    // With a track of 168 px, 100 positions and a page of 10, the thumb is 168 * 10 / 100 = 16 px.
    if (state.page > 0)
        thumb = static_cast<int>(layout.trackPx * static_cast<std::int64_t>(state.page) / positions);
    thumb = std::max(thumb, kMinThumbPx);
    // A thumb that fills the track could not move, so the bar is laid out without one.
    if (thumb >= layout.trackPx)
        return layout;
    int pos = state.tracking ? state.trackPos : state.pos;
    // IsScrollable passed above, so this is at least 1 and the division below cannot be by zero.
    std::int64_t steps = static_cast<std::int64_t>(LastScrollPos(state)) - state.minPos;
    // For 0..99 with page 10 the last position is 90: a 16 px thumb in a 168 px track at position
    // 45 lies 152 * 45 / 90 = 76 px into the track.
    std::int64_t offset = static_cast<std::int64_t>(layout.trackPx - thumb) * (pos - static_cast<std::int64_t>(state.minPos)) / steps;
    layout.hasThumb = true;
    layout.thumbPx = thumb;
    layout.thumbStartPx = layout.arrowPx + static_cast<int>(std::clamp<std::int64_t>(offset, 0, layout.trackPx - thumb));
    return layout;
}

namespace {

// A span along the bar as a rectangle across its whole width.
RECT Span(const ScrollBarLayout& layout, int from, int to) {
    const RECT& b = layout.bar;
    if (to <= from)
        return {0, 0, 0, 0};
    if (layout.vertical)
        return {b.left, b.top + from, b.right, b.top + to};
    return {b.left + from, b.top, b.left + to, b.bottom};
}

} // namespace

RECT ScrollPartRect(const ScrollBarLayout& layout, ScrollPart part) {
    int trackEnd = layout.arrowPx + layout.trackPx;
    int thumbEnd = layout.thumbStartPx + layout.thumbPx;
    switch (part) {
    case ScrollPart::LineUp: return Span(layout, 0, layout.arrowPx);
    case ScrollPart::LineDown: return Span(layout, trackEnd, trackEnd + layout.arrowPx);
    case ScrollPart::PageUp: return Span(layout, layout.arrowPx, layout.hasThumb ? layout.thumbStartPx : trackEnd);
    case ScrollPart::Thumb: return layout.hasThumb ? Span(layout, layout.thumbStartPx, thumbEnd) : Span(layout, 0, 0);
    case ScrollPart::PageDown: return layout.hasThumb ? Span(layout, thumbEnd, trackEnd) : Span(layout, 0, 0);
    case ScrollPart::None: break;
    }
    return {0, 0, 0, 0};
}

ScrollPart HitScrollBar(const ScrollBarLayout& layout, POINT pt) {
    const RECT& b = layout.bar;
    // Right and bottom edges are exclusive, matching the rectangles ScrollPartRect returns.
    if (pt.x < b.left || pt.x >= b.right || pt.y < b.top || pt.y >= b.bottom)
        return ScrollPart::None;
    int along = layout.vertical ? pt.y - b.top : pt.x - b.left;
    if (along < layout.arrowPx)
        return ScrollPart::LineUp;
    if (along >= layout.arrowPx + layout.trackPx)
        return ScrollPart::LineDown;
    if (!layout.hasThumb)
        return ScrollPart::PageUp;
    if (along < layout.thumbStartPx)
        return ScrollPart::PageUp;
    if (along < layout.thumbStartPx + layout.thumbPx)
        return ScrollPart::Thumb;
    return ScrollPart::PageDown;
}

int ScrollPosFromThumb(const ScrollBarLayout& layout, const ScrollBarState& state, int thumbStartPx) {
    int free = layout.trackPx - layout.thumbPx;
    if (!layout.hasThumb || free <= 0)
        return state.pos;
    std::int64_t offset = std::clamp(thumbStartPx - layout.arrowPx, 0, free);
    std::int64_t steps = static_cast<std::int64_t>(LastScrollPos(state)) - state.minPos;
    // Adding half the divisor rounds to the nearest position: with 152 px free and 90 steps,
    // offset 77 gives (6930 + 76) / 152 = 46, where plain division would give 45.
    std::int64_t pos = state.minPos + (offset * steps + free / 2) / free;
    return static_cast<int>(std::clamp<std::int64_t>(pos, state.minPos, LastScrollPos(state)));
}
