// The geodesy and plane the route model works in: the chart engine's inverse and direct
// computations on the ellipsoid (distances in nautical miles, courses in radians clockwise
// from north), and a local plane around a position in which turns, channel corners and nearest
// searches are computed, so that legs across the 180-degree meridian and at high latitude
// measure right.
#pragma once

#include "engine/geo/Angles.h"
#include "engine/geo/GeoPoint.h"
#include "engine/geo/GeoRect.h"

#include <cstdint>
#include <string>

namespace RouteGeo {

using ::kPi;
constexpr double kNmPerMetre = 0.0005399568034557236; // 1 / 1852

struct Vector {
    double distNm;
    double courseRad;
};

// Distance and initial course from one position to another.
Vector Inverse(const GeoPoint& from, const GeoPoint& to);
// The position at a course and distance from a position.
GeoPoint Direct(const GeoPoint& from, double courseRad, double distNm);

// a - b reduced to -pi..pi as the voyage computations do it: each angle scaled to a signed
// 32-bit integer ((2^31 - 1) / pi units per radian, truncated, taken modulo 2^32), subtracted
// with wrap-around, scaled back.
double ReducedDifference(double aRad, double bRad);

// b - a of two engine longitudes with 32-bit wrap-around: the short way across 180 degrees.
std::int32_t LonDifference(std::int32_t a, std::int32_t b);

// A plane tangent at an origin, x east and y north in nautical miles (equirectangular scaled
// by the cosine of the origin's latitude). Accurate to well below a metre within a few miles
// of the origin; further away it still orders distances sensibly for hit-testing.
class TLocalPlane {
public:
    struct Point {
        double x;
        double y;
    };
    explicit TLocalPlane(const GeoPoint& origin);
    Point ToPlane(const GeoPoint& position) const;
    GeoPoint FromPlane(const Point& point) const;

private:
    GeoPoint m_origin;
    double m_originLatRad;
    double m_nmPerLonUnit;
    double m_nmPerLatUnit;
};

} // namespace RouteGeo

namespace RouteGeo {

// The rectangle with the given south-west and north-east corners (west may lie east of east
// for a rectangle across 180 degrees).
GeoRect RectOf(const GeoPoint& southWest, const GeoPoint& northEast);
GeoPoint SouthWestOf(const GeoRect& rect);
GeoPoint NorthEastOf(const GeoRect& rect);
// The bounding rectangle of a segment, the short way round in longitude.
GeoRect BoundsOf(const GeoPoint& a, const GeoPoint& b);
bool Inside(const GeoPoint& position, const GeoRect& rect);
bool Overlap(const GeoRect& a, const GeoRect& b);

// The chart engine's text of a stored latitude or longitude ("53 17.364000 N"), which reads back
// to the same value; empty when the value cannot be written.
std::string LatitudeText(std::int32_t lat);
std::string LongitudeText(std::int32_t lon);
// The same as the position read-outs show it: degrees, minutes to three decimals and the
// hemisphere ("10\xB030.000'N", "1\xB030.000'E"), without leading blanks.
std::string LatitudeReadout(std::int32_t lat);
std::string LongitudeReadout(std::int32_t lon);

} // namespace RouteGeo
