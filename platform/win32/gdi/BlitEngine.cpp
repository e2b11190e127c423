#include "platform/win32/gdi/BlitEngine.h"

#include "platform/win32/gdi/DcPaint.h"
#include "platform/win32/gdi/Palettes.h"
#include "platform/win32/gdi/RasterOps.h"
#include "platform/win32/gdi/Screen.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstring>

void SetBlitSource(BlitRequest& request, DeviceContextObject& source, const RECT& deviceRect) {
    source.RefreshWindowArea();
    request.hasSource = true;
    request.source.surface = source.GetSurface();
    request.source.colorTable = source.bitmap && source.target == DeviceContextObject::Target::Memory
                                    ? &source.bitmap->ColorTable()
                                    : nullptr;
    request.source.backgroundValue = source.ResolveColor(source.attr.bkColor);
    request.sourceRect = {deviceRect.left + source.origin.x, deviceRect.top + source.origin.y,
                          deviceRect.right + source.origin.x, deviceRect.bottom + source.origin.y};
}

namespace {

using Table = std::array<std::uint8_t, 256>;

bool HasTable(const std::vector<RGBQUAD>* table) { return table && !table->empty(); }

bool SameTable(const std::vector<RGBQUAD>& a, const std::vector<RGBQUAD>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const RGBQUAD& x, const RGBQUAD& y) {
               return x.rgbRed == y.rgbRed && x.rgbGreen == y.rgbGreen && x.rgbBlue == y.rgbBlue;
           });
}

// Source values to destination values between two 8-bit colour spaces (system indices or a
// DIB colour table); false when they are the same space (identity).
bool BuildTranslation(const std::vector<RGBQUAD>* from, const DeviceContextObject& to, Table& table) {
    const std::vector<RGBQUAD>* toTable =
        to.target == DeviceContextObject::Target::Memory && to.bitmap ? &to.bitmap->ColorTable() : nullptr;
    if (!HasTable(from) && !HasTable(toTable))
        return false;
    if (HasTable(from) && HasTable(toTable) && SameTable(*from, *toTable))
        return false;
    auto system = Screen::Instance().Palette();
    std::vector<PALETTEENTRY> target;
    if (HasTable(toTable)) {
        for (const RGBQUAD& q : *toTable)
            target.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    } else {
        target.assign(system.begin(), system.end());
    }
    for (int v = 0; v < 256; ++v) {
        COLORREF rgb;
        if (HasTable(from)) {
            const RGBQUAD q = v < static_cast<int>(from->size()) ? (*from)[v] : RGBQUAD{0, 0, 0, 0};
            rgb = q.rgbRed | (q.rgbGreen << 8) | (q.rgbBlue << 16);
        } else {
            rgb = system[v].peRed | (system[v].peGreen << 8) | (system[v].peBlue << 16);
        }
        table[v] = static_cast<std::uint8_t>(NearestEntry(target.data(), static_cast<unsigned>(target.size()), rgb));
    }
    return true;
}

// Source sample index for destination offset i of n, over a source span of m (centre sampling).
inline int Sample(long long i, long long n, long long m, bool mirror) {
    long long s = ((2 * i + 1) * m) / (2 * n);
    return static_cast<int>(mirror ? m - 1 - s : s);
}

// The source block [lo, hi) that destination offset i of n covers in a span of m.
inline void BlockOf(long long i, long long n, long long m, bool mirror, long long& lo, long long& hi) {
    lo = i * m / n;
    hi = std::max(lo + 1, (i + 1) * m / n);
    if (mirror) {
        long long a = m - hi, b = m - lo;
        lo = a;
        hi = b;
    }
}

void Unpack1(const std::uint8_t* row, int x0, int n, std::uint8_t* out) {
    for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        out[i] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFF : 0x00;
    }
}

void Pack1(std::uint8_t* row, int x0, int n, const std::uint8_t* in) {
    for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = (in[i] & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
    }
}

// One blit worked out before its rows are drawn: the destination area in surface pixels, the
// source rectangle it maps to, and every choice the rows share (stretching, colour conversion,
// the brush, the fast paths), made once per call.
struct BlitPlan {
    Surface ds;
    const Surface* ss = nullptr;
    RECT area{};                              // surface pixels of the destination that are drawn
    long long dl = 0, dt = 0, dw = 0, dh = 0; // destination rectangle in surface pixels
    long long sl = 0, st = 0, sw = 0, sh = 0; // source rectangle in source pixels
    bool stretch = false;
    bool mirrorX = false, mirrorY = false;
    const std::vector<std::int32_t>* columns = nullptr; // stretching: source column per area column

    std::uint8_t rop = 0xCC;
    bool usesPattern = false;
    Paint paint;
    bool usesSource = false;
    Table translation{};
    bool translate = false;
    std::uint8_t monoZero = 0, monoOne = 0; // 1-bit source on 8-bit destination
    std::uint8_t sourceBackground = 0;      // 8-bit source on 1-bit destination: the value that becomes 1
    bool plainCopy = false;                 // SRCCOPY between 8-bit surfaces in the same colours
    bool directSource = false;              // source rows read in place
    bool merge = false, andMerge = false;   // shrinking in the BLACKONWHITE / WHITEONBLACK modes
    bool bottomUp = false;                  // rows run bottom-up (a blit within one surface moving down)

    // A source pixel in destination values.
    std::uint8_t Convert(const std::uint8_t* row, int sx) const {
        std::uint8_t v = ss->bitsPerPixel == 8 ? row[sx] : ((row[sx >> 3] >> (7 - (sx & 7))) & 1);
        if (ds.bitsPerPixel == 8) {
            if (ss->bitsPerPixel == 1)
                v = v ? monoOne : monoZero;
            else if (translate)
                v = translation[v];
        } else {
            if (ss->bitsPerPixel == 8)
                v = v == sourceBackground ? 1 : 0;
            v = v ? 0xFF : 0x00;
        }
        return v;
    }
};

// The destination area limited to the surface and, without stretching, to where the source
// exists; false when nothing is left to draw.
bool PlaceBlit(const DeviceContextObject& dst, const BlitRequest& rq, BlitPlan& plan) {
    const Surface& ds = plan.ds;
    // Destination in surface pixels, limited to the surface (huge coordinates stay in range).
    auto clampX = [&](long long v) { return static_cast<int>(std::clamp<long long>(v, 0, ds.width)); };
    auto clampY = [&](long long v) { return static_cast<int>(std::clamp<long long>(v, 0, ds.height)); };
    plan.dl = static_cast<long long>(rq.destinationRect.left) + dst.origin.x;
    plan.dt = static_cast<long long>(rq.destinationRect.top) + dst.origin.y;
    plan.dw = static_cast<long long>(rq.destinationRect.right) - rq.destinationRect.left;
    plan.dh = static_cast<long long>(rq.destinationRect.bottom) - rq.destinationRect.top;
    if (plan.dw <= 0 || plan.dh <= 0)
        return false;
    RECT& area = plan.area;
    area = {clampX(plan.dl), clampY(plan.dt), clampX(plan.dl + plan.dw), clampY(plan.dt + plan.dh)};

    const Surface& ss = rq.source.surface;
    plan.ss = &ss;
    if (rq.hasSource) {
        if (ss.IsEmpty())
            return false;
        plan.sl = rq.sourceRect.left;
        plan.st = rq.sourceRect.top;
        plan.sw = static_cast<long long>(rq.sourceRect.right) - rq.sourceRect.left;
        plan.sh = static_cast<long long>(rq.sourceRect.bottom) - rq.sourceRect.top;
        if (plan.sw <= 0 || plan.sh <= 0)
            return false;
        plan.stretch = plan.sw != plan.dw || plan.sh != plan.dh || rq.mirrorX || rq.mirrorY;
        if (!plan.stretch) {
            // Only where the source exists.
            area.left = std::max<LONG>(area.left, clampX(plan.dl - plan.sl));
            area.top = std::max<LONG>(area.top, clampY(plan.dt - plan.st));
            area.right = std::min<LONG>(area.right, clampX(plan.dl - plan.sl + ss.width));
            area.bottom = std::min<LONG>(area.bottom, clampY(plan.dt - plan.st + ss.height));
        }
    }
    return !IsRectEmptyValue(area);
}

// Stretching: the source column of each destination column of the area, and the area shrunk to
// the columns and rows that have a source (the maps are monotonic); false when none has.
bool MapStretchedColumns(std::vector<std::int32_t>& columns, BlitPlan& plan) {
    RECT& area = plan.area;
    const Surface& ss = *plan.ss;
    columns.resize(static_cast<std::size_t>(area.right - area.left));
    for (int x = area.left; x < area.right; ++x) {
        long long sx = plan.sl + Sample(x - plan.dl, plan.dw, plan.sw, plan.mirrorX);
        columns[x - area.left] = (sx >= 0 && sx < ss.width) ? static_cast<std::int32_t>(sx) : -1;
    }
    int first = 0, last = static_cast<int>(columns.size());
    while (first < last && columns[first] < 0)
        ++first;
    while (last > first && columns[last - 1] < 0)
        --last;
    columns.erase(columns.begin() + last, columns.end());
    columns.erase(columns.begin(), columns.begin() + first);
    area.right = area.left + last;
    area.left += first;
    auto rowOf = [&](int y) { return plan.st + Sample(y - plan.dt, plan.dh, plan.sh, plan.mirrorY); };
    while (area.top < area.bottom && (rowOf(area.top) < 0 || rowOf(area.top) >= ss.height))
        ++area.top;
    while (area.bottom > area.top && (rowOf(area.bottom - 1) < 0 || rowOf(area.bottom - 1) >= ss.height))
        --area.bottom;
    plan.columns = &columns;
    return !IsRectEmptyValue(area);
}

// The brush, the source's colour conversion and the fast paths; false when a null brush
// leaves nothing to paint.
bool ChooseBlitPaths(DeviceContextObject& dst, const BlitRequest& rq, BlitPlan& plan) {
    const Surface& ds = plan.ds;
    const Surface& ss = *plan.ss;
    plan.rop = rq.rop;
    plan.usesPattern = Rop3UsesPattern(rq.rop);
    if (plan.usesPattern && !(dst.attr.brushObject && BrushPaint(dst, *dst.attr.brushObject, 13, plan.paint)))
        return false; // a null brush paints nothing

    plan.usesSource = rq.hasSource && Rop3UsesSource(rq.rop);
    plan.sourceBackground = rq.source.backgroundValue;
    if (plan.usesSource && ds.bitsPerPixel == 8) {
        if (ss.bitsPerPixel == 1) {
            plan.monoZero = dst.ResolveColor(dst.attr.textColor);
            plan.monoOne = dst.ResolveColor(dst.attr.bkColor);
        } else {
            plan.translate = BuildTranslation(rq.source.colorTable, dst, plan.translation);
        }
    }
    const bool sameSurface = plan.usesSource && ss.bits == ds.bits;
    const bool sameColours =
        plan.usesSource && !plan.stretch && !plan.translate && ds.bitsPerPixel == 8 && ss.bitsPerPixel == 8;
    plan.plainCopy = sameColours && rq.rop == 0xCC;
    // Rows of another 8-bit surface in the same colours are read in place.
    plan.directSource = sameColours && !sameSurface;
    // Shrinking merges source pixels in the two merging stretch modes.
    plan.merge = plan.usesSource && plan.stretch && (plan.sw > plan.dw || plan.sh > plan.dh) &&
                 (rq.stretchMode == 1 || rq.stretchMode == 2);
    plan.andMerge = rq.stretchMode == 1;
    plan.bottomUp = sameSurface && !plan.stretch && (plan.dt - plan.st) > 0;
    return true;
}

// Shrinking with BLACKONWHITE (AND) or WHITEONBLACK (OR): every source pixel of the block that
// lands on a destination pixel takes part.
void MergeSourceRow(const BlitPlan& plan, int y, int left, int n, std::uint8_t* out) {
    const Surface& ss = *plan.ss;
    long long r0, r1;
    BlockOf(y - plan.dt, plan.dh, plan.sh, plan.mirrorY, r0, r1);
    for (int i = 0; i < n; ++i) {
        long long c0, c1;
        BlockOf(left + i - plan.dl, plan.dw, plan.sw, plan.mirrorX, c0, c1);
        std::uint8_t v = plan.andMerge ? 0xFF : 0x00;
        for (long long sy = std::max(plan.st + r0, 0LL); sy < std::min<long long>(plan.st + r1, ss.height);
             ++sy)
            for (long long sx = std::max(plan.sl + c0, 0LL); sx < std::min<long long>(plan.sl + c1, ss.width);
                 ++sx) {
                std::uint8_t value = plan.Convert(ss.Row(static_cast<int>(sy)), static_cast<int>(sx));
                v = plan.andMerge ? (v & value) : (v | value);
            }
        out[i] = v;
    }
}

// The brush's row in destination values, from the pattern's origin.
void PatternRow(const BlitPlan& plan, int y, int left, int n, std::uint8_t* out) {
    const Paint& paint = plan.paint;
    const bool mono = plan.ds.bitsPerPixel == 1;
    if (paint.solid) {
        std::uint8_t v = paint.value;
        if (mono)
            v = v ? 0xFF : 0;
        std::memset(out, v, static_cast<std::size_t>(n));
        return;
    }
    const int pw = paint.patternWidth, ph = paint.patternHeight;
    int py = ((y - paint.originY) % ph + ph) % ph;
    int px = ((left - paint.originX) % pw + pw) % pw;
    const std::uint8_t* prow = paint.pattern + static_cast<std::ptrdiff_t>(py) * pw;
    for (int i = 0; i < n; ++i) {
        std::uint8_t v = prow[px];
        out[i] = mono ? (v ? 0xFF : 0) : v;
        if (++px == pw)
            px = 0;
    }
}

// The scratch rows of one blit, the destination DC's buffers grown to the area's width.
struct BlitRows {
    std::uint8_t* source;
    std::uint8_t* pattern;
    std::uint8_t* destination; // a 1-bit destination's row unpacked to bytes
};

// One row of one clip rectangle: the source in destination values, the pattern, then the
// raster operation on the row. Callers clip.
void BlitRow(const BlitPlan& plan, const BlitRows& rows, int y, int left, int n) {
    const Surface& ds = plan.ds;
    std::uint8_t* drow = ds.Row(y);
    const std::uint8_t* srow = nullptr;
    long long sx0 = 0;
    if (plan.usesSource) {
        long long sy = plan.stretch ? plan.st + Sample(y - plan.dt, plan.dh, plan.sh, plan.mirrorY)
                                    : y - plan.dt + plan.st;
        srow = plan.ss->Row(static_cast<int>(sy));
        sx0 = left - plan.dl + plan.sl;
    }
    if (plan.plainCopy) {
        std::memmove(drow + left, srow + sx0, static_cast<std::size_t>(n));
        return;
    }
    // Source row in destination values: the source's own row when it needs no conversion.
    const std::uint8_t* sourceValues = rows.source;
    if (plan.directSource) {
        sourceValues = srow + sx0;
    } else if (plan.usesSource && plan.merge) {
        MergeSourceRow(plan, y, left, n, rows.source);
    } else if (plan.usesSource) {
        const std::int32_t* columns = plan.stretch ? plan.columns->data() + (left - plan.area.left) : nullptr;
        for (int i = 0; i < n; ++i)
            rows.source[i] = plan.Convert(srow, columns ? columns[i] : static_cast<int>(sx0 + i));
    }
    if (plan.usesPattern)
        PatternRow(plan, y, left, n, rows.pattern);
    const std::uint8_t* pattern = plan.usesPattern ? rows.pattern : nullptr;
    if (ds.bitsPerPixel == 8) {
        ApplyRop3Row(plan.rop, drow + left, plan.usesSource ? sourceValues : nullptr, pattern, n);
    } else {
        Unpack1(drow, left, n, rows.destination);
        ApplyRop3Row(plan.rop, rows.destination, plan.usesSource ? rows.source : nullptr, pattern, n);
        Pack1(drow, left, n, rows.destination);
    }
}

} // namespace

bool RunBlit(DeviceContextObject& dst, const BlitRequest& rq) {
    const Region& clip = dst.ClipInSurface();
    BlitPlan plan;
    plan.ds = dst.GetSurface();
    plan.mirrorX = rq.mirrorX;
    plan.mirrorY = rq.mirrorY;
    if (plan.ds.IsEmpty() || clip.IsEmpty() || !PlaceBlit(dst, rq, plan))
        return true;
    if (plan.stretch && !MapStretchedColumns(dst.columnMap, plan))
        return true;
    if (!ChooseBlitPaths(dst, rq, plan))
        return true;

    std::vector<RECT> rects;
    ForEachClipRect(clip, plan.area, [&](const RECT& r) { rects.push_back(r); });
    if (plan.bottomUp)
        std::reverse(rects.begin(), rects.end());

    const auto width = static_cast<std::size_t>(plan.area.right - plan.area.left) + 8;
    dst.rowS.resize(width);
    dst.rowP.resize(width);
    dst.rowD.resize(width);
    const BlitRows rows{dst.rowS.data(), dst.rowP.data(), dst.rowD.data()};
    for (const RECT& r : rects) {
        for (int k = 0; k < r.bottom - r.top; ++k) {
            const int y = plan.bottomUp ? r.bottom - 1 - k : r.top + k;
            BlitRow(plan, rows, y, r.left, r.right - r.left);
        }
    }
    dst.Touched();
    return true;
}
