/*
 * Computes screen rectangles for popup menus from plain numbers, without touching windows or
 * shared state. PlacePopupMenu aligns to a point, flips at the screen edges, avoids an excluded
 * rectangle and finally clamps; PlaceSubMenu picks a side of the parent popup and clamps. Both
 * lean on FirstFitting to choose between two sides and on Clamp for the last push, so the order of
 * the steps decides which rule wins. Rectangles have exclusive right and bottom edges.
 */
#include "platform/win32/menus/PopupPlacement.h"

#include "platform/win32/menus/MenuFlags.h"

#include <algorithm>

namespace {

// Rectangles that merely share an edge do not overlap, so a menu placed flush against the excluded
// one counts as clear.
bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The start of a span of `length` pushed inside [low, high) when it fits.
int Clamp(int start, int length, int low, int high) {
    if (start + length > high)
        start = high - length;
    // The low edge wins when the span is too long, so the menu's left or top stays visible. A
    // start of 900 with length 200 in [0, 1000) becomes 800.
    return std::max(start, low);
}

// The first of two starts whose span lies within [low, high), or `fallback`.
int FirstFitting(int first, int second, int length, int low, int high, int fallback) {
    if (first >= low && first + length <= high)
        return first;
    if (second >= low && second + length <= high)
        return second;
    return fallback;
}

} // namespace

RECT PlacePopupMenu(POINT point, SIZE size, UINT flags, const RECT* excluded, const RECT& screen) {
    int left = point.x, top = point.y;
    if (flags & TPM_RIGHTALIGN)
        left -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        left -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
        top -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
        top -= size.cy / 2;

    // At x = 950 with a width of 200 on a screen 1000 wide, the menu moves to 750, ending at the
    // point. The result may still be off the screen; the clamp at the end settles that.
    if (left + size.cx > screen.right)
        left = point.x - size.cx;
    else if (left < screen.left)
        left = point.x;
    if (top + size.cy > screen.bottom)
        top = point.y - size.cy;
    else if (top < screen.top)
        top = point.y;

    RECT placed{left, top, left + size.cx, top + size.cy};
    if (excluded && Overlaps(placed, *excluded)) {
        // One axis is moved and the other keeps its place. With the excluded rectangle at 500-520,
        // height 150 and a screen 600 high, below would end at 670, so the menu goes above, at
        // 350.
        if (flags & TPM_VERTICAL) {
            int below = excluded->bottom, above = excluded->top - size.cy;
            top = (flags & TPM_BOTTOMALIGN)
                      ? FirstFitting(above, below, size.cy, screen.top, screen.bottom, top)
                      : FirstFitting(below, above, size.cy, screen.top, screen.bottom, top);
        } else {
            int right = excluded->right, leftSide = excluded->left - size.cx;
            left = (flags & TPM_RIGHTALIGN)
                       ? FirstFitting(leftSide, right, size.cx, screen.left, screen.right, left)
                       : FirstFitting(right, leftSide, size.cx, screen.left, screen.right, left);
        }
    }
    left = Clamp(left, size.cx, screen.left, screen.right);
    top = Clamp(top, size.cy, screen.top, screen.bottom);
    return {left, top, left + size.cx, top + size.cy};
}

RECT PlaceSubMenu(const RECT& parent, int itemTop, SIZE size, int overlap, const RECT& screen) {
    int right = parent.right - overlap, leftSide = parent.left + overlap - size.cx;
    // For a parent from 700 to 876, overlap 3, width 150 and a screen of 1000, the right side
    // would end at 1023, so the left start 553 is taken. If neither side fits, the right one is
    // kept and then clamped.
    int left = FirstFitting(right, leftSide, size.cx, screen.left, screen.right, right);
    left = Clamp(left, size.cx, screen.left, screen.right);
    int top = Clamp(itemTop, size.cy, screen.top, screen.bottom);
    return {left, top, left + size.cx, top + size.cy};
}
