/*
 * Builds a colour table from the palette, then maps each index of a surface through it.
 */
#include "platform/display/PaletteConversion.h"

#include <cassert>

ArgbTable MakeArgbTable(const std::array<PALETTEENTRY, 256>& palette) {
    ArgbTable table;
    // Alpha is always full: red 255, green 128, blue 0 gives 0xFFFF8000.
    for (std::size_t i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | (std::uint32_t{palette[i].peRed} << 16) | (std::uint32_t{palette[i].peGreen} << 8) |
                   palette[i].peBlue;
    return table;
}

void ConvertToArgb(const Surface& indices, const ArgbTable& table, std::uint32_t* out, std::ptrdiff_t pitchBytes) {
    assert(indices.bitsPerPixel == 8);
    // The pitch counts bytes and may exceed width * 4, so rows advance on a byte pointer.
    auto* rowOut = reinterpret_cast<std::uint8_t*>(out);
    for (int y = 0; y < indices.height; ++y, rowOut += pitchBytes) {
        const std::uint8_t* in = indices.Row(y);
        auto* pixels = reinterpret_cast<std::uint32_t*>(rowOut);
        for (int x = 0; x < indices.width; ++x)
            pixels[x] = table[in[x]];
    }
}
