// Where a popup menu goes on the screen.
//
// The point is the corner or edge centre the alignment flags name (TPM_LEFTALIGN,
// TPM_CENTERALIGN, TPM_RIGHTALIGN across; TPM_TOPALIGN, TPM_VCENTERALIGN, TPM_BOTTOMALIGN
// down). Then, in order:
// 1. Off the screen's right or bottom edge, the menu opens to the other side of the point
//    (left of it, above it); off the left or top edge, to the right of it or below it.
// 2. When it covers the excluded rectangle, it moves clear of it: with TPM_VERTICAL below the
//    rectangle (above it first for TPM_BOTTOMALIGN), else to its right (its left first for
//    TPM_RIGHTALIGN), taking the other side when the first does not fit on the screen; when
//    neither fits, it stays where it was.
// 3. Last it is pushed inside the screen, so it always shows whole when it fits at all.
#pragma once

#include "platform/win32/WinTypes.h"

RECT PlacePopupMenu(POINT point, SIZE size, UINT flags, const RECT* excluded, const RECT& screen);

// A cascaded sub-menu: beside its parent popup (`parent`, screen) with its first item level
// with the parent's item at `itemTop`, on the right unless it would leave the screen.
// `overlap` is how far it lies over the parent's frame (pixels).
RECT PlaceSubMenu(const RECT& parent, int itemTop, SIZE size, int overlap, const RECT& screen);
