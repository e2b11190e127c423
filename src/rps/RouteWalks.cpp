// Walks and queries of TRoute: numbering, channels, searches, distances and the iterator.
// Every walk is bounded by the number of way points, so a damaged graph cannot loop forever.
#include "src/rps/Route.h"

#include "engine/geo/Geodesy.h"
#include "src/framework/Geometry.h"
#include "src/rps/RouteText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

// A position in the local plane, in whole metres, within the range of the plane helpers.
POINT MetresOf(const RouteGeo::TLocalPlane& plane, const GeoPoint& position) {
    const RouteGeo::TLocalPlane::Point p = plane.ToPlane(position);
    // Clamped before the cast, since a LONG ends at 2147483647 and converting a larger double is
    // undefined: 3.1e9 becomes 2.0e9.
    auto clamp = [](double nm) { return LONG(std::clamp(nm * kMetresPerNm, -2.0e9, 2.0e9)); };
    return {clamp(p.x), clamp(p.y)};
}

} // namespace

// Calls f for each leg of the selected way from `from` (null for the way's start) until `to` is
// met, and tells whether it was. The leg leaving `to` is not visited. Takes no lock itself; the
// public queries lock before they call it.
template <typename F> bool TRoute::WalkLegs(TWayPoint* from, TWayPoint* to, bool reversed, F f) const {
    TWayPoint* at = from ? from : WayStart(reversed);
    // With 3 way points and 2 legs, the end is met at steps == 2, within the bound; the bound only
    // stops a way that goes round.
    for (std::size_t steps = 0; at && steps <= m_wayPoints.size(); ++steps) {
        if (at == to)
            return true;
        TLeg* leg = NextLeg(at, reversed);
        if (!leg)
            break;
        f(leg);
        at = FarEnd(leg, reversed);
    }
    // With no `to` the walk is meant to run to the end, which counts as success.
    return to == nullptr;
}

// Numbers the way from 1 in the given direction: reversed, the last way point gets 1. Way points
// off the way keep the number they had.
void TRoute::RenumberUnlocked(bool reversed) {
    std::int32_t number = 1;
    TWayPoint* at = WayStart(reversed);
    for (std::size_t steps = 0; at && steps < m_wayPoints.size(); ++steps) {
        at->m_sequenceNumber = number++;
        at = FarEnd(NextLeg(at, reversed), reversed);
    }
}

void TRoute::Renumber(bool reversed) {
    TRouteReadAccess access(*this);
    RenumberUnlocked(reversed);
}

void TRoute::CalcChannelsUnlocked(bool reversed) {
    // Always in the route's own order: each leg joins the leg before it, so that leg must have
    // its fresh corners already. The direction only decides which leg gives way at gentle turns.
    WalkLegs(nullptr, nullptr, false, [&](TLeg* leg) { leg->CalcChannelLimits(reversed); });
}

void TRoute::CalcChannelLimits(bool reversed) {
    TRouteReadAccess access(*this);
    CalcChannelsUnlocked(reversed);
}

// The first match in list order wins. AdoptGraph leaves way points off the way at -1.
TWayPoint* TRoute::FindWayPoint(int sequenceNumber, bool onWayOnly) {
    TRouteReadAccess access(*this);
    for (TWayPoint* wayPoint : m_wayPoints)
        if (wayPoint->m_sequenceNumber == sequenceNumber && (!onWayOnly || wayPoint->m_onWay))
            return wayPoint;
    return nullptr;
}

TWayPoint* TRoute::FindWayPoint(const std::string& name, bool onWayOnly) {
    TRouteReadAccess access(*this);
    for (TWayPoint* wayPoint : m_wayPoints)
        if (wayPoint->m_name == name && (!onWayOnly || wayPoint->m_onWay))
            return wayPoint;
    return nullptr;
}

TWayPoint* TRoute::FindNearestWayPoint(const GeoPoint& position, const GeoRect& area, bool onWayOnly) {
    TRouteReadAccess access(*this);
    // The plane has the position as its origin, so the length of a projected point is its distance
    // from there. At equal distances the earlier way point stays.
    const RouteGeo::TLocalPlane plane(position);
    TWayPoint* best = nullptr;
    double bestNm = 0.0;
    for (TWayPoint* wayPoint : m_wayPoints) {
        if ((onWayOnly && !wayPoint->m_onWay) || !RouteGeo::Inside(wayPoint->m_position, area))
            continue;
        const RouteGeo::TLocalPlane::Point p = plane.ToPlane(wayPoint->m_position);
        const double nm = std::hypot(p.x, p.y);
        if (!best || nm < bestNm) {
            best = wayPoint;
            bestNm = nm;
        }
    }
    return best;
}

TLeg* TRoute::FindNearestLeg(const GeoPoint& position, const GeoRect& area, int* relation, bool onWayOnly) {
    TRouteReadAccess access(*this);
    const RouteGeo::TLocalPlane plane(position);
    const POINT origin{0, 0};
    const POINT southWest = MetresOf(plane, RouteGeo::SouthWestOf(area));
    const POINT northEast = MetresOf(plane, RouteGeo::NorthEastOf(area));
    // The area's diagonal is the first limit: a leg at that distance or farther is not found, even
    // if its box overlaps the area. The subtraction is done in double, because corners at -2.0e9
    // and 2.0e9 lie 4.0e9 apart, more than a LONG holds.
    double best = std::hypot(double(northEast.x) - southWest.x, double(northEast.y) - southWest.y);
    TLeg* result = nullptr;
    for (TLeg* leg : m_legs) {
        if (onWayOnly && !leg->m_onWay)
            continue;
        if (!RouteGeo::Overlap(RouteGeo::BoundsOf(leg->m_from->m_position, leg->m_to->m_position), area))
            continue;
        const POINT a = MetresOf(plane, leg->m_from->m_position);
        const POINT b = MetresOf(plane, leg->m_to->m_position);
        double distance = 0.0;
        const int where = PointSegmentRelation(&a, &b, &origin, &distance);
        if (distance < best) {
            best = distance;
            result = leg;
            // Written only with a find, so the caller's value stays when null is returned.
            if (relation)
                *relation = where;
        }
    }
    return result;
}

double TRoute::GetDistance(TWayPoint* from, TWayPoint* to, bool reversed) {
    TRouteReadAccess access(*this);
    double sumNm = 0.0;
    const bool met = WalkLegs(from, to, reversed, [&](TLeg* leg) {
        double lengthNm = 0.0;
        leg->GetCourse(lengthNm);
        sumNm += lengthNm;
    });
    // A `to` that the way does not meet throws, so a partial sum is not taken for the distance.
    if (!met)
        ThrowRouteText("Waypoint not found");
    return sumNm;
}

std::uint32_t TRoute::GetPassageTime(TWayPoint* from, TWayPoint* to, bool reversed, double speedKn) {
    TRouteReadAccess access(*this);
    // 64 bits, so that the sum cannot wrap back below UnknownTime. One leg of unknown time lifts
    // it to UnknownTime, and later legs keep it there or above.
    std::uint64_t sum = 0;
    const bool met = WalkLegs(from, to, reversed, [&](TLeg* leg) {
        const std::uint32_t seconds = leg->GetPassageTime(speedKn);
        sum = seconds >= UnknownTime ? UnknownTime : sum + seconds;
    });
    if (!met || sum >= UnknownTime)
        return UnknownTime;
    return std::uint32_t(sum);
}

// The mean over the legs, not weighted by length: 10 kn and 20 kn give 15 however long each leg
// is. No legs give 0.
double TRoute::GetMeanSpeed(TWayPoint* from, TWayPoint* to, bool reversed) {
    TRouteReadAccess access(*this);
    double sum = 0.0;
    int count = 0;
    WalkLegs(from, to, reversed, [&](TLeg* leg) {
        sum += leg->m_speedKn;
        ++count;
    });
    return count ? sum / count : 0.0;
}

// Follows every outgoing leg, not just the selected way. `from` itself counts as reached.
bool TRoute::Reaches(TWayPoint* from, TWayPoint* target) const {
    std::vector<TWayPoint*> stack{from};
    std::set<TWayPoint*> seen;
    while (!stack.empty()) {
        TWayPoint* at = stack.back();
        stack.pop_back();
        if (at == target)
            return true;
        // Ways that part and meet again bring a way point up twice; it is expanded once. This also
        // ends the search in a graph with a cycle, which matters because AdoptGraph calls it
        // before its cycle check.
        if (!seen.insert(at).second)
            continue;
        for (TLeg* leg : at->m_outgoing)
            stack.push_back(leg->m_to);
    }
    return false;
}

// Looks along all legs from the start for a way point other than the last where they stop, such as
// the end of an unfinished alternative way. Null means none was found.
TWayPoint* TRoute::FindOpenEnd(TWayPoint* from) {
    TRouteReadAccess access(*this);
    TWayPoint* start = from ? from : m_first;
    if (!start)
        return nullptr;
    std::vector<TWayPoint*> stack{start};
    std::set<TWayPoint*> seen;
    while (!stack.empty()) {
        TWayPoint* at = stack.back();
        stack.pop_back();
        if (!seen.insert(at).second)
            continue;
        if (at->m_outgoing.empty() && at != m_last)
            return at;
        // Depth first in list order: push the later legs first.
        for (auto it = at->m_outgoing.rbegin(); it != at->m_outgoing.rend(); ++it)
            stack.push_back((*it)->m_to);
    }
    return nullptr;
}

bool TRoute::IsBefore(TWayPoint* a, TWayPoint* b, bool reversed) {
    TRouteReadAccess access(*this);
    bool seenA = false;
    TWayPoint* at = WayStart(reversed);
    for (std::size_t steps = 0; at && steps <= m_wayPoints.size(); ++steps) {
        // b is tested before a is noted, so a == b gives false. An `a` off the way gives false
        // too, while a `b` off the way throws.
        if (at == b)
            return seenA;
        seenA = seenA || at == a;
        at = FarEnd(NextLeg(at, reversed), reversed);
    }
    ThrowRouteText("Waypoint not found");
}

// Takes over the objects in both vectors: they go into the route or are deleted by fail. The
// checks work on the graph passed in, and the route's own is cleared once they have passed, so a
// refused graph leaves it standing.
void TRoute::AdoptGraph(std::vector<TWayPoint*> wayPoints, std::vector<TLeg*> legs, int firstIndex, int lastIndex) {
    // Ends in a throw, so the code after a check can rely on it. Callers build the message first,
    // while the objects it numbers still exist.
    auto fail = [&](const std::string& why) {
        for (TWayPoint* wayPoint : wayPoints)
            delete wayPoint;
        for (TLeg* leg : legs)
            delete leg;
        ThrowRouteText(why.c_str());
    };
    auto at = [&](int index) -> TWayPoint* {
        return index >= 0 && std::size_t(index) < wayPoints.size() ? wayPoints[std::size_t(index)] : nullptr;
    };
    auto number = [&](const TWayPoint* wayPoint) {
        return std::to_string(std::find(wayPoints.begin(), wayPoints.end(), wayPoint) - wayPoints.begin());
    };
    auto legNumber = [&](const TLeg* leg) {
        return std::to_string(std::find(legs.begin(), legs.end(), leg) - legs.begin());
    };
    TWayPoint* first = at(firstIndex);
    TWayPoint* last = at(lastIndex);
    if (!first || !last)
        fail("the first or last way point is not one of the route's");
    const std::set<TWayPoint*> known(wayPoints.begin(), wayPoints.end());
    std::set<std::pair<TWayPoint*, TWayPoint*>> joined;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        TLeg* leg = legs[i];
        if (!known.count(leg->m_from) || !known.count(leg->m_to))
            fail("leg " + std::to_string(i) + " ends outside the way points");
        if (leg->m_from == leg->m_to)
            fail("leg " + std::to_string(i) + " leads from way point " + number(leg->m_from) + " to itself");
        // The pair is ordered: a second leg from 1 to 2 is refused here, while 2 to 1 passes and
        // is left to the later checks.
        if (!joined.insert({leg->m_from, leg->m_to}).second)
            fail("leg " + std::to_string(i) + " repeats another leg from way point " + number(leg->m_from) +
                 " to way point " + number(leg->m_to));
    }
    // Filled only now that both ends of each leg are known to be in this graph. Reaches and the
    // walk below need these lists.
    for (TLeg* leg : legs) {
        leg->m_from->m_outgoing.push_back(leg);
        leg->m_to->m_incoming.push_back(leg);
    }
    // A route of a single way point has no leg, so it is exempt.
    if (wayPoints.size() > 1)
        for (TWayPoint* wayPoint : wayPoints)
            if (wayPoint->m_outgoing.empty() && wayPoint->m_incoming.empty())
                fail("way point " + number(wayPoint) + " is on no leg");
    // A stored leg that starts at the last way point, or anywhere reachable from it, would carry
    // the way past its end. Reaches counts its own start, which covers the first case.
    for (std::size_t i = 0; i < legs.size(); ++i)
        if (legs[i]->m_onWay && Reaches(last, legs[i]->m_from))
            fail("leg " + std::to_string(i) + " is on the way but leads past the last way point");
    // The selected way must be one chain from first to last without a cycle, the first way
    // point must start it, and nothing may lead back into it from ahead. Along it, the leg stored
    // on the way heads its way point's list, so that the selection survives the file whatever the
    // order the legs were added in; with none stored, the way goes on by the first leg. Every
    // other list keeps the legs' file order, as the writer gives it back: a flag stored on a leg
    // off the way changes nothing, while two stored on the way out of one way point leave the
    // way undecided.
    std::set<TWayPoint*> onWay;
    TWayPoint* walk = first;
    while (walk && walk != last) {
        if (!onWay.insert(walk).second)
            fail("the way comes back to way point " + number(walk));
        TLeg* stored = nullptr;
        for (TLeg* leg : walk->m_outgoing)
            if (leg->m_onWay) {
                if (stored)
                    fail("legs " + legNumber(stored) + " and " + legNumber(leg) + " both lead on the way out of way point " + number(walk));
                stored = leg;
            }
        if (stored)
            walk->SelectLeg(stored);
        TLeg* leg = walk->FirstOutgoing();
        walk = leg ? leg->m_to : nullptr;
    }
    if (walk != last)
        fail("the way does not reach the last way point");
    if (!first->m_incoming.empty())
        fail("a leg leads into the first way point");
    // No cycle anywhere: a depth-first search with colours.
    std::vector<std::pair<TWayPoint*, std::size_t>> stack;
    // Grey way points are on the path being followed, black ones are finished. A leg to a grey one
    // closes a cycle: in 1 to 2 to 3 to 1, way point 1 is still grey when met again. Ways that
    // merely rejoin meet a black one and pass.
    std::set<TWayPoint*> grey, black;
    // Each way point can be a root, so parts the first one does not reach are searched too.
    for (TWayPoint* root : wayPoints) {
        if (black.count(root))
            continue;
        stack.push_back({root, 0});
        grey.insert(root);
        while (!stack.empty()) {
            // References into the stack, which push_back and pop_back can invalidate, so both are
            // used before either call.
            auto& [node, next] = stack.back();
            if (next < node->m_outgoing.size()) {
                TWayPoint* child = node->m_outgoing[next++]->m_to;
                if (grey.count(child))
                    fail("the legs come back to way point " + number(child));
                if (!black.count(child)) {
                    grey.insert(child);
                    stack.push_back({child, 0});
                }
            } else {
                grey.erase(node);
                black.insert(node);
                stack.pop_back();
            }
        }
    }
    Clear();
    m_wayPoints = std::move(wayPoints);
    m_legs = std::move(legs);
    m_first = first;
    m_last = last;
    // The on-way flags follow the selected way, whatever the file said.
    for (TWayPoint* wayPoint : m_wayPoints) {
        // Stays on way points off the way; RenumberUnlocked below numbers the others from 1.
        wayPoint->m_sequenceNumber = -1;
        wayPoint->m_onWay = wayPoint == last || onWay.count(wayPoint);
    }
    for (TLeg* leg : m_legs) {
        // onWay lacks the last way point, where the walk stopped, so no leg leaving that one is
        // flagged.
        leg->m_onWay = onWay.count(leg->m_from) && leg->m_from->FirstOutgoing() == leg;
        // The way back follows the way: its legs head the incoming lists too.
        if (leg->m_onWay)
            leg->m_to->SelectIncoming(leg);
    }
    RenumberUnlocked(false);
    CalcChannelsUnlocked(false);
    AssertValid();
}

TRoute::TRouteIterator::TRouteIterator(TRoute* route, TWayPoint*& wayPoint, TLeg*& leg, TWayPoint* start,
                                       bool reversed) {
    if (!route)
        ThrowRouteText("The route was not specified");
    Init(route, wayPoint, leg, start, reversed);
}

TRoute::TRouteIterator::~TRouteIterator() {
    Release();
}

// m_locked makes a second call do nothing, so each successful wait is paired with one DoneReading.
void TRoute::TRouteIterator::Release() {
    if (m_locked && m_route)
        m_route->m_guard.DoneReading();
    m_locked = false;
}

// Takes a read lock that stays until Release or the destructor. A null route means the one used
// before. The old lock is given back first, so a second Init does not hold two.
void TRoute::TRouteIterator::Init(TRoute* route, TWayPoint*& wayPoint, TLeg*& leg, TWayPoint* start, bool reversed) {
    Release();
    if (route)
        m_route = route;
    if (!m_route)
        ThrowRouteText("The route was not specified");
    if (m_route->m_guard.WaitToRead(LockTimeoutMs) != WAIT_OBJECT_0)
        ThrowRouteText("Cannot read the route - the data set is locked by another thread");
    m_locked = true;
    m_reversed = reversed;
    m_steps = 0;
    if (!start)
        start = m_route->WayStart(reversed);
    if (start && m_route->IndexOf(start) < 0) {
        // Needed before the throw: when the constructor fails, the destructor does not run to give
        // the lock back.
        Release();
        ThrowRouteText("The start point not found");
    }
    wayPoint = start;
    leg = start ? (reversed ? start->FirstOutgoing() : start->FirstIncoming()) : nullptr;
}

// Returns the way point after the given one, while leg becomes the leg that arrives at the given
// one, not at the returned one. With a null way point, or after as many steps as there are way
// points, both come out null.
TWayPoint* TRoute::TRouteIterator::Next(TLeg*& leg, TWayPoint* wayPoint) {
    if (!wayPoint || ++m_steps > m_route->m_wayPoints.size()) {
        leg = nullptr;
        return nullptr;
    }
    leg = m_reversed ? wayPoint->FirstOutgoing() : wayPoint->FirstIncoming();
    return FarEnd(NextLeg(wayPoint, m_reversed), m_reversed);
}
