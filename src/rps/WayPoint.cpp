/*
 * Maintains a way point's two ordered lists of legs, where position carries meaning: selecting
 * moves a leg to the head, and replacing keeps its place.
 */
#include "src/rps/WayPoint.h"

#include <algorithm>

TWayPoint::TWayPoint(const GeoPoint& position, int turnRadiusM, const char* name)
    : m_name(name ? name : ""), m_position(position), m_turnRadiusM(turnRadiusM) {}

TWayPoint::TWayPoint(const TWayPoint& other)
    : m_name(other.m_name), m_position(other.m_position), m_turnRadiusM(other.m_turnRadiusM),
      m_remark(other.m_remark), m_onWay(other.m_onWay) {}

bool TWayPoint::AddLeg(TLeg* leg, bool outgoing) {
    if (!leg)
        return false;
    // Duplicates are not checked for; RemoveLeg would take out one entry at a time.
    List(outgoing).push_back(leg);
    return true;
}

bool TWayPoint::SelectLeg(TLeg* leg) {
    auto it = std::find(m_outgoing.begin(), m_outgoing.end(), leg);
    if (!leg || it == m_outgoing.end())
        return false;
    // The other legs keep their order: selecting c in a, b, c gives c, a, b.
    std::rotate(m_outgoing.begin(), it, it + 1);
    m_onWay = true;
    return true;
}

bool TWayPoint::SelectIncoming(TLeg* leg) {
    auto it = std::find(m_incoming.begin(), m_incoming.end(), leg);
    if (!leg || it == m_incoming.end())
        return false;
    std::rotate(m_incoming.begin(), it, it + 1);
    return true;
}

bool TWayPoint::ReplaceLeg(TLeg* oldLeg, TLeg* newLeg, bool outgoing) {
    TLegList& list = List(outgoing);
    auto it = std::find(list.begin(), list.end(), oldLeg);
    if (it == list.end())
        return false;
    *it = newLeg;
    return true;
}

bool TWayPoint::RemoveLeg(TLeg* leg, bool outgoing) {
    TLegList& list = List(outgoing);
    auto it = std::find(list.begin(), list.end(), leg);
    if (it == list.end())
        return false;
    // Removing the head makes the following leg the selected one; the on-way flag stays as it was.
    list.erase(it);
    return true;
}
