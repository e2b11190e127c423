// TWayPoint: a named position of a route with its turn radius. A way point knows the legs that
// end and start at it; it does not own them (the route does). The order of its lists is part
// of the model: the first outgoing leg is the selected way from here, the first incoming leg
// is the one that channel joins and the route walk follow.
#pragma once

#include "platform/classlib/StreamableClass.h"
#include "src/rps/RouteGeo.h"

#include <cstdint>
#include <string>
#include <vector>

class TLeg;

using TLegList = std::vector<TLeg*>;

class TWayPoint : public virtual TStreamableBase {
public:
    TWayPoint() = default;
    TWayPoint(const GeoPoint& position, int turnRadiusM, const char* name);
    // Copies name, position, turn radius, remark and on-way; no legs, not numbered.
    TWayPoint(const TWayPoint& other);
    TWayPoint& operator=(const TWayPoint&) = delete;
    ~TWayPoint() override = default;

    // Stream class "TWayPoint", version 1: name, latitude and longitude texts, turn radius,
    // on-way, remark. A coordinate text that cannot be read fails the read.
    const char* streamableName() const override { return "TWayPoint"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;

    // Appends the leg to the outgoing (true) or incoming list; false for a null leg.
    bool AddLeg(TLeg* leg, bool outgoing);
    // Moves an outgoing leg to the head of the list, making it the selected way from here, and
    // marks this way point on the way; false when the leg does not start here.
    bool SelectLeg(TLeg* leg);
    // The same for an incoming leg, without touching the on-way flag.
    bool SelectIncoming(TLeg* leg);
    // Puts newLeg in the place of the first occurrence of oldLeg; false when oldLeg is absent.
    bool ReplaceLeg(TLeg* oldLeg, TLeg* newLeg, bool outgoing);
    // Takes out the first occurrence of the leg; false when absent.
    bool RemoveLeg(TLeg* leg, bool outgoing);

    TLeg* FirstIncoming() const { return m_incoming.empty() ? nullptr : m_incoming.front(); }
    TLeg* FirstOutgoing() const { return m_outgoing.empty() ? nullptr : m_outgoing.front(); }
    const TLegList& Incoming() const { return m_incoming; }
    const TLegList& Outgoing() const { return m_outgoing; }
    bool IsNodal() const { return m_incoming.size() > 1 || m_outgoing.size() > 1; }

    std::string m_name;
    GeoPoint m_position{0, 0};
    std::int32_t m_turnRadiusM = 0;
    std::string m_remark;
    bool m_onWay = false;
    std::int32_t m_sequenceNumber = -1; // 1, 2, 3 ... along the selected way; -1 until numbered

private:
    friend class TRoute;
    TLegList& List(bool outgoing) { return outgoing ? m_outgoing : m_incoming; }

    TLegList m_incoming;
    TLegList m_outgoing;
};
