/*
 * Keeps the route as a graph of way points and legs that point at each other, and edits it under a
 * write lock. Each edit checks its arguments, takes the lock, relinks both ends of the legs
 * concerned and closes with FinishEdit, which renumbers, checks the links in debug builds and has
 * the route table refreshed. The two adding edits reserve memory and build the new leg before they
 * change any link, so a failure there leaves the route as it was. The route owns its way points
 * and legs and deletes them.
 */
#include "src/rps/Route.h"

#include "src/rps/RouteText.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <set>

IRouteTableRefresh* TRoute::s_routeTableRefresh = nullptr;

namespace {

// Takes only the pointer out of the list; deleting the object is left to the caller.
template <typename T> void EraseFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

template <typename T> bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

TRouteWriteAccess::TRouteWriteAccess(TRoute& route, const char* lockedText) : m_route(route) {
    // On a timeout the constructor throws, so the destructor does not run and a lock that was
    // never obtained is not released. TRouteReadAccess works the same way.
    if (route.Guard().WaitToWrite(TRoute::LockTimeoutMs) != WAIT_OBJECT_0)
        ThrowRouteText(lockedText, route.m_name);
}

TRouteWriteAccess::~TRouteWriteAccess() {
    m_route.Guard().DoneWriting();
}

TRouteReadAccess::TRouteReadAccess(TRoute& route) : m_route(route) {
    if (route.Guard().WaitToRead(TRoute::LockTimeoutMs) != WAIT_OBJECT_0)
        ThrowRouteText("Cannot read the route - the data set is locked by another thread");
}

TRouteReadAccess::~TRouteReadAccess() {
    m_route.Guard().DoneReading();
}

TRoute::TRoute(const char* name) : m_name(name ? name : ""), m_guard("Route") {}

TRoute::TRoute(Unnamed) : m_guard(nullptr) {}

TRoute::~TRoute() {
    // No lock: a route is destroyed only once nobody holds a reference to it, so nobody can be
    // reading it; and waiting on the lock every route shares would stall on readers of others.
    Clear();
}

void TRoute::Clear() {
    for (TWayPoint* wayPoint : m_wayPoints)
        delete wayPoint;
    for (TLeg* leg : m_legs)
        delete leg;
    m_wayPoints.clear();
    m_legs.clear();
    m_first = m_last = nullptr;
}

void TRoute::SetRouteTableRefresh(IRouteTableRefresh* refresh) {
    s_routeTableRefresh = refresh;
}

void TRoute::SetModified() {
    m_modified = true;
    // The change is made: a table that cannot be refreshed now must not make it look failed.
    try {
        if (s_routeTableRefresh)
            s_routeTableRefresh->RefreshRouteTable(*this);
    } catch (...) {
    }
}

// Called as the last step of an edit while the write access is still held, hence the unlocked
// renumbering. The table refresh therefore runs under the lock as well.
void TRoute::FinishEdit() {
    RenumberUnlocked(false);
    AssertValid();
    SetModified();
}

TWayPoint* TRoute::WayPointAt(int index) const {
    return index >= 0 && std::size_t(index) < m_wayPoints.size() ? m_wayPoints[std::size_t(index)] : nullptr;
}

int TRoute::IndexOf(const TWayPoint* wayPoint) const {
    auto it = std::find(m_wayPoints.begin(), m_wayPoints.end(), wayPoint);
    return it == m_wayPoints.end() ? -1 : int(it - m_wayPoints.begin());
}

int TRoute::IndexOf(const TLeg* leg) const {
    auto it = std::find(m_legs.begin(), m_legs.end(), leg);
    return it == m_legs.end() ? -1 : int(it - m_legs.begin());
}

// Follows just the first leg in the list, so where several legs meet, the order of the list
// decides the way.
TLeg* TRoute::NextLeg(const TWayPoint* wayPoint, bool reversed) {
    if (!wayPoint)
        return nullptr;
    return reversed ? wayPoint->FirstIncoming() : wayPoint->FirstOutgoing();
}

TWayPoint* TRoute::FarEnd(const TLeg* leg, bool reversed) {
    if (!leg)
        return nullptr;
    return reversed ? leg->m_from : leg->m_to;
}

// With atEnd false the way point goes before the first one. The route takes ownership only on
// success; after an exception the way point still belongs to the caller. In an empty route it
// becomes both first and last, no leg is made and *newLeg stays null.
void TRoute::AppendWayPoint(TWayPoint* wayPoint, const TLeg* templateLeg, TLeg** newLeg, bool atEnd) {
    if (newLeg)
        *newLeg = nullptr;
    if (!wayPoint || !templateLeg)
        ThrowRouteText("You are to specify the new way point and leg");
    TRouteWriteAccess access(*this);
    if (Contains(m_wayPoints, wayPoint))
        ThrowRouteText("Route is corrupted");
    TWayPoint* anchor = atEnd ? m_last : m_first;
    // All lists grow here, so the push_backs below cannot throw with the leg linked at one end
    // only.
    Reserve(m_wayPoints);
    std::unique_ptr<TLeg> leg;
    if (anchor) {
        Reserve(m_legs);
        Reserve(anchor->List(atEnd));
        Reserve(wayPoint->List(!atEnd));
        // The new leg's channel joins the first incoming leg of its "from", so that list must be
        // complete first: the anchor's when appending at the end.
        leg = atEnd ? std::make_unique<TLeg>(*templateLeg, anchor, wayPoint)
                    : std::make_unique<TLeg>(*templateLeg, wayPoint, anchor);
    }
    // Nothing below allocates.
    if (leg) {
        // At the end of the route the leg is outgoing for the anchor and incoming for the new way
        // point; at the start it is the other way round.
        anchor->List(atEnd).push_back(leg.get());
        wayPoint->List(!atEnd).push_back(leg.get());
        leg->m_onWay = true;
        (atEnd ? m_last : m_first) = wayPoint;
        if (newLeg)
            *newLeg = leg.get();
        m_legs.push_back(leg.release());
    } else {
        m_first = m_last = wayPoint;
    }
    wayPoint->m_onWay = true;
    m_wayPoints.push_back(wayPoint);
    FinishEdit();
}

// Splits a leg in two: inserting X into A-B leaves the given leg as A-X and creates X-B from the
// template. Pointers to the old leg stay valid, but it now ends at X.
void TRoute::InsertWayPoint(TLeg* leg, TWayPoint* wayPoint, const TLeg* templateLeg, TLeg** newLeg) {
    if (newLeg)
        *newLeg = nullptr;
    if (!leg || !wayPoint || !templateLeg)
        ThrowRouteText("You are to specify the new way point and leg");
    TRouteWriteAccess access(*this);
    if (!Contains(m_legs, leg) || Contains(m_wayPoints, wayPoint))
        ThrowRouteText("Route is corrupted");
    TWayPoint* oldEnd = leg->m_to;
    Reserve(m_legs);
    Reserve(m_wayPoints);
    Reserve(wayPoint->m_incoming);
    Reserve(wayPoint->m_outgoing);
    auto second = std::make_unique<TLeg>(*templateLeg, wayPoint, oldEnd);
    // Nothing below allocates.
    wayPoint->m_onWay = leg->m_onWay;
    second->m_onWay = leg->m_onWay;
    leg->m_to = wayPoint;
    // The old end must list the new leg as incoming in place of the shortened one, or walking the
    // route in reverse would skip X.
    oldEnd->ReplaceLeg(leg, second.get(), false);
    wayPoint->m_incoming.push_back(leg);
    wayPoint->m_outgoing.push_back(second.get());
    m_wayPoints.push_back(wayPoint);
    if (newLeg)
        *newLeg = second.get();
    m_legs.push_back(second.release());
    FinishEdit();
}

void TRoute::DeleteWayPoint(TWayPoint* wayPoint, TLeg** keptLeg) {
    if (keptLeg)
        *keptLeg = nullptr;
    if (!wayPoint || wayPoint->IsNodal())
        ThrowRouteText("Deleting nodal way points is not allowed");
    TRouteWriteAccess access(*this);
    if (!Contains(m_wayPoints, wayPoint))
        ThrowRouteText("Route is corrupted");
    // Both neighbours are read before any leg is deleted, because the end pointers below still
    // need them.
    TLeg* in = wayPoint->FirstIncoming();
    TLeg* out = wayPoint->FirstOutgoing();
    TWayPoint* previous = in ? in->m_from : nullptr;
    TWayPoint* next = out ? out->m_to : nullptr;
    // Removing X from A-X-B stretches the incoming leg to A-B and deletes the outgoing one, whose
    // own data is lost. With a leg on one side only, X is an end of the route and that leg goes
    // with it.
    if (in && out) {
        in->m_to = next;
        next->ReplaceLeg(out, in, false);
        EraseFirst(m_legs, out);
        delete out;
        if (keptLeg)
            *keptLeg = in;
    } else if (in) {
        previous->RemoveLeg(in, true);
        EraseFirst(m_legs, in);
        delete in;
    } else if (out) {
        next->RemoveLeg(out, false);
        EraseFirst(m_legs, out);
        delete out;
    }
    // An end moves to the neighbour that remains. For the sole way point both neighbours are null,
    // which leaves the route empty with both ends null.
    if (m_last == wayPoint)
        m_last = in ? previous : next;
    if (m_first == wayPoint)
        m_first = out ? next : previous;
    EraseFirst(m_wayPoints, wayPoint);
    delete wayPoint;
    FinishEdit();
}

void TRoute::AssertValid() const {
#ifndef NDEBUG
    // Runs after an edit is complete, so it must not fail it: without memory it checks nothing.
    try {
        CheckInvariants();
    } catch (const std::bad_alloc&) {
    }
#endif
}

void TRoute::CheckInvariants() const {
#ifndef NDEBUG
    // A set drops duplicates, so a smaller size means that a way point is listed twice.
    std::set<const TWayPoint*> wayPoints(m_wayPoints.begin(), m_wayPoints.end());
    assert(wayPoints.size() == m_wayPoints.size());
    std::set<const TLeg*> legs(m_legs.begin(), m_legs.end());
    assert(legs.size() == m_legs.size());
    for (const TLeg* leg : m_legs) {
        assert(wayPoints.count(leg->m_from) && wayPoints.count(leg->m_to));
        // Every link must exist on both sides: a leg names its ends, and each end lists the leg.
        assert(Contains(leg->m_from->m_outgoing, leg) && Contains(leg->m_to->m_incoming, leg));
    }
    // The ends are either both null or both set, and when set they must be in the list of way
    // points.
    assert((m_first == nullptr) == (m_last == nullptr));
    assert(!m_first || (wayPoints.count(m_first) && wayPoints.count(m_last)));
#endif
}
