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

} // namespace

bool RunBlit(DeviceContextObject& dst, const BlitRequest& rq) {
    const Region& clip = dst.ClipInSurface();
    const Surface ds = dst.GetSurface();
    if (ds.IsEmpty() || clip.IsEmpty())
        return true;
    // Destination in surface pixels, limited to the surface (huge coordinates stay in range).
    auto clampX = [&](long long v) { return static_cast<int>(std::clamp<long long>(v, 0, ds.width)); };
    auto clampY = [&](long long v) { return static_cast<int>(std::clamp<long long>(v, 0, ds.height)); };
    const long long dl = static_cast<long long>(rq.destinationRect.left) + dst.origin.x;
    const long long dt = static_cast<long long>(rq.destinationRect.top) + dst.origin.y;
    const long long dw = static_cast<long long>(rq.destinationRect.right) - rq.destinationRect.left;
    const long long dh = static_cast<long long>(rq.destinationRect.bottom) - rq.destinationRect.top;
    if (dw <= 0 || dh <= 0)
        return true;
    RECT area{clampX(dl), clampY(dt), clampX(dl + dw), clampY(dt + dh)};

    const Surface& ss = rq.source.surface;
    long long sl = 0, st = 0, sw = 0, sh = 0;
    bool stretch = false;
    if (rq.hasSource) {
        if (ss.IsEmpty())
            return true;
        sl = rq.sourceRect.left;
        st = rq.sourceRect.top;
        sw = static_cast<long long>(rq.sourceRect.right) - rq.sourceRect.left;
        sh = static_cast<long long>(rq.sourceRect.bottom) - rq.sourceRect.top;
        if (sw <= 0 || sh <= 0)
            return true;
        stretch = sw != dw || sh != dh || rq.mirrorX || rq.mirrorY;
        if (!stretch) {
            // Only where the source exists.
            area.left = std::max<LONG>(area.left, clampX(dl - sl));
            area.top = std::max<LONG>(area.top, clampY(dt - st));
            area.right = std::min<LONG>(area.right, clampX(dl - sl + ss.width));
            area.bottom = std::min<LONG>(area.bottom, clampY(dt - st + ss.height));
        }
    }
    if (IsRectEmptyValue(area))
        return true;

    // Stretching: the source column of each destination column of the area (-1 outside the source).
    std::vector<std::int32_t>& columns = dst.columnMap;
    if (stretch) {
        columns.resize(static_cast<std::size_t>(area.right - area.left));
        for (int x = area.left; x < area.right; ++x) {
            long long sx = sl + Sample(x - dl, dw, sw, rq.mirrorX);
            columns[x - area.left] = (sx >= 0 && sx < ss.width) ? static_cast<std::int32_t>(sx) : -1;
        }
        // Shrink the area to the columns and rows that have a source (the maps are monotonic).
        int first = 0, last = static_cast<int>(columns.size());
        while (first < last && columns[first] < 0)
            ++first;
        while (last > first && columns[last - 1] < 0)
            --last;
        columns.erase(columns.begin() + last, columns.end());
        columns.erase(columns.begin(), columns.begin() + first);
        area.right = area.left + last;
        area.left += first;
        auto rowOf = [&](int y) { return st + Sample(y - dt, dh, sh, rq.mirrorY); };
        while (area.top < area.bottom && (rowOf(area.top) < 0 || rowOf(area.top) >= ss.height))
            ++area.top;
        while (area.bottom > area.top && (rowOf(area.bottom - 1) < 0 || rowOf(area.bottom - 1) >= ss.height))
            --area.bottom;
        if (IsRectEmptyValue(area))
            return true;
    }

    // Brush.
    const bool usesPattern = Rop3UsesPattern(rq.rop);
    Paint paint;
    if (usesPattern && !(dst.attr.brushObject && BrushPaint(dst, *dst.attr.brushObject, 13, paint)))
        return true; // a null brush paints nothing

    // Source colour conversion.
    const bool usesSource = rq.hasSource && Rop3UsesSource(rq.rop);
    Table translation;
    bool translate = false;
    std::uint8_t monoZero = 0, monoOne = 0; // 1-bit source on 8-bit destination
    if (usesSource && ds.bitsPerPixel == 8) {
        if (ss.bitsPerPixel == 1) {
            monoZero = dst.ResolveColor(dst.attr.textColor);
            monoOne = dst.ResolveColor(dst.attr.bkColor);
        } else {
            translate = BuildTranslation(rq.source.colorTable, dst, translation);
        }
    }
    const bool sameSurface = usesSource && ss.bits == ds.bits;
    const bool plainCopy = usesSource && !stretch && !translate && rq.rop == 0xCC && ds.bitsPerPixel == 8 &&
                           ss.bitsPerPixel == 8;
    // Rows of another 8-bit surface in the same colours are read in place.
    const bool directSource = usesSource && !stretch && !translate && !sameSurface && ds.bitsPerPixel == 8 &&
                              ss.bitsPerPixel == 8;

    // Shrinking merges source pixels in the two merging stretch modes.
    const bool merge = usesSource && stretch && (sw > dw || sh > dh) &&
                       (rq.stretchMode == 1 || rq.stretchMode == 2);
    const bool andMerge = rq.stretchMode == 1;
    // Rows run bottom-up when a blit within one surface moves pixels down.
    const bool bottomUp = sameSurface && !stretch && (dt - st) > 0;
    std::vector<RECT> rects;
    ForEachClipRect(clip, area, [&](const RECT& r) { rects.push_back(r); });
    if (bottomUp)
        std::reverse(rects.begin(), rects.end());

    const int maxWidth = area.right - area.left;
    dst.rowS.resize(static_cast<std::size_t>(maxWidth) + 8);
    dst.rowP.resize(static_cast<std::size_t>(maxWidth) + 8);
    dst.rowD.resize(static_cast<std::size_t>(maxWidth) + 8);
    std::uint8_t* rowS = dst.rowS.data();
    std::uint8_t* rowP = dst.rowP.data();
    std::uint8_t* rowD = dst.rowD.data();

    for (const RECT& r : rects) {
        const int n = r.right - r.left;
        for (int k = 0; k < r.bottom - r.top; ++k) {
            const int y = bottomUp ? r.bottom - 1 - k : r.top + k;
            std::uint8_t* drow = ds.Row(y);
            const std::uint8_t* srow = nullptr;
            long long sx0 = 0;
            if (usesSource) {
                long long sy = stretch ? st + Sample(y - dt, dh, sh, rq.mirrorY) : y - dt + st;
                srow = ss.Row(static_cast<int>(sy));
                sx0 = r.left - dl + sl;
            }
            if (plainCopy) {
                std::memmove(drow + r.left, srow + sx0, static_cast<std::size_t>(n));
                continue;
            }
            // Source row in destination values: the source's own row when it needs no conversion.
            const std::uint8_t* sourceValues = rowS;
            auto convert = [&](const std::uint8_t* row, int sx) {
                std::uint8_t v = ss.bitsPerPixel == 8 ? row[sx] : ((row[sx >> 3] >> (7 - (sx & 7))) & 1);
                if (ds.bitsPerPixel == 8) {
                    if (ss.bitsPerPixel == 1)
                        v = v ? monoOne : monoZero;
                    else if (translate)
                        v = translation[v];
                } else {
                    if (ss.bitsPerPixel == 8)
                        v = v == rq.source.backgroundValue ? 1 : 0;
                    v = v ? 0xFF : 0x00;
                }
                return v;
            };
            if (directSource) {
                sourceValues = srow + sx0;
            } else if (usesSource && merge) {
                // Shrinking with BLACKONWHITE (AND) or WHITEONBLACK (OR): every source pixel
                // of the block that lands on a destination pixel takes part.
                long long r0, r1;
                BlockOf(y - dt, dh, sh, rq.mirrorY, r0, r1);
                for (int i = 0; i < n; ++i) {
                    long long c0, c1;
                    BlockOf(r.left + i - dl, dw, sw, rq.mirrorX, c0, c1);
                    std::uint8_t v = andMerge ? 0xFF : 0x00;
                    for (long long sy = std::max(st + r0, 0LL); sy < std::min<long long>(st + r1, ss.height); ++sy)
                        for (long long sx = std::max(sl + c0, 0LL); sx < std::min<long long>(sl + c1, ss.width); ++sx) {
                            std::uint8_t value = convert(ss.Row(static_cast<int>(sy)), static_cast<int>(sx));
                            v = andMerge ? (v & value) : (v | value);
                        }
                    rowS[i] = v;
                }
            } else if (usesSource) {
                for (int i = 0; i < n; ++i) {
                    int sx = stretch ? columns[r.left - area.left + i] : static_cast<int>(sx0 + i);
                    rowS[i] = convert(srow, sx);
                }
            }
            if (usesPattern) {
                if (paint.solid) {
                    std::uint8_t v = paint.value;
                    if (ds.bitsPerPixel == 1)
                        v = v ? 0xFF : 0;
                    std::memset(rowP, v, static_cast<std::size_t>(n));
                } else {
                    const int pw = paint.patternWidth, ph = paint.patternHeight;
                    int py = ((y - paint.originY) % ph + ph) % ph;
                    int px = ((r.left - paint.originX) % pw + pw) % pw;
                    const std::uint8_t* prow = paint.pattern + static_cast<std::ptrdiff_t>(py) * pw;
                    for (int i = 0; i < n; ++i) {
                        std::uint8_t v = prow[px];
                        rowP[i] = ds.bitsPerPixel == 1 ? (v ? 0xFF : 0) : v;
                        if (++px == pw)
                            px = 0;
                    }
                }
            }
            if (ds.bitsPerPixel == 8) {
                ApplyRop3Row(rq.rop, drow + r.left, usesSource ? sourceValues : nullptr, usesPattern ? rowP : nullptr, n);
            } else {
                Unpack1(drow, r.left, n, rowD);
                ApplyRop3Row(rq.rop, rowD, usesSource ? rowS : nullptr, usesPattern ? rowP : nullptr, n);
                Pack1(drow, r.left, n, rowD);
            }
        }
    }
    dst.Touched();
    return true;
}
