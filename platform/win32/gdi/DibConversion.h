// Packed DIB data read into 8-bit or 1-bit pixels: the header checked, the colour table
// resolved, rows decoded. Every size and offset is checked before use (the data may come from a
// file).
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/gdi/DibSections.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct DibLayout {
    int width = 0;
    int height = 0;        // always positive
    bool topDown = false;
    int bitsPerPixel = 0;  // 1, 4, 8, 24 or 32
    std::size_t rowBytes = 0;
    std::size_t colorCount = 0; // entries in the colour table
    std::size_t headerBytes = 0;
    std::size_t tableBytes = 0;
};

// Checks a BITMAPINFO (and, when dataBytes is not SIZE_MAX, that the pixel data fits).
ErrorOr<DibLayout> CheckDib(const BITMAPINFO* info, std::size_t infoBytes, UINT usage, std::size_t dataBytes);

// Rows of a DIB decoded to one value per pixel: `resolve(r, g, b)` maps a colour to a value;
// palette-index tables go through `paletteIndex(i)`. Out gets width x height values, top row first.
void DecodeDib(const DibLayout& layout, const BITMAPINFO* info, UINT usage, const std::uint8_t* bits,
               const std::function<std::uint8_t(BYTE, BYTE, BYTE)>& resolve,
               const std::function<std::uint8_t(WORD)>& paletteIndex, std::vector<std::uint8_t>& out);
