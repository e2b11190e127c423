/*
 * Builds the search sectors as closed fans: both builders turn speed and time into a reach and
 * pass it with their own offsets to BuildRays.
 */
#include "src/safety/SectorPolygons.h"

#include "engine/geo/GeoPolygone.h"
#include "engine/geo/Geodesy.h"

#include <initializer_list>
#include <numbers>

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

// Points follow the order of offsetsDeg, so the offsets must ascend to keep the polygon clockwise.
// Seven offsets give nine points, as the position opens and closes the fan.
void BuildRays(TGeoPolygone& polygon, const GeoPoint& position, double courseRad, double reachNm,
               std::initializer_list<double> offsetsDeg) {
    polygon.clear();
    polygon.add(position);
    for (double offsetDeg : offsetsDeg) {
        GeoPoint end = position;
        DPC(position, &end, courseRad + offsetDeg * kRadPerDeg, reachNm);
        polygon.add(end);
    }
    polygon.add(position);
}

} // namespace

double SectorReachNm(double speedKn, double prognoseTimeH) {
    // 12 kn for 0.5 h reaches 6 nautical miles. NaN fails the comparison below and so becomes 0
    // too.
    const double reachNm = speedKn * prognoseTimeH;
    return reachNm > 0.0 ? reachNm : 0.0; // also NaN
}

void BuildSafetySectorPolygon(TGeoPolygone& polygon, const GeoPoint& position, double courseRad, double speedKn,
                              double prognoseTimeH) {
    BuildRays(polygon, position, courseRad, SectorReachNm(speedKn, prognoseTimeH),
              {-89.0, -60.0, -30.0, 0.0, 30.0, 60.0, 89.0});
}

void BuildDangerSectorPolygon(TGeoPolygone& polygon, const GeoPoint& position, double courseRad, double speedKn,
                              double prognoseTimeH) {
    BuildRays(polygon, position, courseRad, SectorReachNm(speedKn, prognoseTimeH), {-5.0, 0.0, 5.0});
}
