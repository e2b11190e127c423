// Geo::MapObject: the device geometry of one object, as the presentation and the safety checks
// read it. Its type says what it holds:
//   0 none; 1 point: point(); 4 line: parts, each a polyline of partCount(i) device points, stored
//   one after the other in points(); 5 area: its rings as parts (each closed: the last point repeats
//   the first), and over the same chain of points a list of signed runs. The first run with a non-zero
//   count covers |count| points (|count| - 1 segments), every later run |count| further segments,
//   starting at the last point of the run before. A positive run is outline of the object; a
//   negative run is not (an edge the clip rectangle made, or the step from one ring to the next),
//   and tests of the object's boundary skip it.
// A map object is reused from object to object: clear() keeps its buffers.
#pragma once

#include "engine/geo/GeoRect.h"
#include "engine/map/Forward.h"
#include "engine/map/MercatorPath.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <span>
#include <vector>

class TGeoPolygone;

namespace Geo {

struct PlaneBox;

class MapObject {
public:
    enum EType : std::int32_t { None = 0, Point = 1, Line = 4, Area = 5 };

    // An empty geometry of the type, carrying tag (the presentation's, -1 for none).
    explicit MapObject(std::int32_t type = None, std::int32_t tag = -1) : m_type(type), m_tag(tag) {}
    // The geometry of points (type 1: the first point; 4: the polyline; 5: the ring) on map's device,
    // clipped to area. Type 0 when nothing of it lies in the area or on the map.
    MapObject(const TMap& map, const GeoRect& area, const TGeoPolygone& points, std::int32_t type);

    // Builds anew into this object, keeping its buffers and tag; returns type() != None.
    bool build(const TMap& map, const GeoRect& area, const TGeoPolygone& points, std::int32_t type);
    bool build(const TMap& map, const GeoRect& area, const GeoPoint* points, int count, std::int32_t type);
    // The same for a line or area (type 4 or 5) given in the chart cells' Mercator plane (see
    // TMap::MercatorAffine), without going through latitudes: for maps with mercatorAffine only
    // (false otherwise). Within a small fraction of a pixel of building from the GeoPoints. A path
    // with run bounds skips the points inside runs that lie wholly off the area, with the same
    // result.
    using MercatorUnitPoint = Geo::MercatorUnitPoint;
    bool build(const TMap& map, const GeoRect& area, const MercatorUnitPoint* points, int count, std::int32_t type);
    bool build(const TMap& map, const GeoRect& area, const MercatorPath& path, std::int32_t type);

    // Type 0, no parts, points or runs; the tag and the buffers stay.
    void clear();

    std::int32_t type() const { return m_type; }
    void setType(std::int32_t type) { m_type = type; }
    std::int32_t tag() const { return m_tag; }
    void setTag(std::int32_t tag) { m_tag = tag; }

    const POINT& point() const { return m_point; }
    void setPoint(const POINT& point) { m_point = point; }

    std::int32_t partCount() const { return static_cast<std::int32_t>(m_partCounts.size()); }
    std::int32_t partPointCount(std::int32_t part) const { return m_partCounts[part]; }
    std::span<const std::int32_t> partCounts() const { return m_partCounts; }
    std::int32_t pointCount() const { return static_cast<std::int32_t>(m_points.size()); }
    const POINT* points() const { return m_points.data(); }
    std::span<const POINT> allPoints() const { return m_points; }
    // The points of one part (a walk over the part counts).
    std::span<const POINT> part(std::int32_t part) const;

    std::int32_t runCount() const { return static_cast<std::int32_t>(m_runs.size()); }
    std::span<const std::int32_t> runs() const { return m_runs; }

    // Appends a part of device points (a polyline, or a ring of an area).
    void appendPart(std::span<const POINT> points);
    // Appends a run of count points or segments, negative when it is not outline.
    void appendRun(std::int32_t signedCount);

private:
    // A line or area from this thread's plane path (set by the builds above), clipped to box.
    bool buildFromPlane(const TMap& map, const PlaneBox& box, std::int32_t type);

    std::int32_t m_type;
    std::int32_t m_tag;
    POINT m_point{};
    std::vector<std::int32_t> m_partCounts;
    std::vector<POINT> m_points;
    std::vector<std::int32_t> m_runs;
};

} // namespace Geo
