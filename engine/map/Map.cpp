/*
 * Does the work that maps share whatever their projection: it chains geographic, plane and device
 * coordinates, derives the map's extents, draws lines and hands maps from owner to owner. A
 * derived class supplies the conversions between earth and plane, and the window, if there is one,
 * the step from plane to device. Lines are clipped in unrounded plane coordinates, then rounded,
 * and turned into device points last. newMap checks the values before it constructs a map.
 */
#include "engine/map/Map.h"

#include "engine/geo/Angles.h"
#include "engine/map/MapObject.h"
#include "engine/map/MercatorMap.h"
#include "engine/map/PlaneClip.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace Geo {

namespace {

// The projections the engine knows, by id (the index).
constexpr const char* kProjectionNames[] = {"TPv50Map"};
// This must stay the index of TPv50Map in the table, since newMap accepts no other id.
constexpr EProjection kMercatorProjection = static_cast<EProjection>(0);

} // namespace

// A null or unknown name gives NoProjection, for which newMap returns null, so callers may pass
// the id straight on.
EProjection TMap::RegisterProjection(const char* name, const void* /*reserved*/) {
    if (!name)
        return NoProjection;
    for (int id = 0; id < static_cast<int>(std::size(kProjectionNames)); ++id)
        if (std::strcmp(name, kProjectionNames[id]) == 0)
            return static_cast<EProjection>(id);
    return NoProjection;
}

TMap::TMap(std::int32_t scale, const GeoPoint& centre, TWin* win) : m_scale(scale), m_centre(centre), m_win(win) {}

TMap::~TMap() = default;

// With this answer MapObject builds nothing from a MercatorPath.
bool TMap::mercatorAffine(MercatorAffine& /*out*/) const { return false; }

// This calls a pure virtual conversion, so TMap's own constructor cannot do it.
void TMap::setPlaneRect(const RECT& planeRect) {
    m_planeRect = planeRect;
    planeRectsToGeo(&m_planeRect, &m_extent, 1);
    // A plane of {-400, -300, 400, 300} grows by 400 and 300 to {-800, -600, 800, 600}.
    const LONG growX = (planeRect.right - planeRect.left) / 2, growY = (planeRect.bottom - planeRect.top) / 2;
    const RECT outer{planeRect.left - growX, planeRect.top - growY, planeRect.right + growX, planeRect.bottom + growY};
    planeRectsToGeo(&outer, &m_outerRect, 1);
}

bool TMap::planeToDevice(const POINT* in, POINT* out, int count) const {
    if (m_win)
        return m_win->MapToDevice(in, out, count);
    // A negative count copies nothing; cast to size_t it would become a huge length.
    if (in != out)
        std::memcpy(out, in, sizeof(POINT) * static_cast<std::size_t>(count > 0 ? count : 0));
    return true;
}

bool TMap::geoToDevice(const GeoPoint* in, POINT* out, int count) const {
    bool ok = geoToPlane(in, out, count);
    // The window step stands first in the && so that it runs even when some point had no image:
    // the others still need it.
    return planeToDevice(out, out, count) && ok;
}

bool TMap::deviceToGeo(const POINT* in, GeoPoint* out, int count) const {
    if (!m_win)
        return planeToGeo(in, out, count);
    // Through a small plane buffer, a chunk at a time: no allocation, few virtual calls.
    constexpr int kChunk = 256;
    POINT plane[kChunk];
    bool ok = true;
    // A count of 600 goes through as 256, 256 and 88; a failed chunk clears ok but does not stop
    // the rest.
    for (int done = 0; done < count; done += kChunk) {
        const int n = count - done < kChunk ? count - done : kChunk;
        ok &= m_win->DeviceToMap(in + done, plane, n);
        ok &= planeToGeo(plane, out + done, n);
    }
    return ok;
}

MapObject* TMap::projectLine(const GeoPoint& from, const GeoPoint& to, MapObject* into) const {
    const GeoPoint points[2] = {from, to};
    return projectPolyline(points, 2, into);
}

MapObject* TMap::projectPolyline(const GeoPoint* points, int count, MapObject* into) const {
    if (!points || count < 2)
        return nullptr;
    // Owns a newly made object until a piece is known to be visible, so the early return below
    // destroys it.
    std::unique_ptr<MapObject> made;
    MapObject* target = into;
    if (!target) {
        made = std::make_unique<MapObject>(MapObject::Line, -1);
        target = made.get();
    }
    // into may already hold parts, so success is judged by growth and not by a non-zero count.
    const std::int32_t partsBefore = target->partCount();
    // The map's plane rectangle grown by two pixels, so that no clipped end shows inside the view.
    const PlaneBox box{m_planeRect.left - 2.0, m_planeRect.top - 2.0, m_planeRect.right + 2.0,
                       m_planeRect.bottom + 2.0};
    // One thread's part buffer, kept from call to call.
    thread_local std::vector<POINT> t_part;
    std::vector<POINT>& part = t_part;
    part.clear();
    // Points stay in plane coordinates until here, because the continuity test in the loop
    // compares them with plane points.
    auto flush = [&] {
        if (part.size() >= 2) {
            planeToDevice(part.data(), part.data(), static_cast<int>(part.size()));
            target->appendPart(part);
        }
        part.clear();
    };
    PlanePoint previous;
    geoToPlaneExact(points[0], previous.x, previous.y);
    for (int i = 1; i < count; ++i) {
        PlanePoint current;
        double unusedX;
        geoToPlaneExact(points[i], unusedX, current.y);
        // Follow the short way round from the previous point, across the 180-degree meridian too.
        current.x = previous.x + lonOffsetToPlaneX(nrmDiff(points[i].lon, points[i - 1].lon));
        // The clip works on copies: the next segment must start from the unclipped point.
        PlanePoint a = previous, b = current;
        // A pole has no finite y, so the segments on both sides of it are dropped and the part
        // ends there.
        const bool finite = std::isfinite(a.y) && std::isfinite(b.y);
        if (finite && clipSegment(a, b, box)) {
            const POINT start{static_cast<LONG>(std::lrint(a.x)), static_cast<LONG>(std::lrint(a.y))};
            const POINT end{static_cast<LONG>(std::lrint(b.x)), static_cast<LONG>(std::lrint(b.y))};
            // Neighbouring segments share a vertex and join unless the clip moved it; a line that
            // leaves the box and returns elsewhere starts a new part.
            const bool continues = !part.empty() && part.back().x == start.x && part.back().y == start.y;
            if (!continues) {
                flush();
                part.push_back(start);
            }
            part.push_back(end);
        } else {
            flush();
        }
        previous = current;
    }
    flush();
    if (target->partCount() == partsBefore)
        return nullptr;
    target->setType(MapObject::Line);
    // Hands a new object to the caller; when into was given, made is empty and this does nothing.
    made.release();
    return target;
}

void TMap::TPMap::reset(TMap* map) {
    // Without this test, assigning the map already held would delete it and leave m_map dangling.
    if (map == m_map)
        return;
    TMap* old = m_map;
    m_map = map;
    if (m_map && m_owner)
        m_map->setWin(m_owner);
    // The old map goes last, when m_map already names its successor. The destructor also comes
    // through here, with null.
    delete old;
}

TMap::TPMap& TMap::TPMap::operator=(const TPMap& giver) {
    // The giver is emptied before this owner adopts the map, so two owners never hold it at once.
    // An empty giver passes null, which destroys the map held here.
    if (&giver != this)
        reset(giver.release());
    return *this;
}

TMap* TMap::TPMap::release() const {
    // The released map keeps its window pointer until setWin or another owner changes it.
    TMap* map = m_map;
    m_map = nullptr;
    return map;
}

TMap* newMap(EProjection projection, long scale, const GeoPoint& centre, long halfXmm, long halfYmm,
             long pixelsPerMetreX, long pixelsPerMetreY, TMap::TWin* win) {
    if (projection != kMercatorProjection)
        return nullptr;
    // The upper bound on scale keeps the cast to int32 below exact where long has 64 bits.
    if (scale < 1 || scale > 0x7FFFFFFF || halfXmm < 1 || halfYmm < 1 || pixelsPerMetreX < 1 || pixelsPerMetreY < 1)
        return nullptr;
    // Beyond 89 degrees the Mercator scale at the centre would make the plane degenerate.
    if (std::abs(static_cast<double>(centre.lat)) > deg2nrm(89.0))
        return nullptr;
    // Half extents beyond a kilometre of device are no view; the plane would overflow int32.
    if (halfXmm > 1000000 || halfYmm > 1000000 || pixelsPerMetreX > 1000000 || pixelsPerMetreY > 1000000)
        return nullptr;
    // win may be null, which makes the plane the device; a TPMap with an owner puts its own window
    // in when it adopts the map.
    return new TMercatorMap(static_cast<std::int32_t>(scale), centre, static_cast<double>(halfXmm),
                            static_cast<double>(halfYmm), static_cast<double>(pixelsPerMetreX),
                            static_cast<double>(pixelsPerMetreY), win);
}

} // namespace Geo
