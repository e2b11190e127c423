// The mariner object under a right click. Points and segments are ranked by their distance in
// device pixels from the click. A point of an object inside the pick box wins over any segment
// (the nearest such point), so that every vertex of a line or area can be picked as a point;
// otherwise the nearest segment whose perpendicular foot from the click lies on it wins. Of equal
// distances the first found stays.
#pragma once

#include "engine/geo/GeoRect.h"
#include "platform/win32/WinTypes.h"

struct TLGeoPoint;
class TGeoDatabase;
class TGeoObject;
namespace Geo {
class TMap;
}

struct TMarinerPick {
    enum class EHit { None, Point, Segment };

    TMarinerPick() = default;
    ~TMarinerPick();
    TMarinerPick(const TMarinerPick&) = delete;
    TMarinerPick& operator=(const TMarinerPick&) = delete;

    // Holds the object with a reference of its own (the previous one's is released).
    void Take(TGeoObject* candidate, TLGeoPoint* at, EHit kind, double distancePx);

    EHit Hit = EHit::None;
    TGeoObject* Object = nullptr; // with a reference, released with the pick
    TLGeoPoint* Point = nullptr;  // the point hit, or the first point of the segment hit
    double DistancePx = 0;
};

// Queries the database over the box at 1:scale and finds the object under the click (the
// centre-origin device point of the map's window). False when nothing is under it.
bool FindMarinerObject(TGeoDatabase& database, const Geo::TMap& map, const GeoRect& box, const POINT& click,
                       long scale, TMarinerPick& pick);
