// A route leg between two way points for the leg-check tests, with or without a channel.
#pragma once

#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "src/rps/Leg.h"
#include "src/rps/WayPoint.h"

#include <memory>
#include <numbers>

namespace LegFixtures {

inline GeoPoint Deg(double lonDeg, double latDeg) {
    return {rad2nrm(lonDeg * std::numbers::pi / 180.0), rad2nrm(latDeg * std::numbers::pi / 180.0)};
}

inline GeoPoint Ahead(const GeoPoint& from, double courseDeg, double distNm) {
    GeoPoint to{};
    DPC(from, &to, courseDeg * std::numbers::pi / 180.0, distNm);
    return to;
}

// Half-width 0: no channel. The leg is not in its way points' lists (a first leg).
struct TestLeg {
    TWayPoint from;
    TWayPoint to;
    std::unique_ptr<TLeg> leg;

    TestLeg(const GeoPoint& start, const GeoPoint& end, int halfWidthM)
        : from(start, 0, "A"), to(end, 0, "B") {
        const TLeg templateLeg(0, halfWidthM, 10, "");
        leg = std::make_unique<TLeg>(templateLeg, &from, &to);
    }
};

} // namespace LegFixtures
