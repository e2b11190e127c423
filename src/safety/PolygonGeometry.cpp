/*
 * Clips segments against a convex polygon and tests points against a polygon. Both first pass the
 * array through IsClosedPolygon, so their edge loops may read polygon[i + 1] as far as the
 * repeated last point. The clip narrows a parameter range along the segment and uses floating
 * point only for the divisions and cut points; the point test adds up octant steps in integers.
 */
#include "src/safety/PolygonGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using Wide = __int128;

// A difference of two device points: 33 bits per coordinate.
struct Vector64 {
    std::int64_t x;
    std::int64_t y;
};

Vector64 Difference(const POINT& a, const POINT& b) {
    return {std::int64_t{a.x} - b.x, std::int64_t{a.y} - b.y};
}

Wide Dot(const Vector64& a, const Vector64& b) {
    return Wide{a.x} * b.x + Wide{a.y} * b.y;
}

bool SamePoint(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}

// The octant of vertex v seen from p, counted anticlockwise from the +x axis; -1 when v is p.
int Octant(const POINT& v, const POINT& p) {
    if (v.x > p.x)
        return v.y > p.y ? 1 : v.y < p.y ? 7 : 0;
    if (v.x < p.x)
        return v.y > p.y ? 3 : v.y < p.y ? 5 : 4;
    return v.y > p.y ? 2 : v.y < p.y ? 6 : -1;
}

// With t from 0 to 1 the rounded offset stays between the segment's ends, so the result fits a
// LONG again.
LONG Along(LONG start, std::int64_t delta, long double t) {
    return static_cast<LONG>(start + std::llround(static_cast<long double>(delta) * t));
}

} // namespace

long double DotProduct(const POINT& a, const POINT& b) {
    return static_cast<long double>(Wide{a.x} * b.x + Wide{a.y} * b.y);
}

int CompareSegments(const POINT* s, const POINT* t) {
    if (SamePoint(s[0], t[0]))
        return kSegmentStartKept;
    if (SamePoint(s[1], t[1]))
        return kSegmentEndKept;
    return kSegmentBothCut;
}

bool IsClosedPolygon(const POINT* polygon, int count) {
    return polygon != nullptr && count >= 4 && SamePoint(polygon[0], polygon[count - 1]);
}

int ClipSegmentToPolygon(const POINT* segment, POINT* out, const POINT* polygon, int count) {
    if (!IsClosedPolygon(polygon, count))
        return kSegmentOutside;
    const POINT& p0 = segment[0];
    const Vector64 d = Difference(segment[1], p0);
    long double tEnter = 0.0L;
    long double tLeave = 1.0L;
    for (int i = 0; i + 1 < count; ++i) {
        const Vector64 edge = Difference(polygon[i + 1], polygon[i]);
        // The edge turned right by 90 degrees points into a clockwise polygon: an edge going up,
        // (0, 5), gives (5, 0). A negative num then means outside this edge.
        const Vector64 inward{edge.y, -edge.x};
        const Wide num = Dot(Difference(p0, polygon[i + 1]), inward);
        const Wide den = Dot(d, inward);
        if (den == 0) {
            // Parallel to the edge, or a single point: there is no crossing to compute, so the
            // side alone decides.
            if (num < 0)
                return kSegmentOutside;
            continue;
        }
        const long double t = -static_cast<long double>(num) / static_cast<long double>(den);
        if (den > 0) {
            if (t > 1.0L)
                return kSegmentOutside;
            tEnter = std::max(tEnter, t);
        } else {
            if (t < 0.0L)
                return kSegmentOutside;
            tLeave = std::min(tLeave, t);
        }
    }
    if (tEnter > tLeave)
        return kSegmentOutside;
    // Copies the ends instead of computing them, so an uncut segment keeps its exact points.
    if (tEnter == 0.0L && tLeave == 1.0L) {
        out[0] = segment[0];
        out[1] = segment[1];
        return kSegmentInside;
    }
    out[0] = POINT{Along(p0.x, d.x, tEnter), Along(p0.y, d.y, tEnter)};
    out[1] = POINT{Along(p0.x, d.x, tLeave), Along(p0.y, d.y, tLeave)};
    return CompareSegments(segment, out);
}

bool IsPointInPolygon(const POINT& point, const POINT* polygon, int count) {
    if (!IsClosedPolygon(polygon, count))
        return false;
    int sum = 0;
    int a = Octant(polygon[0], point);
    if (a < 0)
        return true;
    for (int i = 0; i + 1 < count; ++i) {
        const int b = Octant(polygon[i + 1], point);
        if (b < 0)
            return true;
        if ((a == 4 && b == 0) || (a == 0 && b == 4) || (a == 2 && b == 6) || (a == 6 && b == 2))
            return true;
        int d = b - a;
        // Opposite octants leave the way round open, so the side of the edge decides. From (2, 1)
        // to (-1, -2) around (0, 0), c is 6 - 3 = 3: the point lies to the right and the step is
        // -4.
        if (std::abs(d) == 4) {
            const Vector64 toPoint = Difference(point, polygon[i]);
            const Vector64 edge = Difference(polygon[i + 1], polygon[i]);
            const Wide c = Wide{toPoint.x} * edge.y - Wide{toPoint.y} * edge.x;
            if (c == 0)
                return true;
            d = c > 0 ? -4 : 4;
        } else if (d > 4) {
            // Takes the short way round: octant 1 to 7 is -2, not 6.
            d -= 8;
        } else if (d < -4) {
            d += 8;
        }
        sum += d;
        a = b;
    }
    // One closed walk around the point adds up to 8 or -8, depending on its direction; a point
    // outside gets 0.
    return std::abs(sum) == 8;
}
