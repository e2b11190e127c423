// The boundary of an area geometry as the object's own outline: the runs of its point chain
// that are outline (Geo::MapObject), each drawn as one polyline with the DC's pen, so that the
// edges the clip rectangle made never show. A line geometry is drawn part by part.
#pragma once

#include "engine/map/MapObject.h"
#include "platform/win32/WinTypes.h"

#include <functional>
#include <span>

void DrawOutline(HDC dc, const Geo::MapObject& geometry);
// Calls visit for each outline polyline (area runs, or the parts of a line).
void ForEachOutline(const Geo::MapObject& geometry, const std::function<void(std::span<const POINT>)>& visit);
