// Where a point symbol's label goes on the chart: the four quadrants around the point (north-
// east, south-east, north-west, south-west) that hold a neighbour the label would cover are
// taken, and the first free arrangement of above, right, below, left (centred), then above right,
// below right, above left, below left wins. Device positions have y up; (x, y) is the label's
// lower-left corner and stays as it was when every quadrant is taken.
#pragma once

#include "platform/win32/WinTypes.h"

namespace MapLabelQuadrant {
constexpr unsigned NorthEast = 1, SouthEast = 2, NorthWest = 4, SouthWest = 8;
// The quadrant of a neighbour that lies south or not, west or not of the point.
constexpr unsigned Of(bool south, bool west) {
    return west ? (south ? SouthWest : NorthWest) : (south ? SouthEast : NorthEast);
}
} // namespace MapLabelQuadrant

// taken: MapLabelQuadrant bits; (px, py) the point, r the symbol's radius, size the text's.
void PlaceMapLabel(unsigned taken, int px, int py, int& x, int& y, SIZE size, int r);
