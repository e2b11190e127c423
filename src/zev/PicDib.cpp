#include "src/zev/PicDib.h"

#include "platform/win32/gdi/BmpFiles.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/windows.h"

#include <fstream>

namespace {

// Far above any picture a dialog of 240 x 259 dialog units can show.
constexpr std::streamoff kMaxPictureBytes = std::streamoff{64} << 20;

} // namespace

ErrorOr<std::unique_ptr<TPicDib>> TPicDib::Read(const std::string& path) {
    std::ifstream in(HostPath(path), std::ios::binary | std::ios::ate);
    if (!in)
        return Error(path + ": cannot be opened");
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxPictureBytes)
        return Error(path + ": " + std::to_string(size) + " bytes, more than a picture may have");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Error(path + ": cannot be read in full");
    auto layout = BmpLayout(bytes, path);
    if (!layout)
        return Error(layout.ErrorMessage());
    return std::unique_ptr<TPicDib>(new TPicDib(path, std::move(bytes), layout.Value()));
}

ErrorOr<HBITMAP> TPicDib::MakeBitmap(HPALETTE palette) const {
    // The screen's DC resolves colours through the palette selected into it; a memory DC would
    // resolve them through its monochrome stock bitmap.
    HDC screen = ::GetDC(nullptr);
    HPALETTE previous = palette != nullptr ? ::SelectPalette(screen, palette, TRUE) : nullptr;
    auto bitmap = BitmapFromBmp(m_bytes, 0, m_name, screen);
    if (previous != nullptr)
        ::SelectPalette(screen, previous, TRUE);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}
