/*
 * Creates bitmap objects and copies their pixels in and out. The pixels live in one zero-filled
 * block owned by the object, with rows padded to 2 bytes for plain bitmaps and 4 for DIB sections.
 * GetBitmapBits and SetBitmapBits go through GetSurface, which hides whether rows are stored
 * top-down or bottom-up, while CreateBitmap fills the block directly. The creating functions set
 * the last error when they refuse a request; the others just return 0 or FALSE.
 */
#include "platform/win32/gdi/Bitmaps.h"

#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>
#include <cstring>
#include <new>

std::size_t BitmapRowBytes(int width, int bitsPerPixel, int alignBytes) {
    std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
    std::size_t alignBits = static_cast<std::size_t>(alignBytes) * 8;
    // Rounds up to whole alignment units. Nine 8-bit pixels are 72 bits: with alignBytes 2 that
    // makes 5 units or 10 bytes, with 4 it makes 3 units or 12 bytes.
    return (bits + alignBits - 1) / alignBits * alignBytes;
}

namespace {

bool SizeAccepted(int width, int height, int bitsPerPixel, int alignBytes, std::size_t& bytes) {
    // The sides are checked before anything is multiplied, which keeps the size computation in
    // range.
    if (width < 1 || height < 1 || width > BitmapObject::kMaxSide || height > BitmapObject::kMaxSide)
        return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 8)
        return false;
    bytes = BitmapRowBytes(width, bitsPerPixel, alignBytes) * static_cast<std::size_t>(height);
    // The sides alone don't bound the size enough: 32768 x 32768 at 8 bits is 2^30 bytes and is
    // refused, while at 1 bit it is 2^27 and passes.
    return bytes <= BitmapObject::kMaxBytes;
}

} // namespace

std::shared_ptr<BitmapObject> BitmapObject::Create(int width, int height, int bitsPerPixel) {
    std::size_t bytes = 0;
    if (!SizeAccepted(width, height, bitsPerPixel, 2, bytes))
        return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    try {
        // The block can be as large as kMaxBytes, so running out of memory is turned into a null
        // result here instead of an exception reaching the caller.
        bitmap->m_pixels.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    bitmap->m_width = width;
    bitmap->m_height = height;
    bitmap->m_bitsPerPixel = bitsPerPixel;
    bitmap->m_rowBytes = static_cast<std::ptrdiff_t>(BitmapRowBytes(width, bitsPerPixel, 2));
    return bitmap;
}

// Differs from Create in the 4-byte rows, the row order and the colour table, which is moved into
// the bitmap.
std::shared_ptr<BitmapObject> BitmapObject::CreateDib(int width, int height, int bitsPerPixel, bool topDown,
                                                      std::vector<RGBQUAD> colorTable) {
    std::size_t bytes = 0;
    if (!SizeAccepted(width, height, bitsPerPixel, 4, bytes))
        return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    try {
        bitmap->m_pixels.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    bitmap->m_width = width;
    bitmap->m_height = height;
    bitmap->m_bitsPerPixel = bitsPerPixel;
    bitmap->m_rowBytes = static_cast<std::ptrdiff_t>(BitmapRowBytes(width, bitsPerPixel, 4));
    bitmap->m_dib = true;
    bitmap->m_topDown = topDown;
    bitmap->m_colorTable = std::move(colorTable);
    return bitmap;
}

Surface BitmapObject::GetSurface() {
    Surface s;
    s.width = m_width;
    s.height = m_height;
    s.bitsPerPixel = m_bitsPerPixel;
    // A bottom-up DIB starts at its last stored row and steps backwards, so row 0 is the top of
    // the picture. With 3 rows of 4 bytes, bits is at offset 8 and pitch is -4. The surface points
    // into m_pixels and must not outlive the bitmap.
    if (m_dib && !m_topDown) {
        s.bits = m_pixels.data() + m_rowBytes * (m_height - 1);
        s.pitch = -m_rowBytes;
    } else {
        s.bits = m_pixels.data();
        s.pitch = m_rowBytes;
    }
    return s;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty size yields a 1 x 1 monochrome bitmap. The caller's bits are dropped, since the
    // copy below would otherwise read 2 bytes from a buffer meant for no pixels.
    if (width == 0 || height == 0) {
        width = height = 1;
        bitsPerPixel = 1;
        bits = nullptr;
    }
    auto bitmap = BitmapObject::Create(width, height, static_cast<int>(bitsPerPixel));
    // Null stands for a refused size as well as for exhausted memory; both get the same error.
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The buffer must hold every row padded to 2 bytes: 20 bytes for a 9 x 2 bitmap at 8 bits. One
    // copy suffices because Create stores rows top-down in that same layout.
    if (bits)
        std::memcpy(bitmap->Storage(), bits, bitmap->StorageBytes());
    return InsertGdiObject<HBITMAP>(bitmap);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // bmType and bmWidthBytes are not used; the rows behind bmBits must have the 2-byte padding
    // CreateBitmap expects.
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto dc = LookupDc(hdc);
    if (!dc || width < 0 || height < 0) {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // As on the original, a bitmap compatible with a memory DC has the depth of the bitmap
    // selected in it: a fresh memory DC holds a 1-bit bitmap, so its compatible bitmaps are 1-bit.
    int bpp = dc->bitmap ? dc->bitmap->BitsPerPixel() : 8;
    // A zero width or height passes the check above and becomes the 1 x 1 bitmap there.
    return CreateBitmap(width, height, 1, static_cast<UINT>(bpp), nullptr);
}

LONG GetBitmapBits(HBITMAP hbitmap, LONG byteCount, LPVOID bits) {
    auto bitmap = HandleTable::LookupAs<BitmapObject>(hbitmap, HandleKind::Bitmap);
    if (!bitmap || byteCount < 0)
        return 0;
    // Rows are handed out with 2-byte padding even for a DIB section, whose stored rows may be
    // longer: 10 of 12 bytes for nine 8-bit pixels.
    std::size_t rowBytes = BitmapRowBytes(bitmap->Width(), bitmap->BitsPerPixel(), 2);
    std::size_t total = rowBytes * bitmap->Height();
    // Without a buffer the answer is the size needed, provided byteCount isn't negative.
    if (!bits)
        return static_cast<LONG>(total);
    std::size_t n = std::min(total, static_cast<std::size_t>(byteCount));
    Surface s = bitmap->GetSurface();
    auto* out = static_cast<std::uint8_t*>(bits);
    // The last row may be cut short: with 10-byte rows and 25 bytes wanted, the copies are 10, 10
    // and 5.
    for (std::size_t done = 0, y = 0; done < n; done += rowBytes, ++y) {
        std::size_t len = std::min(rowBytes, n - done);
        std::memcpy(out + done, s.Row(static_cast<int>(y)), len);
    }
    return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP hbitmap, DWORD byteCount, const void* bits) {
    auto bitmap = HandleTable::LookupAs<BitmapObject>(hbitmap, HandleKind::Bitmap);
    if (!bitmap || !bits)
        return 0;
    std::size_t rowBytes = BitmapRowBytes(bitmap->Width(), bitmap->BitsPerPixel(), 2);
    std::size_t total = rowBytes * bitmap->Height();
    // Extra input is ignored, and with too little input the remaining pixels keep their values.
    std::size_t n = std::min(total, static_cast<std::size_t>(byteCount));
    Surface s = bitmap->GetSurface();
    const auto* in = static_cast<const std::uint8_t*>(bits);
    for (std::size_t done = 0, y = 0; done < n; done += rowBytes, ++y)
        std::memcpy(s.Row(static_cast<int>(y)), in + done, std::min(rowBytes, n - done));
    return static_cast<LONG>(n);
}

// Returns the stored dimension, which is separate from the size in pixels and starts as 0 x 0.
BOOL GetBitmapDimensionEx(HBITMAP hbitmap, LPSIZE size) {
    auto bitmap = HandleTable::LookupAs<BitmapObject>(hbitmap, HandleKind::Bitmap);
    if (!bitmap || !size)
        return FALSE;
    *size = bitmap->dimension;
    return TRUE;
}
