#include "platform/win32/gdi/PenStroke.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Pens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// Style patterns of cosmetic pens in pixels: on, off, on, off...
struct StylePattern {
    int lengths[6];
    int count;
    int period;
};

constexpr StylePattern kStyles[] = {
    {{1, 0, 0, 0, 0, 0}, 1, 1},       // solid
    {{18, 6, 0, 0, 0, 0}, 2, 24},     // PS_DASH
    {{3, 3, 0, 0, 0, 0}, 2, 6},       // PS_DOT
    {{9, 6, 3, 6, 0, 0}, 4, 24},      // PS_DASHDOT
    {{9, 3, 3, 3, 3, 3}, 6, 24},      // PS_DASHDOTDOT
};

bool StyleOn(int style, long long index) {
    if (style == PS_ALTERNATE)
        return (index & 1) == 0;
    if (style < PS_DASH || style > PS_DASHDOTDOT)
        return true;
    const StylePattern& p = kStyles[style];
    long long at = index % p.period;
    if (at < 0)
        at += p.period;
    for (int i = 0; i < p.count; ++i) {
        if (at < p.lengths[i])
            return (i & 1) == 0;
        at -= p.lengths[i];
    }
    return true;
}

// ceil(n / d) for d > 0.
long long CeilDiv(__int128 n, long long d) {
    if (n >= LLONG_MIN && n <= LLONG_MAX) { // the usual case, in 64-bit arithmetic
        const auto m = static_cast<long long>(n);
        long long q = m / d;
        if (m % d != 0 && m > 0)
            ++q;
        return q;
    }
    __int128 q = n / d;
    if (n % d != 0 && n > 0)
        ++q;
    return static_cast<long long>(q);
}

// One step along the major axis of a thin segment: the remainder r, in (-d, 0], moves by step
// (twice the minor extent), and v follows it by one pixel when it leaves that range.
inline void StepMinor(long long& r, long long& v, long long step, long long d) {
    r += step;
    if (r > 0) {
        r -= d;
        ++v;
    } else if (r <= -d) {
        r += d;
        --v;
    }
}

// Sorts spans by row, then by left end: a counting sort on the rows (a path's spans cover few
// rows, each a few times), then an insertion sort of each row's spans.
void SortByRow(std::vector<RowSpan>& spans) {
    auto [low, high] = std::minmax_element(spans.begin(), spans.end(),
                                           [](const RowSpan& p, const RowSpan& q) { return p.y < q.y; });
    const long long rows = static_cast<long long>(high->y) - low->y + 1;
    if (rows > 4 * static_cast<long long>(spans.size()) + 4096) {
        std::sort(spans.begin(), spans.end(),
                  [](const RowSpan& p, const RowSpan& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
        return;
    }
    const int top = low->y;
    thread_local std::vector<std::size_t> rowStart;
    thread_local std::vector<RowSpan> sorted;
    rowStart.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (const RowSpan& span : spans)
        ++rowStart[static_cast<std::size_t>(span.y - top) + 1];
    for (std::size_t r = 1; r < rowStart.size(); ++r)
        rowStart[r] += rowStart[r - 1];
    sorted.resize(spans.size());
    for (const RowSpan& span : spans)
        sorted[rowStart[static_cast<std::size_t>(span.y - top)]++] = span;
    // rowStart[r] is now the end of row r, which is where row r + 1 begins.
    std::size_t begin = 0;
    for (std::size_t r = 0; r + 1 < rowStart.size(); ++r) {
        const std::size_t end = rowStart[r];
        for (std::size_t i = begin + 1; i < end; ++i) {
            const RowSpan moving = sorted[i];
            std::size_t j = i;
            for (; j > begin && sorted[j - 1].x0 > moving.x0; --j)
                sorted[j] = sorted[j - 1];
            sorted[j] = moving;
        }
        begin = end;
    }
    spans.swap(sorted);
}

// StepMinor for a walk whose minor coordinate moves only one way, as every segment's does,
// without a branch. The remainder is kept so that it moves upwards: for a segment whose
// minor coordinate falls (step < 0), t = 1 - d - r is in (-d, 0] when r is, rises by -step
// when r falls by it, and passes 0 exactly when r passes -d.
struct OneWayMinor {
    long long r, step, d;
    long long direction; // the move of v when the remainder passes 0

    OneWayMinor(long long remainder, long long minorStep, long long divisor)
        : r(minorStep < 0 ? 1 - divisor - remainder : remainder), step(minorStep < 0 ? -minorStep : minorStep),
          d(divisor), direction(minorStep < 0 ? -1 : 1) {}
    // The move of v at this step: direction or 0.
    long long Step() {
        r += step;
        const long long moved = -static_cast<long long>(r > 0);
        r -= d & moved;
        return direction & moved;
    }
};

// Walks the count pixels of a thin segment along its major axis from the first, whose
// remainder is r: visit(move) for each, move being the step of the minor coordinate from the
// pixel before (-1, 0 or 1; 0 for the first). The moves of a segment of a few pixels give the
// branch predictor nothing to learn, so they are found without a branch; a long segment's
// repeat, and the branch is quicker there. Inlined always, so that the pixel loops keep their
// state in registers.
template <typename Visit>
[[gnu::always_inline]] inline void WalkMajorAxis(long long count, long long r, long long step, long long d, Visit&& visit) {
    constexpr long long kBranchlessCount = 32;
    visit(0LL);
    if (count <= kBranchlessCount) {
        OneWayMinor minor(r, step, d);
        for (long long k = 1; k < count; ++k)
            visit(minor.Step());
        return;
    }
    long long v = 0;
    for (long long k = 1; k < count; ++k) {
        const long long before = v;
        StepMinor(r, v, step, d);
        visit(v - before);
    }
}

} // namespace

PenStroke::PenStroke(DrawTarget& t)
    : m_target(t), m_penPainter(t.surface, *t.clip, Paint{}), m_gapPainter(t.surface, *t.clip, Paint{}) {
    const auto& pen = t.dc->attr.penObject;
    if (!pen || pen->Kind() == PS_NULL)
        return;
    m_visible = true;
    m_style = pen->Kind();
    m_pen = ColorPaint(*t.dc, pen->Color(), t.dc->attr.rop2);
    m_penPainter = SpanPainter(t.surface, *t.clip, m_pen);
    if (m_style >= PS_DASH && m_style <= PS_DASHDOTDOT) {
        m_gapVisible = t.dc->attr.bkMode == OPAQUE;
        m_gap = ColorPaint(*t.dc, t.dc->attr.bkColor, t.dc->attr.rop2);
        m_gapPainter = SpanPainter(t.surface, *t.clip, m_gap);
    } else if (m_style == PS_ALTERNATE) {
        m_gapVisible = false;
    } else {
        m_style = PS_SOLID;
        m_width = std::max(1, t.Map().WidthToDevice(pen->Width()));
    }
    m_bounds = t.clip->Bounds();
    // D' = (D & a) ^ x painted twice is (D & a) ^ (x & a) ^ x: the same as once when x & a = 0
    // (R2_COPYPEN, R2_MERGEPEN and the like, not R2_XORPEN). Such a wide pen paints each
    // segment's spans as they come instead of gathering the path's and merging them.
    const std::uint8_t penByte = t.surface.bitsPerPixel == 1 ? (m_pen.value ? 0xFF : 0x00) : m_pen.value;
    const Rop2Masks penMasks = Rop2For(m_pen.rop2, penByte);
    m_paintWide = m_width > 1 && (penMasks.andMask & penMasks.xorMask) == 0;
    // A thin pen on an 8-bit surface clipped to one rectangle writes its pixels itself.
    m_direct = m_width == 1 && t.surface.bitsPerPixel == 8 && t.clip->IsRectangle();
    if (m_direct) {
        m_directMasks = Rop2For(m_pen.rop2, m_pen.value);
        m_gapMasks = Rop2For(m_gap.rop2, m_gap.value);
        m_stylePeriod = m_style == PS_SOLID ? 1 : m_style == PS_ALTERNATE ? 2 : kStyles[m_style].period;
        for (int i = 0; i < m_stylePeriod; ++i)
            if (m_style == PS_SOLID || StyleOn(m_style, i))
                m_styleOn |= std::uint32_t{1} << i;
    }
}

void PenStroke::Segment(POINT a, POINT b) {
    if (!m_visible)
        return;
    if (m_width <= 1)
        ThinSegment(a, b);
    else
        WideSegment(a, b);
}

void PenStroke::Path(const POINT* points, std::size_t count) {
    if (!m_visible || count < 2)
        return;
    if (m_direct && !m_gather && m_style == PS_SOLID) {
        if (m_directMasks.andMask == 0)
            DirectSolidPath<true>(points, count);
        else
            DirectSolidPath<false>(points, count);
        return;
    }
    if (m_direct && !m_gather) {
        DirectStyledPath(points, count);
        return;
    }
    for (std::size_t i = 1; i < count; ++i)
        Segment(points[i - 1], points[i]);
}

namespace {

// The walk of a thin segment from a to b, both inside the clip, in (u, v) = (major, minor)
// coordinates: its pixels go from u = first to last, the remainder r and the minor
// coordinate v moving by StepMinor at each step. Every pixel lies between the two ends, so
// there is no clipping, and the first pixel is found without a division: from the left point
// u0, forward the first pixel is u0 itself (n = -du, q = 0); backward it is u0 + 1, with
// n = 2 dv - du in [-3 du, du]. The segment must have a length.
struct InsideWalk {
    bool xMajor, forward;
    long long first, last, v, r, step, d;
};

InsideWalk StartInside(POINT a, POINT b) {
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    InsideWalk w{};
    w.xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long ua = w.xMajor ? a.x : a.y, va = w.xMajor ? a.y : a.x;
    const long long ub = w.xMajor ? b.x : b.y, vb = w.xMajor ? b.y : b.x;
    w.forward = ub > ua;
    const long long du = w.forward ? ub - ua : ua - ub, dv = w.forward ? vb - va : va - vb;
    w.d = 2 * du;
    w.step = 2 * dv;
    if (w.forward) {
        w.first = ua;
        w.last = ub - 1;
        w.v = va;
        w.r = -du;
    } else {
        w.first = ub + 1;
        w.last = ua;
        const long long n = w.step - du;
        const long long q = n > 0 ? 1 : n > -w.d ? 0 : -1;
        w.v = vb + q;
        w.r = n - q * w.d;
    }
    return w;
}

// The pixels of a thin solid segment from a to b, both inside the surface, written with the
// pen's masks: from its first point up to, not including, its last, each step of the major
// axis taking the pixel nearest the ideal line.
template <bool WriteOnly>
void WalkInsideSegment(std::uint8_t* origin, std::ptrdiff_t pitch, POINT a, POINT b, std::uint8_t penAnd,
                       std::uint8_t penXor) {
    if (a.x == b.x && a.y == b.y)
        return;
    const InsideWalk w = StartInside(a, b);
    const std::ptrdiff_t uStride = w.xMajor ? 1 : pitch, vStride = w.xMajor ? pitch : 1;
    std::ptrdiff_t at = w.first * uStride + w.v * vStride;
    WalkMajorAxis(w.last - w.first + 1, w.r, w.step, w.d, [&](long long move) {
        at += move * vStride;
        if constexpr (WriteOnly)
            origin[at] = penXor;
        else
            origin[at] = static_cast<std::uint8_t>((origin[at] & penAnd) ^ penXor);
        at += uStride;
    });
}

// The pixels of every segment whose extents are both at most kShortReach, relative to its
// first point, found once by the walk above on a scratch grid. A chart's outlines at small
// scales are mostly segments of one to three pixels, where the walk's set-up and its
// unpredictable branches cost more than the pixels. Each entry lists its pixels in
// kShortReach slots, the last one repeated: a pen that only writes may write a pixel twice.
constexpr int kShortReach = 4;
constexpr int kShortSide = 2 * kShortReach + 1;
struct ShortSegmentTable {
    struct Entry {
        std::int8_t x[kShortReach];
        std::int8_t y[kShortReach];
        int count;
    };
    Entry entries[kShortSide * kShortSide]{};

    ShortSegmentTable() {
        for (int dy = -kShortReach; dy <= kShortReach; ++dy)
            for (int dx = -kShortReach; dx <= kShortReach; ++dx) {
                std::uint8_t grid[kShortSide * kShortSide] = {};
                WalkInsideSegment<true>(grid, kShortSide, POINT{kShortReach, kShortReach},
                                        POINT{kShortReach + dx, kShortReach + dy}, 0, 1);
                Entry& e = entries[Index(dx, dy)];
                for (int i = 0; i < kShortSide * kShortSide; ++i) {
                    if (!grid[i])
                        continue;
                    e.x[e.count] = static_cast<std::int8_t>(i % kShortSide - kShortReach);
                    e.y[e.count] = static_cast<std::int8_t>(i / kShortSide - kShortReach);
                    ++e.count;
                }
                for (int k = std::max(e.count, 1); k < kShortReach; ++k) {
                    e.x[k] = e.x[k - 1];
                    e.y[k] = e.y[k - 1];
                }
            }
    }
    static int Index(long long dx, long long dy) {
        return static_cast<int>((dy + kShortReach) * kShortSide + dx + kShortReach);
    }
};

const ShortSegmentTable& ShortSegments() {
    static const ShortSegmentTable table;
    return table;
}

} // namespace

template <bool WriteOnly> void PenStroke::DirectSolidPath(const POINT* points, std::size_t count) {
    // ThinSegment's pixels for segments with both ends inside the clip rectangle, which are
    // nearly all of them, walked without clipping; others go the general way.
    const RECT bounds = m_bounds;
    auto inside = [&](POINT p) { return p.x >= bounds.left && p.x < bounds.right && p.y >= bounds.top && p.y < bounds.bottom; };
    std::uint8_t* const origin = m_target.surface.bits;
    const std::ptrdiff_t pitch = m_target.surface.pitch;
    const std::uint8_t penAnd = m_directMasks.andMask, penXor = m_directMasks.xorMask;
    const ShortSegmentTable& shortSegments = ShortSegments();
    std::uint8_t nowhere; // where a segment of no length writes, so that short ones never branch
    long long styleOffset = m_styleOffset;
    bool previousInside = inside(points[0]);
    for (std::size_t i = 1; i < count; ++i) {
        const POINT a = points[i - 1], b = points[i];
        const bool nextInside = inside(b);
        if (!previousInside || !nextInside) {
            m_styleOffset = styleOffset;
            ThinSegment(a, b);
            styleOffset = m_styleOffset;
            previousInside = nextInside;
            continue;
        }
        previousInside = true;
        const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
        if constexpr (WriteOnly) {
            if (std::llabs(dx) <= kShortReach && std::llabs(dy) <= kShortReach) {
                const ShortSegmentTable::Entry& e = shortSegments.entries[ShortSegmentTable::Index(dx, dy)];
                std::uint8_t* const starts[2] = {&nowhere, origin + a.y * pitch + a.x};
                std::uint8_t* const start = starts[e.count != 0];
                for (int k = 0; k < kShortReach; ++k)
                    start[e.y[k] * pitch + e.x[k]] = penXor;
                styleOffset += e.count;
                continue;
            }
        }
        styleOffset += std::max(std::llabs(dx), std::llabs(dy));
        WalkInsideSegment<WriteOnly>(origin, pitch, a, b, penAnd, penXor);
    }
    m_styleOffset = styleOffset;
}

void PenStroke::DirectStyledPath(const POINT* points, std::size_t count) {
    // ThinSegment's pixels for styled segments with both ends inside the clip rectangle,
    // started without its general arithmetic, the position in the pattern carried from one
    // segment to the next; others go the general way.
    const RECT bounds = m_bounds;
    auto inside = [&](POINT p) { return p.x >= bounds.left && p.x < bounds.right && p.y >= bounds.top && p.y < bounds.bottom; };
    const int period = m_stylePeriod;
    auto advance = [period](int at, long long by) {
        if (by >= period)
            return static_cast<int>((at + by) % period);
        const int moved = at + static_cast<int>(by);
        return moved >= period ? moved - period : moved;
    };
    int at = PatternAt(m_styleOffset);
    bool previousInside = inside(points[0]);
    for (std::size_t i = 1; i < count; ++i) {
        const POINT a = points[i - 1], b = points[i];
        const bool nextInside = inside(b);
        const bool both = previousInside && nextInside;
        previousInside = nextInside;
        if (a.x == b.x && a.y == b.y)
            continue; // no pixel, and no step of the pattern
        if (!both) {
            ThinSegment(a, b);
            at = PatternAt(m_styleOffset);
            continue;
        }
        const InsideWalk w = StartInside(a, b);
        const long long pixels = w.last - w.first + 1;
        // The pattern counts from the segment's first point: backward, the walk's first pixel
        // is the last one drawn.
        const int walkAt = w.forward ? at : advance(at, pixels - 1);
        m_styleOffset += pixels;
        at = advance(at, pixels);
        const long long lowV = w.xMajor ? bounds.top : bounds.left;
        const long long highV = (w.xMajor ? bounds.bottom : bounds.right) - 1;
        DirectThinPixels(w.xMajor, w.first, w.last, w.v, w.r, w.step, w.d, lowV, highV, walkAt, w.forward ? 1 : -1);
    }
}

void PenStroke::Plot(int x, int y, long long styleIndex) {
    if (m_style == PS_SOLID && m_gather)
        m_spans.push_back({y, x, x + 1});
    else if (m_style == PS_SOLID || StyleOn(m_style, styleIndex))
        m_penPainter.Pixel(x, y);
    else if (m_gapVisible)
        m_gapPainter.Pixel(x, y);
}

void PenStroke::AddSpan(int y, int x0, int x1) {
    if (!m_visible || x1 <= x0)
        return;
    if (m_gather || m_width > 1)
        m_spans.push_back({y, x0, x1});
    else
        m_penPainter.Span(y, x0, x1);
}

void PenStroke::Run(int y, int x0, int x1, long long styleIndex) {
    if (m_style == PS_SOLID && m_gather) {
        m_spans.push_back({y, x0, x1});
        return;
    }
    if (m_style == PS_SOLID) {
        m_penPainter.Span(y, x0, x1);
        return;
    }
    for (int x = x0; x < x1; ++x)
        Plot(x, y, styleIndex + (x - x0));
}

void PenStroke::ThinSegment(POINT a, POINT b) {
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const long long styleBase = m_styleOffset;
    m_styleOffset += std::max(adx, ady);
    if (adx == 0 && ady == 0)
        return;
    const bool xMajor = adx >= ady;
    // Work in (u, v) = (major, minor) coordinates, iterating u upwards from the left point.
    const long long ua = xMajor ? a.x : a.y, va = xMajor ? a.y : a.x;
    const long long ub = xMajor ? b.x : b.y, vb = xMajor ? b.y : b.x;
    const bool forward = ub > ua;
    const long long u0 = forward ? ua : ub, v0 = forward ? va : vb; // the left point
    const long long du = std::llabs(ub - ua), dv = forward ? vb - va : va - vb;
    // The segment's pixels are u in [ua, ub) when forward, (ub, ua] when not.
    long long first = forward ? ua : ub + 1, last = forward ? ub - 1 : ua;
    const long long lowU = xMajor ? m_bounds.left : m_bounds.top, highU = (xMajor ? m_bounds.right : m_bounds.bottom) - 1;
    const long long lowV = xMajor ? m_bounds.top : m_bounds.left, highV = (xMajor ? m_bounds.bottom : m_bounds.right) - 1;
    first = std::max(first, lowU);
    last = std::min(last, highU);
    if (first > last)
        return;
    // v(u) = v0 + ceil((2 (u - u0) dv - du) / (2 du)): the nearest pixel, ties to the smaller v.
    const long long d = 2 * du;
    __int128 n = static_cast<__int128>(2) * (first - u0) * dv - du;
    long long q;
    // A segment that starts within a pixel of its left point (every segment the clip does not
    // cut) has q in -1..1: no division.
    if (n > -2 * static_cast<__int128>(d) && n <= d)
        q = n > 0 ? 1 : n > -d ? 0 : -1;
    else
        q = CeilDiv(n, d);
    long long r = static_cast<long long>(n - static_cast<__int128>(q) * d); // in (-d, 0]
    const long long step = 2 * dv;
    long long v = v0 + q;
    if (m_direct && !m_gather) {
        const long long styleFirst = styleBase + (forward ? first - ua : ua - first);
        DirectThinPixels(xMajor, first, last, v, r, step, d, lowV, highV, PatternAt(styleFirst), forward ? 1 : -1);
        return;
    }
    int runStart = 0, runV = 0;
    bool inRun = false;
    long long runStyle = 0;
    for (long long u = first; u <= last; ++u) {
        if (u > first)
            StepMinor(r, v, step, d);
        const bool inside = v >= lowV && v <= highV;
        const long long styleIndex = styleBase + (forward ? u - ua : ua - u);
        if (xMajor) {
            if (inRun && (!inside || v != runV)) {
                Run(runV, runStart, static_cast<int>(u), runStyle);
                inRun = false;
            }
            if (inside && !inRun && m_style == PS_SOLID) {
                inRun = true;
                runStart = static_cast<int>(u);
                runV = static_cast<int>(v);
                runStyle = styleIndex;
            } else if (inside && !inRun) {
                Plot(static_cast<int>(u), static_cast<int>(v), styleIndex);
            }
        } else if (inside) {
            Plot(static_cast<int>(v), static_cast<int>(u), styleIndex);
        }
    }
    if (inRun)
        Run(runV, runStart, static_cast<int>(last + 1), runStyle);
}

int PenStroke::PatternAt(long long styleIndex) const {
    const auto at = static_cast<int>(styleIndex % m_stylePeriod);
    return at < 0 ? at + m_stylePeriod : at;
}

void PenStroke::DirectThinPixels(bool xMajor, long long first, long long last, long long v, long long r,
                                 long long step, long long d, long long lowV, long long highV, int patternAt,
                                 int styleStep) {
    // The same walk as ThinSegment's, writing each pixel straight into the surface: the clip
    // is the one rectangle m_bounds, so a pixel is drawn exactly when its v is inside it.
    const Surface& surface = m_target.surface;
    const std::ptrdiff_t pitch = surface.pitch;
    // Moving one step along u moves the pixel by uStride bytes, one step along v by vStride.
    const std::ptrdiff_t uStride = xMajor ? 1 : pitch, vStride = xMajor ? pitch : 1;
    std::uint8_t* const origin = surface.bits;
    // paint(pixel) for each pixel inside the clip, next() after every step along u.
    auto walk = [&](auto&& paint, auto&& next) {
        long long u = first;
        WalkMajorAxis(last - first + 1, r, step, d, [&](long long move) {
            v += move;
            if (v >= lowV && v <= highV)
                paint(origin + u * uStride + v * vStride);
            next();
            ++u;
        });
    };
    const std::uint8_t penAnd = m_directMasks.andMask, penXor = m_directMasks.xorMask;
    if (m_style == PS_SOLID) {
        // A pen that keeps nothing of the pixel (R2_COPYPEN and the like) only writes: no wait on
        // reading a frame pixel that is rarely in the cache.
        if (penAnd == 0)
            walk([&](std::uint8_t* pixel) { *pixel = penXor; }, [] {});
        else
            walk([&](std::uint8_t* pixel) { *pixel = static_cast<std::uint8_t>((*pixel & penAnd) ^ penXor); }, [] {});
        return;
    }
    // Styled pens: the pattern position moves one pixel along the major axis per step, in the
    // direction the segment is drawn, whether the pixel is inside the clip or not.
    // A gap left as it is keeps the pixel: D' = (D & 0xFF) ^ 0. The masks are chosen without a
    // branch, as the pattern's turns are hard to predict on short segments.
    const std::uint8_t gapAnd = m_gapVisible ? m_gapMasks.andMask : 0xFF;
    const std::uint8_t gapXor = m_gapVisible ? m_gapMasks.xorMask : 0x00;
    const int period = m_stylePeriod;
    const std::uint32_t on = m_styleOn;
    int at = patternAt;
    walk(
        [&](std::uint8_t* pixel) {
            const auto penHere = static_cast<std::uint8_t>(0u - ((on >> at) & 1u)); // 0xFF on the pattern
            const auto andMask = static_cast<std::uint8_t>((penAnd & penHere) | (gapAnd & ~penHere));
            const auto xorMask = static_cast<std::uint8_t>((penXor & penHere) | (gapXor & ~penHere));
            *pixel = static_cast<std::uint8_t>((*pixel & andMask) ^ xorMask);
        },
        [&] {
            at += styleStep;
            if (at == period)
                at = 0;
            else if (at < 0)
                at = period - 1;
        });
}

namespace {

// The rows of a wide segment from (0, 0) to (dx, dy), relative rows [rowLow, rowHigh] of them:
// each row's span of pixels within half the width of the segment (round ends), moved by the
// origin and cut to `clip` when one is given. Worked out from the segment's first point, so a
// segment covers the same pixels wherever it lies.
void RelativeWideSpans(long long dx, long long dy, int width, long long rowLow, long long rowHigh, POINT origin,
                       const RECT* clip, std::vector<RowSpan>& out) {
    // Even widths are centred half a pixel to the bottom right, so they cover exactly `width`
    // pixels across.
    const double shift = (width % 2 == 0) ? 0.5 : 0.0;
    const double ax = shift, ay = shift, bx = static_cast<double>(dx) + shift, by = static_cast<double>(dy) + shift;
    const double radius = width / 2.0;
    const double r2 = radius * radius + 1e-9;
    const double ex = bx - ax, ey = by - ay, length2 = ex * ex + ey * ey;
    const double length = std::sqrt(length2);
    const long long top = std::max(rowLow, static_cast<long long>(std::floor(std::min(ay, by) - radius)));
    const long long bottom = std::min(rowHigh, static_cast<long long>(std::ceil(std::max(ay, by) + radius)));
    for (long long y = top; y <= bottom; ++y) {
        double lo = INFINITY, hi = -INFINITY;
        auto disc = [&](double cx, double cy) {
            double h = r2 - (y - cy) * (y - cy);
            if (h < 0)
                return;
            double w = std::sqrt(h);
            lo = std::min(lo, cx - w);
            hi = std::max(hi, cx + w);
        };
        disc(ax, ay);
        disc(bx, by);
        if (length2 > 0) {
            // Points (x, y) with 0 <= t <= 1 along the segment and distance <= radius across it.
            double xl = -INFINITY, xh = INFINITY;
            auto clampBy = [&](double coefficient, double constant, double low, double high) {
                // low <= coefficient * x + constant <= high
                if (std::fabs(coefficient) < 1e-12) {
                    if (constant < low || constant > high)
                        xl = INFINITY;
                    return;
                }
                double p = (low - constant) / coefficient, q = (high - constant) / coefficient;
                if (p > q)
                    std::swap(p, q);
                xl = std::max(xl, p);
                xh = std::min(xh, q);
            };
            clampBy(ex, (y - ay) * ey - ax * ex, 0, length2);                                         // projection
            clampBy(-ey / length, ((y - ay) * ex + ax * ey) / length, -radius - 1e-9, radius + 1e-9); // distance
            if (xl <= xh) {
                lo = std::min(lo, xl);
                hi = std::max(hi, xh);
            }
        }
        if (lo > hi)
            continue;
        long long x0 = static_cast<long long>(std::ceil(lo - 1e-9)) + origin.x;
        long long x1 = static_cast<long long>(std::floor(hi + 1e-9)) + 1 + origin.x;
        if (clip) {
            x0 = std::max<long long>(x0, clip->left);
            x1 = std::min<long long>(x1, clip->right);
        }
        if (x0 < x1)
            out.push_back({static_cast<int>(y + origin.y), static_cast<int>(x0), static_cast<int>(x1)});
    }
}

// The spans of short segments of the usual widths, made once per thread: a chart's coastline
// is thousands of segments of a few pixels, most of them alike.
constexpr int kCachedReach = 16;
constexpr int kCachedWidths = 4;
struct WideSpanCache {
    std::vector<RowSpan> spans[kCachedWidths - 1][2 * kCachedReach + 1][2 * kCachedReach + 1];
    bool made[kCachedWidths - 1][2 * kCachedReach + 1][2 * kCachedReach + 1] = {};
};

const std::vector<RowSpan>* CachedWideSpans(long long dx, long long dy, int width) {
    if (width > kCachedWidths || std::llabs(dx) > kCachedReach || std::llabs(dy) > kCachedReach)
        return nullptr;
    thread_local std::unique_ptr<WideSpanCache> cache;
    if (!cache)
        cache = std::make_unique<WideSpanCache>();
    const auto w = static_cast<std::size_t>(width - 2), i = static_cast<std::size_t>(dx + kCachedReach),
               j = static_cast<std::size_t>(dy + kCachedReach);
    std::vector<RowSpan>& spans = cache->spans[w][i][j];
    if (!cache->made[w][i][j]) {
        RelativeWideSpans(dx, dy, width, LLONG_MIN / 4, LLONG_MAX / 4, POINT{0, 0}, nullptr, spans);
        cache->made[w][i][j] = true;
    }
    return &spans;
}

} // namespace

void PenStroke::WideSegment(POINT a, POINT b) {
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    const std::vector<RowSpan>* relative = CachedWideSpans(dx, dy, m_width);
    if (relative == nullptr) {
        const std::size_t before = m_spans.size();
        RelativeWideSpans(dx, dy, m_width, static_cast<long long>(m_bounds.top) - a.y,
                          static_cast<long long>(m_bounds.bottom) - 1 - a.y, a, &m_bounds, m_spans);
        if (m_paintWide) {
            for (std::size_t i = before; i < m_spans.size(); ++i)
                m_penPainter.Span(m_spans[i].y, m_spans[i].x0, m_spans[i].x1);
            m_spans.resize(before);
        }
        return;
    }
    for (const RowSpan& span : *relative) {
        const long long y = static_cast<long long>(a.y) + span.y;
        if (y < m_bounds.top || y >= m_bounds.bottom)
            continue;
        const long long x0 = std::max<long long>(static_cast<long long>(a.x) + span.x0, m_bounds.left);
        const long long x1 = std::min<long long>(static_cast<long long>(a.x) + span.x1, m_bounds.right);
        if (x0 >= x1)
            continue;
        if (m_paintWide)
            m_penPainter.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
        else
            m_spans.push_back({static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1)});
    }
}

void PenStroke::Finish() {
    if (m_spans.empty())
        return;
    // One segment gathers its rows in order already; a path of several needs the sort.
    auto before = [](const RowSpan& p, const RowSpan& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; };
    if (!std::is_sorted(m_spans.begin(), m_spans.end(), before))
        SortByRow(m_spans);
    RowSpan current = m_spans.front();
    for (std::size_t i = 1; i < m_spans.size(); ++i) {
        const RowSpan& s = m_spans[i];
        if (s.y == current.y && s.x0 <= current.x1) {
            current.x1 = std::max(current.x1, s.x1);
            continue;
        }
        m_penPainter.Span(current.y, current.x0, current.x1);
        current = s;
    }
    m_penPainter.Span(current.y, current.x0, current.x1);
    m_spans.clear();
}
