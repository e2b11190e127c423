// Forward declarations of the engine's geography: positions, rectangles, covers, polygons.
#pragma once

struct GeoPoint;
struct GeoRect;
class GeoCover;
struct TLGeoPoint;
class TGeoPolygone;
