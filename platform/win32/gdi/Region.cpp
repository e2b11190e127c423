/*
 * Does set arithmetic on pixel areas held as sorted, banded rectangles. Combined cuts both
 * operands into horizontal slabs at each top and bottom, SpansAt reads the x spans of a slab,
 * CombineSpans applies the operation to them, and AppendBand stores the result, merging it with
 * the band above when possible. That merging keeps the list canonical, which operator== relies on.
 * FromBands takes a shorter way for rows already in order.
 */
#include "platform/win32/gdi/Region.h"

#include <algorithm>
#include <cstdint>

namespace {

// A half-open x interval, [left, right), like the horizontal extent of a RECT.
struct Span {
    LONG left;
    LONG right;
};

// The x spans of a banded rectangle list in the band that contains [y0, y1). `start` is a
// cursor for calls with increasing y0: bands wholly above y0 are skipped for good.
void SpansAt(const std::vector<RECT>& rects, LONG y0, std::size_t& start, std::vector<Span>& out) {
    out.clear();
    while (start < rects.size() && rects[start].bottom <= y0)
        ++start;
    // Testing y0 alone is enough, because Combined cuts at each band edge and so no band starts or
    // ends inside a slab.
    for (std::size_t i = start; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        if (r.top > y0)
            break;
        if (y0 < r.bottom)
            out.push_back({r.left, r.right});
    }
}

// The cursor only moves forward, so x must not decrease between calls and the spans must be sorted
// and disjoint.
bool Inside(const std::vector<Span>& spans, std::size_t& cursor, LONG x) {
    while (cursor < spans.size() && spans[cursor].right <= x)
        ++cursor;
    return cursor < spans.size() && spans[cursor].left <= x;
}

// Combines two sorted span lists by the operation.
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Region::Op op, std::vector<Span>& out) {
    out.clear();
    std::vector<LONG> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (const Span& s : a) {
        xs.push_back(s.left);
        xs.push_back(s.right);
    }
    for (const Span& s : b) {
        xs.push_back(s.left);
        xs.push_back(s.right);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::size_t ca = 0, cb = 0;
    // Membership can't change between two neighbouring cuts, so testing the left end decides the
    // whole piece. For [0, 10) and [5, 15) the cuts are 0, 5, 10, 15; Xor keeps [0, 5) and [10,
    // 15), while Or keeps all three pieces and joins them into [0, 15).
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        LONG x = xs[i];
        bool inA = Inside(a, ca, x);
        bool inB = Inside(b, cb, x);
        bool in = false;
        switch (op) {
        case Region::Op::And: in = inA && inB; break;
        case Region::Op::Or: in = inA || inB; break;
        case Region::Op::Xor: in = inA != inB; break;
        case Region::Op::Diff: in = inA && !inB; break;
        }
        if (!in)
            continue;
        // Joining pieces that touch keeps the spans of a band apart, as the canonical form
        // demands.
        if (!out.empty() && out.back().right == x)
            out.back().right = xs[i + 1];
        else
            out.push_back({x, xs[i + 1]});
    }
}

// Bands must arrive top to bottom. lastBandStart is the index of the newest band's first
// rectangle; the caller starts it at 0 with an empty list and passes the same variable each time.
void AppendBand(std::vector<RECT>& rects, std::size_t& lastBandStart, LONG top, LONG bottom,
                const std::vector<Span>& spans) {
    // An empty band stores nothing and leaves a gap; the next band's top then differs from the
    // stored bottom, so the two are not merged across it.
    if (spans.empty())
        return;
    // Merge with the previous band when it ends here and has the same spans.
    std::size_t previousCount = rects.size() - lastBandStart;
    if (previousCount == spans.size() && previousCount > 0 && rects[lastBandStart].bottom == top) {
        bool same = true;
        for (std::size_t i = 0; i < spans.size() && same; ++i)
            same = rects[lastBandStart + i].left == spans[i].left && rects[lastBandStart + i].right == spans[i].right;
        if (same) {
            for (std::size_t i = lastBandStart; i < rects.size(); ++i)
                rects[i].bottom = bottom;
            return;
        }
    }
    lastBandStart = rects.size();
    for (const Span& s : spans)
        rects.push_back({s.left, top, s.right, bottom});
}

} // namespace

bool IsRectEmptyValue(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Rectangles that only touch do not meet: [0, 10) and [10, 20) give left 10 and right 10, which is
// empty and becomes all zeros.
RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (IsRectEmptyValue(r))
        return {0, 0, 0, 0};
    return r;
}

Region::Region(const RECT& rect) { SetRect(rect); }

void Region::SetRect(const RECT& rect) {
    m_rects.clear();
    // An empty rectangle leaves the region empty, so IsEmpty can rely on the list's size alone.
    if (!IsRectEmptyValue(rect))
        m_rects.push_back(rect);
}

Region Region::FromBands(std::span<const RECT> rects) {
    Region result;
    std::size_t lastBandStart = 0;
    std::vector<Span> spans;
    std::size_t i = 0;
    while (i < rects.size()) {
        const LONG top = rects[i].top, bottom = rects[i].bottom;
        spans.clear();
        // The first rectangle always matches its own top and bottom, so each outer pass consumes
        // at least one and the loop ends.
        for (; i < rects.size() && rects[i].top == top && rects[i].bottom == bottom; ++i) {
            const RECT& r = rects[i];
            if (r.right <= r.left)
                continue;
            // Spans [0, 5) and [5, 9) become [0, 9). The max keeps the wider end when a span lies
            // inside the one before it.
            if (!spans.empty() && r.left <= spans.back().right)
                spans.back().right = std::max(spans.back().right, r.right);
            else
                spans.push_back({r.left, r.right});
        }
        if (bottom > top)
            AppendBand(result.m_rects, lastBandStart, top, bottom, spans);
    }
    return result;
}

// Accepts rectangles in any order, overlapping or empty. Each union works through the region built
// so far, so FromBands is the cheaper choice for rows that are already sorted.
Region Region::FromRects(std::span<const RECT> rects) {
    Region result;
    for (const RECT& r : rects)
        result.Unite(r);
    return result;
}

RECT Region::Bounds() const {
    if (m_rects.empty())
        return {0, 0, 0, 0};
    // The sort order gives the top from the first rectangle and the bottom from the last; left and
    // right can come from any band and need the scan.
    RECT box = m_rects.front();
    box.bottom = m_rects.back().bottom;
    for (const RECT& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    return box;
}

bool Region::Contains(int x, int y) const {
    for (const RECT& r : m_rects) {
        // Bands are sorted by top, so once one starts below y no later one can contain the point.
        if (r.top > y)
            return false;
        if (y < r.bottom && x >= r.left && x < r.right)
            return true;
    }
    return false;
}

bool Region::Intersects(const RECT& rect) const {
    if (IsRectEmptyValue(rect))
        return false;
    for (const RECT& r : m_rects) {
        if (r.top >= rect.bottom)
            return false;
        if (!IsRectEmptyValue(IntersectRects(r, rect)))
            return true;
    }
    return false;
}

bool Region::operator==(const Region& other) const {
    if (m_rects.size() != other.m_rects.size())
        return false;
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        const RECT& a = m_rects[i];
        const RECT& b = other.m_rects[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

// One shift for all rectangles keeps their order and gaps, so no rebuilding is needed. The sums
// are not range-checked; the caller must make sure they fit, as OffsetRgn does.
void Region::Offset(int dx, int dy) {
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

Region Region::Combined(const Region& other, Op op) const {
    // Fast paths for the common cases of window clipping.
    if (op == Op::And && (IsEmpty() || other.IsEmpty()))
        return Region();
    if (other.IsEmpty())
        return op == Op::And ? Region() : *this;
    // With nothing on the left side, Or and Xor leave the other operand, and Diff leaves nothing.
    if (IsEmpty())
        return (op == Op::Or || op == Op::Xor) ? other : Region();
    if (op == Op::And && IsRectangle() && other.IsRectangle()) {
        Region r;
        r.SetRect(IntersectRects(m_rects[0], other.m_rects[0]));
        return r;
    }

    // Rows [0, 10) and [5, 15) give the cuts 0, 5, 10, 15 and so three slabs, each with a fixed
    // set of spans in both operands.
    std::vector<LONG> ys;
    ys.reserve(2 * (m_rects.size() + other.m_rects.size()));
    for (const RECT& r : m_rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const RECT& r : other.m_rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    Region result;
    std::size_t lastBandStart = 0;
    std::vector<Span> a, b, combined;
    // Each operand has its own cursor, valid because ys is walked in ascending order.
    std::size_t cursorA = 0, cursorB = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        SpansAt(m_rects, ys[i], cursorA, a);
        SpansAt(other.m_rects, ys[i], cursorB, b);
        CombineSpans(a, b, op, combined);
        AppendBand(result.m_rects, lastBandStart, ys[i], ys[i + 1], combined);
    }
    return result;
}
