// The few geographic types and conversions navigation needs: positions as two int32 angles
// (2^31 = 180 degrees, longitude first) and the angle conversions of the sentence handlers.
// FIXME: replace with the chart engine's geography (engine/geo) once it is available.
#pragma once

#include <algorithm>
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
inline double nrm2rad(std::int32_t units) { return units * (std::numbers::pi / 2147483648.0); }
inline std::int32_t rad2nrm(double radians) { return WrapUnits(radians * (2147483648.0 / std::numbers::pi)); }

// Great-circle computations on a sphere of one arc minute per nautical mile.
// FIXME: the engine's IPC/DPC on the WGS 84 ellipsoid replace these.
inline int IPC(const GeoPoint& from, const GeoPoint& to, double* distNm, double* courseRad) {
    double lat1 = nrm2rad(from.lat), lat2 = nrm2rad(to.lat);
    double dlon = nrm2rad(static_cast<std::int32_t>(static_cast<std::uint32_t>(to.lon) - static_cast<std::uint32_t>(from.lon)));
    double a = std::sin((lat2 - lat1) / 2), b = std::sin(dlon / 2);
    double h = a * a + std::cos(lat1) * std::cos(lat2) * b * b;
    double angle = 2 * std::asin(std::sqrt(std::min(1.0, h)));
    double course = std::atan2(std::sin(dlon) * std::cos(lat2),
                               std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon));
    if (course < 0)
        course += 2 * std::numbers::pi;
    if (distNm)
        *distNm = angle * (180.0 / std::numbers::pi) * 60.0;
    if (courseRad)
        *courseRad = angle == 0 ? 0.0 : course;
    return 1;
}

inline int DPC(const GeoPoint& from, GeoPoint* out, double courseRad, double distNm) {
    if (!out || !std::isfinite(courseRad) || !std::isfinite(distNm))
        return 0;
    double angle = distNm / 60.0 * (std::numbers::pi / 180.0);
    double lat1 = nrm2rad(from.lat), lon1 = nrm2rad(from.lon);
    double lat2 = std::asin(std::sin(lat1) * std::cos(angle) + std::cos(lat1) * std::sin(angle) * std::cos(courseRad));
    double lon2 = lon1 + std::atan2(std::sin(courseRad) * std::sin(angle) * std::cos(lat1),
                                    std::cos(angle) - std::sin(lat1) * std::sin(lat2));
    *out = GeoPoint{rad2nrm(lon2), rad2nrm(lat2)};
    return 1;
}

} // namespace navgeo
