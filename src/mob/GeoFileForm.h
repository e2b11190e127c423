// Positions and rectangles in the data-set files: raw 4-byte little-endian integers in the
// units of GeoPoint (2^31 = 180 degrees), latitude before longitude (the reverse of GeoPoint in
// memory). A rectangle is min latitude, min longitude, max latitude, max longitude (16 bytes);
// a point is latitude, longitude (8 bytes).
#pragma once

#include "engine/geo/GeoRect.h"

class ipstream;
class opstream;

namespace GeoFileForm {

constexpr std::size_t kRectBytes = 16;
constexpr std::size_t kPointBytes = 8;

void WritePoint(opstream& out, const GeoPoint& point);
GeoPoint ReadPoint(ipstream& in);
void WriteRect(opstream& out, const GeoRect& rect);
GeoRect ReadRect(ipstream& in);

} // namespace GeoFileForm
