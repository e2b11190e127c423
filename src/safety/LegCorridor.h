// The corridor of a leg checked against chart dangers: the leg's channel, or a narrow strip along
// the track when the leg has none, with the working map that the check tests objects on and the
// rectangles handed to the chart query.
//
// A long leg is queried through strips cut across the corridor, each under 10 NM of the leg, so
// that a diagonal leg does not read every object of its whole bounding rectangle.
#pragma once

#include "engine/geo/GeoCover.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/geo/GeoRect.h"
#include "engine/map/Map.h"

#include <memory>

class TLeg;

// Half the width of the strip of a leg without a channel, nautical miles.
inline constexpr double kLegStripHalfWidthNm = 0.01;
// Longest piece of a leg queried through one rectangle, nautical miles.
inline constexpr double kLegQueryStripNm = 10.0;

struct TLegCorridor {
    GeoPoint start{0, 0};   // the "from" way point: origin of distances and courses
    double lengthNm = 0.0;  // from "from" to "to"
    // Closed, port side first (start-left, end-left, end-right, start-right, start-left): clockwise
    // with north up, as the clip tests want it.
    TGeoPolygone polygon;
    GeoRect bounds = GeoRect::wholeWorld(); // the polygon's bounding rectangle
    GeoCover queryCover;
    std::unique_ptr<Geo::TMap> map; // the working map of the search; null when the corridor is empty
};

// Rebuilds the corridor for the leg. False, with an empty corridor and no map, when the leg lacks
// an end or its corridor has no east-west extent to make a map of.
bool BuildLegCorridor(const TLeg& leg, TLegCorridor& corridor);
