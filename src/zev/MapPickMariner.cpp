/*
 * Finds the mariner object nearest to a click by walking the points of each queried object in
 * device pixels. TestObject keeps two running bests, one for points and one for segments, and
 * FindMarinerObject chooses between them once the query is exhausted. Each TMarinerPick holds its
 * own reference, so a candidate outlives the release of the query's reference in the loop.
 */
#include "src/zev/MapPickMariner.h"

#include "engine/geo/GeoCover.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "src/framework/Geometry.h"
#include "src/mob/GeoDataQuery.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObject.h"
#include "src/mob/MarinerClasses.h"

#include <algorithm>
#include <cmath>

namespace {

// Applied on both sides of the click and inclusive, so the box is 11 pixels wide and high.
constexpr int kPickHalfSizePx = 5;

bool InBox(const POINT& point, const POINT& click) {
    return std::abs(point.x - click.x) <= kPickHalfSizePx && std::abs(point.y - click.y) <= kPickHalfSizePx;
}

// A cheap first test on bounding boxes. A diagonal segment can pass it and still miss the click,
// so the caller measures the real distance afterwards.
bool SegmentMeetsBox(const POINT& a, const POINT& b, const POINT& click) {
    return std::min(a.x, b.x) <= click.x + kPickHalfSizePx && std::max(a.x, b.x) >= click.x - kPickHalfSizePx &&
           std::min(a.y, b.y) <= click.y + kPickHalfSizePx && std::max(a.y, b.y) >= click.y - kPickHalfSizePx;
}

// The object's best point and segment hits into the running bests.
void TestObject(TGeoObject* object, const Geo::TMap& map, const POINT& click, bool withSegments,
                TMarinerPick& bestPoint, TMarinerPick& bestSegment) {
    TGeoObject::TPointsIterator points(object);
    POINT previous{};
    TLGeoPoint* previousNode = nullptr;
    for (TLGeoPoint* node = points.Current(); node; node = points.Next()) {
        POINT device{};
        // A point that does not convert leaves previous as it was, so the next segment runs from
        // the last point that did.
        if (!map.geoToDevice(&node->point, &device, 1))
            continue;
        if (InBox(device, click)) {
            const double distance = std::hypot(device.x - click.x, device.y - click.y);
            if (bestPoint.Hit == TMarinerPick::EHit::None || distance < bestPoint.DistancePx)
                bestPoint.Take(object, node, TMarinerPick::EHit::Point, distance);
        }
        if (withSegments && previousNode && SegmentMeetsBox(previous, device, click)) {
            double distance = 0;
            if (PointSegmentRelation(&previous, &device, &click, &distance) == 0 &&
                distance <= kPickHalfSizePx &&
                (bestSegment.Hit == TMarinerPick::EHit::None || distance < bestSegment.DistancePx))
                bestSegment.Take(object, previousNode, TMarinerPick::EHit::Segment, distance);
        }
        previous = device;
        previousNode = node;
    }
}

} // namespace

TMarinerPick::~TMarinerPick() {
    if (Object)
        Object->Release();
}

void TMarinerPick::Take(TGeoObject* candidate, TLGeoPoint* at, EHit kind, double distancePx) {
    // The new reference is taken before the old one is released, so taking the object already held
    // cannot destroy it in between.
    if (candidate)
        candidate->AddRef();
    if (Object)
        Object->Release();
    Object = candidate;
    Point = at;
    Hit = kind;
    DistancePx = distancePx;
}

bool FindMarinerObject(TGeoDatabase& database, const Geo::TMap& map, const GeoRect& box, const POINT& click,
                       long scale, TMarinerPick& pick) {
    TGeoDataQuery* query = database.OpenQuery();
    if (query == nullptr)
        return false;
    // The query goes back to the database however the walk ends (a set locked too long throws).
    struct TQueryCloser {
        TGeoDatabase& database;
        TGeoDataQuery* query;
        // Bests declared after the closer are destroyed before it, so their references are dropped
        // while the query is still open.
        ~TQueryCloser() {
            query->Close();
            database.CloseQuery(query);
        }
    } closer{database, query};
    GeoCover cover;
    cover.add(box);
    if (!query->Open(&cover, static_cast<std::int32_t>(scale), 0, 0, -1, TGeoDataQuery::kAllCategories, nullptr))
        return false;
    TMarinerPick bestPoint, bestSegment;
    Geo::MapObject geometry;
    while (TGeoObject* object = query->Next()) {
        const std::uint32_t type = object->Metrics().GetType();
        const bool asLine = type == MarinerClasses::GeometryArea || type == MarinerClasses::GeometryLine;
        const bool asPoint = type == MarinerClasses::GeometryPoint;
        // The built geometry is not read afterwards; building it only decides whether the object
        // has a shape in the box.
        if ((asLine || asPoint) &&
            geometry.build(map, box, object->Metrics().GetPoints(),
                           asLine ? Geo::MapObject::Line : Geo::MapObject::Point))
            TestObject(object, map, click, asLine, bestPoint, bestSegment);
        // Balances the reference that came with Next, whether or not the object was tested.
        object->Release();
    }
    TMarinerPick& best = bestPoint.Hit != TMarinerPick::EHit::None ? bestPoint : bestSegment;
    if (best.Hit == TMarinerPick::EHit::None)
        return false;
    // pick takes its own reference here, before bestPoint and bestSegment release theirs on
    // return.
    pick.Take(best.Object, best.Point, best.Hit, best.DistancePx);
    return true;
}
