// A region: a set of pixels stored as y-x banded rectangles, as the original window system
// keeps them. The rectangles are sorted by top, then left; rectangles of one band share top
// and bottom and neither touch nor overlap; vertically adjacent bands with the same spans are
// merged, so equal pixel sets have equal rectangle lists (EqualRgn compares them directly).
// Coordinates are 32-bit; right and bottom are exclusive.
#pragma once

#include "platform/win32/WinTypes.h"

#include <span>
#include <vector>

class Region {
public:
    enum class Op { And, Or, Xor, Diff };

    Region() = default;
    explicit Region(const RECT& rect);
    static Region FromRects(std::span<const RECT> rects); // the union of the rectangles
    // Rectangles already in bands, top to bottom (rows of a rasterised figure): each band's
    // rectangles share top and bottom and come left to right; bands do not overlap. Touching
    // spans and identical adjacent bands are merged. Linear in the number of rectangles.
    static Region FromBands(std::span<const RECT> rects);

    bool IsEmpty() const { return m_rects.empty(); }
    bool IsRectangle() const { return m_rects.size() == 1; }
    // The bounding box; {0, 0, 0, 0} when empty.
    RECT Bounds() const;
    const std::vector<RECT>& Rects() const { return m_rects; }

    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    bool operator==(const Region& other) const;

    void Clear() { m_rects.clear(); }
    void SetRect(const RECT& rect);
    void Offset(int dx, int dy);
    [[nodiscard]] Region Combined(const Region& other, Op op) const;
    void Combine(const Region& other, Op op) { *this = Combined(other, op); }
    void Intersect(const RECT& rect) { Combine(Region(rect), Op::And); }
    void Subtract(const RECT& rect) { Combine(Region(rect), Op::Diff); }
    void Unite(const RECT& rect) { Combine(Region(rect), Op::Or); }

private:
    std::vector<RECT> m_rects;
};

// Helpers on rectangles, with the original's rules: an empty rectangle has right <= left or
// bottom <= top.
bool IsRectEmptyValue(const RECT& rect);
RECT IntersectRects(const RECT& a, const RECT& b); // {0,0,0,0} when they do not meet
