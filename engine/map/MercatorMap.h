// "TPv50Map": Mercator on the sphere of radius 6,378,388 m (the sphere of the chart catalogue),
// scaled to be true at the centre's latitude:
//   x = R cos(lat0) (lon - lon0) p / N,   y = R cos(lat0) (atanh(sin lat) - atanh(sin lat0)) p / N
// pixels, with N the scale denominator and p the device's pixels per metre (x and y apart).
#pragma once

#include "engine/map/Map.h"

namespace Geo {

inline constexpr double kMercatorSphereRadiusM = 6378388.0;

// The sphere's Mercator ordinate in units of R: atanh(sin lat) = ln tan(pi/4 + lat/2); and back.
double mercatorY(double latRad);
double mercatorLat(double yOverR);

class TMercatorMap final : public TMap {
public:
    TMercatorMap(std::int32_t scale, const GeoPoint& centre, double halfXmm, double halfYmm, double pixelsPerMetreX,
                 double pixelsPerMetreY, TWin* win);

    bool geoToPlane(const GeoPoint* in, POINT* out, int count) const override;
    bool planeToGeo(const POINT* in, GeoPoint* out, int count) const override;
    bool planeRectsToGeo(const RECT* in, GeoRect* out, int count) const override;
    void geoToPlaneExact(const GeoPoint& point, double& x, double& y) const override;
    double lonOffsetToPlaneX(std::int64_t lonOffset) const override { return static_cast<double>(lonOffset) * m_xPerNrm; }
    bool mercatorAffine(MercatorAffine& out) const override;

private:
    double m_xPerNrm;     // plane x pixels per unit of longitude
    double m_yPerR;       // plane y pixels per unit of mercatorY
    double m_centreY;     // mercatorY of the centre's latitude
};

} // namespace Geo
