// A line geometry of the chart engine drawn with the device context's pen.
#pragma once

#include "engine/map/Forward.h"
#include "platform/win32/WinTypes.h"

// Every part of a line geometry in one PolyPolyline call; other geometry draws nothing.
void DrawMapLineParts(HDC dc, const Geo::MapObject& geometry);
