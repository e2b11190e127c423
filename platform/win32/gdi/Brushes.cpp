/*
 * Creates brush objects and their handles, and keeps the brush origin of a DC. The Create
 * functions check their arguments, build an object through a BrushObject factory and insert it in
 * the handle table; CreateBrushIndirect dispatches to them by style. Colours are stored
 * unresolved, since the palette index depends on the DC that later draws with the brush.
 */
#include "platform/win32/gdi/Brushes.h"

#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/kernel/LastError.h"

std::shared_ptr<BrushObject> BrushObject::Solid(COLORREF color) {
    auto b = std::make_shared<BrushObject>();
    b->m_type = Type::Solid;
    b->m_color.store(color);
    return b;
}

std::shared_ptr<BrushObject> BrushObject::Null() {
    auto b = std::make_shared<BrushObject>();
    b->m_type = Type::Null;
    return b;
}

std::shared_ptr<BrushObject> BrushObject::Hatched(int hatch, COLORREF color) {
    auto b = std::make_shared<BrushObject>();
    b->m_type = Type::Hatched;
    b->m_hatch = hatch;
    b->m_color.store(color);
    return b;
}

// Takes over the pixel buffer, which must hold width x height bytes with no padding between rows.
std::shared_ptr<BrushObject> BrushObject::Pattern(int width, int height, bool monochrome,
                                                  std::vector<std::uint8_t> pixels) {
    auto b = std::make_shared<BrushObject>();
    b->m_type = Type::Pattern;
    b->m_patternWidth = width;
    b->m_patternHeight = height;
    b->m_monochrome = monochrome;
    b->m_pattern = std::move(pixels);
    return b;
}

// A pattern brush reports a zero lbHatch, because it holds copied pixels and no bitmap handle to
// give back.
LOGBRUSH BrushObject::ToLogBrush() const {
    switch (m_type) {
    case Type::Solid: return {BS_SOLID, Color(), 0};
    case Type::Null: return {BS_NULL, 0, 0};
    case Type::Hatched: return {BS_HATCHED, Color(), static_cast<ULONG_PTR>(m_hatch)};
    case Type::Pattern: return {BS_PATTERN, 0, 0};
    }
    return {BS_NULL, 0, 0};
}

// Returns eight bytes in static storage, so the caller must not free them. An index outside the
// table falls back to the horizontal hatch.
const std::uint8_t* HatchRows(int hatch) {
    static const std::uint8_t rows[6][8] = {
        {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
        {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // HS_VERTICAL
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
        {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, // HS_CROSS
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
    };
    return rows[(hatch >= 0 && hatch <= HS_DIAGCROSS) ? hatch : 0];
}

HBRUSH CreateSolidBrush(COLORREF color) { return InsertGdiObject<HBRUSH>(BrushObject::Solid(color)); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    // Rejected here, since HatchRows would quietly draw an unknown index as horizontal lines.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertGdiObject<HBRUSH>(BrushObject::Hatched(hatch, color));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto bmp = HandleTable::LookupAs<BitmapObject>(bitmap, HandleKind::Bitmap);
    if (!bmp) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Brush patterns repeat every few pixels; a larger bitmap is cut to its top-left 64 x 64.
    int w = std::min(bmp->Width(), 64), h = std::min(bmp->Height(), 64);
    // One byte per pixel whatever the bitmap's depth, row after row: with a width of 64, pixel (3,
    // 2) lands at 2 * 64 + 3 = 131.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
    Surface s = bmp->GetSurface();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<std::size_t>(y) * w + x] = ReadPixel(s, x, y);
    // The depth is recorded because a stored 0 or 1 from a 1-bit bitmap selects a DC colour, while
    // in an 8-bit one it is a palette index.
    return InsertGdiObject<HBRUSH>(BrushObject::Pattern(w, h, bmp->BitsPerPixel() == 1, std::move(pixels)));
}

// lbHatch changes meaning with the style: a hatch index for BS_HATCHED, a bitmap handle for the
// two pattern styles. The DIB pattern styles end in the default case and fail.
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
    if (!logBrush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (logBrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL: return InsertGdiObject<HBRUSH>(BrushObject::Null());
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

// Stores the origin as given, without the DC's mapping, so x and y are device units.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    // The old origin must be handed out before it is overwritten; previous may be null.
    if (previous)
        *previous = dc->attr.brushOrg;
    dc->attr.brushOrg = {x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin) {
    auto dc = LookupDc(hdc);
    if (!dc || !origin)
        return FALSE;
    *origin = dc->attr.brushOrg;
    return TRUE;
}
