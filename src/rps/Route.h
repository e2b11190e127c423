// TRoute: a named route, a directed graph of way points joined by legs. The first outgoing leg
// of every way point is the selected way, the path a voyage follows from the first to the last
// way point; further outgoing legs start alternative ways. The route owns its way points and
// legs.
//
// Invariants (checked by AssertValid in debug builds): every way point and leg is in the
// route's lists exactly once; every leg is in the outgoing list of its "from" and the incoming
// list of its "to"; the selected way runs from the first way point along first outgoing legs
// to the last way point without a cycle, and exactly its way points and legs carry the on-way
// flag; after every edit its way points are numbered 1, 2, 3 ... from the first.
//
// Locking: every route's guard is named "Route", so all routes share one writer or many
// readers. Edits take the write lock, walks and queries the read lock, each waiting
// LockTimeoutMs. An edit either completes or leaves the route as it was: everything that can
// fail (the new leg, room in the lists) is had before the first change.
#pragma once

#include "src/SWMRG.h"
#include "src/rps/Leg.h"
#include "src/rps/RouteGeo.h"
#include "src/rps/WayPoint.h"

#include <cstdint>
#include <string>
#include <vector>

class TRoute;

// What the route model asks of the desktop: the route table shows the route afresh after a
// change. The desktop implements it; tests record the calls.
class IRouteTableRefresh {
public:
    virtual ~IRouteTableRefresh() = default;
    virtual void RefreshRouteTable(const TRoute& route) = 0;
};

class TRoute : public virtual TStreamableBase {
public:
    enum TState : std::uint32_t { StateEditing = 0, StateCompleted = 2 };
    static constexpr DWORD LockTimeoutMs = 10000;
    static constexpr std::uint32_t UnknownTime = 0xDFFFFFFF;

    explicit TRoute(const char* name = "");
    // A route for the stream reader: its guard is unnamed until the database names it "Route".
    struct Unnamed {};
    explicit TRoute(Unnamed);
    ~TRoute() override;

    // Stream class "TRoute", version 1: name, state, indexes of the first and last way points,
    // the way points, the legs. Writing a route without way points fails; a route read back
    // must be one acyclic selected way from first to last, or the read fails.
    const char* streamableName() const override { return "TRoute"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;
    TRoute(const TRoute&) = delete;
    TRoute& operator=(const TRoute&) = delete;

    // The desktop's route table, refreshed by SetModified; null when there is none.
    static void SetRouteTableRefresh(IRouteTableRefresh* refresh);

    // Edits. The route takes the way point over when the edit succeeds; when it throws, the
    // way point stays the caller's and the route is unchanged.
    void AppendWayPoint(TWayPoint* wayPoint, const TLeg* templateLeg, TLeg** newLeg, bool atEnd);
    void InsertWayPoint(TLeg* leg, TWayPoint* wayPoint, const TLeg* templateLeg, TLeg** newLeg);
    void DeleteWayPoint(TWayPoint* wayPoint, TLeg** keptLeg);
    void AddAlternativeWay(TWayPoint* from, TWayPoint* to, const TLeg* templateLeg, TLeg** newLeg);
    void DeleteAlternativeWay(TLeg* leg);
    void SelectWay(TLeg* leg);
    // Sets the modified flag and refreshes the route table; takes no lock.
    void SetModified();

    // Walks and queries under the read lock.
    void Renumber(bool reversed);
    void CalcChannelLimits(bool reversed);
    TWayPoint* FindWayPoint(int sequenceNumber, bool onWayOnly);
    TWayPoint* FindWayPoint(const std::string& name, bool onWayOnly);
    // Nearest by distance in a local metric plane around the position, among the way points
    // inside the area; ties go to the earlier way point.
    TWayPoint* FindNearestWayPoint(const GeoPoint& position, const GeoRect& area, bool onWayOnly);
    // Nearest leg whose bounds meet the area, by point-to-segment distance in a local metric
    // plane; relation: 0 abeam, 1 its start is nearest, 2 its end is nearest.
    TLeg* FindNearestLeg(const GeoPoint& position, const GeoRect& area, int* relation, bool onWayOnly);
    // Sum along the selected way from "from" (null: the start in the direction) to "to" (null:
    // the end). A "to" that does not lie ahead of "from" is refused: GetDistance throws
    // "Waypoint not found", GetPassageTime gives UnknownTime.
    double GetDistance(TWayPoint* from, TWayPoint* to, bool reversed);
    std::uint32_t GetPassageTime(TWayPoint* from, TWayPoint* to, bool reversed, double speedKn);
    double GetMeanSpeed(TWayPoint* from, TWayPoint* to, bool reversed);
    // The first dead end other than the last way point reachable from the way point (null:
    // the first way point) through outgoing legs, depth first; null when there is none.
    TWayPoint* FindOpenEnd(TWayPoint* from = nullptr);
    // True when a comes before b walking the selected way in the direction.
    bool IsBefore(TWayPoint* a, TWayPoint* b, bool reversed);

    // Plain list lookups without a lock.
    TWayPoint* WayPointAt(int index) const;
    int IndexOf(const TWayPoint* wayPoint) const;
    int IndexOf(const TLeg* leg) const;

    const std::vector<TWayPoint*>& WayPoints() const { return m_wayPoints; }
    const std::vector<TLeg*>& Legs() const { return m_legs; }
    TSWMRGuard& Guard() { return m_guard; }

    // Takes the lists over as read from a file (for the file reader): replaces the
    // whole graph, links every leg to its ends in leg order and checks the invariants. Throws
    // "Route file corrupted" (deleting what it was given) when the graph is not one acyclic
    // selected way from first to last.
    void AdoptGraph(std::vector<TWayPoint*> wayPoints, std::vector<TLeg*> legs, int firstIndex, int lastIndex);

    // The next way point and leg of a way point in a travel direction: forward its first
    // outgoing leg and that leg's "to", backwards its first incoming leg and that leg's "from".
    static TLeg* NextLeg(const TWayPoint* wayPoint, bool reversed);
    static TWayPoint* FarEnd(const TLeg* leg, bool reversed);
    // The start of the selected way in a direction.
    TWayPoint* WayStart(bool reversed) const { return reversed ? m_last : m_first; }
    TWayPoint* WayEnd(bool reversed) const { return reversed ? m_first : m_last; }

    // Walks the selected way under the route's read lock, held while the iterator exists.
    class TRouteIterator {
    public:
        TRouteIterator(TRoute* route, TWayPoint*& wayPoint, TLeg*& leg, TWayPoint* start, bool reversed);
        ~TRouteIterator();
        TRouteIterator(const TRouteIterator&) = delete;
        TRouteIterator& operator=(const TRouteIterator&) = delete;
        // leg := the leg by which the walk reached wayPoint; returns the next way point, null at
        // the end of the way (or where the way would run in a circle).
        TWayPoint* Next(TLeg*& leg, TWayPoint* wayPoint);
        void Init(TRoute* route, TWayPoint*& wayPoint, TLeg*& leg, TWayPoint* start, bool reversed);

    private:
        void Release();
        TRoute* m_route = nullptr;
        bool m_reversed = false;
        bool m_locked = false;
        std::size_t m_steps = 0;
    };

    std::string m_name;
    std::uint32_t m_state = StateEditing;
    bool m_modified = false;
    TWayPoint* m_first = nullptr;
    TWayPoint* m_last = nullptr;

private:
    friend class TRouteIterator;
    void Clear();
    void AssertValid() const;
    void CheckInvariants() const;
    void RenumberUnlocked(bool reversed);
    void CalcChannelsUnlocked(bool reversed);
    // Walks the selected way from "from" in the direction; calls f(leg) for every leg up to "to"
    // and tells whether "to" was met (a null "to" is met at the end).
    template <typename F> bool WalkLegs(TWayPoint* from, TWayPoint* to, bool reversed, F f) const;
    bool Reaches(TWayPoint* from, TWayPoint* target) const;
    void FinishEdit();
    // Room for one more entry, had before an edit changes anything, so that the push_back that
    // follows cannot fail.
    template <typename T> static void Reserve(std::vector<T*>& list) { list.reserve(list.size() + 1); }

    std::vector<TWayPoint*> m_wayPoints;
    std::vector<TLeg*> m_legs;
    TSWMRGuard m_guard;

    static IRouteTableRefresh* s_routeTableRefresh;
};

// Write access for one edit: throws "Can't modify the route %s - it is locked by another
// thread" when not granted in time.
class TRouteWriteAccess {
public:
    explicit TRouteWriteAccess(TRoute& route, const char* lockedText = "Can't modify the route %s - it is locked by another thread");
    ~TRouteWriteAccess();
    TRouteWriteAccess(const TRouteWriteAccess&) = delete;
    TRouteWriteAccess& operator=(const TRouteWriteAccess&) = delete;

private:
    TRoute& m_route;
};

// Read access for one walk: throws "Cannot read the route - the data set is locked by another
// thread" when not granted in time.
class TRouteReadAccess {
public:
    explicit TRouteReadAccess(TRoute& route);
    ~TRouteReadAccess();
    TRouteReadAccess(const TRouteReadAccess&) = delete;
    TRouteReadAccess& operator=(const TRouteReadAccess&) = delete;

private:
    TRoute& m_route;
};
