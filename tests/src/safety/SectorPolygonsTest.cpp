/*
 * Checks the polygons built ahead of a vessel for the safety fan and the danger sector, and the
 * reach they are built with. Each polygon is walked from the position along its ray ends and back,
 * and every ray end is measured independently with GeographicLib on the WGS84 ellipsoid. The same
 * ring is then checked for direction, because the later clipping depends on it.
 */
#include "src/safety/SectorPolygons.h"

#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

double ToDeg(std::int32_t nrm) {
    return nrm2rad(nrm) / kRadPerDeg;
}

using TBuild = void (*)(TGeoPolygone&, const GeoPoint&, double, double, double);

// One polygon to build, with the bearings expected from port to starboard: 89 degrees either side
// of the course for the safety fan, 5 for the danger sector.
struct FanCase {
    const char* name;
    TBuild build;
    double courseDeg;
    std::vector<double> bearingsDeg; // true bearings of the ray ends, port first
};

TEST(SectorPolygons, RaysReachSpeedTimesLookAheadAtTheirBearingsAndRunClockwise) {
    const FanCase cases[] = {
        {"safety fan, course 0", BuildSafetySectorPolygon, 0.0, {271, 300, 330, 0, 30, 60, 89}},
        {"safety fan, course 170", BuildSafetySectorPolygon, 170.0, {81, 110, 140, 170, 200, 230, 259}},
        {"danger sector, course 0", BuildDangerSectorPolygon, 0.0, {355, 0, 5}},
        {"danger sector, course 358", BuildDangerSectorPolygon, 358.0, {353, 358, 3}},
    };
    const GeoPoint position{deg2nrm(-76.45), deg2nrm(38.97)};
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGeoPolygone polygon;
        polygon.add(GeoPoint{0, 0}); // replaced, not appended to
        c.build(polygon, position, c.courseDeg * kRadPerDeg, 6.0, 10.0 / 60.0);
        // The position stands at both ends of the list, so seven rays give 9 points and three rays
        // give 5.
        ASSERT_EQ(polygon.count(), static_cast<int>(c.bearingsDeg.size()) + 2);
        EXPECT_EQ(polygon.head()->point, position);
        EXPECT_EQ(polygon.tail()->point, position) << "closed by the position";
        // Starts after the head, which is the position itself and has no bearing from there.
        const TLGeoPoint* node = TGeoPolygone::next(polygon.head());
        for (double expectedDeg : c.bearingsDeg) {
            double metres = 0.0, azimuthDeg = 0.0, backDeg = 0.0;
            // Inverse takes latitude before longitude, the reverse of the order in GeoPoint.
            wgs84.Inverse(ToDeg(position.lat), ToDeg(position.lon), ToDeg(node->point.lat), ToDeg(node->point.lon),
                          metres, azimuthDeg, backDeg);
            // Points are whole normalized angles (about 9 mm): 2 cm and 0.001 degrees at 1 NM.
            EXPECT_NEAR(metres / 1852.0, 1.0, 1e-5) << "6 kn for 10 min";
            // The remainder folds whole turns away: an azimuth of -89 against an expected 271
            // differs by -360, which becomes 0.
            EXPECT_NEAR(std::remainder(azimuthDeg - expectedDeg, 360.0), 0.0, 1e-3) << expectedDeg;
            node = TGeoPolygone::next(node);
        }
        // Shoelace over (lon, lat): negative for a clockwise ring with north up.
        double twiceArea = 0.0;
        // Stops at the last node, which has no next. No closing edge needs adding, since the tail
        // repeats the position.
        for (const TLGeoPoint* a = polygon.head(); TGeoPolygone::next(a) != nullptr; a = TGeoPolygone::next(a)) {
            const GeoPoint& p = a->point;
            const GeoPoint& q = TGeoPolygone::next(a)->point;
            twiceArea += ToDeg(p.lon) * ToDeg(q.lat) - ToDeg(q.lon) * ToDeg(p.lat);
        }
        EXPECT_LT(twiceArea, 0.0) << "the clip of the search needs a clockwise polygon";
    }
}

// Zero and negative speeds and a speed that is not a number must all give a reach of 0.
TEST(SectorPolygons, ReachIsSpeedTimesTimeAndNeverNegative) {
    struct {
        double speedKn, timeH, reachNm;
    } const cases[] = {
        {6.0, 10.0 / 60.0, 1.0},
        {12.0, 10.0 / 60.0, 2.0},
        {12.0, 20.0 / 60.0, 4.0},
        {0.0, 10.0 / 60.0, 0.0},
        {-3.0, 10.0 / 60.0, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SectorReachNm(c.speedKn, c.timeH), c.reachNm, 1e-12) << c.speedKn << " kn, " << c.timeH << " h";
    // 0.05 kn for 10 minutes is about 0.008 NM.
    EXPECT_LT(SectorReachNm(0.05, 10.0 / 60.0), kMinSectorReachNm) << "a drifting vessel searches nothing";
}

} // namespace
