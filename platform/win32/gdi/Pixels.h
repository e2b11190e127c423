// Single pixels, in logical coordinates. SetPixel writes the colour directly (the DC's ROP2
// does not apply) and returns the colour the pixel shows; GetPixel returns CLR_INVALID outside
// the clip.
#pragma once

#include "platform/win32/WinTypes.h"

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
