#include "src/zev/MapLineDrawing.h"

#include "engine/map/MapObject.h"
#include "platform/win32/windows.h"

#include <vector>

void DrawMapLineParts(HDC dc, const Geo::MapObject& geometry) {
    if (geometry.type() != Geo::MapObject::Line || geometry.partCount() == 0)
        return;
    thread_local std::vector<DWORD> counts;
    counts.assign(geometry.partCounts().begin(), geometry.partCounts().end());
    PolyPolyline(dc, geometry.points(), counts.data(), static_cast<DWORD>(counts.size()));
}
