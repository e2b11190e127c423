// Geo::TMap: a map of the earth onto a plane whose unit is one device pixel at the map's scale and
// resolution, north up, origin at the map's centre, x east and y north. The map reaches the device
// (the window, with its rotation and reference point) through its Geo::TMap::TWin.
//
// A map is immutable once made; its conversions are const and may run on many threads at once.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "engine/geo/GeoRect.h"
#include "engine/map/Forward.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>

class TGeoPolygone;

namespace Geo {

// A projection's id; NoProjection for a name the engine does not know.
enum EProjection : int { NoProjection = -1 };

class TMap {
public:
    class TWin;
    class TPMap;

    // The id of a projection by name; the same name always gives the same id. The engine knows
    // "TPv50Map": Mercator on the sphere of radius 6,378,388 m. reserved must be null.
    static EProjection RegisterProjection(const char* name, const void* reserved);

    virtual ~TMap();
    TMap(const TMap&) = delete;
    TMap& operator=(const TMap&) = delete;

    // Array conversions; in and out may be the same array for the plane-to-plane forms. Each returns
    // false when a point has no image (a pole, a point too far for the int32 plane); every other
    // point is still converted, the failed ones are left as the nearest representable value.
    virtual bool geoToPlane(const GeoPoint* in, POINT* out, int count) const = 0;
    virtual bool planeToGeo(const POINT* in, GeoPoint* out, int count) const = 0;
    // Plane rectangles {x1, y1, x2, y2} in any corner order to the GeoRects they span.
    virtual bool planeRectsToGeo(const RECT* in, GeoRect* out, int count) const = 0;

    // Plane coordinates in double precision, unrounded and unchecked: the clipper's input. The same
    // arithmetic as geoToPlane, so a clipped line meets the points converted by it.
    virtual void geoToPlaneExact(const GeoPoint& point, double& x, double& y) const = 0;
    // The plane x of a longitude offset from the centre's (wrap-around difference, units).
    virtual double lonOffsetToPlaneX(std::int64_t lonOffset) const = 0;

    // The chart cells' plane: x the longitude in angle units, y the Mercator ordinate
    // atanh(sin lat) of the sphere of radius 6,378,388 m in the same units (2^31 per pi radians).
    // A Mercator map on that sphere takes it to its own plane by an affine map in each axis:
    //   plane x = nrmDiff(x, centre lon) * xPerUnit,   plane y = y * yPerUnit + yOffset.
    struct MercatorAffine {
        double xPerUnit;
        double yPerUnit;
        double yOffset;
    };
    // True with the affine map when this projection has one; false (the default) otherwise.
    virtual bool mercatorAffine(MercatorAffine& out) const;

    // Through the window when there is one; the device is the plane otherwise.
    bool geoToDevice(const GeoPoint* in, POINT* out, int count) const;
    bool deviceToGeo(const POINT* in, GeoPoint* out, int count) const;
    bool planeToDevice(const POINT* in, POINT* out, int count) const;

    // The scale denominator N of 1:N, true at the centre's latitude.
    std::int32_t scale() const { return m_scale; }
    const GeoPoint& centre() const { return m_centre; }
    // The plane rectangle of the map: {-half x, -half y, half x, half y} pixels.
    const RECT& planeRect() const { return m_planeRect; }
    // The geographic extent of the plane rectangle (the map's visible rectangle).
    const GeoRect& extent() const { return m_extent; }
    const GeoRect& visibleRect() const { return m_extent; }
    // The extent of the plane rectangle grown by half its size on every side: points inside it have
    // plane and device coordinates that the integer arithmetic of drawing can hold.
    const GeoRect& outerRect() const { return m_outerRect; }

    TWin* win() const { return m_win; }
    void setWin(TWin* win) { m_win = win; }

    // The segment from `from` to `to` (a straight line of the plane, the short way round in
    // longitude) clipped to the map's plane rectangle, in device points. With `into` the piece is
    // appended to it as a new part (it becomes a line); without, a new line object is made (the
    // caller deletes it). Returns the object, or null when no part of the segment is on the map
    // (then `into` is unchanged and nothing is made).
    MapObject* projectLine(const GeoPoint& from, const GeoPoint& to, MapObject* into = nullptr) const;
    // The same for a polyline of count points; every visible piece becomes one part.
    MapObject* projectPolyline(const GeoPoint* points, int count, MapObject* into = nullptr) const;

protected:
    TMap(std::int32_t scale, const GeoPoint& centre, TWin* win);
    // Called by the projection's constructor once its conversions work.
    void setPlaneRect(const RECT& planeRect);

private:
    std::int32_t m_scale;
    GeoPoint m_centre;
    TWin* m_win;
    RECT m_planeRect{};
    GeoRect m_extent = GeoRect::wholeWorld();
    GeoRect m_outerRect = GeoRect::wholeWorld();
};

// Sole owner of one map. Assigning another owner transfers the map (the giver is left empty) and
// the map then works through the receiver's window; assigning a map adopts it; assigning 0
// destroys the map held. A view copies its state from a const view and takes its map with it, so
// the transfer works from a const owner too: the map pointer is the one thing a giver gives up.
class TMap::TPMap {
public:
    explicit TPMap(TWin* owner = nullptr) : m_owner(owner) {}
    ~TPMap() { reset(nullptr); }
    TPMap(const TPMap&) = delete;

    TPMap& operator=(const TPMap& giver);
    TPMap& operator=(TMap* map) {
        reset(map);
        return *this;
    }

    TMap* get() const { return m_map; }
    TMap* operator->() const { return m_map; }
    TMap& operator*() const { return *m_map; }
    explicit operator bool() const { return m_map != nullptr; }

    // Gives up the map without destroying it.
    TMap* release() const;

private:
    void reset(TMap* map);

    TWin* m_owner;
    mutable TMap* m_map = nullptr;
};

// The device side of a map: a view converts between the map plane and its device (pixels, origin
// at the view's centre, y up) and turns the picture by its rotation. It holds the owner of its map.
class TMap::TWin {
public:
    TWin() : Map(this) {}
    virtual ~TWin() = default;
    TWin(const TWin&) = delete;
    TWin& operator=(const TWin&) = delete;

    virtual void SetRotation(float angle, bool radians) = 0;
    virtual double GetRotation(bool radians) = 0;
    // Points are {x, y}; rects {x1, y1, x2, y2}. in and out may be the same array.
    virtual bool MapToDevice(const POINT* in, POINT* out, int count) = 0;
    virtual bool MapRectToDevice(const RECT* in, RECT* out, int count) = 0;
    virtual bool DeviceToMap(const POINT* in, POINT* out, int count) = 0;
    virtual bool DeviceRectToMap(const RECT* in, RECT* out, int count) = 0;

    TPMap Map;
};

// A new map of the projection at scale 1:scale centred on centre, halfXmm and halfYmm millimetres
// each side of the centre on a device of pixelsPerMetreX and Y; null for an unknown projection or
// unusable values (scale or resolution below 1, a centre beyond 89 degrees of latitude). The
// caller owns the map (usually by assigning it to a TPMap).
TMap* newMap(EProjection projection, long scale, const GeoPoint& centre, long halfXmm, long halfYmm,
             long pixelsPerMetreX, long pixelsPerMetreY, TMap::TWin* win);

} // namespace Geo
