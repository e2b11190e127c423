// Alternative ways of a route: a branch leaves the selected way at a way point and may end
// open or join the way again. Every edit checks everything first and then changes the graph
// with operations that cannot fail, so a refused edit leaves the route as it was.
#include "src/rps/Route.h"

#include "src/rps/RouteText.h"

#include <algorithm>
#include <memory>
#include <set>

void TRoute::AddAlternativeWay(TWayPoint* from, TWayPoint* to, const TLeg* templateLeg, TLeg** newLeg) {
    if (newLeg)
        *newLeg = nullptr;
    if (!from || !to || !templateLeg)
        ThrowRouteText("You are to specify the new way point and leg");
    TRouteWriteAccess access(*this);
    const bool toKnown = IndexOf(to) >= 0;
    if (IndexOf(from) < 0 || from == to)
        ThrowRouteText("Route is corrupted");
    // Any path back from "to" to "from" would close a circle, not only a direct leg.
    if (toKnown && Reaches(to, from))
        ThrowRouteText("Cycled ways are not allowed");
    Reserve(m_legs);
    Reserve(m_wayPoints);
    Reserve(from->m_outgoing);
    Reserve(to->m_incoming);
    auto leg = std::make_unique<TLeg>(*templateLeg, from, to);
    // Nothing below allocates.
    if (!toKnown) {
        to->m_onWay = false;
        m_wayPoints.push_back(to);
    }
    from->m_outgoing.push_back(leg.get());
    to->m_incoming.push_back(leg.get());
    if (newLeg)
        *newLeg = leg.get();
    m_legs.push_back(leg.release());
    FinishEdit();
}

void TRoute::DeleteAlternativeWay(TLeg* leg) {
    if (!leg || leg->m_onWay)
        ThrowRouteText("This is not an alternative way");
    TRouteWriteAccess access(*this);
    if (IndexOf(leg) < 0)
        ThrowRouteText("Route is corrupted");
    // The branch is the leg and whatever becomes unreachable without it: way points that no
    // other leg leads to, followed downstream. A branch that joins the way again stops there.
    std::vector<TLeg*> legs{leg};
    std::vector<TWayPoint*> wayPoints;
    std::set<TLeg*> removed{leg};
    for (std::size_t i = 0; i < legs.size(); ++i) {
        TWayPoint* end = legs[i]->m_to;
        const bool stillReached = std::any_of(end->m_incoming.begin(), end->m_incoming.end(),
                                              [&](TLeg* in) { return !removed.count(in); });
        if (stillReached || end->m_onWay || std::find(wayPoints.begin(), wayPoints.end(), end) != wayPoints.end())
            continue;
        wayPoints.push_back(end);
        for (TLeg* out : end->m_outgoing)
            if (removed.insert(out).second)
                legs.push_back(out);
    }
    // Nothing below allocates.
    for (TLeg* gone : legs) {
        gone->m_from->RemoveLeg(gone, true);
        gone->m_to->RemoveLeg(gone, false);
        m_legs.erase(std::find(m_legs.begin(), m_legs.end(), gone));
    }
    for (TWayPoint* gone : wayPoints)
        m_wayPoints.erase(std::find(m_wayPoints.begin(), m_wayPoints.end(), gone));
    for (TLeg* gone : legs)
        delete gone;
    for (TWayPoint* gone : wayPoints)
        delete gone;
    FinishEdit();
}

void TRoute::SelectWay(TLeg* leg) {
    if (!leg || leg->m_onWay)
        ThrowRouteText("This way is already selected");
    TRouteWriteAccess access(*this);
    if (IndexOf(leg) < 0)
        ThrowRouteText("Route is corrupted");
    // The new way must still end at the last way point: from the leg on along first outgoing
    // legs, once the leg itself is the first of its "from".
    std::set<TWayPoint*> ahead;
    TWayPoint* walk = leg->m_to;
    while (walk && walk != m_last && ahead.insert(walk).second)
        walk = walk->FirstOutgoing() ? walk->FirstOutgoing()->m_to : nullptr;
    if (walk != m_last)
        ThrowRouteText("This way is completed yet");
    // Nothing below allocates.
    leg->m_from->SelectLeg(leg);
    for (TWayPoint* wayPoint : m_wayPoints)
        wayPoint->m_onWay = false;
    for (TLeg* any : m_legs)
        any->m_onWay = false;
    TWayPoint* at = m_first;
    for (std::size_t steps = 0; at && steps < m_wayPoints.size(); ++steps) {
        at->m_onWay = true;
        TLeg* next = at->FirstOutgoing();
        if (!next || at == m_last)
            break;
        next->m_onWay = true;
        // The way is also the first way back: walks against the direction follow first
        // incoming legs.
        next->m_to->SelectIncoming(next);
        at = next->m_to;
    }
    FinishEdit();
}
