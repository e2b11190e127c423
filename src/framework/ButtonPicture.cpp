/*
 * Builds a packed DIB in memory: header, two-colour table, then the pixel rows, asking ink once
 * for each pixel.
 */
#include "src/framework/ButtonPicture.h"

#include "platform/win32/windows.h"

#include <cstring>

namespace {

constexpr RGBQUAD kColours[2] = {{192, 192, 192, 0}, {0, 0, 0, 0}};

} // namespace

std::vector<std::uint8_t> ButtonPicture(int side, const std::function<bool(int, int)>& ink) {
    // Rows are padded to 32 bits: side 20 needs 80 bits, so 111 / 32 gives 3 words, 12 bytes.
    const int rowBytes = ((side * 4 + 31) / 32) * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = side;
    header.biHeight = side;
    header.biPlanes = 1;
    header.biBitCount = 4;
    header.biClrUsed = 2;
    std::vector<std::uint8_t> bytes(sizeof header + sizeof kColours + static_cast<std::size_t>(rowBytes) * side, 0);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, kColours, sizeof kColours);
    std::uint8_t* bits = bytes.data() + sizeof header + sizeof kColours;
    for (int y = 0; y < side; ++y) {
        // A positive biHeight means bottom-up, so y = 0 goes into the last row in memory.
        std::uint8_t* row = bits + (side - 1 - y) * rowBytes;
        // Two pixels share a byte, even x in the high nibble; untouched nibbles stay 0, the grey
        // entry.
        for (int x = 0; x < side; ++x)
            if (ink(x, y))
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? 0x01 : 0x10);
    }
    return bytes;
}
