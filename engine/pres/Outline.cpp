/*
 * Decodes signed run lengths into polylines: a positive run goes to the visitor, a negative one is
 * only stepped over. DrawOutline is that walk with Polyline as the visitor. Lines, and geometries
 * without runs, go part by part.
 */
#include "engine/pres/Outline.h"

#include "platform/win32/windows.h"

#include <cstdlib>

void ForEachOutline(const Geo::MapObject& geometry, const std::function<void(std::span<const POINT>)>& visit) {
    const std::span<const POINT> points = geometry.allPoints();
    if (geometry.type() == Geo::MapObject::Line || geometry.runCount() == 0) {
        for (std::int32_t i = 0; i < geometry.partCount(); ++i) {
            const std::span<const POINT> part = geometry.part(i);
            if (part.size() >= 2)
                visit(part);
        }
        return;
    }
    // The first non-empty run covers |count| points; every later one |count| more segments
    // from the last point of the run before.
    std::size_t at = 0;
    bool first = true;
    for (const std::int32_t run : geometry.runs()) {
        if (run == 0)
            continue;
        // Runs 3, -2, 1 take points 0 to 2, skip 2 to 4 and take 4 to 5: neighbours share a point.
        const std::size_t n = static_cast<std::size_t>(std::abs(run));
        const std::size_t pointsInRun = first ? n : n + 1;
        // A run longer than the points left ends the walk.
        if (at + pointsInRun > points.size())
            return;
        if (run > 0 && pointsInRun >= 2)
            visit(points.subspan(at, pointsInRun));
        at += pointsInRun - 1;
        first = false;
    }
}

void DrawOutline(HDC dc, const Geo::MapObject& geometry) {
    ForEachOutline(geometry, [dc](std::span<const POINT> line) {
        Polyline(dc, line.data(), static_cast<int>(line.size()));
    });
}
