// Painting regions given in the DC's logical coordinates (MM_TEXT: device pixels).
#pragma once

#include "platform/win32/WinTypes.h"

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN rgn);
BOOL InvertRgn(HDC hdc, HRGN rgn);
// Frames the region's edge with a band `width` x `height` pixels thick inside it.
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
