/*
 * Turns a leg into the area a danger check needs: a closed polygon, its bounds, a working map and
 * the rectangles to query. The polygon comes from the leg's computed channel or from points set
 * off abeam of both ends. The bounds then give the map, and the map is needed to cut a long
 * corridor into strips, so the steps cannot change places.
 */
#include "src/safety/LegCorridor.h"

#include "engine/geo/Geodesy.h"
#include "src/rps/Leg.h"
#include "src/rps/WayPoint.h"
#include "src/safety/DangerSearch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

GeoPoint Abeam(const GeoPoint& point, double courseRad, double distNm) {
    GeoPoint out{};
    DPC(point, &out, courseRad, distNm);
    return out;
}

POINT Between(const POINT& a, const POINT& b, int step, int steps) {
    const double t = static_cast<double>(step) / steps;
    // The subtraction is done in double, so far-apart LONG coordinates cannot overflow. Rounds to
    // the nearest pixel: from 0 to 10, step 1 of 3 gives 3.
    return {static_cast<LONG>(std::lround(a.x + t * (static_cast<double>(b.x) - a.x))),
            static_cast<LONG>(std::lround(a.y + t * (static_cast<double>(b.y) - a.y)))};
}

// Cuts the corridor across into strips of equal length, each bounded on the working map and
// turned back into a geographic rectangle.
void AddQueryStrips(TLegCorridor& corridor) {
    // The added 1 keeps each strip under the limit: 25 NM gives 3 strips of about 8.3 NM, and
    // exactly 20 NM gives 3 of about 6.7.
    const int strips = static_cast<int>(std::trunc(corridor.lengthNm / kLegQueryStripNm)) + 1;
    GeoPoint corners[4];
    const TLGeoPoint* node = corridor.polygon.head();
    for (GeoPoint& corner : corners) {
        corner = node->point;
        node = TGeoPolygone::next(node);
    }
    POINT device[4];
    corridor.map->geoToPlane(corners, device, 4);
    // Relies on the order in which BuildLegCorridor adds the corners.
    const POINT& startLeft = device[0];
    const POINT& endLeft = device[1];
    const POINT& endRight = device[2];
    const POINT& startRight = device[3];
    POINT left = startLeft;
    POINT right = startRight;
    for (int i = 1; i <= strips; ++i) {
        // The last strip takes the end corners themselves, and each strip starts on the previous
        // one's edge, so no gap opens between them.
        const POINT nextLeft = i == strips ? endLeft : Between(startLeft, endLeft, i, strips);
        const POINT nextRight = i == strips ? endRight : Between(startRight, endRight, i, strips);
        // Which corner lies leftmost or topmost depends on the course, so all four are compared.
        const RECT strip{std::min({left.x, right.x, nextLeft.x, nextRight.x}),
                         std::min({left.y, right.y, nextLeft.y, nextRight.y}),
                         std::max({left.x, right.x, nextLeft.x, nextRight.x}),
                         std::max({left.y, right.y, nextLeft.y, nextRight.y})};
        GeoRect rect{};
        corridor.map->planeRectsToGeo(&strip, &rect, 1);
        corridor.queryCover.add(rect);
        left = nextLeft;
        right = nextRight;
    }
}

} // namespace

bool BuildLegCorridor(const TLeg& leg, TLegCorridor& corridor) {
    corridor.polygon.clear();
    corridor.queryCover.clear();
    corridor.bounds = GeoRect::wholeWorld();
    corridor.map.reset();
    corridor.lengthNm = 0.0;
    if (leg.m_from == nullptr || leg.m_to == nullptr)
        return false;
    const GeoPoint& from = leg.m_from->m_position;
    const GeoPoint& to = leg.m_to->m_position;
    corridor.start = from;
    double courseRad = 0.0;
    IPC(from, to, &corridor.lengthNm, &courseRad);

    if (leg.m_channelComputed) {
        for (const int corner : {TLeg::StartLeft, TLeg::EndLeft, TLeg::EndRight, TLeg::StartRight, TLeg::StartLeft})
            corridor.polygon.add(leg.m_corners[corner]);
    } else {
        // On a course of 0, north, port is a quarter turn west and starboard a quarter turn east.
        const double port = courseRad - std::numbers::pi / 2;
        const double starboard = courseRad + std::numbers::pi / 2;
        corridor.polygon.add(Abeam(from, port, kLegStripHalfWidthNm));
        corridor.polygon.add(Abeam(to, port, kLegStripHalfWidthNm));
        corridor.polygon.add(Abeam(to, starboard, kLegStripHalfWidthNm));
        corridor.polygon.add(Abeam(from, starboard, kLegStripHalfWidthNm));
        corridor.polygon.add(corridor.polygon.head()->point);
    }

    corridor.bounds = corridor.polygon.calcCover();
    long scale = 0;
    corridor.map.reset(NewDangerSearchMap(corridor.bounds, scale));
    // Without east-west extent there is no map; the polygon is emptied again so that the failed
    // corridor holds no area.
    if (corridor.map == nullptr) {
        corridor.polygon.clear();
        corridor.bounds = GeoRect::wholeWorld();
        return false;
    }
    // A leg of exactly 10 NM still goes through its bounding rectangle alone.
    if (corridor.lengthNm <= kLegQueryStripNm)
        corridor.queryCover.add(corridor.bounds);
    else
        AddQueryStrips(corridor);
    return true;
}
