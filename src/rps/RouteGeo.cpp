/*
 * Converts between positions, courses, plane coordinates and text, with positions in engine
 * angles. Longitudes are subtracted as 32-bit integers whose overflow is the wrap at 180 degrees;
 * TLocalPlane and BoundsOf rely on this through LonDifference. Latitudes do not wrap and are
 * compared or clamped instead. The free functions keep no state, and a TLocalPlane holds just its
 * origin and values derived from it at construction.
 */
#include "src/rps/RouteGeo.h"

#include "engine/geo/CoordText.h"
#include "engine/geo/Geodesy.h"

#include <algorithm>
#include <cmath>

namespace RouteGeo {

namespace {

constexpr double kRadPerUnit = kPi / 2147483648.0; // engine angle: 2^31 = 180 degrees
// WGS 84, in nautical miles.
constexpr double kSemiMajorNm = 6378137.0 / 1852.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kEccentricity2 = kFlattening * (2 - kFlattening);
// ReducedDifference's own scale, with 2^31 - 1 units for pi; kRadPerUnit counts 2^31, so the two
// are not interchangeable.
constexpr double kUnitsPerRadian = 683565275.2581217;  // (2^31 - 1) / pi
constexpr double kRadiansPerUnit = 1.462918079948384e-09;

std::int32_t ScaledAngle(double rad) {
    if (!std::isfinite(rad)) // no course between positions that are not on the earth
        return 0;
    // Truncated toward zero, then taken modulo 2^32: fmod keeps huge angles defined.
    const double units = std::trunc(std::fmod(rad * kUnitsPerRadian, 4294967296.0));
    return std::int32_t(std::uint32_t(std::int64_t(units)));
}

std::int32_t Clamped(double units) {
    return std::int32_t(std::clamp(std::llround(units), -2147483647LL, 2147483647LL));
}

} // namespace

Vector Inverse(const GeoPoint& from, const GeoPoint& to) {
    Vector v{0.0, 0.0};
    IPC(from, to, &v.distNm, &v.courseRad, nullptr);
    return v;
}

GeoPoint Direct(const GeoPoint& from, double courseRad, double distNm) {
    GeoPoint out = from;
    DPC(from, &out, courseRad, distNm, nullptr);
    return out;
}

double ReducedDifference(double aRad, double bRad) {
    // For 10 minus 350 degrees the units are 119,304,647 and 4,175,662,646; their difference wraps
    // to 238,609,297, about 20 degrees.
    const std::int32_t diff = std::int32_t(std::uint32_t(ScaledAngle(aRad)) - std::uint32_t(ScaledAngle(bRad)));
    return diff * kRadiansPerUnit;
}

std::int32_t LonDifference(std::int32_t a, std::int32_t b) {
    // Unsigned, because signed overflow would be undefined. From 179 E (2,135,553,183) to 179 W
    // (-2,135,553,183) the result is 23,860,930, about 2 degrees eastward.
    return std::int32_t(std::uint32_t(b) - std::uint32_t(a));
}

// Scaled by the ellipsoid's radii of curvature at the origin (meridian M, prime vertical N), so
// that distances and courses at the origin are true.
TLocalPlane::TLocalPlane(const GeoPoint& origin) : m_origin(origin), m_originLatRad(origin.lat * kRadPerUnit) {
    const double sinLat = std::sin(m_originLatRad);
    const double w2 = 1 - kEccentricity2 * sinLat * sinLat;
    const double meridianNm = kSemiMajorNm * (1 - kEccentricity2) / (w2 * std::sqrt(w2));
    const double primeVerticalNm = kSemiMajorNm / std::sqrt(w2);
    // The cosine is kept above zero because FromPlane divides by this scale, even at a pole. At 60
    // N a degree of longitude comes to about 30.1 miles, a degree of latitude to about 60.2.
    m_nmPerLonUnit = kRadPerUnit * primeVerticalNm * std::max(std::cos(m_originLatRad), 1e-9);
    m_nmPerLatUnit = kRadPerUnit * meridianNm;
}

TLocalPlane::Point TLocalPlane::ToPlane(const GeoPoint& position) const {
    // The latitude difference is taken in double: from pole to pole it is 2^31 units, one more
    // than an int32 holds.
    return {LonDifference(m_origin.lon, position.lon) * m_nmPerLonUnit,
            (double(position.lat) - m_origin.lat) * m_nmPerLatUnit};
}

GeoPoint TLocalPlane::FromPlane(const Point& point) const {
    const double lon = double(m_origin.lon) + point.x / m_nmPerLonUnit;
    // Longitudes wrap across 180 degrees; latitudes stay within the poles.
    const std::int64_t lonUnits = std::llround(lon);
    // Keeping the low 32 bits does the wrap: 2,147,483,658, ten units past 180 degrees, becomes
    // -2,147,483,638.
    const std::int32_t wrapped = std::int32_t(std::uint32_t(std::uint64_t(lonUnits)));
    const double lat = std::clamp(double(m_origin.lat) + point.y / m_nmPerLatUnit, -1073741824.0, 1073741824.0);
    return {wrapped, Clamped(lat)};
}

} // namespace RouteGeo

namespace RouteGeo {

GeoRect RectOf(const GeoPoint& southWest, const GeoPoint& northEast) {
    return {southWest, northEast};
}

GeoPoint SouthWestOf(const GeoRect& rect) {
    return rect.min;
}

GeoPoint NorthEastOf(const GeoRect& rect) {
    return rect.max;
}

GeoRect BoundsOf(const GeoPoint& a, const GeoPoint& b) {
    // With a at 179 E and b at 179 W, a is the western end, so the rectangle's min longitude is
    // numerically greater than its max.
    const bool aWest = LonDifference(a.lon, b.lon) >= 0;
    return {{aWest ? a.lon : b.lon, std::min(a.lat, b.lat)}, {aWest ? b.lon : a.lon, std::max(a.lat, b.lat)}};
}

bool Inside(const GeoPoint& position, const GeoRect& rect) {
    return position & rect;
}

bool Overlap(const GeoRect& a, const GeoRect& b) {
    return a & b;
}

} // namespace RouteGeo

namespace {

constexpr int kStoredForm = 0;
constexpr int kReadoutForm = 1; // thousandths of a minute

std::string CoordText(std::int32_t value, unsigned letters, std::uint32_t range, int form = kStoredForm) {
    char buffer[kCoordTextMax + 1] = {};
    if (!_crd2str(value, buffer, _apszgpFormat[form], letters, range, 3, 90, 60, form == kStoredForm ? 100 : 1000))
        return {};
    const char* text = buffer;
    // Only read-outs lose their leading blanks; the stored form is returned exactly as the engine
    // wrote it.
    while (form != kStoredForm && *text == ' ')
        ++text;
    return text;
}

} // namespace

std::string RouteGeo::LatitudeText(std::int32_t lat) {
    return CoordText(lat, kLatitudeLetters, kLatitudeRange);
}

std::string RouteGeo::LongitudeText(std::int32_t lon) {
    return CoordText(lon, kLongitudeLetters, kLongitudeRange);
}

std::string RouteGeo::LatitudeReadout(std::int32_t lat) {
    return CoordText(lat, kLatitudeLetters, kLatitudeRange, kReadoutForm);
}

std::string RouteGeo::LongitudeReadout(std::int32_t lon) {
    return CoordText(lon, kLongitudeLetters, kLongitudeRange, kReadoutForm);
}
