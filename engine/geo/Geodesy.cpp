/*
 * Finds the distance and course between two points, and the point a course and distance lead to,
 * by converting units around one GeographicLib call each.
 */
#include "engine/geo/Geodesy.h"

#include "engine/geo/Angles.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

namespace {

const GeographicLib::Geodesic& wgs84() { return GeographicLib::Geodesic::WGS84(); }

} // namespace

int IPC(const GeoPoint& from, const GeoPoint& to, double* distNm, double* courseRad, void* /*reserved*/) {
    double metres = 0.0, azimuth1Deg = 0.0, azimuth2Deg = 0.0;
    if (from == to) {
        // No direction between coincident points: north, rather than the library's south.
        if (distNm)
            *distNm = 0.0;
        if (courseRad)
            *courseRad = 0.0;
        return 1;
    }
    wgs84().Inverse(nrm2deg(from.lat), nrm2deg(from.lon), nrm2deg(to.lat), nrm2deg(to.lon), metres, azimuth1Deg,
                    azimuth2Deg);
    if (distNm)
        *distNm = metres / kMetresPerNm;
    // The library's azimuth runs from -180 to 180 degrees; due west, -90, becomes 3 pi / 2.
    if (courseRad)
        *courseRad = radNormalized(deg2rad(azimuth1Deg));
    return 1;
}

int DPC(const GeoPoint& from, GeoPoint* out, double courseRad, double distNm, void* /*reserved*/) {
    if (!out || !std::isfinite(courseRad) || !std::isfinite(distNm))
        return 0;
    double latDeg = 0.0, lonDeg = 0.0;
    wgs84().Direct(nrm2deg(from.lat), nrm2deg(from.lon), rad2deg(courseRad), distNm * kMetresPerNm, latDeg, lonDeg);
    // Both coordinates of from have been read by now, so out may point at from to move a position
    // in place.
    out->lat = deg2nrm(latDeg);
    out->lon = deg2nrm(lonDeg);
    return 1;
}
