// The geometric tests of the danger searches on an object's device geometry (Geo::MapObject) in
// the working map of one search: whether a line or area lies partly inside the search polygon,
// and whether an area holds the search's origin.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

struct TDangerObject;
namespace Geo {
class MapObject;
class TMap;
} // namespace Geo

// True when part of the line or area lies inside the closed clockwise device polygon. An area is
// tested along its outline runs (edges the clip rectangle made are skipped), a line along its
// parts. With an origin, each clipped segment adds its bearing interval to the danger, and each
// piece adds one distance record: its nearest clipped end, or 100000 NM when none of it is inside
// (a record that sorts behind every hit).
bool ClipObjectToPolygon(TDangerObject& danger, const Geo::MapObject& object, int count, const POINT* polygon,
                         const Geo::TMap& map, const GeoPoint* origin);

// True when the origin lies inside one of the area's rings (boundary included); false without an
// origin.
bool IsOriginInArea(const Geo::MapObject& area, const Geo::TMap& map, const GeoPoint* origin);

// The line test of ClipObjectToPolygon over every part of the object, whatever its type (mariner
// objects: an area's rings are tested as closed lines).
bool ClipPartsToPolygon(TDangerObject& danger, const Geo::MapObject& object, int count, const POINT* polygon,
                        const Geo::TMap& map, const GeoPoint* origin);
