// Rectangle fills and frames in logical coordinates, with a brush and the copy operation
// whatever the DC's ROP2 (InvertRect inverts). Right and bottom are exclusive.
#pragma once

#include "platform/win32/WinTypes.h"

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
// XORs every other pixel of the rectangle's 1-pixel frame, so a second call removes it.
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
