/*
 * Clips the segments of a line or an area's outline against a closed search polygon and records on
 * the danger where the clipped parts lie as seen from the origin. Areas go by their outline runs
 * and everything else by its parts, and both ways end in ClipPiece. Only edges are tested, so an
 * area that encloses the whole polygon gives no hit here; the searches ask IsOriginInArea first.
 */
#include "src/safety/DangerClip.h"

#include "engine/geo/Geodesy.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "src/safety/DangerObject.h"
#include "src/safety/PolygonGeometry.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// The distance of a piece none of which lies inside: behind every record of a hit.
constexpr double kNoHitDistNm = 100000.0;

struct SearchPolygon {
    int count;
    const POINT* points;
};

// Tests the segments of one piece (segments + 1 consecutive points); true on a hit. With an
// origin, adds each clipped segment's bearings and the piece's nearest distance record.
bool ClipPiece(TDangerObject& danger, const POINT* points, int segments, const SearchPolygon& polygon,
               const Geo::TMap& map, const GeoPoint* origin) {
    bool hit = false;
    double nearestNm = kNoHitDistNm;
    double nearestCourseRad = 0.0;
    for (int i = 0; i < segments; ++i) {
        POINT clipped[2];
        if (ClipSegmentToPolygon(points + i, clipped, polygon.points, polygon.count) == kSegmentOutside)
            continue;
        hit = true;
        // Without an origin only the yes or no counts, so the conversion to bearings and distances
        // is left out.
        if (origin == nullptr)
            continue;
        GeoPoint ends[2];
        map.planeToGeo(clipped, ends, 2);
        double dist[2] = {0.0, 0.0};
        double course[2] = {0.0, 0.0};
        IPC(*origin, ends[0], &dist[0], &course[0]);
        IPC(*origin, ends[1], &dist[1], &course[1]);
        // The interval runs eastward (clockwise) from its first bearing to its last: the shorter
        // way round, as a piece inside a sector spans less than half a turn.
        const double turnRad = std::remainder(course[1] - course[0], 2.0 * std::numbers::pi);
        // Courses of 350 and 10 degrees give a turn of +20 and are added as they stand, through
        // north; 10 and 350 give -20 and are swapped into the same interval.
        if (turnRad >= 0.0)
            danger.AddBearings(course[0], course[1]);
        else
            danger.AddBearings(course[1], course[0]);
        for (int end = 0; end < 2; ++end) {
            if (dist[end] < nearestNm) {
                nearestNm = dist[end];
                nearestCourseRad = course[end];
            }
        }
    }
    // Added even when no segment hit. Callers drop a danger without a hit in any piece, so the far
    // record survives only behind a real one.
    if (origin != nullptr)
        danger.AddDistance(nearestNm, nearestCourseRad);
    return hit;
}

bool ClipOutlineRuns(TDangerObject& danger, const Geo::MapObject& area, const SearchPolygon& polygon,
                     const Geo::TMap& map, const GeoPoint* origin) {
    bool hit = false;
    const POINT* points = area.points();
    const int pointCount = area.pointCount();
    int first = 0;
    bool started = false;
    // The first run counts its starting point, so it has one segment less than its number; each
    // later run starts at the last point of the run before. Runs 4, -2, 3 over 9 points test
    // points 0 to 3, skip 3 to 5 and test 5 to 8.
    for (const std::int32_t run : area.runs()) {
        if (run == 0)
            continue;
        int segments = std::abs(run) - (started ? 0 : 1);
        started = true;
        // Keeps the last segment's end within the point array when the runs add up to more than
        // the points.
        if (first + segments >= pointCount)
            segments = pointCount - 1 - first;
        if (segments <= 0)
            break;
        // A hit does not end the loop: each further outline run still has to add its bearings and
        // distance.
        if (run > 0 && ClipPiece(danger, points + first, segments, polygon, map, origin))
            hit = true;
        first += segments;
    }
    return hit;
}

} // namespace

bool ClipPartsToPolygon(TDangerObject& danger, const Geo::MapObject& object, int count, const POINT* polygon,
                        const Geo::TMap& map, const GeoPoint* origin) {
    if (!IsClosedPolygon(polygon, count))
        return false;
    const SearchPolygon search{count, polygon};
    bool hit = false;
    const POINT* part = object.points();
    for (const std::int32_t pointCount : object.partCounts()) {
        if (pointCount >= 2 && ClipPiece(danger, part, pointCount - 1, search, map, origin))
            hit = true;
        // Parts lie one behind the other in a single array, so a part too short to have a segment
        // must still be stepped over.
        part += pointCount;
    }
    return hit;
}

bool ClipObjectToPolygon(TDangerObject& danger, const Geo::MapObject& object, int count, const POINT* polygon,
                         const Geo::TMap& map, const GeoPoint* origin) {
    if (object.type() != Geo::MapObject::Area)
        return ClipPartsToPolygon(danger, object, count, polygon, map, origin);
    if (!IsClosedPolygon(polygon, count))
        return false;
    return ClipOutlineRuns(danger, object, SearchPolygon{count, polygon}, map, origin);
}

bool IsOriginInArea(const Geo::MapObject& area, const Geo::TMap& map, const GeoPoint* origin) {
    if (origin == nullptr)
        return false;
    POINT device{};
    map.geoToPlane(origin, &device, 1);
    const POINT* ring = area.points();
    // Each ring is tested by itself, and the first one holding the point answers.
    for (const std::int32_t pointCount : area.partCounts()) {
        if (IsPointInPolygon(device, ring, pointCount))
            return true;
        ring += pointCount;
    }
    return false;
}
