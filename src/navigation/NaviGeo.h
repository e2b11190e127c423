// The few geographic types and conversions navigation needs: positions as two int32 angles
// (2^31 = 180 degrees, longitude first) and the angle conversions of the sentence handlers.
// FIXME: replace with the chart engine's geography (engine/geo) once it is available.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

struct GeoPoint {
    std::int32_t lon;
    std::int32_t lat;
    friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

namespace navgeo {

// Wraps a whole number of angle units into int32 (2^31 units = 180 degrees, so +180 is -180).
inline std::int32_t WrapUnits(double units) {
    double rounded = std::nearbyint(units);
    double wrapped = std::fmod(rounded, 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

inline double deg2rad(double degrees) { return degrees * (std::numbers::pi / 180.0); }
inline double rad2deg(double radians) { return radians * (180.0 / std::numbers::pi); }
inline std::int32_t deg2nrm(double degrees) { return WrapUnits(degrees * (2147483648.0 / 180.0)); }
inline std::int32_t min2nrm(double minutes) { return WrapUnits(minutes * (2147483648.0 / 10800.0)); }
inline double nrm2deg(std::int32_t units) { return units * (180.0 / 2147483648.0); }

} // namespace navgeo
