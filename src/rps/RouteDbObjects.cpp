/*
 * Walks routes for a chart query and turns their legs and way points into device geometry.
 * SetParam stores the names, Reset exchanges them for route references, and Next moves through
 * routes, legs and way points, refilling one shared object whose contents last until the next
 * call. The references keep the routes loaded until Done, a new list or destruction, while the
 * read lock covers one route at a time. An object that must outlive the walk is cloned, and the
 * clone takes a reference of its own.
 */
#include "src/rps/RouteDbObjects.h"

#include "engine/gdb/GdbQuery.h"
#include "engine/geo/GeoCover.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "src/rps/Route.h"

#include <algorithm>

namespace {

// Indexed by object class, so class 4 (channel area) gives bit 8; entry 0 belongs to no class.
constexpr std::uint32_t kMaskOf[5] = {0, 1, 2, 4, 8};
// Stage of a leg -> the class it yields: area, borders, leg.
constexpr std::int32_t kStageClass[3] = {RouteChannelArea, RouteChannelBorders, RouteLeg};

} // namespace

TRouteDb::TObject::TObject(TRouteDb* database, std::int32_t objectClass, void* item, TRoute* route)
    : TGdbObject(database), m_routeDb(database) {
    Set(objectClass, item, route);
}

void TRouteDb::TObject::Set(std::int32_t objectClass, void* item, TRoute* route) {
    m_class = objectClass;
    m_item = item;
    m_route = route;
    m_bounds = GeoRect::wholeWorld();
    // An empty object keeps the whole world as bounds, because CalcBounds dereferences the item.
    if (item && objectClass >= 0)
        CalcBounds();
}

void TRouteDb::TObject::CalcBounds() {
    if (m_class == RouteWayPoint) {
        m_bounds = GeoRect::ofPoint(static_cast<const TWayPoint*>(m_item)->m_position);
        return;
    }
    const TLeg& leg = *static_cast<const TLeg*>(m_item);
    // A channel whose corners are not computed yet falls through to the box of its leg.
    if ((m_class == RouteChannelBorders || m_class == RouteChannelArea) && leg.m_channelComputed) {
        // Longitudes relative to the first corner, so that a channel across 180 degrees stays
        // one small rectangle.
        std::int32_t west = 0, east = 0;
        std::int32_t south = leg.m_corners[0].lat, north = leg.m_corners[0].lat;
        for (const GeoPoint& corner : leg.m_corners) {
            const std::int32_t offset = RouteGeo::LonDifference(leg.m_corners[0].lon, corner.lon);
            west = std::min(west, offset);
            east = std::max(east, offset);
            south = std::min(south, corner.lat);
            north = std::max(north, corner.lat);
        }
        // Unsigned sums wrap where signed ones would overflow: base 2147483640 with east 20 gives
        // -2147483636, so the east edge can be numerically below the west edge.
        const std::uint32_t base = std::uint32_t(leg.m_corners[0].lon);
        m_bounds = {{std::int32_t(base + std::uint32_t(west)), south}, {std::int32_t(base + std::uint32_t(east)), north}};
        return;
    }
    m_bounds = RouteGeo::BoundsOf(leg.m_from->m_position, leg.m_to->m_position);
}

TGdbObject* TRouteDb::TObject::clone() const {
    if (!m_item)
        return nullptr;
    return new TCloned(*this);
}

// The reference is taken by name, which may by now belong to another route; comparing the route
// pointers catches that, and the copy is then emptied.
TRouteDb::TObject::TCloned::TCloned(const TObject& source)
    : TObject(source), m_handle(source.Route() ? m_routeDb->GetRoute(source.Route()->m_name.c_str()) : nullptr) {
    // A route that cannot be held any more (deleted meanwhile) leaves an empty copy.
    if (!m_handle || m_handle->route != source.Route())
        Empty();
}

TRouteDb::TObject::TCloned::~TCloned() {
    // An emptied copy can still hold the reference it took, so the test is on the handle and not
    // on the item.
    if (m_handle)
        m_routeDb->ReleaseHandle(m_handle);
}

Geo::MapObject* TRouteDb::TObject::newMapObject(Geo::TMap* map, const GeoRect& view, Geo::MapObject* reuse) const {
    Geo::MapObject* object = reuse;
    // Cleared before any early return, so that a reused object never shows the geometry of its
    // last use.
    if (object)
        object->clear();
    if (!m_item || !map)
        return object;
    // Allocates only once there is something to draw; without a reuse object, an item out of view
    // therefore yields null.
    auto made = [&]() {
        if (!object)
            object = new Geo::MapObject(Geo::MapObject::None);
        return object;
    };
    if (m_class == RouteWayPoint) {
        const GeoPoint& position = static_cast<const TWayPoint*>(m_item)->m_position;
        POINT device{};
        if (!(position & view) || !map->geoToDevice(&position, &device, 1))
            return object;
        made()->setType(Geo::MapObject::Point);
        object->setPoint(device);
        return object;
    }
    const TLeg& leg = *static_cast<const TLeg*>(m_item);
    if (m_class == RouteLeg) {
        map->projectLine(leg.m_from->m_position, leg.m_to->m_position, made());
        return object;
    }
    if (!leg.m_channelComputed)
        return object;
    const GeoPoint* c = leg.m_corners;
    if (m_class == RouteChannelBorders) {
        // Must come before the lines, which all go into this one object and would otherwise be
        // given null.
        made();
        map->projectLine(c[TLeg::StartRight], c[TLeg::EndRight], object);
        map->projectLine(c[TLeg::StartLeft], c[TLeg::EndLeft], object);
        // Where the join with the previous leg left a gap, the borders are closed across it.
        const TLeg* previous = leg.m_from ? leg.m_from->FirstIncoming() : nullptr;
        if (previous && previous->m_channelComputed) {
            if (!(c[TLeg::StartRight] == previous->m_corners[TLeg::EndRight]))
                map->projectLine(c[TLeg::StartRight], previous->m_corners[TLeg::EndRight], object);
            if (!(c[TLeg::StartLeft] == previous->m_corners[TLeg::EndLeft]))
                map->projectLine(c[TLeg::StartLeft], previous->m_corners[TLeg::EndLeft], object);
        }
        return object;
    }
    if (m_class == RouteChannelArea) {
        // The corners run around the outline, up the right side and back down the left, and the
        // first is repeated to close the ring.
        const GeoPoint ring[5] = {c[TLeg::StartRight], c[TLeg::EndRight], c[TLeg::EndLeft], c[TLeg::StartLeft],
                                  c[TLeg::StartRight]};
        made()->build(*map, view, ring, 5, Geo::MapObject::Area);
    }
    return object;
}

TRouteDb::TIterator::TIterator(TRouteDb& database, TGdbQuery& query)
    : TGdbObjectIterator(query), m_routeDb(database), m_current(&database, -1, nullptr, nullptr) {}

TRouteDb::TIterator::~TIterator() {
    ReleaseAll();
}

int TRouteDb::openGdbQuery(TGdbQuery& query) {
    query.setIterator(new TIterator(*this, query));
    return 0;
}

// Returns -1 and changes nothing for a null parameter or a kind other than 0. Null names keep the
// present list.
int TRouteDb::TIterator::SetParam(const void* param) {
    const auto* routeParam = static_cast<const TRouteQueryParam*>(param);
    if (!routeParam || routeParam->kind != 0)
        return -1;
    m_classMask = routeParam->classMask;
    m_stopWaiting = routeParam->stopWaiting;
    if (routeParam->names) {
        const bool hadNames = !m_names.empty();
        ReleaseAll();
        m_names = *routeParam->names;
        std::sort(m_names.begin(), m_names.end());
        m_names.erase(std::unique(m_names.begin(), m_names.end()), m_names.end());
        // A list that replaces another is held at once; after the first list the caller must call
        // Reset before Next, since m_held is still empty.
        if (hadNames)
            Reset();
    }
    return 0;
}

void TRouteDb::TIterator::ReleaseAll() {
    // The lock lives in the route, so it is given back before the reference whose release may
    // unload that route.
    EndRoute();
    for (TRouteHandle* handle : m_held)
        m_routeDb.ReleaseHandle(handle);
    m_held.clear();
    m_current.Empty();
}

int TRouteDb::TIterator::Reset() {
    // The references of a walk before are given back first: each listed route is held once.
    std::vector<std::string> names = std::move(m_names);
    ReleaseAll();
    m_names.clear();
    // Names that yield no handle are dropped, so m_names and m_held stay parallel: A, X, B with X
    // unknown leaves A, B and two handles.
    for (std::string& name : names) {
        if (TRouteHandle* handle = m_routeDb.GetRoute(name.c_str())) {
            m_held.push_back(handle);
            m_names.push_back(std::move(name));
        }
    }
    m_nameCursor = 0;
    m_stopped = false;
    m_stage = 0;
    m_current.Empty();
    return m_names.empty() ? -1 : 0;
}

int TRouteDb::TIterator::Done() {
    // The names remain, so Reset can start another walk; Next must not be called before that.
    ReleaseAll();
    return 0;
}

TGdbObject* TRouteDb::TIterator::Current() {
    return m_current.Item() ? &m_current : nullptr;
}

bool TRouteDb::TIterator::StartRoute() {
    TRouteHandle* handle = m_held[m_nameCursor];
    if (handle->deleted)
        return false;
    TRoute* route = handle->route;
    if (!WaitToRead(*route))
        return false;
    // Set only once the lock is held, because EndRoute unlocks whenever m_route is set.
    m_route = route;
    Query().preprocessDataSet(m_names[m_nameCursor].c_str());
    m_legCursor = 0;
    m_wayPointCursor = 0;
    m_stage = 0;
    return true;
}

bool TRouteDb::TIterator::WaitToRead(TRoute& route) {
    if (!m_stopWaiting)
        return route.Guard().WaitToRead(TRoute::LockTimeoutMs) == WAIT_OBJECT_0;
    // With 50 ms in slices of 5 ms this makes at most ten tries.
    for (DWORD waitedMs = 0; waitedMs < kBusyRouteWaitMs; waitedMs += kBusyRouteSliceMs) {
        if (route.Guard().WaitToRead(kBusyRouteSliceMs) == WAIT_OBJECT_0)
            return true;
        if (m_stopWaiting()) {
            // Tells a requested stop from a busy route: Next skips a busy one but ends the walk
            // here, until Reset.
            m_stopped = true;
            return false;
        }
    }
    return false;
}

void TRouteDb::TIterator::EndRoute() {
    if (m_route)
        m_route->Guard().DoneReading();
    m_route = nullptr;
    // The current item points into the route, which may change once unlocked.
    m_current.Empty();
}

// Each return leaves the cursors past the object just yielded and the route locked, so the next
// call resumes there.
TGdbObject* TRouteDb::TIterator::Next() {
    const GeoCover& area = Query().GetArea();
    const GeoRect bounds = Query().GetBounds();
    while (m_nameCursor < m_names.size() && !m_stopped) {
        if (!m_route && !StartRoute()) {
            ++m_nameCursor;
            continue;
        }
        const std::vector<TLeg*>& legs = m_route->Legs();
        while (m_legCursor < legs.size()) {
            if (m_stage >= 3) {
                m_stage = 0;
                ++m_legCursor;
                continue;
            }
            // The stage advances before the tests, so a rejected one is not tried again. With mask
            // 2, stages 0 and 1 are passed over and stage 2 yields the leg.
            const std::int32_t objectClass = kStageClass[m_stage++];
            if (!(m_classMask & kMaskOf[objectClass]))
                continue;
            m_current.Set(objectClass, legs[m_legCursor], m_route);
            if (m_current.Bounds() & area)
                return &m_current;
        }
        const std::vector<TWayPoint*>& wayPoints = m_route->WayPoints();
        if (m_classMask & kMaskOf[RouteWayPoint]) {
            while (m_wayPointCursor < wayPoints.size()) {
                TWayPoint* wayPoint = wayPoints[m_wayPointCursor++];
                if (!(wayPoint->m_position & bounds))
                    continue;
                m_current.Set(RouteWayPoint, wayPoint, m_route);
                return &m_current;
            }
        }
        // Reached on the call after the route's last object, so that object was still covered by
        // the lock while in use.
        EndRoute();
        ++m_nameCursor;
    }
    m_current.Empty();
    return nullptr;
}
