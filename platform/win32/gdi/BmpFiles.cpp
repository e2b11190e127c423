/*
 * Turns BMP bytes, read from a file or supplied by the installed resolver, into bitmap handles.
 * LoadImage gathers the bytes and BitmapFromBmp builds the bitmap from them, while ParseBmp checks
 * the layout and the pixel range before anything reads the pixels. Parsing failures travel as
 * ErrorOr messages prefixed with the caller's label; LoadImage turns them into a null handle and a
 * last-error code.
 */
#include "platform/win32/gdi/BmpFiles.h"

#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/DibConversion.h"
#include "platform/win32/gdi/DibSections.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>

namespace {

// Null until a resolver is installed. It is atomic so that one thread may install a resolver while
// another loads a bitmap.
std::atomic<BitmapResourceResolver> s_resolver{nullptr};

// 256 MiB, tested before the buffer is allocated so that a huge file is refused rather than read.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 28;

// A BMP file's bytes taken apart: the header and colour table copied out so that they are
// aligned, the layout checked, the pixel data found inside the bytes.
struct ParsedBmp {
    std::vector<std::uint8_t> header;
    DibLayout layout;
    // Points into the caller's bytes, not into header, so those bytes must outlive this object.
    const std::uint8_t* bits = nullptr;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
};

ErrorOr<ParsedBmp> ParseBmp(std::span<const std::uint8_t> bytes, const std::string& name) {
    std::size_t infoOffset = 0;
    // SIZE_MAX marks that no file header gave the pixel offset; it is then worked out from the
    // layout.
    std::size_t bitsOffset = SIZE_MAX;
    if (bytes.size() >= sizeof(BITMAPFILEHEADER) && bytes[0] == 'B' && bytes[1] == 'M') {
        BITMAPFILEHEADER file;
        std::memcpy(&file, bytes.data(), sizeof file);
        infoOffset = sizeof(BITMAPFILEHEADER);
        bitsOffset = file.bfOffBits;
    }
    if (bytes.size() < infoOffset + sizeof(BITMAPINFOHEADER))
        return Error(name + ": too short for a bitmap header (" + std::to_string(bytes.size()) + " bytes)");
    ParsedBmp parsed;
    // Copies everything after the file header, because the colour table's length is not known
    // until CheckDib has read the header. Within a file the info header starts at byte 14, which
    // is not suitably aligned for reading it in place.
    parsed.header.assign(bytes.begin() + static_cast<std::ptrdiff_t>(infoOffset), bytes.end());
    auto layout = CheckDib(parsed.Info(), parsed.header.size(), DIB_RGB_COLORS, SIZE_MAX);
    if (!layout)
        return Error(name + ": " + layout.ErrorMessage());
    parsed.layout = layout.Value();
    const DibLayout& l = parsed.layout;
    // In a packed DIB the pixels follow the colour table directly: a 40-byte header and a
    // 1024-byte table put them at byte 1064.
    if (bitsOffset == SIZE_MAX)
        bitsOffset = infoOffset + l.headerBytes + l.tableBytes;
    const std::size_t dataBytes = l.rowBytes * static_cast<std::size_t>(l.height);
    // The offset is tested first so that the subtraction cannot wrap. With 2000 bytes and an
    // offset of 1078, 922 bytes remain, so an image needing 1000 is rejected.
    if (bitsOffset > bytes.size() || bytes.size() - bitsOffset < dataBytes)
        return Error(name + ": pixel data at byte " + std::to_string(bitsOffset) + " runs past the end of the file (" +
                     std::to_string(bytes.size()) + " bytes)");
    parsed.bits = bytes.data() + bitsOffset;
    return parsed;
}

} // namespace

// Returns the resolver that was installed before, so a caller can put it back later.
BitmapResourceResolver SetBitmapResourceResolver(BitmapResourceResolver resolver) { return s_resolver.exchange(resolver); }

ErrorOr<DibLayout> BmpLayout(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto parsed = ParseBmp(bytes, name);
    if (!parsed)
        return Error(parsed.ErrorMessage());
    return parsed.Value().layout;
}

ErrorOr<HBITMAP> BitmapFromBmp(std::span<const std::uint8_t> bytes, UINT flags, const std::string& name,
                               HDC colours) {
    auto parsed = ParseBmp(bytes, name);
    if (!parsed)
        return Error(parsed.ErrorMessage());
    const DibLayout& l = parsed.Value().layout;
    const BITMAPINFO* info = parsed.Value().Info();
    const std::uint8_t* bits = parsed.Value().bits;
    const std::size_t dataBytes = l.rowBytes * static_cast<std::size_t>(l.height);

    // Only 8-bit images take this path, and LR_MONOCHROME has no effect on it. At other depths the
    // section flag is ignored and the image is converted below.
    if ((flags & LR_CREATEDIBSECTION) && l.bitsPerPixel == 8) {
        void* storage = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &storage, nullptr, 0);
        if (!dib)
            return Error(name + ": out of memory for a " + std::to_string(l.width) + " x " + std::to_string(l.height) + " bitmap");
        // The section was created from the same header, so its rows have the file's layout and one
        // copy moves them all.
        std::memcpy(storage, bits, dataBytes);
        return dib;
    }
    // A 1-bit image stays monochrome whatever the flags say; LR_MONOCHROME also forces deeper
    // images down to 1 bit.
    const bool mono = l.bitsPerPixel == 1 || (flags & LR_MONOCHROME);
    HBITMAP bitmap = CreateBitmap(l.width, l.height, 1, mono ? 1 : 8, nullptr);
    if (!bitmap)
        return Error(name + ": out of memory for a " + std::to_string(l.width) + " x " + std::to_string(l.height) + " bitmap");
    // Without a DC, colours go through the default palette (8 bits) or to light and dark (1 bit).
    SetDIBits(mono ? nullptr : colours, bitmap, 0, static_cast<UINT>(l.height), bits, info, DIB_RGB_COLORS);
    return bitmap;
}

// The requested width and height are ignored, so the bitmap keeps the size stored in its data.
// Image types other than bitmaps are refused.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT flags) {
    if (type != IMAGE_BITMAP || !name) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::string label;
    if (flags & LR_LOADFROMFILE) {
        std::string path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        in.seekg(0, std::ios::end);
        // tellg gives -1 on failure, which becomes size 0; the empty buffer is then rejected by
        // ParseBmp as too short.
        auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
        if (size > kMaxFileBytes) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        in.seekg(0);
        bytes.resize(size);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        label = path;
    } else {
        auto resolver = s_resolver.load();
        if (!resolver || !resolver(instance, name, bytes)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // An integer resource id is carried in the pointer value itself, so it must be printed as
        // a number and not read as a string.
        label = IS_INTRESOURCE(name) ? "bitmap resource " + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                     : std::string("bitmap resource ") + name;
    }
    auto bitmap = BitmapFromBmp(bytes, flags, label);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return bitmap.Value();
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}
