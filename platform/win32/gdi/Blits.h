// Block transfers with ternary raster operations on palette indices: BitBlt, PatBlt,
// StretchBlt, MaskBlt-free. Rectangles go through each DC's mapping; when the mapped sizes
// differ the transfer stretches, and when one side's mapping flips an axis the other does not,
// the picture is mirrored.
//
// Between depths the classic rules hold: a 1-bit source draws its 0 bits in the destination
// DC's text colour and its 1 bits in its background colour; an 8-bit source going to a 1-bit
// destination gives 1 where the pixel has the source DC's background colour, 0 elsewhere.
// DIB sections with their own colour tables are translated through the nearest colours.
#pragma once

#include "platform/win32/WinTypes.h"

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
