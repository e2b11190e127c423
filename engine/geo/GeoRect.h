// GeoRect: a geographic rectangle {min (west, south), max (east, north)}. Its longitudes are an arc
// from min.lon eastward to max.lon, so a rectangle whose west edge lies east of its east edge
// crosses the 180-degree meridian; an east edge of 0x80000000 is that meridian. Latitudes are a
// plain signed interval. The same form holds bearing intervals {first, -1, last, 1}.
#pragma once

#include "engine/geo/GeoPoint.h"

#include <cstdint>

struct GeoRect {
    GeoPoint min;
    GeoPoint max;

    // Every position: longitudes all round, latitudes pole to pole.
    static constexpr GeoRect wholeWorld() {
        return {{static_cast<std::int32_t>(0x80000001u), static_cast<std::int32_t>(0xC0000000u)},
                {0x7FFFFFFF, 0x40000000}};
    }
    static constexpr GeoRect ofPoint(const GeoPoint& point) { return {point, point}; }

    // The eastward extent of the longitude arc in units (0 for a single meridian).
    constexpr std::uint32_t lonSpan() const {
        return static_cast<std::uint32_t>(max.lon) - static_cast<std::uint32_t>(min.lon);
    }
    // True when the arc goes all round: the whole world's arc leaves out only the one unit at the
    // 180-degree meridian, which counts as inside.
    constexpr bool coversAllLongitudes() const { return lonSpan() >= 0xFFFFFFFEu; }
    constexpr bool crossesAntimeridian() const { return min.lon > max.lon; }
    constexpr bool hasLatitudes() const { return min.lat <= max.lat; }

    // Grows the rectangle to hold the point, along the shorter way in longitude.
    void include(const GeoPoint& point);

    friend constexpr bool operator==(const GeoRect&, const GeoRect&) = default;
};

// Point in rectangle, edges included.
bool operator&(const GeoPoint& point, const GeoRect& rect);
inline bool operator&(const GeoRect& rect, const GeoPoint& point) { return point & rect; }
// Rectangles that share at least one position (touching edges count).
bool operator&(const GeoRect& a, const GeoRect& b);

// Intersection of two rectangles: 0, 1 or 2 rectangles (two when the longitude arcs meet at both
// ends, as a long arc and one across its gap). Returns the count written into out.
int intersect(const GeoRect& a, const GeoRect& b, GeoRect out[2]);
