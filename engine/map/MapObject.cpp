#include "engine/map/MapObject.h"

#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/map/Map.h"
#include "engine/map/PlaneClip.h"

#include <algorithm>
#include <cmath>
#include <span>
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

// Plane points of a path, longitudes followed the short way round from point to point (an exact
// sum of the steps, so that a ring's last point, repeating its first, lands on it), and their
// bounds; false when a point has no image (a pole).
bool pathToPlane(const TMap& map, const GeoPoint* points, int count, std::vector<PlanePoint>& out, PlaneBox& bounds) {
    if (out.size() < static_cast<std::size_t>(count))
        out.resize(static_cast<std::size_t>(count));
    PlaneBounds gathered;
    std::int64_t lonOffset = 0; // of point i from point 0
    for (int i = 0; i < count; ++i) {
        double x, y;
        map.geoToPlaneExact(points[i], x, y);
        if (!std::isfinite(y))
            return false;
        if (i > 0)
            lonOffset += nrmDiff(points[i].lon, points[i - 1].lon);
        out[i] = {i == 0 ? x : out[0].x + map.lonOffsetToPlaneX(lonOffset), y};
        if (i == 0)
            gathered.first(out[i]);
        else
            gathered.add(out[i]);
    }
    bounds = gathered.box;
    return true;
}

// A point of the chart cells' Mercator plane in the map's plane, its x followed along the path
// as ux units east of the map's centre (an exact integer sum of the steps, so that a point's
// plane x does not depend on how many points before it were read).
PlanePoint unitToPlane(const TMap::MercatorAffine& affine, std::int64_t ux, std::int32_t y) {
    return {static_cast<double>(ux) * affine.xPerUnit, y * affine.yPerUnit + affine.yOffset};
}

// Whether a build may keep only the first and last of a run of points whose plane bounds are run.
// A line: every segment between them lies off one side of the box, so the clip drops each and
// also drops the one segment from the first to the last. A ring: its inner points lie off one side
// and within every side the ring clip cuts before it (left, right, bottom, top in that order), so
// the earlier sides pass them on unchanged and make no vertex between them, and that side makes
// none either, with or without them.
bool keepsRunEndsOnly(const PlaneBox& run, const PlaneBox& box, std::int32_t type) {
    if (run.right < box.left || run.left > box.right)
        return true;
    if (run.top < box.bottom || run.bottom > box.top)
        return type == MapObject::Line || (run.left >= box.left && run.right <= box.right);
    return false;
}

// The plane points of a path of the chart cells' Mercator plane by the map's affine map, without
// latitudes, into out (grown, never shrunk: the count is returned), and their bounds. Runs that
// keepsRunEndsOnly lets go give their first and last points.
std::size_t pathToPlane(const TMap::MercatorAffine& affine, std::int32_t centreLon, const MercatorPath& path,
                        const PlaneBox& box, std::int32_t type, std::vector<PlanePoint>& out, PlaneBox& bounds) {
    const int count = path.count;
    if (count < 1) {
        bounds = PlaneBounds().box;
        return 0;
    }
    if (out.size() < static_cast<std::size_t>(count))
        out.resize(static_cast<std::size_t>(count));
    // Everything the loops touch in locals, which the stores of points cannot alias.
    PlanePoint* const plane = out.data();
    std::size_t written = 0;
    MercatorUnitPoint previous = path.at(0);
    std::int64_t ux = nrmDiff(previous.x, centreLon);
    PlanePoint point = unitToPlane(affine, ux, previous.y);
    plane[written++] = point;
    double left = point.x, right = point.x, bottom = point.y, top = point.y;
    const TMap::MercatorAffine map = affine;
    auto put = [&](std::int32_t y) {
        point = unitToPlane(map, ux, y);
        plane[written++] = point;
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
    };
    // Points (from, to] of the path, each from the one before.
    auto follow = [&](int from, int to) {
        for (int i = from + 1; i <= to; ++i) {
            const MercatorUnitPoint next = path.at(i);
            ux += nrmDiff(next.x, previous.x);
            put(next.y);
            previous = next;
        }
    };
    if (!path.runs || path.runLength < 3) {
        follow(0, count - 1);
    } else {
        // Run j holds path points [j L - phase, (j + 1) L - phase), clipped to the path; `done`
        // is the last point read, the one before the run's first or (at the start) its first.
        for (int j = 0, done = 0; done < count - 1; ++j) {
            const int start = std::max(0, j * path.runLength - path.phase);
            const int last = std::min(count - 1, (j + 1) * path.runLength - path.phase - 1);
            if (last <= done)
                continue;
            follow(done, start);
            const MercatorUnitBox& units = path.runs[j];
            if (last - start >= 2 && units.xmin <= units.xmax) {
                // Within a run x does not wrap, so its points lie raw differences from its first.
                const PlanePoint low = unitToPlane(map, ux + (std::int64_t{units.xmin} - previous.x), units.ymin);
                const PlanePoint high = unitToPlane(map, ux + (std::int64_t{units.xmax} - previous.x), units.ymax);
                const PlaneBox run{std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                                   std::max(low.y, high.y)};
                if (keepsRunEndsOnly(run, box, type)) {
                    const MercatorUnitPoint end = path.at(last);
                    ux += std::int64_t{end.x} - previous.x;
                    put(end.y);
                    previous = end;
                    done = last;
                    continue;
                }
            }
            follow(start, last);
            done = last;
        }
    }
    bounds = {left, bottom, right, top};
    return written;
}

// Buffers of one thread's builds, grown to the largest object and kept: no allocation per object.
struct BuildScratch {
    std::vector<GeoPoint> geo;
    std::vector<PlanePoint> plane; // its first planeCount points
    std::size_t planeCount = 0;
    PlaneBox planeBounds{0, 0, -1, -1}; // of those
    RingClipBuffers clip;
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
    const PlaneBox box = clipBox(map, area);
    if (box.isEmpty() || !pathToPlane(map, points, count, t_scratch.plane, t_scratch.planeBounds))
        return false;
    t_scratch.planeCount = static_cast<std::size_t>(count);
    return buildFromPlane(map, box, type);
}

bool MapObject::build(const TMap& map, const GeoRect& area, const MercatorUnitPoint* points, int count,
                      std::int32_t type) {
    MercatorPath path;
    path.points = reinterpret_cast<const unsigned char*>(points);
    path.count = points ? count : 0;
    return build(map, area, path, type);
}

bool MapObject::build(const TMap& map, const GeoRect& area, const MercatorPath& path, std::int32_t type) {
    clear();
    TMap::MercatorAffine affine;
    if (!path.points || path.count < 1 || (type != Line && type != Area) || !map.mercatorAffine(affine))
        return false;
    const PlaneBox box = clipBox(map, area);
    if (box.isEmpty())
        return false;
    t_scratch.planeCount = pathToPlane(affine, map.centre().lon, path, box, type, t_scratch.plane, t_scratch.planeBounds);
    return buildFromPlane(map, box, type);
}

bool MapObject::buildFromPlane(const TMap& map, const PlaneBox& box, std::int32_t type) {
    const std::span<const PlanePoint> plane(t_scratch.plane.data(), t_scratch.planeCount);
    const int count = static_cast<int>(plane.size());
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
        auto within = [&box](const PlanePoint& p) {
            return p.x >= box.left && p.x <= box.right && p.y >= box.bottom && p.y <= box.top;
        };
        for (int i = 1; i < count; ++i) {
            PlanePoint a = plane[i - 1], b = plane[i];
            // So does a segment with both ends inside.
            if (!inside && !(within(a) && within(b)) && !clipSegment(a, b, box)) {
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
    const std::span<const PlanePoint> clipped = clipRing(plane, t_scratch.planeBounds, box, t_scratch.clip);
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
