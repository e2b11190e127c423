// The rectangle helpers of the window manager. Rectangles are half-open: right and bottom
// are outside. A rectangle whose right <= left or bottom <= top is empty.
#pragma once

#include "platform/win32/WinTypes.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT to, const RECT* from);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT pt);
// The overlap (empty, all zero, and FALSE when they do not meet).
BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b);
// The smallest rectangle holding both (empty ones ignored); FALSE when the result is empty.
BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b);
// `a` less `b` when that leaves a rectangle (b covers a whole side of a), else `a`.
BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b);
