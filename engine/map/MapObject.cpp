#include "engine/map/MapObject.h"

#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/map/Map.h"
#include "engine/map/PlaneClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Geo {

namespace {

// Latitudes of an area's edges are held off the poles, where the plane has no image.
constexpr std::int32_t kAreaLatLimit = 0x3FE00000; // about 89.8 degrees

// The plane box of a geographic rectangle, intersected with the map's plane rectangle grown by two
// pixels (so that clipped edges stay outside the view).
PlaneBox clipBox(const TMap& map, const GeoRect& area) {
    const RECT& plane = map.planeRect();
    PlaneBox box{plane.left - 2.0, plane.top - 2.0, plane.right + 2.0, plane.bottom + 2.0};
    if (!area.coversAllLongitudes()) {
        const double west = map.lonOffsetToPlaneX(nrmDiff(area.min.lon, map.centre().lon));
        const double east = west + map.lonOffsetToPlaneX(area.lonSpan());
        box.left = std::fmax(box.left, west);
        box.right = std::fmin(box.right, east);
    }
    double x, south, north;
    GeoPoint edge{map.centre().lon, area.min.lat < -kAreaLatLimit ? -kAreaLatLimit : area.min.lat};
    map.geoToPlaneExact(edge, x, south);
    edge.lat = area.max.lat > kAreaLatLimit ? kAreaLatLimit : area.max.lat;
    map.geoToPlaneExact(edge, x, north);
    box.bottom = std::fmax(box.bottom, south);
    box.top = std::fmin(box.top, north);
    return box;
}

// The least and greatest x and y of points, gathered as they are made.
struct PlaneBounds {
    PlaneBox box{0, 0, -1, -1}; // empty until the first point
    void first(const PlanePoint& p) { box = {p.x, p.y, p.x, p.y}; }
    void add(const PlanePoint& p) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
};

// Plane points of a path, longitudes followed the short way round from point to point, and their
// bounds; false when a point has no image (a pole).
bool pathToPlane(const TMap& map, const GeoPoint* points, int count, std::vector<PlanePoint>& out, PlaneBox& bounds) {
    out.resize(static_cast<std::size_t>(count));
    PlaneBounds gathered;
    for (int i = 0; i < count; ++i) {
        double x, y;
        map.geoToPlaneExact(points[i], x, y);
        if (!std::isfinite(y))
            return false;
        out[i] = {i == 0 ? x : out[i - 1].x + map.lonOffsetToPlaneX(nrmDiff(points[i].lon, points[i - 1].lon)), y};
        if (i == 0)
            gathered.first(out[i]);
        else
            gathered.add(out[i]);
    }
    bounds = gathered.box;
    return true;
}

// The same from the chart cells' Mercator plane by the map's affine map; no latitudes.
bool pathToPlane(const TMap::MercatorAffine& affine, std::int32_t centreLon, const MapObject::MercatorUnitPoint* points,
                 int count, std::vector<PlanePoint>& out, PlaneBox& bounds) {
    out.resize(static_cast<std::size_t>(count));
    PlaneBounds gathered;
    if (count < 1) {
        bounds = gathered.box;
        return true;
    }
    // x follows the path from point to point in a register (the same sums as reading the
    // point before back from memory, without waiting on that read at every point).
    double x = nrmDiff(points[0].x, centreLon) * affine.xPerUnit;
    out[0] = {x, points[0].y * affine.yPerUnit + affine.yOffset};
    gathered.first(out[0]);
    for (int i = 1; i < count; ++i) {
        x = x + nrmDiff(points[i].x, points[i - 1].x) * affine.xPerUnit;
        out[i] = {x, points[i].y * affine.yPerUnit + affine.yOffset};
        gathered.add(out[i]);
    }
    bounds = gathered.box;
    return true;
}

// Buffers of one thread's builds, grown to the largest object and kept: no allocation per object.
struct BuildScratch {
    std::vector<GeoPoint> geo;
    std::vector<PlanePoint> plane;
    PlaneBox planeBounds{0, 0, -1, -1}; // of plane
    std::vector<PlanePoint> clipped;
    std::vector<PlanePoint> work;
    std::vector<unsigned char> outline; // per segment of the ring: 1 outline, 0 along the box
};
thread_local BuildScratch t_scratch;

// std::lrint without the library call (the conversion instruction that lrint itself uses on
// x86-64: the current rounding mode, nearest-even by default); every vertex of a frame goes
// through it.
inline long roundedToLong(double value) {
#if defined(__SSE2__) && defined(__x86_64__)
    return _mm_cvtsd_si64(_mm_set_sd(value));
#else
    return std::lrint(value);
#endif
}

POINT rounded(const PlanePoint& point) {
    return {static_cast<LONG>(roundedToLong(point.x)), static_cast<LONG>(roundedToLong(point.y))};
}

} // namespace

MapObject::MapObject(const TMap& map, const GeoRect& area, const TGeoPolygone& points, std::int32_t type)
    : m_type(None), m_tag(-1) {
    build(map, area, points, type);
}

bool MapObject::build(const TMap& map, const GeoRect& area, const TGeoPolygone& points, std::int32_t type) {
    std::vector<GeoPoint>& array = t_scratch.geo;
    array.clear();
    for (const TLGeoPoint* node = points.head(); node; node = TGeoPolygone::next(node))
        array.push_back(node->point);
    return build(map, area, array.data(), static_cast<int>(array.size()), type);
}

bool MapObject::build(const TMap& map, const GeoRect& area, const GeoPoint* points, int count, std::int32_t type) {
    clear();
    if (!points || count < 1)
        return false;
    if (type == Point) {
        if (!(points[0] & area))
            return false;
        POINT device;
        if (!map.geoToDevice(&points[0], &device, 1))
            return false;
        m_point = device;
        m_type = Point;
        return true;
    }
    if (type != Line && type != Area)
        return false;
    if (!pathToPlane(map, points, count, t_scratch.plane, t_scratch.planeBounds))
        return false;
    return buildFromPlane(map, area, type);
}

bool MapObject::build(const TMap& map, const GeoRect& area, const MercatorUnitPoint* points, int count,
                      std::int32_t type) {
    clear();
    TMap::MercatorAffine affine;
    if (!points || count < 1 || (type != Line && type != Area) || !map.mercatorAffine(affine))
        return false;
    pathToPlane(affine, map.centre().lon, points, count, t_scratch.plane, t_scratch.planeBounds);
    return buildFromPlane(map, area, type);
}

bool MapObject::buildFromPlane(const TMap& map, const GeoRect& area, std::int32_t type) {
    const std::vector<PlanePoint>& plane = t_scratch.plane;
    const int count = static_cast<int>(plane.size());
    const PlaneBox box = clipBox(map, area);
    if (box.isEmpty())
        return false;
    if (type == Line) {
        // Parts are made in place at the end of the object's points: [partStart, end).
        std::size_t partStart = 0;
        auto flush = [&] {
            const std::size_t n = m_points.size() - partStart;
            if (n >= 2) {
                map.planeToDevice(m_points.data() + partStart, m_points.data() + partStart, static_cast<int>(n));
                m_partCounts.push_back(static_cast<std::int32_t>(n));
            } else {
                m_points.resize(partStart);
            }
            partStart = m_points.size();
        };
        // A line wholly inside the box keeps every segment as it is (clipSegment would leave
        // both ends alone), so it skips the clip.
        const PlaneBox& bounds = t_scratch.planeBounds;
        const bool inside = bounds.left >= box.left && bounds.right <= box.right && bounds.bottom >= box.bottom &&
                            bounds.top <= box.top;
        for (int i = 1; i < count; ++i) {
            PlanePoint a = plane[i - 1], b = plane[i];
            if (!inside && !clipSegment(a, b, box)) {
                flush();
                continue;
            }
            const POINT start = rounded(a), end = rounded(b);
            if (m_points.size() == partStart || m_points.back().x != start.x || m_points.back().y != start.y) {
                flush();
                m_points.push_back(start);
            }
            m_points.push_back(end);
        }
        flush();
        if (partCount() == 0)
            return false;
        m_type = Line;
        return true;
    }
    // Area: one ring, clipped; edges along the clip box are not outline.
    std::vector<PlanePoint>& clipped = t_scratch.clipped;
    clipRing(plane, t_scratch.planeBounds, box, clipped, t_scratch.work);
    if (clipped.size() < 3)
        return false;
    std::vector<unsigned char>& outline = t_scratch.outline;
    outline.clear();
    // The ring is the object's one part: made in place.
    std::vector<POINT>& ring = m_points;
    const std::size_t vertices = clipped.size();
    for (std::size_t i = 0; i <= vertices; ++i) {
        const PlanePoint& vertex = clipped[i == vertices ? 0 : i];
        const POINT device = rounded(vertex);
        if (!ring.empty() && ring.back().x == device.x && ring.back().y == device.y)
            continue;
        if (!ring.empty()) {
            const PlanePoint& before = clipped[i == 0 ? vertices - 1 : i - 1];
            outline.push_back(isBoxEdge(before, vertex, box) ? 0 : 1);
        }
        ring.push_back(device);
    }
    if (ring.size() < 4) {
        ring.clear();
        return false;
    }
    map.planeToDevice(ring.data(), ring.data(), static_cast<int>(ring.size()));
    m_partCounts.push_back(static_cast<std::int32_t>(ring.size()));
    // Runs: the first counts its points, later ones their segments.
    std::size_t segment = 0;
    while (segment < outline.size()) {
        std::size_t end = segment;
        while (end < outline.size() && outline[end] == outline[segment])
            ++end;
        auto length = static_cast<std::int32_t>(end - segment);
        if (segment == 0)
            ++length;
        appendRun(outline[segment] ? length : -length);
        segment = end;
    }
    m_type = Area;
    return true;
}

void MapObject::clear() {
    m_type = None;
    m_point = {};
    m_partCounts.clear();
    m_points.clear();
    m_runs.clear();
}

std::span<const POINT> MapObject::part(std::int32_t part) const {
    std::size_t first = 0;
    for (std::int32_t i = 0; i < part; ++i)
        first += static_cast<std::size_t>(m_partCounts[i]);
    return std::span<const POINT>(m_points).subspan(first, static_cast<std::size_t>(m_partCounts[part]));
}

void MapObject::appendPart(std::span<const POINT> points) {
    m_partCounts.push_back(static_cast<std::int32_t>(points.size()));
    m_points.insert(m_points.end(), points.begin(), points.end());
}

void MapObject::appendRun(std::int32_t signedCount) { m_runs.push_back(signedCount); }

} // namespace Geo
