// A pixel surface: rows of 8-bit palette indices or of 1-bit pixels (most significant bit
// first, as in a monochrome bitmap), addressed as a pointer plus a pitch in bytes.
// A surface never owns its pixels; the screen and the bitmaps do.
#pragma once

#include <cstddef>
#include <cstdint>

struct Surface {
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0; // bytes from one row to the next
    int bitsPerPixel = 8;     // 8 or 1

    bool IsEmpty() const { return bits == nullptr || width <= 0 || height <= 0; }
    std::uint8_t* Row(int y) const { return bits + pitch * y; }
};
