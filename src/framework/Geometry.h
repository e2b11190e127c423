// Plane geometry on integer points of the window plane (device pixels, or any integer plane
// such as a local metric plane in metres). Used for hit-testing: the map window ranks route
// legs under the cursor, the route model finds the nearest leg, and the map window tests the
// cursor against its edges. All computation is in double precision.
//
// Line form of a segment (x1, y1)-(x2, y2): A = y2 - y1, B = x1 - x2, C = y1 x2 - x1 y2.
#pragma once

#include "platform/win32/WinTypes.h"

// Distance from p to the segment a-b: the perpendicular distance when the foot of the
// perpendicular lies on the segment, otherwise the distance to the nearer end. The foot of the
// perpendicular on the line is stored through foot when given.
double SegmentDistance(const POINT& a, const POINT& b, const POINT& p, POINT* foot);

// Foot of the perpendicular from p on the line a-b (rounded to the nearest integer) and the
// distance of p from that line. True when the foot lies on the segment itself, ends included.
// A segment whose ends coincide counts as vertical.
bool PerpendicularFoot(const POINT& a, const POINT& b, const POINT& p, POINT* foot, double* distance);

// Where p lies relative to the segment a-b: 0 when the foot of the perpendicular lies on the
// segment (distance = perpendicular distance), 1 when it lies beyond and end a is the nearer end,
// 2 when end b is nearer or both are equally near (distance = distance to that end).
int PointSegmentRelation(const POINT* a, const POINT* b, const POINT* p, double* distance);

// Crossing of the infinite lines (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4), each coordinate
// truncated toward zero into out: 0 when the lines are parallel (out untouched), 1 when the
// crossing lies within the extent of the first segment, 2 when beyond it. The second segment's
// extent is not tested: callers that cut borders of channels need the crossing of the lines.
int SegmentIntersection(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, POINT* out);

// True when (x, y) lies inside the rectangle (bounds inclusive) and nearer than tolerance to one
// of its edges.
bool NearRectEdge(const RECT& rect, int x, int y, int tolerance);

// Position of c relative to the directed segment a-b in a y-up frame: 0 left, 1 right; for
// collinear points 3 behind a, 2 beyond b, 5 at a, 6 at b, 4 between a and b.
int OrientationTest(const POINT& a, const POINT& b, const POINT& c);
