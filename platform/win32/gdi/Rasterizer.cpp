#include "platform/win32/gdi/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

std::int64_t FloorDiv64(std::int64_t n, std::int64_t b) {
    std::int64_t q = n / b;
    if ((n % b != 0) && ((n < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t FloorDiv(__int128 a, std::int64_t b) {
    if (a >= INT64_MIN && a <= INT64_MAX) // the usual case, in 64-bit arithmetic
        return FloorDiv64(static_cast<std::int64_t>(a), b);
    __int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<std::int64_t>(q);
}

std::int64_t CeilDiv(__int128 a, std::int64_t b) { return -FloorDiv(-a, b); }

int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// An edge crossing the rows being filled. x is its first lattice x at or right of the edge on
// the current row, ceil(x0 + (y - y0) dx / dy), kept exactly from row to row: x advances by
// stepX and the remainder rest = (x - x0) dy - (y - y0) dx, in [0, dy), by -stepRest. Figures
// whose coordinates all lie within kCompactLimit (every figure of a screen) keep their edges in
// 32-bit fields, half the memory the active list walks through on every row.
template <typename Int> struct ActiveEdge {
    Int x;
    Int rest;
    Int stepX, stepRest;
    Int dy;
    Int y1;
    int direction;
};
constexpr std::int64_t kCompactLimit = std::int64_t{1} << 29;

// The x step per row, floor(dx / dy): most edges are steep or short, needing no division.
inline std::int64_t StepX(std::int64_t dx, std::int64_t dy) {
    return dy == 1 ? dx : (dx >= 0 && dx < dy) ? 0 : (dx < 0 && -dx <= dy) ? -1 : FloorDiv64(dx, dy);
}

template <typename Int> ActiveEdge<Int> Activate(const PolygonEdge& e, std::int64_t y) {
    const std::int64_t dx = std::int64_t{e.x1} - e.x0, dy = std::int64_t{e.y1} - e.y0;
    const __int128 num = static_cast<__int128>(y - e.y0) * dx;
    // Most edges start on the row they are activated on: no division.
    const std::int64_t q = num == 0 ? 0 : CeilDiv(num, dy);
    const std::int64_t stepX = StepX(dx, dy);
    return {static_cast<Int>(e.x0 + q), static_cast<Int>(static_cast<__int128>(q) * dy - num), static_cast<Int>(stepX),
            static_cast<Int>(dx - stepX * dy), static_cast<Int>(dy), static_cast<Int>(e.y1), e.direction};
}

// Activate for an edge of compact coordinates, where (y - y0) dx stays below 2^60: the same
// values in 64-bit arithmetic.
inline ActiveEdge<std::int32_t> ActivateCompact(const PolygonEdge& e, std::int64_t y) {
    const std::int64_t dx = std::int64_t{e.x1} - e.x0, dy = std::int64_t{e.y1} - e.y0;
    const std::int64_t num = (y - e.y0) * dx;
    const std::int64_t q = num == 0 ? 0 : -FloorDiv64(-num, dy);
    const std::int64_t stepX = StepX(dx, dy);
    return {static_cast<std::int32_t>(e.x0 + q), static_cast<std::int32_t>(q * dy - num),
            static_cast<std::int32_t>(stepX), static_cast<std::int32_t>(dx - stepX * dy),
            static_cast<std::int32_t>(dy), e.y1, e.direction};
}

// Without a branch: whether the remainder wraps is as good as random from edge to edge.
template <typename Int> void Advance(ActiveEdge<Int>& a) {
    a.x += a.stepX;
    a.rest -= a.stepRest;
    const Int wrapped = a.rest >> (sizeof(Int) * 8 - 1); // -1 when the remainder went below 0
    a.x -= wrapped;
    a.rest += a.dy & wrapped;
}

// Orders the edges by the first row of [rowTop, rowBottom) they cross (ties in any order: the
// active list is sorted by x anyway): a counting sort over the rows, which are few. The rows
// are those the edges cover, not the whole clip: a small figure costs its own rows only.
void SortByFirstRow(std::vector<PolygonEdge>& edges, int rowTop, int rowBottom) {
    const long long rows = static_cast<long long>(rowBottom) - rowTop;
    if (rows <= 0 || rows > 4 * static_cast<long long>(edges.size()) + 4096) {
        std::sort(edges.begin(), edges.end(), [](const PolygonEdge& a, const PolygonEdge& b) { return a.y0 < b.y0; });
        return;
    }
    auto row = [&](const PolygonEdge& e) { return static_cast<std::size_t>(std::max<std::int64_t>(e.y0, rowTop) - rowTop); };
    thread_local std::vector<std::size_t> start;
    thread_local std::vector<PolygonEdge> sorted;
    start.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (const PolygonEdge& e : edges)
        ++start[row(e) + 1];
    for (std::size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    sorted.resize(edges.size());
    for (const PolygonEdge& e : edges)
        sorted[start[row(e)]++] = e;
    edges.swap(sorted);
}

// Adds [a, b) of row `row`, joined to the row's last span where they meet.
inline void AddSpan(std::vector<RowSpan>& out, int row, std::int64_t a, std::int64_t b) {
    if (b <= a)
        return;
    if (!out.empty() && out.back().y == row && out.back().x1 >= a)
        out.back().x1 = std::max(out.back().x1, ClampToInt(b));
    else
        out.push_back({row, ClampToInt(a), ClampToInt(b)});
}

// Row `row`'s spans between n records sorted by x, whose x and direction (+1 or -1) the
// accessors read.
template <typename Record, typename X, typename Direction>
void EmitRowSpans(const Record* sorted, std::size_t n, int fillMode, int row, std::vector<RowSpan>& out, X x,
                  Direction direction) {
    if (fillMode == 2) { // WINDING
        int winding = 0;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            winding += direction(sorted[i]);
            if (winding != 0)
                AddSpan(out, row, x(sorted[i]), x(sorted[i + 1]));
        }
    } else {
        for (std::size_t i = 0; i + 1 < n; i += 2)
            AddSpan(out, row, x(sorted[i]), x(sorted[i + 1]));
    }
}

// The spans of rows [y0, y1) of the edges, sorted by their first row.
template <typename Int>
void FillRows(const std::vector<PolygonEdge>& edges, int fillMode, std::int64_t y0, std::int64_t y1,
              std::vector<RowSpan>& out) {
    // The edges crossing the current row, kept sorted by x: from one row to the next they
    // mostly keep their order, so an insertion sort costs about one pass.
    thread_local std::vector<ActiveEdge<Int>> active;
    active.clear();
    std::size_t next = 0;
    for (std::int64_t y = y0; y < y1; ++y) {
        std::size_t kept = 0;
        bool ordered = true; // whether the list is still sorted by x, seen as it is stepped
        for (std::size_t i = 0; i < active.size(); ++i) {
            // Stepped in a copy and stored once: no reload of what was just written.
            ActiveEdge<Int> edge = active[i];
            if (edge.y1 <= y)
                continue;
            Advance(edge);
            if (kept > 0 && active[kept - 1].x > edge.x)
                ordered = false;
            active[kept++] = edge;
        }
        active.resize(kept);
        while (next < edges.size() && edges[next].y0 <= y) {
            if (edges[next].y1 > y) {
                const ActiveEdge<Int> edge = Activate<Int>(edges[next], y);
                if (!active.empty() && active.back().x > edge.x)
                    ordered = false;
                active.push_back(edge);
            }
            ++next;
        }
        for (std::size_t i = 1; !ordered && i < active.size(); ++i) {
            if (active[i - 1].x <= active[i].x)
                continue;
            ActiveEdge<Int> moving = active[i];
            std::size_t j = i;
            for (; j > 0 && active[j - 1].x > moving.x; --j)
                active[j] = active[j - 1];
            active[j] = moving;
        }
        EmitRowSpans(
            active.data(), active.size(), fillMode, static_cast<int>(y), out,
            [](const ActiveEdge<Int>& e) { return e.x; }, [](const ActiveEdge<Int>& e) { return e.direction; });
    }
}

// The edges' crossings of each row, gathered row by row and sorted by x there: the spans are
// those of the active edge list, which is the same set of x on each row. Outlines of many short
// edges (a coastline at a small scale crosses two or three rows per edge) cost one record per
// crossing this way, with no list to keep sorted as edges come and go. False, doing nothing,
// when the crossings would take more memory than the active list (tall figures of many edges).
//
// A crossing is one sortable int: 2x, plus 1 for an edge going down (x is below 2^29 here).
// Crossings of equal x may sort either way round: the spans between them are empty and the
// winding past them is the same.
using CrossingKey = std::int32_t;
constexpr std::size_t kMaxCrossings = std::size_t{1} << 20;

inline CrossingKey Key(std::int32_t x, CrossingKey down) { return x * 2 + down; }
inline CrossingKey KeyX(CrossingKey key) { return key >> 1; }
inline int KeyDirection(CrossingKey key) { return (key & 1) * 2 - 1; }

bool FillRowsByCrossings(const std::vector<PolygonEdge>& edges, int fillMode, std::int64_t y0, std::int64_t y1,
                         std::vector<RowSpan>& out) {
    const auto rows = static_cast<std::size_t>(y1 - y0);
    thread_local std::vector<std::uint32_t> rowStart; // then each row's fill cursor
    thread_local std::vector<CrossingKey> crossings;
    // Crossings per row as differences (+1 on an edge's first row, -1 after its last), then
    // summed into the rows' first records.
    rowStart.assign(rows + 2, 0);
    std::size_t total = 0;
    for (const PolygonEdge& e : edges) {
        const std::int64_t first = std::max<std::int64_t>(e.y0, y0), last = std::min<std::int64_t>(e.y1, y1);
        if (first >= last)
            continue;
        total += static_cast<std::size_t>(last - first);
        ++rowStart[static_cast<std::size_t>(first - y0) + 1];
        --rowStart[static_cast<std::size_t>(last - y0) + 1];
    }
    if ((total > kMaxCrossings && total > 4 * edges.size() + 4096) || total >= UINT32_MAX)
        return false;
    std::uint32_t perRow = 0, start = 0;
    for (std::size_t r = 1; r <= rows; ++r) {
        perRow += rowStart[r];
        rowStart[r] = start;
        start += perRow;
    }
    // rowStart[r + 1] is row r's cursor: after the fill it is row r's end.
    crossings.resize(total);
    CrossingKey* const keys = crossings.data();
    for (const PolygonEdge& e : edges) {
        const std::int64_t first = std::max<std::int64_t>(e.y0, y0), last = std::min<std::int64_t>(e.y1, y1);
        if (first >= last)
            continue;
        std::uint32_t* cursor = &rowStart[static_cast<std::size_t>(first - y0) + 1];
        const CrossingKey down = e.direction > 0;
        // Most edges start on their first row and cross one row: their crossing is their top.
        if (first == e.y0 && last - first == 1) {
            keys[(*cursor)++] = Key(e.x0, down);
            continue;
        }
        ActiveEdge<std::int32_t> edge = ActivateCompact(e, first);
        for (std::int64_t y = first;;) {
            keys[(*cursor)++] = Key(edge.x, down);
            if (++y == last)
                break;
            Advance(edge);
            ++cursor;
        }
    }
    for (std::size_t r = 0; r < rows; ++r) {
        CrossingKey* const row = keys + rowStart[r];
        const std::size_t n = rowStart[r + 1] - rowStart[r];
        const int y = static_cast<int>(y0 + static_cast<std::int64_t>(r));
        if (n == 2) { // most rows: one span, by either rule
            const CrossingKey a = std::min(row[0], row[1]), b = std::max(row[0], row[1]);
            AddSpan(out, y, KeyX(a), KeyX(b));
            continue;
        }
        // A row of a large figure gathers its crossings in outline order, far from sorted.
        if (n > 64)
            std::sort(row, row + n);
        for (std::size_t i = 1; n <= 64 && i < n; ++i) {
            const CrossingKey moving = row[i];
            std::size_t j = i;
            for (; j > 0 && row[j - 1] > moving; --j)
                row[j] = row[j - 1];
            row[j] = moving;
        }
        EmitRowSpans(row, n, fillMode, y, out, KeyX, KeyDirection);
    }
    return true;
}

} // namespace

void RasterizePolygons(std::span<const POINT> points, std::span<const int> counts, int fillMode, int rowTop,
                       int rowBottom, std::vector<RowSpan>& out, std::vector<PolygonEdge>& edges) {
    edges.clear();
    edges.reserve(points.size());
    std::int32_t minY = INT32_MAX, maxY = INT32_MIN, minX = INT32_MAX, maxX = INT32_MIN;
    // Without a branch on the edge's direction, which goes either way about as often.
    auto add = [&](const POINT& a, const POINT& b) {
        if (a.y == b.y)
            return;
        const bool down = a.y < b.y;
        const std::int32_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        if (bottom <= rowTop || top >= rowBottom)
            return; // crosses none of the rows asked for
        minY = std::min(minY, top);
        maxY = std::max(maxY, bottom);
        minX = std::min({minX, a.x, b.x});
        maxX = std::max({maxX, a.x, b.x});
        edges.push_back({down ? a.x : b.x, top, down ? b.x : a.x, bottom, down ? 1 : -1});
    };
    std::size_t start = 0;
    for (int count : counts) {
        if (count < 0 || start + static_cast<std::size_t>(count) > points.size())
            break;
        const POINT* ring = points.data() + start;
        for (int i = 0; i + 1 < count; ++i)
            add(ring[i], ring[i + 1]);
        if (count > 0)
            add(ring[count - 1], ring[0]);
        start += static_cast<std::size_t>(count);
    }
    if (edges.empty())
        return;
    std::int64_t y0 = std::max<std::int64_t>(minY, rowTop), y1 = std::min<std::int64_t>(maxY, rowBottom);
    if (-kCompactLimit < minX && maxX < kCompactLimit && -kCompactLimit < minY && maxY < kCompactLimit) {
        if (FillRowsByCrossings(edges, fillMode, y0, y1, out))
            return;
        SortByFirstRow(edges, static_cast<int>(y0), static_cast<int>(y1));
        FillRows<std::int32_t>(edges, fillMode, y0, y1, out);
    } else {
        SortByFirstRow(edges, static_cast<int>(y0), static_cast<int>(y1));
        FillRows<std::int64_t>(edges, fillMode, y0, y1, out);
    }
}

namespace {

// The span of row y of the ellipse inscribed in [l, l + w) x [t, t + h).
bool EllipseRow(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h, std::int64_t y, std::int64_t& x0,
                std::int64_t& x1) {
    if (w <= 0 || h <= 0 || y < t || y >= t + h)
        return false;
    // Doubled coordinates: pixel centre 2x + 1, ellipse centre 2l + w, semi-axes w and h.
    const std::int64_t dy = 2 * y + 1 - (2 * t + h);
    if (dy * dy > h * h)
        return false;
    std::int64_t dxMax;
    if (w < (1 << 30) && h < (1 << 30)) {
        const __int128 ww = static_cast<__int128>(w) * w, hh = static_cast<__int128>(h) * h;
        const __int128 r = ww * (hh - static_cast<__int128>(dy) * dy); // need dx^2 h^2 <= r
        long double estimate = std::sqrt(static_cast<long double>(r)) / static_cast<long double>(h);
        dxMax = static_cast<std::int64_t>(estimate);
        while (static_cast<__int128>(dxMax + 1) * (dxMax + 1) * hh <= r)
            ++dxMax;
        while (dxMax > 0 && static_cast<__int128>(dxMax) * dxMax * hh > r)
            --dxMax;
    } else {
        long double fw = static_cast<long double>(w), fh = static_cast<long double>(h), fd = static_cast<long double>(dy);
        dxMax = static_cast<std::int64_t>(fw * std::sqrt(std::max<long double>(0, 1 - (fd * fd) / (fh * fh))));
    }
    // Pixel x is inside when |2x + 1 - (2l + w)| <= dxMax.
    const std::int64_t c = 2 * l + w;
    std::int64_t right = FloorDiv(static_cast<__int128>(c + dxMax - 1), 2); // largest x inside
    std::int64_t left = c - 1 - right;                                     // mirror image
    if (right < left)
        return false;
    x0 = left;
    x1 = right + 1;
    return true;
}

bool RoundBoxRow64(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, std::int64_t ew, std::int64_t eh,
                   std::int64_t y, std::int64_t& x0, std::int64_t& x1) {
    const std::int64_t w = r - l, h = b - t;
    if (w <= 0 || h <= 0 || y < t || y >= b)
        return false;
    ew = std::clamp<std::int64_t>(ew, 0, w);
    eh = std::clamp<std::int64_t>(eh, 0, h);
    if (ew < 2 || eh < 2) {
        x0 = l;
        x1 = r;
        return true;
    }
    const std::int64_t half = eh / 2;
    std::int64_t ey;
    if (y < t + half)
        ey = y;
    else if (y >= b - half)
        ey = y - (b - eh) + t;
    else {
        x0 = l;
        x1 = r;
        return true;
    }
    std::int64_t a0, a1;
    if (!EllipseRow(l, t, ew, eh, ey, a0, a1))
        return false;
    // The left corner's left edge, mirrored for the right corner.
    x0 = a0;
    x1 = r - (a0 - l);
    return x1 > x0;
}

} // namespace

bool RoundBoxRow(const RECT& box, int ellipseWidth, int ellipseHeight, int y, int& x0, int& x1) {
    std::int64_t a, b;
    if (!RoundBoxRow64(box.left, box.top, box.right, box.bottom, ellipseWidth, ellipseHeight, y, a, b))
        return false;
    x0 = ClampToInt(a);
    x1 = ClampToInt(b);
    return true;
}

bool RoundBoxOutlineRow(const RECT& box, int ew, int eh, int penWidth, int y, BoxRow& row) {
    std::int64_t a, b;
    if (!RoundBoxRow64(box.left, box.top, box.right, box.bottom, ew, eh, y, a, b))
        return false;
    std::int64_t c = 0, d = 0; // interior
    if (penWidth <= 1) {
        std::int64_t pa, pb, na, nb;
        bool up = RoundBoxRow64(box.left, box.top, box.right, box.bottom, ew, eh, y - 1, pa, pb);
        bool down = RoundBoxRow64(box.left, box.top, box.right, box.bottom, ew, eh, y + 1, na, nb);
        if (up && down) {
            c = std::max({a + 1, pa, na});
            d = std::min({b - 1, pb, nb});
        }
    } else {
        const std::int64_t p = penWidth;
        if (RoundBoxRow64(box.left + p, box.top + p, box.right - p, box.bottom - p, ew - 2 * p, eh - 2 * p, y, c, d)) {
            c = std::max(c, a);
            d = std::min(d, b);
        } else {
            c = d = 0;
        }
    }
    if (d <= c) {
        row = {ClampToInt(a), ClampToInt(b), 0, 0, 0, 0};
        return true;
    }
    row = {ClampToInt(a), ClampToInt(c), ClampToInt(d), ClampToInt(b), ClampToInt(c), ClampToInt(d)};
    return true;
}
