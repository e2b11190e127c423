// Raster operation codes. A ROP2 code (1..16) combines the pen P with the destination D; a
// ROP3 (the high word of a BitBlt code is its index 0..255) combines the brush P, the source S
// and the destination D: bit (P * 4 + S * 2 + D) of the index is the result for those inputs,
// applied bit by bit to palette indices.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>

constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;
constexpr int R2_LAST = 16;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD NOMIRRORBITMAP = 0x80000000;
constexpr DWORD CAPTUREBLT = 0x40000000;

// The ternary index of a ROP3 code.
constexpr std::uint8_t Rop3Index(DWORD rop) { return static_cast<std::uint8_t>((rop >> 16) & 0xFF); }
// Whether a ternary operation reads the source, the brush, the destination.
constexpr bool Rop3UsesSource(std::uint8_t index) { return ((index >> 2) & 0x33) != (index & 0x33); }
constexpr bool Rop3UsesPattern(std::uint8_t index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }
constexpr bool Rop3UsesDestination(std::uint8_t index) { return ((index >> 1) & 0x55) != (index & 0x55); }
// The reference result of a ternary operation on bytes, bit by bit (tests check the fast
// paths against it).
constexpr std::uint8_t Rop3Reference(std::uint8_t index, std::uint8_t p, std::uint8_t s, std::uint8_t d) {
    std::uint8_t r = 0;
    for (int bit = 0; bit < 8; ++bit) {
        int pb = (p >> bit) & 1, sb = (s >> bit) & 1, db = (d >> bit) & 1;
        r = static_cast<std::uint8_t>(r | (((index >> (pb * 4 + sb * 2 + db)) & 1) << bit));
    }
    return r;
}

// Applies a ternary operation over n bytes: d[i] = op(p[i], s[i], d[i]); p or s may be null
// when the operation does not read them.
void ApplyRop3Row(std::uint8_t index, std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* p, int n);
