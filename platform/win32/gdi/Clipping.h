// The application's clip of a DC, in the DC's device coordinates. It always acts together
// with the window's visible region (screen DCs) or the bitmap's bounds (memory DCs); GetClipRgn
// reports only the application's part, GetClipBox the effective one in logical units.
#pragma once

#include "platform/win32/WinTypes.h"

int SelectClipRgn(HDC hdc, HRGN rgn);
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipRgn(HDC hdc, HRGN rgn);
int GetClipBox(HDC hdc, LPRECT rect);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);
