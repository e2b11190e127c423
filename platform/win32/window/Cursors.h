// Cursors: the stock shapes (LoadCursor with no module), cursors made from AND and XOR masks
// (CreateCursor), the current cursor (SetCursor) and its show count. The presenter draws the
// current cursor; it asks for its shape with GetCursorShape.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <vector>

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height, const void* andMask,
                     const void* xorMask);
BOOL DestroyCursor(HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show); // the new show count; the cursor shows while it is >= 0

#define LoadCursor LoadCursorA

struct CursorShape {
    int stockId = 0; // 32512 (arrow) ... for stock cursors, 0 for mask cursors
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<std::uint8_t> andMask, xorMask; // 1 bit per pixel, rows padded to 16 bits
};
bool GetCursorShape(HCURSOR cursor, CursorShape& shape);
// Grows whenever the current cursor or the show count changes.
std::uint64_t CursorChangeCount();
bool IsCursorShown();
