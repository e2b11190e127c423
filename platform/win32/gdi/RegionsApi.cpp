/*
 * Exposes Region objects through HRGN handles. Creation calls put their coordinates in order,
 * build a Region, from rasterised rows for curved and polygonal shapes, and wrap it with
 * NewRegionHandle. The other calls resolve the handle with LookupRegion and read the shared object
 * or change it in place, so a change shows through the same handle. Calls that report a region's
 * kind get it from RegionComplexity.
 */
#include "platform/win32/gdi/RegionsApi.h"

#include "platform/win32/gdi/Rasterizer.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Sets the last error itself on failure, so callers just return their own failure value.
std::shared_ptr<RegionObject> LookupRegion(HRGN rgn) {
    auto r = HandleTable::LookupAs<RegionObject>(rgn, HandleKind::Region);
    if (!r)
        SetLastError(ERROR_INVALID_HANDLE);
    return r;
}

// Takes the region by value and moves it into a new object. The caller ends up owning the handle
// and frees it with DeleteObject.
HRGN NewRegionHandle(Region region) {
    return InsertGdiObject<HRGN>(std::make_shared<RegionObject>(std::move(region)));
}

int RegionComplexity(const Region& region) {
    if (region.IsEmpty())
        return NULLREGION;
    return region.IsRectangle() ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

// Accepts opposite corners in any order: (10, 20, 0, 5) becomes {0, 5, 10, 20}.
RECT Normalized(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Emits one rectangle per non-empty row and lets FromBands merge equal neighbours, so a box with
// sharp corners ends up as a single rectangle.
Region RoundBoxRegion(const RECT& box, int ew, int eh) {
    std::vector<RECT> rows;
    for (int y = box.top; y < box.bottom; ++y) {
        int x0, x1;
        if (RoundBoxRow(box, ew, eh, y, x0, x1))
            rows.push_back({x0, y, x1, y + 1});
    }
    return Region::FromBands(rows);
}

// Regions are kept within this range so that offsets and extents never overflow.
constexpr int kRegionLimit = 1 << 27;

// With edges held to plus or minus 134217728, a width or height is at most 268435456 and fits an
// int. A box wholly beyond the limit collapses to an empty one.
RECT Limited(RECT r) {
    r.left = std::clamp<LONG>(r.left, -kRegionLimit, kRegionLimit);
    r.right = std::clamp<LONG>(r.right, -kRegionLimit, kRegionLimit);
    r.top = std::clamp<LONG>(r.top, -kRegionLimit, kRegionLimit);
    r.bottom = std::clamp<LONG>(r.bottom, -kRegionLimit, kRegionLimit);
    return r;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegionHandle(Region(Normalized(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygonCount, int fillMode) {
    // The fill mode is 1 (ALTERNATE) or 2 (WINDING).
    if (!points || !counts || polygonCount <= 0 || (fillMode != 1 && fillMode != 2)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The points array carries no length of its own, so the sum of the counts defines how much of
    // it is read. Negative counts are refused before they can distort that sum; zero is allowed.
    std::size_t total = 0;
    for (int i = 0; i < polygonCount; ++i) {
        if (counts[i] < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        total += static_cast<std::size_t>(counts[i]);
    }
    std::vector<RowSpan> spans;
    std::vector<PolygonEdge> edges;
    RasterizePolygons(std::span<const POINT>(points, total), std::span<const int>(counts, polygonCount), fillMode,
                      -kRegionLimit, kRegionLimit, spans, edges);
    std::vector<RECT> rows;
    rows.reserve(spans.size());
    // Each span becomes a rectangle one row high, cut to the same limit in x as the rows are in y.
    // A span wholly beyond the limit comes out with right <= left, and FromBands drops it.
    for (const RowSpan& s : spans)
        rows.push_back({std::max(s.x0, -kRegionLimit), s.y, std::min(s.x1, kRegionLimit), s.y + 1});
    return NewRegionHandle(Region::FromBands(rows));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    RECT box = Limited(Normalized(left, top, right, bottom));
    // Corner ellipses as large as the box itself make the whole figure an ellipse.
    return NewRegionHandle(RoundBoxRegion(box, box.right - box.left, box.bottom - box.top));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    RECT box = Limited(Normalized(left, top, right, bottom));
    // The signs of the ellipse sizes are ignored.
    return NewRegionHandle(RoundBoxRegion(box, std::abs(ellipseWidth), std::abs(ellipseHeight)));
}

// The destination must already be a valid region. It may also be one of the sources, since
// Combined builds its result separately before the assignment.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    auto dst = LookupRegion(destination);
    auto a = LookupRegion(source1);
    if (!dst || !a || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // Handled before source2 is looked up, so a copy works without a second region.
    if (mode == RGN_COPY) {
        dst->region = a->region;
        return RegionComplexity(dst->region);
    }
    auto b = LookupRegion(source2);
    if (!b)
        return ERROR;
    // The order must follow the consecutive RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF values: RGN_XOR is
    // 3 and picks index 2.
    static constexpr Region::Op ops[] = {Region::Op::And, Region::Op::Or, Region::Op::Xor, Region::Op::Diff};
    dst->region = a->region.Combined(b->region, ops[mode - RGN_AND]);
    return RegionComplexity(dst->region);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    auto r = LookupRegion(rgn);
    if (!r)
        return ERROR;
    if (!r->region.IsEmpty()) {
        // Checking the bounding box in 64 bits covers every rectangle at once, and doing so before
        // the move leaves the region unchanged on failure. A right edge of 2147483000 moved by
        // 1000 would pass INT_MAX (2147483647), so it returns ERROR.
        RECT box = r->region.Bounds();
        long long l = static_cast<long long>(box.left) + dx, rr = static_cast<long long>(box.right) + dx;
        long long t = static_cast<long long>(box.top) + dy, b = static_cast<long long>(box.bottom) + dy;
        if (l < INT_MIN || rr > INT_MAX || t < INT_MIN || b > INT_MAX)
            return ERROR;
        r->region.Offset(dx, dy);
    }
    return RegionComplexity(r->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    auto r = LookupRegion(rgn);
    return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    auto r = LookupRegion(rgn);
    if (!r || !rect)
        return FALSE;
    // Intersects treats a rectangle with swapped edges as empty, so the edges are put in order
    // first.
    return r->region.Intersects(Normalized(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = LookupRegion(a), rb = LookupRegion(b);
    if (!ra || !rb)
        return ERROR;
    return ra->region == rb->region ? TRUE : FALSE;
}

// An empty region gives an all-zero box and NULLREGION, which differs from the ERROR returned for
// a bad handle or null pointer.
int GetRgnBox(HRGN rgn, LPRECT rect) {
    auto r = LookupRegion(rgn);
    if (!r || !rect)
        return ERROR;
    *rect = r->region.Bounds();
    return RegionComplexity(r->region);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    auto r = LookupRegion(rgn);
    if (!r)
        return FALSE;
    // Replaces the contents but keeps the handle; equal opposite edges leave the region empty.
    r->region.SetRect(Normalized(left, top, right, bottom));
    return TRUE;
}

DWORD GetRegionData(HRGN rgn, DWORD count, LPRGNDATA data) {
    auto r = LookupRegion(rgn);
    if (!r)
        return 0;
    const auto& rects = r->region.Rects();
    const DWORD rectBytes = static_cast<DWORD>(rects.size() * sizeof(RECT));
    const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER)) + rectBytes;
    // A null buffer asks for the size: two rectangles need 32 + 2 * 16 = 64 bytes. Callers query
    // this first, then pass a buffer at least that large.
    if (!data)
        return needed;
    if (count < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = rectBytes;
    data->rdh.rcBound = r->region.Bounds();
    // An empty vector may return a null data pointer, which memcpy must not be given.
    if (rectBytes)
        std::memcpy(data->Buffer, rects.data(), rectBytes);
    return needed;
}

HRGN ExtCreateRegion(const void*, DWORD count, const RGNDATA* data) {
    // The order matters: count is checked before the header is read, which also keeps the
    // subtraction from wrapping. Dividing avoids overflow in nCount * sizeof(RECT); a count of 64
    // allows (64 - 32) / 16 = 2 rectangles.
    if (!data || count < sizeof(RGNDATAHEADER) || data->rdh.iType != RDH_RECTANGLES ||
        data->rdh.nCount > (count - sizeof(RGNDATAHEADER)) / sizeof(RECT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<RECT> rects(data->rdh.nCount);
    if (!rects.empty())
        std::memcpy(rects.data(), data->Buffer, rects.size() * sizeof(RECT));
    // The caller's rectangles may overlap or come in any order, so they are united one by one
    // instead of being taken as bands.
    return NewRegionHandle(Region::FromRects(rects));
}
