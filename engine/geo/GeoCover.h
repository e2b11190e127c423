// GeoCover: a union of geographic rectangles (the coverage of a data set, the areas of a query,
// the bearing intervals at which dangers lie ahead). The rectangles are kept as added; they may
// overlap and may cross the 180-degree meridian.
#pragma once

#include "engine/geo/GeoRect.h"

#include <cstddef>
#include <span>
#include <vector>

class GeoCover {
public:
    GeoCover() = default;
    explicit GeoCover(const GeoRect& rect) { add(rect); }

    // flags: 0 appends the rectangles as they are; no other value is defined.
    void add(const GeoRect& rect, int flags = 0);
    void add(const GeoCover& cover, int flags = 0);
    void clear() { m_rects.clear(); }
    // Makes this cover hold the same rectangles as source.
    void copy(const GeoCover& source);

    bool isEmpty() const { return m_rects.empty(); }
    std::size_t count() const { return m_rects.size(); }
    const GeoRect& operator[](std::size_t index) const { return m_rects[index]; }
    std::span<const GeoRect> rects() const { return m_rects; }
    auto begin() const { return m_rects.begin(); }
    auto end() const { return m_rects.end(); }

    // The smallest rectangle holding every rectangle: latitudes from the lowest to the highest, the
    // shortest longitude arc that holds every arc (across the 180-degree meridian when that is
    // shorter). An empty cover gives the whole world.
    GeoRect bounds() const;

private:
    std::vector<GeoRect> m_rects;
};

bool operator&(const GeoPoint& point, const GeoCover& cover);
bool operator&(const GeoRect& rect, const GeoCover& cover);
inline bool operator&(const GeoCover& cover, const GeoRect& rect) { return rect & cover; }
bool operator&(const GeoCover& a, const GeoCover& b);

// The parts of the cover inside the rectangle.
GeoCover operator*(const GeoRect& rect, const GeoCover& cover);
