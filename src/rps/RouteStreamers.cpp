// The route model in object streams: the fields of way points, legs, routes and voyage plans,
// in the order and widths the route and voyage files keep, and their stream classes.
//
// A leg's ends are written as indexes in the route's way-point list, looked up in the route
// being written (never stored over the leg's pointers), and read back into separate fields that
// the route resolves once every way point is read.
#include "engine/geo/CoordText.h"
#include "platform/classlib/ObjectStream.h"
#include "src/rps/Route.h"
#include "src/rps/RouteText.h"
#include "src/rps/VoyagePlan.h"

#include <memory>

namespace {

// Smallest object record: tag, class name length, version, body length.
constexpr std::size_t kMinRecordBytes = 13;

// Set while TRoute::Write runs, null otherwise. TLeg::Write has no route parameter and finds its
// route here; being per thread, it lets two threads write different routes at once.
thread_local const TRoute* t_routeBeingWritten = nullptr;

// Restores the earlier route in its destructor, so the pointer is put back even when writing
// throws.
class TWritingRoute {
public:
    explicit TWritingRoute(const TRoute* route) : m_previous(t_routeBeingWritten) { t_routeBeingWritten = route; }
    ~TWritingRoute() { t_routeBeingWritten = m_previous; }

private:
    const TRoute* m_previous;
};

// The range tells the two kinds apart: only one below kLongitudeRange gets the latitude test.
// Error texts quote at most kCoordTextMax characters of what was read.
std::int32_t ReadCoord(ipstream& in, const std::string& text, unsigned letters, std::uint32_t range,
                       const char* what) {
    std::int32_t value = 0;
    if (!_str2crd(&value, text.c_str(), _apszgpFormat[0], letters, range, 3, 90, 60, 100))
        in.raise(std::string("unreadable ") + what + " text \"" + text.substr(0, kCoordTextMax) + "\"");
    if (range < kLongitudeRange && !IsLatitude(value))
        in.raise(std::string(what) + " \"" + text.substr(0, kCoordTextMax) + "\" is beyond 90 degrees");
    return value;
}

// Outside a route's writing the result is 0xFFFFFFFF, which TRoute::Read refuses, as it is never
// below a way-point count.
std::uint32_t IndexInWrittenRoute(const TWayPoint* wayPoint) {
    return t_routeBeingWritten ? std::uint32_t(t_routeBeingWritten->IndexOf(wayPoint)) : 0xFFFFFFFF;
}

// The factories make empty objects that Read then fills; a route starts unnamed because its name
// comes from the stream. The Read methods here ignore the version they are given.
TStreamableClass s_wayPointClass("TWayPoint", []() -> TStreamableBase* { return new TWayPoint; }, 1);
TStreamableClass s_legClass("TLeg", []() -> TStreamableBase* { return new TLeg; }, 1);
TStreamableClass s_routeClass("TRoute", []() -> TStreamableBase* { return new TRoute(TRoute::Unnamed{}); }, 1);
TStreamableClass s_voyageClass("TVoyagePlan", []() -> TStreamableBase* { return new TVoyagePlan; }, 1);

} // namespace

void TWayPoint::Write(opstream& out) const {
    out << m_name;
    out << RouteGeo::LatitudeText(m_position.lat);
    out << RouteGeo::LongitudeText(m_position.lon);
    out.writeWord32(std::uint32_t(m_turnRadiusM));
    out.writeWord32(m_onWay ? 1 : 0);
    out << m_remark;
}

// Fields must be taken in the order Write puts them. Both coordinate texts are therefore read,
// latitude first, before either is converted.
void TWayPoint::Read(ipstream& in, std::uint32_t) {
    in >> m_name;
    std::string latText, lonText;
    in >> latText >> lonText;
    m_position.lon = ReadCoord(in, lonText, kLongitudeLetters, kLongitudeRange, "longitude");
    m_position.lat = ReadCoord(in, latText, kLatitudeLetters, kLatitudeRange, "latitude");
    m_turnRadiusM = std::int32_t(in.readWord32());
    m_onWay = in.readWord32() != 0;
    in >> m_remark;
    // The sequence number is not in the stream, so an earlier value is dropped.
    m_sequenceNumber = -1;
}

void TLeg::Write(opstream& out) const {
    out.writeWord32(m_sailingMethod);
    out.writeWord32(std::uint32_t(m_halfWidthM));
    out.writeWord32(std::uint32_t(m_speedKn));
    out << m_label;
    out.writeWord32(m_onWay ? 1 : 0);
    // These lookups need the TWritingRoute that TRoute::Write sets up. With way points P0, P1 and
    // P2 in the list, a leg from P1 to P2 stores 1 and 2.
    out.writeWord32(IndexInWrittenRoute(m_from));
    out.writeWord32(IndexInWrittenRoute(m_to));
    out.writeWord32(m_checkStatus);
    out << m_checkedScale;
}

void TLeg::Read(ipstream& in, std::uint32_t) {
    m_sailingMethod = in.readWord32();
    m_halfWidthM = std::int32_t(in.readWord32());
    // The word is made signed before the test, so 0xFFFFFFFF becomes -1 and fails the lower bound
    // instead of passing as a huge width.
    if (m_halfWidthM < 0 || m_halfWidthM > kMaxHalfWidthM)
        in.raise("leg half-width of " + std::to_string(m_halfWidthM) + " m, outside 0 to " +
                 std::to_string(kMaxHalfWidthM) + " m");
    m_speedKn = std::int32_t(in.readWord32());
    in >> m_label;
    m_onWay = in.readWord32() != 0;
    m_fileFrom = in.readWord32();
    m_fileTo = in.readWord32();
    m_checkStatus = in.readWord32();
    in >> m_checkedScale;
    // A leg read alone has no ends; TRoute::Read sets them from the two file indexes. The channel
    // is not in the stream either and is marked as not computed.
    m_from = m_to = nullptr;
    m_channelComputed = false;
}

// A route without a first or last way point is refused before any of its fields is written.
void TRoute::Write(opstream& out) const {
    if (!m_first || !m_last)
        ThrowRouteText("Route file corrupted");
    TWritingRoute writing(this);
    out << m_name;
    out.writeWord32(m_state);
    out.writeWord32(std::uint32_t(IndexOf(m_first)));
    out.writeWord32(std::uint32_t(IndexOf(m_last)));
    out.writeWord32(std::uint32_t(m_wayPoints.size()));
    for (const TWayPoint* wayPoint : m_wayPoints)
        out.writeObjectPointer(wayPoint);
    out.writeWord32(std::uint32_t(m_legs.size()));
    for (const TLeg* leg : m_legs)
        out.writeObjectPointer(leg);
}

void TRoute::Read(ipstream& in, std::uint32_t) {
    in >> m_name;
    m_state = in.readWord32();
    const std::uint32_t first = in.readWord32();
    const std::uint32_t last = in.readWord32();
    // The unique pointers own what has been read until every index is checked, so an error halfway
    // frees all of it.
    std::vector<std::unique_ptr<TWayPoint>> wayPoints;
    const std::uint32_t wayPointCount = in.readCount(kMinRecordBytes);
    wayPoints.reserve(wayPointCount);
    for (std::uint32_t i = 0; i < wayPointCount; ++i) {
        auto wayPoint = in.readOwnedObject<TWayPoint>();
        if (!wayPoint)
            in.raise("way point " + std::to_string(i) + " missing");
        wayPoints.push_back(std::move(wayPoint));
    }
    std::vector<std::unique_ptr<TLeg>> legs;
    const std::uint32_t legCount = in.readCount(kMinRecordBytes);
    legs.reserve(legCount);
    for (std::uint32_t i = 0; i < legCount; ++i) {
        auto leg = in.readOwnedObject<TLeg>();
        if (!leg)
            in.raise("leg " + std::to_string(i) + " missing");
        // Indexes count from 0, so three way points allow 0 to 2. The test has to precede the
        // lookups below, which are unchecked.
        if (leg->FileFrom() >= wayPointCount || leg->FileTo() >= wayPointCount)
            in.raise("leg " + std::to_string(i) + " ends outside the way points");
        // The leg points at the way point itself, not at the vector's slot, so the pointer stays
        // valid when ownership moves to the plain list.
        leg->m_from = wayPoints[leg->FileFrom()].get();
        leg->m_to = wayPoints[leg->FileTo()].get();
        legs.push_back(std::move(leg));
    }
    // This also refuses a route without way points, since no index is below a count of 0.
    if (first >= wayPointCount || last >= wayPointCount)
        in.raise("first or last way point outside the way points");
    std::vector<TWayPoint*> wayPointList;
    std::vector<TLeg*> legList;
    // Space is reserved before any release, so push_back cannot fail for want of memory while a
    // released object has no owner.
    wayPointList.reserve(wayPoints.size());
    legList.reserve(legs.size());
    for (auto& wayPoint : wayPoints)
        wayPointList.push_back(wayPoint.release());
    for (auto& leg : legs)
        legList.push_back(leg.release());
    // The model's own refusal is turned into a stream error, so it is reported like any other
    // unreadable content.
    try {
        AdoptGraph(std::move(wayPointList), std::move(legList), int(first), int(last));
    } catch (const TRouteFailure& failure) {
        in.raise(failure.what());
    }
    // Cleared last, after the graph is adopted, so a route just read counts as unmodified.
    m_modified = false;
}

void TVoyagePlan::Write(opstream& out) const {
    out << m_routeName;
    out.writeWord32(std::uint32_t(m_endIndex));
    out << m_startTime << m_eta;
    out.writeWord32(m_reversed);
    out << m_remark;
}

// A plan stores its route by name and its end by index. The pointers are therefore null after
// reading and must be resolved before use. Any nonzero direction word becomes 1.
void TVoyagePlan::Read(ipstream& in, std::uint32_t) {
    in >> m_routeName;
    m_endIndex = std::int32_t(in.readWord32());
    in >> m_startTime >> m_eta;
    m_reversed = in.readWord32() ? 1 : 0;
    in >> m_remark;
    m_route = nullptr;
    m_endWayPoint = m_nextWayPoint = nullptr;
    m_currentLeg = nullptr;
}
