/*
 * Finds the objects of the chart and mariner databases that touch a search polygon. The polygon's
 * bounds give a working map, the polygon is converted to that map's device points, and each object
 * a query returns is built in the same map and tested against them. FindDangerObjects does all of
 * this in one call, while SearchChartDangers runs the chart step alone with a map and polygon its
 * caller prepared. Hits are added to the caller's ordered list, which takes ownership and is not
 * emptied first.
 */
#include "src/safety/DangerSearch.h"

#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/GeoCover.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/geo/Geodesy.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "src/mob/GeoDataQuery.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObject.h"
#include "src/mob/MarinerClasses.h"
#include "src/safety/DangerClassRules.h"
#include "src/safety/DangerClip.h"
#include "src/safety/DangerObject.h"
#include "src/safety/PolygonGeometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <numbers>
#include <span>
#include <vector>

namespace {

const Geo::EProjection s_projection = Geo::TMap::RegisterProjection("TPv50Map", nullptr);
// One thread at a time reads the mariner database through the searches.
std::mutex s_marinerLock;

// Angles are integers with 2^31 units to half a turn, so 2^30 units divided by this give pi/2.
constexpr double kUnitsPerRad = 2147483648.0 / std::numbers::pi;

// Holds references and a span only: the search, map, bounds and polygon must outlive it. The
// polygon's points must come from this same map, or the tests compare different planes.
struct Workspace {
    const TDangerSearch& search;
    Geo::TMap& map;
    const GeoRect& bounds;
    long workingScale;
    std::span<const POINT> polygon;

    int Count() const { return static_cast<int>(polygon.size()); }

    // A point object: inside (boundary included) adds its distance and bearing from the origin.
    bool TestPoint(TDangerObject& danger, const POINT& device) const {
        if (!IsPointInPolygon(device, polygon.data(), Count()))
            return false;
        // Without an origin the danger gets no distance record and is sorted among those at the
        // head of the list.
        if (search.origin != nullptr) {
            GeoPoint point{};
            map.planeToGeo(&device, &point, 1);
            double distNm = 0.0;
            double courseRad = 0.0;
            IPC(*search.origin, point, &distNm, &courseRad);
            danger.AddDistance(distNm, courseRad);
            // A point is seen at a single bearing, hence an interval of no width.
            danger.AddBearings(courseRad, courseRad);
        }
        return true;
    }
};

bool IsChartDanger(const TDangerSearch& search, const TGdbObject& object) {
    // Without a class table, every object the query's formula lets through is a danger.
    if (search.classes == nullptr)
        return true;
    const TDangerCheck check =
        TDangerClassTable::Find(*search.classes, static_cast<std::uint32_t>(object.GetLabel()));
    return check != nullptr && check(object, search.safetyDepthM);
}

EChartSearch SearchChartObjects(const Workspace& work, const GeoCover& queryArea, const std::atomic<int>* abort,
                                TDangerObjectList& result, bool& found) {
    const TDangerSearch& search = work.search;
    TGdbQuery query(search.chartDb);
    query.setFormula(&search.formula);
    const int opened = query.open(queryArea, static_cast<long>(search.scale), nullptr);
    // Taken before the result of open is looked at, so cells are reported even when nothing could
    // be opened. The caller's list may already hold names from an earlier search, so each is added
    // once only.
    if (search.unreadCells != nullptr)
        for (const std::string& cell : query.unreadDataSets())
            if (std::find(search.unreadCells->begin(), search.unreadCells->end(), cell) == search.unreadCells->end())
                search.unreadCells->push_back(cell);
    if (opened == 0)
        return EChartSearch::NotOpened;
    EChartSearch outcome = EChartSearch::Searched;
    Geo::MapObject mapObject(Geo::MapObject::Point, -1);
    bool ended = false;
    while (!ended) {
        // Asked before each object, so an abort takes effect after the object in hand. Dangers
        // found until then stay in the result.
        if (abort != nullptr && abort->load(std::memory_order_acquire) != 0) {
            outcome = EChartSearch::Aborted;
            break;
        }
        TGdbObject* object = query.next();
        if (object == nullptr)
            break;
        // The class rule comes before the geometry, which is then built only for objects that can
        // be dangers.
        if (!IsChartDanger(search, *object))
            continue;
        if (object->newMapObject(&work.map, work.bounds, &mapObject) == nullptr) {
            mapObject.clear();
            continue;
        }
        // Owned here until it is inserted: each continue below destroys it together with its clone
        // and records.
        auto danger = std::make_unique<TDangerObject>();
        bool hit = false;
        // An area holding the origin is a hit without being clipped. It therefore has no distance
        // record, which is how readers of the list recognize it.
        if (mapObject.type() == Geo::MapObject::Point)
            hit = work.TestPoint(*danger, mapObject.point());
        else if (mapObject.type() == Geo::MapObject::Area &&
                 IsOriginInArea(mapObject, work.map, search.origin))
            hit = true;
        else if (mapObject.type() != Geo::MapObject::None)
            hit = ClipObjectToPolygon(*danger, mapObject, work.Count(), work.polygon.data(), work.map,
                                      search.origin);
        mapObject.clear();
        if (!hit)
            continue;
        // The danger deletes its object when destroyed, so it needs a copy of its own. It is set
        // before the callback, which may read the object's class and attributes.
        danger->object = object->clone();
        // Any answer but the two constants drops the danger, which is destroyed at once, so a
        // callback must not keep the pointer. Add-and-stop keeps this danger and reads no further
        // objects.
        if (search.callback != nullptr) {
            const int answer = search.callback(danger.get(), search.callbackContext);
            if (answer == kDangerAddAndStop)
                ended = true;
            else if (answer != kDangerAdd)
                continue;
        }
        result.InsertOrdered(danger.release(), true);
        found = true;
    }
    query.close();
    return outcome;
}

// Mariner objects pass no class rule, depth test or callback: touching the polygon is enough.
bool TestMarinerObject(const Workspace& work, TGeoObject& object, Geo::MapObject& mapObject,
                       TDangerObjectList& result) {
    const std::int32_t type = MarinerClasses::EngineGeometry(object.Metrics().GetType());
    if (type == Geo::MapObject::None)
        return false;
    const bool built = mapObject.build(work.map, work.bounds, object.Metrics().GetPoints(), type);
    if (!built) {
        mapObject.clear();
        return false;
    }
    // Its object stays null, the mark by which the message texts tell a mariner's danger from a
    // charted one.
    auto danger = std::make_unique<TDangerObject>();
    bool hit = false;
    if (mapObject.type() == Geo::MapObject::Point)
        hit = work.TestPoint(*danger, mapObject.point());
    else if (mapObject.type() == Geo::MapObject::Area &&
             IsOriginInArea(mapObject, work.map, work.search.origin))
        hit = true;
    else
        hit = ClipPartsToPolygon(*danger, mapObject, work.Count(), work.polygon.data(), work.map,
                                 work.search.origin);
    mapObject.clear();
    if (!hit)
        return false;
    result.InsertOrdered(danger.release(), true);
    return true;
}

bool SearchMarinerObjects(const Workspace& work, TDangerObjectList& result) {
    TGeoDatabase* database = work.search.marinerDb;
    if (database == nullptr)
        return false;
    // Both are declared outside the try block, so that after an exception the hits already
    // inserted are still reported and the query is still closed.
    bool found = false;
    TGeoDataQuery* query = nullptr;
    try {
        query = database->OpenQuery();
        GeoCover cover(work.bounds);
        if (query != nullptr && query->Open(&cover, static_cast<std::int32_t>(work.workingScale), 0, 0, -1,
                                            work.search.formula.Category, nullptr)) {
            // Held over the whole reading loop and the Close, and shared by all searches, so a
            // long read in one thread makes the others wait here.
            std::lock_guard lock(s_marinerLock);
            Geo::MapObject mapObject;
            while (TGeoObject* object = query->Next()) {
                // Gives the object back at the end of each pass, also when the test throws.
                struct Released {
                    TGeoObject* object;
                    ~Released() { object->Release(); }
                } released{object};
                if (TestMarinerObject(work, *object, mapObject, result))
                    found = true;
            }
            query->Close();
        }
    } catch (const std::exception&) {
        // The chart results stand; a damaged mariner set only ends this step.
    }
    if (query != nullptr)
        database->CloseQuery(query);
    return found;
}

} // namespace

Geo::TMap* NewDangerSearchMap(const GeoRect& bounds, long& scaleOut) {
    // Unsigned subtraction wraps, so bounds from 170 E to 170 W span 20 degrees and get their
    // centre at 180. The latitudes are added in 64 bits, as two large ones would overflow 32.
    const std::uint32_t lonSpan =
        static_cast<std::uint32_t>(bounds.max.lon) - static_cast<std::uint32_t>(bounds.min.lon);
    const GeoPoint centre{static_cast<std::int32_t>(static_cast<std::uint32_t>(bounds.min.lon) + lonSpan / 2),
                          static_cast<std::int32_t>((std::int64_t{bounds.min.lat} + bounds.max.lat) / 2)};
    double widthMinutes =
        static_cast<double>(static_cast<std::int32_t>(lonSpan)) * 180.0 * 60.0 / 2147483648.0;
    // A span of more than half a turn turns negative in the signed cast: 270 degrees reads as -90,
    // or -5400 minutes, and becomes 16200 again here.
    if (widthMinutes < 0.0)
        widthMinutes += 21600.0;
    // Ten minutes of width at the equator give 10 * 1843 * 2 = 36860, and half of that at 60
    // degrees north.
    const double scale = std::cos(centre.lat / kUnitsPerRad) * widthMinutes * 1843.0 * 2.0;
    // Written as a negation so that NaN is refused too. Bounds without width give 0 and no map,
    // and scaleOut is then left untouched.
    if (!(scale >= 1.0))
        return nullptr;
    scaleOut = static_cast<long>(scale);
    std::unique_ptr<Geo::TMap> map(Geo::newMap(s_projection, scaleOut, centre, 500, 500, 1000, 1000, nullptr));
    if (map == nullptr)
        return nullptr;
    // The chart engine clips lines and areas to the map's window. A polygon taller than it is
    // wide (a narrow sector ahead on a northerly course, a corridor running north-south) would
    // lose every line and area beyond the window's top and bottom, the water nearest the vessel
    // among it: the window is made tall enough to hold the bounds, at the same scale.
    const GeoPoint edges[2] = {{centre.lon, bounds.min.lat}, {centre.lon, bounds.max.lat}};
    POINT device[2] = {};
    map->geoToPlane(edges, device, 2);
    // The larger half counts, since the projection need not place both edges equally far from the
    // centre. Edges at -740 and 735 give 742 and a taller map; at 300 the result is 302 and the
    // first map stays.
    const long halfHeightMm = std::max(std::labs(device[0].y), std::labs(device[1].y)) + 2; // 1 pixel per mm
    if (halfHeightMm > 500)
        map.reset(Geo::newMap(s_projection, scaleOut, centre, 500, halfHeightMm, 1000, 1000, nullptr));
    // The caller owns the map.
    return map.release();
}

std::vector<POINT> DangerSearchPolygon(const Geo::TMap& map, const TGeoPolygone& polygon) {
    std::vector<POINT> device;
    if (polygon.count() == 0)
        return device;
    device.reserve(static_cast<std::size_t>(polygon.count()) + 1);
    for (const TLGeoPoint* node = polygon.head(); node != nullptr; node = TGeoPolygone::next(node)) {
        POINT point{};
        map.geoToPlane(&node->point, &point, 1);
        device.push_back(point);
    }
    // The clip tests refuse an open polygon, so the first point is repeated when needed: three
    // corners become four points, while four nodes ending on the first stay four.
    if (!(polygon.head()->point == polygon.tail()->point))
        device.push_back(device.front());
    return device;
}

EChartSearch SearchChartDangers(const TDangerSearch& search, const TChartSearchArea& area, TDangerObjectList& result,
                                bool& found, const std::atomic<int>* abort) {
    // Only the flag is reset. Dangers of earlier calls stay in the list, so several areas can be
    // searched into one result.
    found = false;
    const Workspace work{search, area.map, area.bounds, area.map.scale(), area.polygon};
    return SearchChartObjects(work, area.queryArea, abort, result, found);
}

bool FindDangerObjects(const TDangerSearch& search, TDangerObjectList& result, const TGeoPolygone& polygon) {
    // Fewer than three points enclose nothing.
    if (polygon.count() < 3)
        return false;
    const GeoRect bounds = polygon.calcCover();
    long workingScale = 0;
    const std::unique_ptr<Geo::TMap> map(NewDangerSearchMap(bounds, workingScale));
    if (map == nullptr)
        return false;

    const std::vector<POINT> device = DangerSearchPolygon(*map, polygon);
    const Workspace work{search, *map, bounds, workingScale, device};
    bool found = false;
    // The outcome is not looked at: the mariner step follows even when the charts could not be
    // opened or a callback ended the chart step. False thus means only that nothing was added.
    SearchChartObjects(work, GeoCover(bounds), nullptr, result, found);
    if (SearchMarinerObjects(work, result))
        found = true;
    return found;
}
