// Integer rasterisation of filled figures into row spans, so that a figure always covers the
// same pixels and each pixel once (XOR twice restores).
//
// Polygons sample the pixel lattice: pixel (x, y) is inside when the point (x, y) is, by the
// top-left rule (points on a left or top edge are in, on a right or bottom edge out), so the
// polygon (0,0) (10,0) (10,10) (0,10) fills x and y 0..9. Boxes (rectangles, rounded
// rectangles, ellipses) cover [left, right) x [top, bottom); an ellipse covers the pixels whose
// centres lie inside the ellipse inscribed in that box.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <span>
#include <vector>

struct RowSpan {
    int y;
    int x0; // inclusive
    int x1; // exclusive
};

struct PolygonEdge {
    std::int32_t x0, y0, x1, y1; // y0 < y1
    std::int32_t direction;      // +1 downwards in the original order, -1 upwards
};

// The interior of one or more closed polygons (counts[i] points each, consecutive in points)
// on rows [rowTop, rowBottom); spans come row by row, left to right, disjoint.
void RasterizePolygons(std::span<const POINT> points, std::span<const int> counts, int fillMode, int rowTop,
                       int rowBottom, std::vector<RowSpan>& out, std::vector<PolygonEdge>& scratch);

// The span of row y of the box with corner ellipses of ellipseWidth x ellipseHeight (0: sharp
// corners; the box's own size: an ellipse). False when row y has no pixels.
bool RoundBoxRow(const RECT& box, int ellipseWidth, int ellipseHeight, int y, int& x0, int& x1);

// Rows [top, bottom) of a round box's outline `penWidth` pixels thick (1: the pixels of the
// figure with a 4-neighbour outside it) and of its interior. Each row gives up to two pen spans
// and one interior span (x1 <= x0 when empty).
struct BoxRow {
    int penLeft0, penLeft1, penRight0, penRight1;
    int inner0, inner1;
};
bool RoundBoxOutlineRow(const RECT& box, int ellipseWidth, int ellipseHeight, int penWidth, int y, BoxRow& row);
