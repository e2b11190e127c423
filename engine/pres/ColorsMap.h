// The engine's colour map: chart colour number -> palette index of the application palette.
// The application's palette code fills it once at start-up, before any painter runs; drawing
// reads it from every thread without a lock. Only the low 16 bits are the palette index.
#pragma once

#include "platform/win32/gdi/Colors.h"

#include <cstdint>

// Chart colour numbers 0-21 are the chart colours; 22-25 the XOR colours whose palette entries
// head the four ranges that show chart colours 2, 4, 11 and 0 under exclusive-or drawing.
constexpr int kSp57ColorsMapSize = 256;
constexpr int kSp57XorColor2 = 22;
constexpr int kSp57XorColor4 = 23;
constexpr int kSp57XorColor11 = 24;
constexpr int kSp57XorColor0 = 25;

extern std::uint32_t _anSp57ColorsMap[kSp57ColorsMapSize];

// The palette-relative colour of a chart colour number (0 for a number outside the map).
inline COLORREF Sp57Color(int colour) {
    if (colour < 0 || colour >= kSp57ColorsMapSize)
        return PALETTEINDEX(0);
    return PALETTEINDEX(static_cast<WORD>(_anSp57ColorsMap[colour] & 0xFFFFu));
}
