// The plane of chart cell geometry: spherical Mercator in integer units chosen so that x is
// the longitude in engine angle units (2^31 = 180 degrees) and y the Mercator ordinate
// asinh(tan(latitude)) in the same units. x converts back exactly; y to within one unit of
// latitude. The plane ends at +-85.05 degrees, where y reaches the int32 range.
// Metres on the sphere of the chart catalogue (R = 6,378,388 m) are plane units times
// R * pi / 2^31.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

struct TPlanePoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TPlanePoint&, const TPlanePoint&) = default;
};

struct TPlaneRect {
    int32_t xmin = 0, ymin = 0, xmax = -1, ymax = -1;   // empty by default
    bool IsEmpty() const { return xmin > xmax || ymin > ymax; }
    bool Meets(const TPlaneRect& other) const {
        return !IsEmpty() && !other.IsEmpty() && xmin <= other.xmax && other.xmin <= xmax && ymin <= other.ymax &&
               other.ymin <= ymax;
    }
    bool Contains(const TPlaneRect& other) const {
        return !other.IsEmpty() && xmin <= other.xmin && other.xmax <= xmax && ymin <= other.ymin && other.ymax <= ymax;
    }
    void Add(TPlanePoint p) {
        if (IsEmpty()) {
            xmin = xmax = p.x;
            ymin = ymax = p.y;
            return;
        }
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    void Add(const TPlaneRect& r) {
        if (r.IsEmpty())
            return;
        Add(TPlanePoint{r.xmin, r.ymin});
        Add(TPlanePoint{r.xmax, r.ymax});
    }
    friend bool operator==(const TPlaneRect&, const TPlaneRect&) = default;
};

namespace CellPlane {

constexpr double kUnitsPerRadian = 2147483648.0 / std::numbers::pi;
constexpr double kEarthRadiusM = 6378388.0;
constexpr double kMetresPerUnit = kEarthRadiusM / kUnitsPerRadian;

inline int32_t ClampToInt32(double v) {
    v = std::round(v);
    return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

// Longitude in engine angle units to plane x: the same number.
inline int32_t XOfLonNrm(int32_t lonNrm) { return lonNrm; }
inline int32_t YOfLatRad(double latRad) { return ClampToInt32(std::asinh(std::tan(latRad)) * kUnitsPerRadian); }
inline double LatRadOfY(int32_t y) { return std::atan(std::sinh(y / kUnitsPerRadian)); }

inline int32_t LonNrmOfDeg(double lonDeg) {
    // 180 degrees east is the same meridian as 180 west: wrap rather than clamp.
    double units = std::round(lonDeg / 180.0 * 2147483648.0);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(units)));
}

inline TPlanePoint FromDegrees(double lonDeg, double latDeg) {
    return {LonNrmOfDeg(lonDeg), YOfLatRad(latDeg * std::numbers::pi / 180.0)};
}
inline double LonDegOfX(int32_t x) { return x * 180.0 / 2147483648.0; }
inline double LatDegOfY(int32_t y) { return LatRadOfY(y) * 180.0 / std::numbers::pi; }

}  // namespace CellPlane
