// Integer geometry of the danger searches: objects converted once to the device points of a
// working map are tested against a corridor or sector polygon on 32-bit integer points.
//
// Axes: x grows to the right, y upwards. A polygon is an array of points whose last point repeats
// the first (n points, n - 1 edges). The clip polygon must be convex and run clockwise in these
// axes (walking along it, the interior lies to the right); the corridor and sector builders start
// on the port side to get this order.
//
// Products of coordinate differences need up to 65 bits (a difference of two int32 takes 33), so
// every product is formed in 128-bit integers: an answer never depends on where the map's origin
// lies.
#pragma once

#include "platform/win32/WinTypes.h"

// Answers of ClipSegmentToPolygon and CompareSegments.
enum ESegmentClip : int {
    kSegmentOutside = 0,   // no part of the segment lies inside
    kSegmentInside = 1,    // the whole segment lies inside
    kSegmentBothCut = 2,   // both ends were cut
    kSegmentEndKept = 3,   // the part ends at the segment's end
    kSegmentStartKept = 4, // the part begins at the segment's start
};

// a.x * b.x + a.y * b.y, exact, as extended floating point.
long double DotProduct(const POINT& a, const POINT& b);

// A segment is two consecutive points (start, end). 4 when the start points are equal, else 3
// when the end points are equal, else 2.
int CompareSegments(const POINT* s, const POINT* t);

// Cyrus-Beck clipping of segment against the convex clockwise polygon of count points: 0 when no
// part lies inside, 1 when all of it does (out = segment), else out = the part inside and the
// answer is CompareSegments(segment, out). A polygon of fewer than 4 points or not closed holds
// nothing: 0. Points of the boundary count as inside.
int ClipSegmentToPolygon(const POINT* segment, POINT* out, const POINT* polygon, int count);

// True when point lies inside the polygon or on its boundary, whichever way the polygon runs
// (octant winding). False for fewer than 4 points or a last point that differs from the first.
bool IsPointInPolygon(const POINT& point, const POINT* polygon, int count);

// At least 4 points (3 edges) and the last equal to the first.
bool IsClosedPolygon(const POINT* polygon, int count);
