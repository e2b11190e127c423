// Device-dependent bitmaps: 8 bits per pixel (system palette indices) or 1 bit per pixel
// (monochrome, 1 = white), rows padded to 16 bits as GetBitmapBits hands them out.
//
// Threads: a bitmap's pixels have no lock. One thread draws into a bitmap at a time; any number
// of threads may read it at once (a bitmap may be selected into several DCs of different
// threads to be blitted from). Who writes while others read must order that itself.
#pragma once

#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/gdi/Surface.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <vector>

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
LONG GetBitmapBits(HBITMAP bitmap, LONG byteCount, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD byteCount, const void* bits);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);

class BitmapObject : public GdiObject {
public:
    // Largest side and size accepted, so that width x height x depth never overflows.
    static constexpr int kMaxSide = 32768;
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 29;

    // Null when the size is out of range or memory runs out. Pixels start at 0.
    static std::shared_ptr<BitmapObject> Create(int width, int height, int bitsPerPixel);
    // A DIB section: 4-byte rows, bottom-up unless topDown, with its own colour table (empty
    // when the pixels are system palette indices).
    static std::shared_ptr<BitmapObject> CreateDib(int width, int height, int bitsPerPixel, bool topDown,
                                                   std::vector<RGBQUAD> colorTable);

    BitmapObject() : GdiObject(HandleKind::Bitmap) {}
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    std::ptrdiff_t RowBytes() const { return m_rowBytes; }
    Surface GetSurface();
    bool IsDibSection() const { return m_dib; }
    bool IsTopDown() const { return m_topDown; }
    std::uint8_t* Storage() { return m_pixels.data(); }
    std::size_t StorageBytes() const { return m_pixels.size(); }
    // DIB sections only: the colours of the pixel values; empty = system palette indices.
    const std::vector<RGBQUAD>& ColorTable() const { return m_colorTable; }
    void SetColorTable(std::vector<RGBQUAD> table) { m_colorTable = std::move(table); }
    SIZE dimension{0, 0}; // SetBitmapDimensionEx, in 0.1 mm

private:
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 8;
    std::ptrdiff_t m_rowBytes = 0;
    bool m_dib = false;
    bool m_topDown = true;
    std::vector<std::uint8_t> m_pixels;
    std::vector<RGBQUAD> m_colorTable;
};

// Bytes per row of a bitmap: rows padded to `alignBytes` (2 for bitmaps, 4 for DIBs).
std::size_t BitmapRowBytes(int width, int bitsPerPixel, int alignBytes);
