/*
 * Checks the header of a DIB and decodes its pixels to one byte each, top row first. CheckDib
 * validates the fields and works out row, header and table sizes; DecodeDib relies on that layout
 * and does not check sizes again. It must therefore get a layout from a successful CheckDib with
 * the same header and usage.
 */
#include "platform/win32/gdi/DibConversion.h"

#include "platform/win32/gdi/Bitmaps.h"

#include <cstdint>
#include <string>

// SIZE_MAX for either size means the length is unknown and skips the checks that need it; the
// caller must then know that the memory is large enough.
ErrorOr<DibLayout> CheckDib(const BITMAPINFO* info, std::size_t infoBytes, UINT usage, std::size_t dataBytes) {
    if (!info)
        return Error("no bitmap header");
    if (infoBytes != SIZE_MAX && infoBytes < sizeof(BITMAPINFOHEADER))
        return Error("bitmap header of " + std::to_string(infoBytes) + " bytes is too short");
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024)
        return Error("bitmap header size " + std::to_string(h.biSize) + " is not supported");
    DibLayout l;
    l.width = h.biWidth;
    l.topDown = h.biHeight < 0;
    // Widened before negating, because -2147483648 has no positive counterpart in 32 bits. The
    // range check then sees the true height before it is narrowed to int.
    long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (l.width < 1 || l.width > BitmapObject::kMaxSide || height < 1 || height > BitmapObject::kMaxSide)
        return Error("bitmap size " + std::to_string(h.biWidth) + " x " + std::to_string(h.biHeight) + " is out of range");
    l.height = static_cast<int>(height);
    if (h.biPlanes != 1)
        return Error("bitmap has " + std::to_string(h.biPlanes) + " planes, not 1");
    l.bitsPerPixel = h.biBitCount;
    if (l.bitsPerPixel != 1 && l.bitsPerPixel != 4 && l.bitsPerPixel != 8 && l.bitsPerPixel != 24 && l.bitsPerPixel != 32)
        return Error("bitmaps of " + std::to_string(h.biBitCount) + " bits per pixel are not supported");
    if (h.biCompression != BI_RGB)
        return Error("compressed bitmaps (compression " + std::to_string(h.biCompression) + ") are not supported");
    if (l.bitsPerPixel <= 8) {
        std::size_t full = std::size_t{1} << l.bitsPerPixel;
        // Zero means a full table, so 16 entries at 4 bits per pixel.
        l.colorCount = h.biClrUsed ? h.biClrUsed : full;
        if (l.colorCount > full)
            return Error("colour table of " + std::to_string(h.biClrUsed) + " entries for " +
                         std::to_string(l.bitsPerPixel) + " bits per pixel");
    }
    l.headerBytes = h.biSize;
    // Palette-index tables hold 2-byte words and colour tables 4-byte entries: 16 entries take 32
    // or 64 bytes.
    l.tableBytes = l.colorCount * (usage == DIB_PAL_COLORS ? 2 : 4);
    if (infoBytes != SIZE_MAX && l.headerBytes + l.tableBytes > infoBytes)
        return Error("colour table runs past the end of the header");
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
    l.rowBytes = BitmapRowBytes(l.width, l.bitsPerPixel, 4);
    if (dataBytes != SIZE_MAX && l.rowBytes * static_cast<std::size_t>(l.height) > dataBytes)
        return Error("pixel data of " + std::to_string(dataBytes) + " bytes is shorter than " +
                     std::to_string(l.rowBytes * l.height));
    return l;
}

void DecodeDib(const DibLayout& l, const BITMAPINFO* info, UINT usage, const std::uint8_t* bits,
               const std::function<std::uint8_t(BYTE, BYTE, BYTE)>& resolve,
               const std::function<std::uint8_t(WORD)>& paletteIndex, std::vector<std::uint8_t>& out) {
    out.assign(static_cast<std::size_t>(l.width) * l.height, 0);
    // Entries past the colour table stay 0, which is what 1-bit and 4-bit pixels pointing there
    // produce.
    std::uint8_t lut[256] = {};
    if (l.bitsPerPixel <= 8) {
        // The table starts after biSize bytes, as the header may be longer than BITMAPINFOHEADER.
        const std::uint8_t* table = reinterpret_cast<const std::uint8_t*>(info) + l.headerBytes;
        for (std::size_t i = 0; i < l.colorCount; ++i) {
            if (usage == DIB_PAL_COLORS) {
                WORD index = static_cast<WORD>(table[2 * i] | (table[2 * i + 1] << 8));
                lut[i] = paletteIndex(index);
            } else {
                // Table entries are stored blue, green, red, so the order is reversed for resolve.
                lut[i] = resolve(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
            }
        }
    }
    // Remembers the last colour so that runs of equal pixels call resolve once. The start value
    // does not fit in 24 bits, so the first pixel is always resolved.
    std::uint32_t lastColor = 0xFFFFFFFF;
    std::uint8_t lastValue = 0;
    for (int y = 0; y < l.height; ++y) {
        // Bottom-up data stores the last row first: with height 3, output row 0 comes from stored
        // row 2.
        const int sourceRow = l.topDown ? y : l.height - 1 - y;
        const std::uint8_t* row = bits + l.rowBytes * static_cast<std::size_t>(sourceRow);
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * l.width;
        for (int x = 0; x < l.width; ++x) {
            switch (l.bitsPerPixel) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: dst[x] = lut[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: dst[x] = lut[(x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)]; break;
            // An index past a short table takes the first entry: with 20 colours, pixel 200
            // becomes lut[0].
            case 8: dst[x] = row[x] < l.colorCount ? lut[row[x]] : lut[0]; break;
            default: {
                // Steps 3 or 4 bytes per pixel; the fourth byte of 32-bit pixels is ignored.
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (l.bitsPerPixel / 8);
                std::uint32_t color = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
                if (color != lastColor) {
                    lastColor = color;
                    lastValue = resolve(p[2], p[1], p[0]);
                }
                dst[x] = lastValue;
            }
            }
        }
    }
}
