/*
 * Paints regions by moving them to surface pixels, cutting them to the clip and filling the
 * rectangles left over. The fill, paint and invert calls differ just in the brush and raster
 * operation they give PaintRegion. FrameRgn first works out the edge band as a temporary region
 * and then fills that.
 */
#include "platform/win32/gdi/RegionPaint.h"

#include "platform/win32/gdi/DcPaint.h"
#include "platform/win32/gdi/DrawTarget.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/RasterOps.h"
#include "platform/win32/gdi/RegionsApi.h"

namespace {

// The region moved to surface pixels through the DC's origins (regions are in device units).
Region OnSurface(const DrawTarget& t, const Region& region) {
    // Works on a copy, so the caller's region object stays put. With viewportOrg.x 20, windowOrg.x
    // 5 and origin.x 100, x moves by 115.
    Region r = region;
    const DcAttributes& a = t.dc->attr;
    r.Offset(a.viewportOrg.x - a.windowOrg.x + t.dc->origin.x, a.viewportOrg.y - a.windowOrg.y + t.dc->origin.y);
    return r;
}

// A null brush means the raster operation needs no source, as with R2_NOT.
BOOL PaintRegion(HDC hdc, HRGN rgn, const BrushObject* brush, int rop2) {
    auto r = LookupRegion(rgn);
    DrawTarget t;
    bool drawable = t.Open(hdc);
    // A bad DC or region fails, whereas a valid DC with nothing to draw on succeeds.
    if (!t.dc || !r)
        return FALSE;
    if (!drawable)
        return TRUE;
    Paint paint;
    if (brush) {
        if (!BrushPaint(*t.dc, *brush, rop2, paint))
            return TRUE;
    } else {
        paint.rop2 = rop2;
    }
    // The resulting rectangles are disjoint, so each pixel is painted once; inverting one twice
    // would restore it.
    Region area = OnSurface(t, r->region).Combined(*t.clip, Region::Op::And);
    SpanPainter painter(t.surface, area, paint);
    for (const RECT& rect : area.Rects())
        painter.Rect(rect);
    return TRUE;
}

} // namespace

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    auto b = BrushFromHandle(brush);
    if (!b)
        return FALSE;
    return PaintRegion(hdc, rgn, b.get(), R2_COPYPEN);
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    auto dc = LookupDc(hdc);
    if (!dc || !dc->attr.brushObject)
        return FALSE;
    auto brush = dc->attr.brushObject;
    return PaintRegion(hdc, rgn, brush.get(), dc->attr.rop2);
}

BOOL InvertRgn(HDC hdc, HRGN rgn) { return PaintRegion(hdc, rgn, nullptr, R2_NOT); }

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    auto r = LookupRegion(rgn);
    if (!r || width < 0 || height < 0)
        return FALSE;
    // The frame is the region less the region shrunk by the band: what survives no shift.
    Region inner = r->region;
    // Shifts by -width, 0 and width; a zero width steps by 1 so that the loop ends. For a 10 x 10
    // square with width 2 and height 1, inner becomes x 2..7, y 1..8.
    for (int dx = -width; dx <= width; dx += (width ? width : 1)) {
        for (int dy = -height; dy <= height; dy += (height ? height : 1)) {
            Region moved = r->region;
            moved.Offset(dx, dy);
            inner.Combine(moved, Region::Op::And);
        }
    }
    // The temporary handle belongs to this function and is deleted whether or not the fill
    // succeeds.
    HRGN frame = NewRegionHandle(r->region.Combined(inner, Region::Op::Diff));
    BOOL ok = FillRgn(hdc, frame, brush);
    DeleteObject(frame);
    return ok;
}
