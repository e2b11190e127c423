// GeoPoint: a geographic position in the engine's normalized angles, 2^31 units = 180 degrees
// (one unit is about 8.4e-8 degrees, 9.3 mm of latitude). Longitude first, east positive, and it
// wraps: 0x80000000 is the 180-degree meridian. Latitude north positive, within +-0x40000000.
#pragma once

#include <cstdint>

struct GeoPoint {
    std::int32_t lon = 0;
    std::int32_t lat = 0;

    friend constexpr bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

// The signed difference a - b of two normalized angles, wrapped into [-2^31, 2^31): the short way
// round for longitudes and bearings.
constexpr std::int32_t nrmDiff(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A latitude within the poles (+-90 degrees). Every int32 is a longitude, but not a latitude:
// readers of outside positions refuse the others, which no course or distance can be taken from.
inline constexpr std::int32_t kMaxLatitudeNrm = 0x40000000;
constexpr bool IsLatitude(std::int32_t lat) { return lat >= -kMaxLatitudeNrm && lat <= kMaxLatitudeNrm; }
