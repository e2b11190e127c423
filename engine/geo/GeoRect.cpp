/*
 * Tests, intersects and grows rectangles whose longitudes are arcs on a circle of 2^32 units.
 * Latitudes compare as plain signed numbers, but a longitude is first turned into its unsigned
 * distance east of an arc's west edge and then held against lonSpan, so an arc across the
 * 180-degree meridian needs no case of its own. Arcs that go all round are settled before that
 * arithmetic.
 */
#include "engine/geo/GeoRect.h"

#include <initializer_list>

namespace {

constexpr std::int64_t kTurn = std::int64_t{1} << 32;

// Offset of lon east of start along the circle, in [0, 2^32).
std::uint32_t eastOffset(std::int32_t start, std::int32_t lon) {
    // Unsigned subtraction wraps modulo 2^32: from 0x7FFFFFFF to 0x80000001 it gives 2, where a
    // signed one would overflow.
    return static_cast<std::uint32_t>(lon) - static_cast<std::uint32_t>(start);
}

bool latitudesMeet(const GeoRect& a, const GeoRect& b) { return a.min.lat <= b.max.lat && b.min.lat <= a.max.lat; }

} // namespace

bool operator&(const GeoPoint& point, const GeoRect& rect) {
    if (point.lat < rect.min.lat || point.lat > rect.max.lat)
        return false;
    return rect.coversAllLongitudes() || eastOffset(rect.min.lon, point.lon) <= rect.lonSpan();
}

bool operator&(const GeoRect& a, const GeoRect& b) {
    if (!latitudesMeet(a, b))
        return false;
    if (a.coversAllLongitudes() || b.coversAllLongitudes())
        return true;
    // Both tests are needed: with a = 10..20 inside b = 0..30, b's west edge is not in a, but a's
    // is in b.
    return eastOffset(a.min.lon, b.min.lon) <= a.lonSpan() || eastOffset(b.min.lon, a.min.lon) <= b.lonSpan();
}

int intersect(const GeoRect& a, const GeoRect& b, GeoRect out[2]) {
    if (!latitudesMeet(a, b))
        return 0;
    const std::int32_t south = a.min.lat > b.min.lat ? a.min.lat : b.min.lat;
    const std::int32_t north = a.max.lat < b.max.lat ? a.max.lat : b.max.lat;
    // The shifts below would cut an arc crossing the 180-degree meridian in two at the unit the
    // whole world leaves out.
    if (a.coversAllLongitudes()) {
        out[0] = {{b.min.lon, south}, {b.max.lon, north}};
        return 1;
    }
    if (b.coversAllLongitudes()) {
        out[0] = {{a.min.lon, south}, {a.max.lon, north}};
        return 1;
    }
    // Work east of a's west edge: a is [0, spanA]; b is [d, d + spanB] and, one turn back,
    // [d - 2^32, d + spanB - 2^32].
    const std::int64_t spanA = a.lonSpan();
    const std::int64_t d = eastOffset(a.min.lon, b.min.lon);
    const std::int64_t spanB = b.lonSpan();
    int count = 0;
    // With a = 0..100 and b from 90 eastward round to 10, d is 90 and spanB 2^32 - 80: the first
    // pass gives 90..100, the second 0..10.
    for (std::int64_t shift : {std::int64_t{0}, -kTurn}) {
        std::int64_t from = d + shift;
        std::int64_t to = from + spanB;
        if (from < 0)
            from = 0;
        if (to > spanA)
            to = spanA;
        // Equality stays: arcs touching at one meridian give a rectangle of zero width.
        if (from > to)
            continue;
        // a is read again after out[0] is written, so out must not overlap it.
        const auto west = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.min.lon) + static_cast<std::uint32_t>(from));
        const auto east = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.min.lon) + static_cast<std::uint32_t>(to));
        out[count++] = {{west, south}, {east, north}};
    }
    return count;
}

void GeoRect::include(const GeoPoint& point) {
    if (point.lat < min.lat)
        min.lat = point.lat;
    if (point.lat > max.lat)
        max.lat = point.lat;
    if (coversAllLongitudes() || eastOffset(min.lon, point.lon) <= lonSpan())
        return;
    // Outside the arc: extend whichever edge needs less.
    const std::uint32_t westward = eastOffset(point.lon, min.lon);
    const std::uint32_t eastward = eastOffset(max.lon, point.lon);
    // For the arc 0..10 and a point at -5, westward is 5 and eastward 2^32 - 15, so the west edge
    // moves; a tie also moves it.
    if (westward <= eastward)
        min.lon = point.lon;
    else
        max.lon = point.lon;
}
