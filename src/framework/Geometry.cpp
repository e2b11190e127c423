/*
 * Finds feet of perpendiculars, distances, crossings and turn directions without keeping any
 * state. FootOnLine does the shared work for the point-to-segment functions and gives an unrounded
 * foot. PerpendicularFoot, and SegmentDistance through it, rounds the foot before testing it
 * against the segment, while PointSegmentRelation tests it as it is, so they can disagree near an
 * end.
 */
#include "src/framework/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

struct LineForm {
    double a;
    double b;
    double c;
};

// Points on the line satisfy a*x + b*y + c = 0. The double parameters keep the products from
// overflowing an integer.
LineForm LineOf(double x1, double y1, double x2, double y2) {
    return {y2 - y1, x1 - x2, y1 * x2 - x1 * y2};
}

double Distance(const POINT& p, const POINT& q) {
    return std::hypot(double(p.x) - q.x, double(p.y) - q.y);
}

bool Between(double v, double e1, double e2) {
    return v >= std::min(e1, e2) && v <= std::max(e1, e2);
}

// The foot of the perpendicular and the distance to the line, without rounding. Vertical and
// horizontal segments are exact; a degenerate segment counts as vertical.
void FootOnLine(const POINT& a, const POINT& b, const POINT& p, double& footX, double& footY, double& distance) {
    if (a.x == b.x) {
        footX = a.x;
        footY = p.y;
        distance = std::fabs(double(p.x) - a.x);
        return;
    }
    if (a.y == b.y) {
        footX = p.x;
        footY = a.y;
        distance = std::fabs(double(p.y) - a.y);
        return;
    }
    // Both coordinates differ here, so length2 cannot be zero. For (0,0)-(4,4) and p (4,0): a = 4,
    // b = -4, c = 0, e = -16, and the foot is (64/32, 64/32) = (2,2).
    const LineForm line = LineOf(a.x, a.y, b.x, b.y);
    const double length2 = line.a * line.a + line.b * line.b;
    distance = std::fabs(line.a * p.x + line.b * p.y + line.c) / std::sqrt(length2);
    const double e = line.b * p.x - line.a * p.y;
    footX = (line.b * e - line.a * line.c) / length2;
    footY = (-line.a * e - line.b * line.c) / length2;
}

// The foot lies on the segment when it lies within both extents: for an axis-parallel segment
// one extent is a single value that the foot always meets, so the other decides.
bool FootWithin(const POINT& a, const POINT& b, double footX, double footY) {
    return Between(footX, a.x, b.x) && Between(footY, a.y, b.y);
}

} // namespace

bool PerpendicularFoot(const POINT& a, const POINT& b, const POINT& p, POINT* foot, double* distance) {
    double footX = 0, footY = 0, d = 0;
    FootOnLine(a, b, p, footX, footY, d);
    const POINT rounded{LONG(std::lround(footX)), LONG(std::lround(footY))};
    if (foot)
        *foot = rounded;
    if (distance)
        *distance = d;
    // A foot at (10.3, 1.03) rounds to (10, 1) and so counts as on a segment that ends there.
    return FootWithin(a, b, double(rounded.x), double(rounded.y));
}

double SegmentDistance(const POINT& a, const POINT& b, const POINT& p, POINT* foot) {
    double d = 0;
    if (PerpendicularFoot(a, b, p, foot, &d))
        return d;
    // The foot stays stored even here, so it need not be the point this distance is measured to.
    return std::min(Distance(p, a), Distance(p, b));
}

int PointSegmentRelation(const POINT* a, const POINT* b, const POINT* p, double* distance) {
    double footX = 0, footY = 0, d = 0;
    FootOnLine(*a, *b, *p, footX, footY, d);
    if (FootWithin(*a, *b, footX, footY)) {
        if (distance)
            *distance = d;
        return 0;
    }
    const double toA = Distance(*p, *a);
    const double toB = Distance(*p, *b);
    if (distance)
        *distance = std::min(toA, toB);
    // Coinciding ends tie and give 2: with both at (5,5) and p (7,9) the foot is (5,9), off the
    // segment.
    return toA < toB ? 1 : 2;
}

int SegmentIntersection(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, POINT* out) {
    const LineForm l1 = LineOf(x1, y1, x2, y2);
    const LineForm l2 = LineOf(x3, y3, x4, y4);
    // Cramer's rule; zero means parallel lines or a segment whose ends coincide. (0,0)-(10,0) and
    // (5,-5)-(5,5) give det 100 and the point (5,0).
    const double det = l1.a * l2.b - l2.a * l1.b;
    if (det == 0.0)
        return 0;
    const double x = std::trunc((l1.b * l2.c - l2.b * l1.c) / det);
    const double y = std::trunc((l1.c * l2.a - l2.c * l1.a) / det);
    if (out)
        *out = {LONG(x), LONG(y)};
    // Within both extents: for an axis-parallel first segment one extent alone says nothing.
    return Between(x, x1, x2) && Between(y, y1, y2) ? 1 : 2;
}

bool NearRectEdge(const RECT& rect, int x, int y, int tolerance) {
    if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom)
        return false;
    // Strictly nearer: with left 0 and tolerance 3, x = 2 is near that edge and x = 3 is not.
    return std::abs(x - rect.left) < tolerance || std::abs(rect.right - x) < tolerance ||
           std::abs(y - rect.top) < tolerance || std::abs(rect.bottom - y) < tolerance;
}

int OrientationTest(const POINT& a, const POINT& b, const POINT& c) {
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y;
    const double cross = ux * vy - vx * uy;
    if (cross > 0)
        return 0;
    if (cross < 0)
        return 1;
    // Collinear from here on, and the order of the tests matters. For a (0,0) and b (4,0), c
    // (-1,0) gives 3 and c (6,0), farther from a than b is, gives 2; what passes both lies on the
    // segment.
    if (ux * vx < 0 || uy * vy < 0)
        return 3;
    if (ux * ux + uy * uy < vx * vx + vy * vy)
        return 2;
    if (c.x == a.x && c.y == a.y)
        return 5;
    if (c.x == b.x && c.y == b.y)
        return 6;
    return 4;
}
