// BMP files and packed DIBs (bitmap resources, LoadImage): any bytes are refused or give a
// bitmap of at least one pixel, as a palette bitmap, a monochrome one and a DIB section.
#include "platform/win32/windows.h"
#include "tests/fuzz/FuzzInputs.h"

#include <cstdlib>
#include <cstring>

namespace {

// A BMP of the given depth: file header (unless packed), info header, colour table, rows of a
// pattern (bottom-up, or top-down for a negative height).
std::string MakeBmp(int width, int height, int bits, bool packed) {
    const int colours = bits <= 8 ? 1 << bits : 0;
    const int stride = ((width * bits + 31) / 32) * 4;
    const int rows = height < 0 ? -height : height;
    const std::size_t table = sizeof(RGBQUAD) * static_cast<std::size_t>(colours);
    const std::size_t offset = (packed ? 0 : sizeof(BITMAPFILEHEADER)) + sizeof(BITMAPINFOHEADER) + table;
    std::string out(offset + static_cast<std::size_t>(stride) * rows, '\0');
    char* at = out.data();
    if (!packed) {
        BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(out.size()), 0, 0, static_cast<DWORD>(offset)};
        std::memcpy(at, &file, sizeof file);
        at += sizeof file;
    }
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0,
                          static_cast<DWORD>(colours), 0};
    std::memcpy(at, &info, sizeof info);
    at += sizeof info;
    for (int c = 0; c < colours; ++c) {
        RGBQUAD q{static_cast<BYTE>(c * 37), static_cast<BYTE>(c * 91), static_cast<BYTE>(255 - c), 0};
        std::memcpy(at, &q, sizeof q);
        at += sizeof q;
    }
    for (std::size_t i = offset; i < out.size(); ++i)
        out[i] = static_cast<char>(i * 29);
    return out;
}

std::vector<TFuzzInput> Seeds() {
    return {{"mono", MakeBmp(9, 3, 1, false)},     {"four", MakeBmp(5, 3, 4, false)},
            {"eight", MakeBmp(4, 4, 8, false)},    {"true", MakeBmp(3, 2, 24, false)},
            {"top-down", MakeBmp(6, -2, 8, false)}, {"packed", MakeBmp(7, 2, 4, true)}};
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (UINT flags : {UINT{LR_DEFAULTCOLOR}, UINT{LR_MONOCHROME}, UINT{LR_CREATEDIBSECTION}}) {
        auto bitmap = BitmapFromBmp(std::span<const std::uint8_t>(data, size), flags, "fuzz.bmp");
        if (!bitmap)
            continue;
        BITMAP info{};
        if (GetObject(bitmap.Value(), sizeof info, &info) != static_cast<int>(sizeof info) || info.bmWidth < 1 ||
            info.bmHeight < 1)
            std::abort();
        DeleteObject(bitmap.Value());
    }
    return 0;
}
