/*
 * Edits and queries the optional clip region that a DC keeps in device coordinates. The editing
 * functions change attr.clip, call InvalidateClip and then return the complexity of the effective
 * clip, taken from ClipInSurface. That effective region is in surface coordinates, so the queries
 * add or subtract dc.origin when they cross between the two systems.
 */
#include "platform/win32/gdi/Clipping.h"

#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/gdi/RegionsApi.h"

namespace {

// The whole surface in the DC's device coordinates: what "no clip" means for combinations.
Region WholeDevice(DeviceContextObject& dc) {
    // Refreshed first because the origin and the surface are read next. An 800 x 600 surface with
    // origin (100, 50) gives the rectangle (-100, -50, 700, 550).
    dc.RefreshWindowArea();
    Surface s = dc.GetSurface();
    return Region(RECT{-dc.origin.x, -dc.origin.y, s.width - dc.origin.x, s.height - dc.origin.y});
}

int EffectiveComplexity(DeviceContextObject& dc) { return RegionComplexity(dc.ClipInSurface()); }

} // namespace

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    auto dc = LookupDc(hdc);
    // The range test also protects the table lookup below, which is indexed by mode.
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    if (!rgn) {
        // A null region means "no clip" and so makes sense only for RGN_COPY; the combining modes
        // need an operand.
        if (mode != RGN_COPY)
            return ERROR;
        dc->attr.clip.reset();
        dc->InvalidateClip();
        return EffectiveComplexity(*dc);
    }
    auto r = LookupRegion(rgn);
    if (!r)
        return ERROR;
    if (mode == RGN_COPY) {
        // The region is copied, so later changes to the caller's region leave the DC's clip alone.
        dc->attr.clip = r->region;
    } else {
        Region current = dc->attr.clip ? *dc->attr.clip : WholeDevice(*dc);
        // Listed in the order of the mode values from RGN_AND to RGN_DIFF, so that mode - RGN_AND
        // picks the operation. RGN_COPY was handled above and has no entry.
        static constexpr Region::Op ops[] = {Region::Op::And, Region::Op::Or, Region::Op::Xor, Region::Op::Diff};
        dc->attr.clip = current.Combined(r->region, ops[mode - RGN_AND]);
    }
    dc->InvalidateClip();
    return EffectiveComplexity(*dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

namespace {

// The rectangle arrives in logical units and is mapped once, with the mapping in force now; a
// later change of mapping does not move the stored clip.
int CombineClipRect(HDC hdc, int left, int top, int right, int bottom, Region::Op op) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return ERROR;
    RECT device = Mapping(dc->attr).RectToDevice(RECT{left, top, right, bottom});
    Region current = dc->attr.clip ? *dc->attr.clip : WholeDevice(*dc);
    current.Combine(Region(device), op);
    dc->attr.clip = std::move(current);
    dc->InvalidateClip();
    return EffectiveComplexity(*dc);
}

} // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return CombineClipRect(hdc, left, top, right, bottom, Region::Op::And);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return CombineClipRect(hdc, left, top, right, bottom, Region::Op::Diff);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return ERROR;
    // Without an application clip there is nothing to move, but the effective complexity is still
    // returned.
    if (dc->attr.clip) {
        Mapping m(dc->attr);
        int ddx = m.WidthToDevice(dx) * (dx < 0 ? -1 : 1), ddy = m.HeightToDevice(dy) * (dy < 0 ? -1 : 1);
        dc->attr.clip->Offset(ddx, ddy);
        dc->InvalidateClip();
    }
    return EffectiveComplexity(*dc);
}

// Returns 1 after copying the clip, 0 when the DC has none (rgn is then left unchanged) and -1 for
// a bad handle.
int GetClipRgn(HDC hdc, HRGN rgn) {
    auto dc = LookupDc(hdc);
    auto r = LookupRegion(rgn);
    if (!dc || !r)
        return -1;
    if (!dc->attr.clip)
        return 0;
    r->region = *dc->attr.clip;
    return 1;
}

int GetClipBox(HDC hdc, LPRECT rect) {
    auto dc = LookupDc(hdc);
    if (!dc || !rect)
        return ERROR;
    const Region& clip = dc->ClipInSurface();
    RECT box = clip.Bounds();
    // An empty clip is reported as a zero rectangle, without sending its bounds through the
    // mapping.
    if (clip.IsEmpty()) {
        *rect = {0, 0, 0, 0};
        return NULLREGION;
    }
    // The corners go from surface to device to logical units: a left edge of 120 with origin 100
    // is device 20. They are sorted afterwards because the mapping may flip an axis.
    Mapping m(dc->attr);
    POINT a = m.ToLogical({box.left - dc->origin.x, box.top - dc->origin.y});
    POINT b = m.ToLogical({box.right - dc->origin.x, box.bottom - dc->origin.y});
    *rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return RegionComplexity(clip);
}

// A bad handle gives -1, which is also nonzero, so callers that care must compare with TRUE.
BOOL PtVisible(HDC hdc, int x, int y) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return -1;
    dc->RefreshWindowArea();
    POINT d = dc->DeviceToSurface(Mapping(dc->attr).ToDevice({x, y}));
    return dc->ClipInSurface().Contains(d.x, d.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    auto dc = LookupDc(hdc);
    if (!dc || !rect)
        return FALSE;
    // The origin is used directly below, so it has to be brought up to date first.
    dc->RefreshWindowArea();
    RECT d = Mapping(dc->attr).RectToDevice(*rect);
    d = {d.left + dc->origin.x, d.top + dc->origin.y, d.right + dc->origin.x, d.bottom + dc->origin.y};
    return dc->ClipInSurface().Intersects(d) ? TRUE : FALSE;
}
