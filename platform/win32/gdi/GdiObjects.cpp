/*
 * Handles drawing objects of any kind through their handles: each call looks the handle up and
 * switches on the object's kind to reach the right class. A DC keeps two things for a selected
 * pen, brush, font or bitmap: the handle, to give back as the previous object, and a shared
 * pointer, which keeps the object alive. The two must change together.
 */
#include "platform/win32/gdi/GdiObjects.h"

#include "platform/win32/gdi/Clipping.h"
#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/DibSections.h"
#include "platform/win32/gdi/Fonts.h"
#include "platform/win32/gdi/Palettes.h"
#include "platform/win32/gdi/RegionsApi.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>
#include <cstring>

// Returns the handle that was selected before, so the caller can put it back, or null on failure
// with the selection unchanged. Regions differ, as their case explains.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    auto dc = LookupDc(hdc);
    auto any = HandleTable::Lookup(object);
    if (!dc || !any) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DcAttributes& a = dc->attr;
    switch (any->Kind()) {
    case HandleKind::Pen: {
        HGDIOBJ previous = a.pen;
        a.pen = static_cast<HPEN>(object);
        // The kind was tested by the switch, so the unchecked cast is sound. The DC can go on
        // drawing with this pen even after its handle is deleted.
        a.penObject = std::static_pointer_cast<PenObject>(any);
        return previous;
    }
    case HandleKind::Brush: {
        HGDIOBJ previous = a.brush;
        a.brush = static_cast<HBRUSH>(object);
        a.brushObject = std::static_pointer_cast<BrushObject>(any);
        return previous;
    }
    case HandleKind::Font: {
        HGDIOBJ previous = a.font;
        a.font = static_cast<HFONT>(object);
        a.fontObject = std::static_pointer_cast<FontObject>(any);
        return previous;
    }
    case HandleKind::Bitmap: {
        // Only a memory DC draws into a selected bitmap; other targets refuse and keep what they
        // have.
        if (dc->target != DeviceContextObject::Target::Memory) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HGDIOBJ previous = a.bitmapHandle;
        a.bitmapHandle = static_cast<HBITMAP>(object);
        a.bitmapObject = std::static_pointer_cast<BitmapObject>(any);
        // The bitmap is also the DC's drawing surface, so this pointer must follow the selection.
        // The clip is then dropped because the new bitmap may have another size.
        dc->bitmap = a.bitmapObject;
        dc->InvalidateClip();
        return previous;
    }
    case HandleKind::Region: {
        // The value returned is SelectClipRgn's integer result in the shape of a handle, not a
        // previous region, so it must not be selected or deleted later.
        int result = SelectClipRgn(hdc, static_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(result));
    }
    // Palettes have no case above and end here as well.
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    auto any = HandleTable::Lookup(object);
    if (!any || any->Kind() == HandleKind::DC || any->Kind() == HandleKind::Window) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    switch (any->Kind()) {
    case HandleKind::Pen:
    case HandleKind::Brush:
    case HandleKind::Font:
    case HandleKind::Bitmap:
    case HandleKind::Palette:
    case HandleKind::Region: break;
    default: SetLastError(ERROR_INVALID_HANDLE); return FALSE;
    }
    // The cast to GdiObject holds only because the switch above let through nothing but drawing
    // kinds.
    if (static_cast<GdiObject&>(*any).IsStock())
        return TRUE;
    // Takes away the handle, not necessarily the object: a DC that has it selected still owns a
    // reference.
    HandleTable::Remove(object);
    return TRUE;
}

namespace {

template <typename T> int CopyOut(const T& value, int size, LPVOID buffer) {
    // A null buffer asks how many bytes are needed.
    if (!buffer)
        return static_cast<int>(sizeof(T));
    // Copies what fits and returns that count: a WORD with size 10 gives 2 bytes, with size 1
    // gives 1. Stopping at zero or below keeps a negative size from becoming a huge unsigned
    // length in memcpy.
    int n = std::min(size, static_cast<int>(sizeof(T)));
    if (n <= 0)
        return 0;
    std::memcpy(buffer, &value, static_cast<std::size_t>(n));
    return n;
}

} // namespace

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
    auto any = HandleTable::Lookup(object);
    if (!any) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (any->Kind()) {
    case HandleKind::Pen: {
        auto& pen = static_cast<PenObject&>(*any);
        // The width is a point in LOGPEN; x carries it and y stays 0.
        LOGPEN lp{pen.Style(), {pen.Width(), 0}, pen.Color()};
        return CopyOut(lp, size, buffer);
    }
    case HandleKind::Brush: return CopyOut(static_cast<BrushObject&>(*any).ToLogBrush(), size, buffer);
    case HandleKind::Font: return CopyOut(static_cast<FontObject&>(*any).LogFont(), size, buffer);
    case HandleKind::Bitmap: {
        auto& bmp = static_cast<BitmapObject&>(*any);
        // Only a DIB section reveals its pixel pointer and real row size; other bitmaps report a
        // computed row size and null bits.
        BITMAP b{0,
                 bmp.Width(),
                 bmp.Height(),
                 static_cast<LONG>(bmp.IsDibSection() ? bmp.RowBytes() : BitmapRowBytes(bmp.Width(), bmp.BitsPerPixel(), 2)),
                 1,
                 static_cast<WORD>(bmp.BitsPerPixel()),
                 bmp.IsDibSection() ? bmp.Storage() : nullptr};
        // The size passed picks the answer: room for a whole DIBSECTION gets one, anything smaller
        // gets just the BITMAP part.
        if (bmp.IsDibSection() && size >= static_cast<int>(sizeof(DIBSECTION))) {
            DIBSECTION ds{};
            ds.dsBm = b;
            // The sign of the height tells the row order: a top-down section of 480 rows reports
            // -480, a bottom-up one 480.
            ds.dsBmih = {sizeof(BITMAPINFOHEADER), bmp.Width(), bmp.IsTopDown() ? -bmp.Height() : bmp.Height(), 1,
                         static_cast<WORD>(bmp.BitsPerPixel()), BI_RGB, static_cast<DWORD>(bmp.StorageBytes()), 0, 0,
                         static_cast<DWORD>(bmp.ColorTable().size()), 0};
            return CopyOut(ds, size, buffer);
        }
        return CopyOut(b, size, buffer);
    }
    case HandleKind::Palette: {
        // The answer for a palette is its number of entries as a WORD, not the entries themselves.
        WORD count = static_cast<WORD>(static_cast<PaletteObject&>(*any).Size());
        return CopyOut(count, size, buffer);
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}

// An unknown handle or a kind without a type code gives 0, and the last error is left alone.
DWORD GetObjectType(HGDIOBJ object) {
    auto any = HandleTable::Lookup(object);
    if (!any)
        return 0;
    switch (any->Kind()) {
    case HandleKind::Pen: return OBJ_PEN;
    case HandleKind::Brush: return OBJ_BRUSH;
    case HandleKind::Font: return OBJ_FONT;
    case HandleKind::Bitmap: return OBJ_BITMAP;
    case HandleKind::Palette: return OBJ_PAL;
    case HandleKind::Region: return OBJ_REGION;
    case HandleKind::DC:
        return static_cast<DeviceContextObject&>(*any).target == DeviceContextObject::Target::Memory ? OBJ_MEMDC : OBJ_DC;
    default: return 0;
    }
}

// Gives back the handles as they were stored on selection. Asking for a region yields null, since
// the clip is not kept as a selected object.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->attr.pen;
    case OBJ_BRUSH: return dc->attr.brush;
    case OBJ_FONT: return dc->attr.font;
    case OBJ_PAL: return dc->attr.palette;
    case OBJ_BITMAP: return dc->attr.bitmapHandle;
    default: return nullptr;
    }
}
