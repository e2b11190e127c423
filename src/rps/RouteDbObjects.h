// The routes as a chart-engine geodatabase: a query over the route database walks the routes
// its TRouteQueryParam names, in ascending name order, and yields for each route its legs
// (channel area, channel borders, leg, per leg in the route's leg order) and then its way
// points, each as a temporary object that can make its device geometry.
//
// The walk of one route holds that route's read lock from its first object to its last, so the
// route is never seen half-edited; a route whose lock cannot be had in time is skipped for that
// query (the painter draws it in the next frame). A walk that must stay responsive (a painter's,
// whose view lock the GUI thread may be waiting for) waits only briefly for a route an editor
// holds, and asks between short waits whether it should stop.
#pragma once

#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbObjectIterator.h"
#include "src/rps/RouteDb.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TRoute;

// Object classes, and their bits in the class mask.
enum TRouteObjectClass : std::int32_t {
    RouteWayPoint = 1,
    RouteLeg = 2,
    RouteChannelBorders = 3,
    RouteChannelArea = 4,
};

struct TRouteQueryParam {
    TRouteQueryParam(std::int32_t kind_ = 0, const std::vector<std::string>* names_ = nullptr,
                     std::uint32_t classMask_ = 0xFFFFFFFF, std::function<bool()> stopWaiting_ = {})
        : kind(kind_), names(names_), classMask(classMask_), stopWaiting(std::move(stopWaiting_)) {}

    std::int32_t kind = 0;                       // must be 0
    const std::vector<std::string>* names = nullptr; // the routes to walk
    std::uint32_t classMask = 0xFFFFFFFF;        // bit 1 way points, 2 legs, 4 borders, 8 areas
    // Set for a responsive walk: a busy route is waited for kBusyRouteWaitMs at most, in slices
    // of kBusyRouteSliceMs with this asked after each; true ends the walk. Unset: each route is
    // waited for TRoute::LockTimeoutMs.
    std::function<bool()> stopWaiting;
};

// A painter's frame skips a route that stays write-locked this long; the GUI thread waiting
// for the frame to stop waits at most one slice for the walk to see it.
constexpr DWORD kBusyRouteWaitMs = 50;
constexpr DWORD kBusyRouteSliceMs = 5;

class TRouteDb::TObject : public TGdbObject {
public:
    class TCloned;

    TObject(TRouteDb* database, std::int32_t objectClass, void* item, TRoute* route);
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;

    // A copy that keeps its route loaded; null for an object without item.
    TGdbObject* clone() const override;
    int Print(char*, int, int) const override { return 0; }
    int PrintName(char*, int, int) const override { return 0; }
    std::int32_t GetLabel() const override { return m_class; }
    std::uint32_t GetDispFlags() const override { return 0; }
    std::uint32_t GetInfoPages() const override { return 0; }
    Geo::MapObject* newMapObject(Geo::TMap* map, const GeoRect& view, Geo::MapObject* reuse) const override;

    void Set(std::int32_t objectClass, void* item, TRoute* route);
    void Empty() { Set(-1, nullptr, nullptr); }
    std::int32_t Class() const { return m_class; }
    void* Item() const { return m_item; }
    TRoute* Route() const { return m_route; }
    const GeoRect& Bounds() const { return m_bounds; }

private:
    void CalcBounds();

    std::int32_t m_class = -1;
    void* m_item = nullptr;
    GeoRect m_bounds = GeoRect::wholeWorld();
    TRouteDb* m_routeDb = nullptr;
    TRoute* m_route = nullptr;
};

class TRouteDb::TObject::TCloned final : public TRouteDb::TObject {
public:
    explicit TCloned(const TObject& source);
    ~TCloned() override;
    TCloned(const TCloned&) = delete;
    TCloned& operator=(const TCloned&) = delete;

private:
    TRouteHandle* m_handle;
};

class TRouteDb::TIterator final : public TGdbObjectIterator {
public:
    TIterator(TRouteDb& database, TGdbQuery& query);
    ~TIterator() override;

    int Reset() override;
    int Done() override;
    int SetParam(const void* param) override;
    TGdbObject* Current() override;
    TGdbObject* Next() override;

private:
    bool StartRoute();
    // Read access to the route; false when it stayed busy or the walk is to stop (m_stopped).
    bool WaitToRead(TRoute& route);
    void EndRoute();
    void ReleaseAll();

    TRouteDb& m_routeDb;
    TObject m_current;
    int m_stage = 0;
    std::vector<std::string> m_names;
    std::vector<TRouteHandle*> m_held; // one reference per listed route, in name order
    std::size_t m_nameCursor = 0;
    std::size_t m_legCursor = 0;
    std::size_t m_wayPointCursor = 0;
    std::uint32_t m_classMask = 0xFFFFFFFF;
    std::function<bool()> m_stopWaiting;
    bool m_stopped = false;
    TRoute* m_route = nullptr; // the route being walked, its read lock held
};
