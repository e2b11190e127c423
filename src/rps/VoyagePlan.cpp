/*
 * Works out where the vessel stands on its route and how long it has still to sail. Start checks
 * the route, numbers its way points and places the vessel; NextWayPoint then moves the next way
 * point and the current leg forward together, and the time, distance and cross-track calls work
 * from that pair. GetETA goes through GetTimeToGo, which adds the time up to the next way point to
 * the route's passage time beyond it. The numbering must match the travel direction, because
 * passed way points are recognised by comparing sequence numbers.
 */
#include "src/rps/VoyagePlan.h"

#include "src/rps/RouteText.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr double kDegPerRad = 57.29577951308232;
constexpr double kSearchRadiusNm = 100.0;

// Borrowed pointers, read without a lock: an installed object must be taken out again before it is
// destroyed.
const IVesselFixSource* s_fixSource = nullptr;
const IVoyageSteering* s_steering = nullptr;

TVesselFix CurrentFix() {
    return s_fixSource ? s_fixSource->CurrentFix() : TVesselFix{};
}
bool IsFinalLeg() {
    return s_steering && s_steering->IsFinalLeg();
}
bool IsResetPending() {
    return s_steering && s_steering->IsResetPending();
}
std::uint32_t ShipConstant() {
    return s_steering ? s_steering->GetShipConstant() : 0;
}

// Seconds for a distance at a speed, truncated; unknown when not sailable or beyond the range.
std::uint32_t SecondsAt(double distNm, double speedKn) {
    // The negated comparison also refuses a NaN speed, which a plain test for zero or less would
    // let through.
    if (!(speedKn > 0.0))
        return TVoyagePlan::UnknownTime;
    const double seconds = std::trunc(distNm / speedKn * 3600.0);
    // For example, 5 NM at 12 kn gives 1500. The range is tested before the cast because
    // converting a double that the integer cannot hold is undefined behaviour.
    return seconds >= 0.0 && seconds < double(TVoyagePlan::UnknownTime) ? std::uint32_t(seconds)
                                                                           : TVoyagePlan::UnknownTime;
}

// Runs a start step: texts pass, anything else becomes "Cannot start monitoring".
template <typename F> void StartStep(TWayPoint*& endWayPoint, F step) {
    try {
        step();
    } catch (const TRouteFailure&) {
        // Without an end way point, GetTimeToGo(nullptr) answers unknown instead of working from a
        // half-started plan.
        endWayPoint = nullptr;
        throw;
    } catch (const std::exception&) {
        endWayPoint = nullptr;
        ThrowRouteText("Cannot start monitoring");
    }
}

} // namespace

void TVoyagePlan::SetFixSource(const IVesselFixSource* source) {
    s_fixSource = source;
}

void TVoyagePlan::SetSteering(const IVoyageSteering* steering) {
    s_steering = steering;
}

const IVesselFixSource* TVoyagePlan::GetFixSource() { return s_fixSource; }
const IVoyageSteering* TVoyagePlan::GetSteering() { return s_steering; }

TVoyagePlan::TVoyagePlan(TRoute* route, const TTime& startTime, int reversed, TWayPoint* start, TWayPoint* end)
    : m_startTime(startTime), m_eta(TTime()), m_reversed(reversed ? 1 : 0) {
    StartStep(m_endWayPoint, [&] { Start(route, reversed, start, end); });
}

void TVoyagePlan::Start(TRoute* route, int reversed, TWayPoint* start, TWayPoint* end) {
    // These checks all come before the first assignment, so a direct call that is refused here
    // leaves the plan as it was.
    if (!route)
        ThrowRouteText("You are to specify the route");
    if (!route->m_first)
        ThrowRouteText("This route is empty");
    if (route->m_state != TRoute::StateCompleted)
        ThrowRouteText("Editing of this route is not completed");
    if ((end && route->IndexOf(end) < 0) || (start && route->IndexOf(start) < 0))
        ThrowRouteText("You are to specify a WP");
    m_reversed = reversed ? 1 : 0;
    m_endWayPoint = end ? end : route->WayEnd(IsReversed());
    m_route = route;
    // Numbering must come before locating: LocateCurrentLeg ends by computing the ETA, and that
    // compares sequence numbers.
    StartStep(m_endWayPoint, [&] {
        route->CalcChannelLimits(IsReversed());
        route->Renumber(IsReversed());
        LocateCurrentLeg(start);
    });
    m_routeName = route->m_name;
    m_endIndex = route->IndexOf(m_endWayPoint);
}

void TVoyagePlan::LocateCurrentLeg(TWayPoint* wayPoint) {
    if (!m_route)
        ThrowRouteText("Route is empty");
    const bool reversed = IsReversed();
    // The vessel heads for the given way point, and the current leg is the one that leaves it. On
    // A-B-C sailed forward, B gives next way point B and leg B-C.
    if (wayPoint) {
        m_nextWayPoint = wayPoint;
        m_currentLeg = TRoute::NextLeg(wayPoint, reversed);
        m_eta = GetETA(nullptr);
        return;
    }
    // Only a valid, fresh position tells where the vessel is.
    const TVesselFix fix = CurrentFix();
    if (!fix.positionValid) {
        m_nextWayPoint = nullptr;
        m_currentLeg = nullptr;
        ThrowRouteText("Data about own vessel are lost");
    }
    // The two corners lie 100 NM to the south-west and north-east, so the sides of the search box
    // are only about 71 NM from the vessel.
    const GeoRect area = RouteGeo::RectOf(RouteGeo::Direct(fix.position, 225.0 / kDegPerRad, kSearchRadiusNm),
                                          RouteGeo::Direct(fix.position, 45.0 / kDegPerRad, kSearchRadiusNm));
    // Held to the end of the method, including GetETA, which takes read access again; the lock has
    // to let one thread nest its reads.
    TRouteReadAccess access(*m_route);
    int relation = 0;
    TLeg* leg = m_route->FindNearestLeg(fix.position, area, &relation, true);
    TWayPoint* travelStart = m_route->WayStart(reversed);
    // With no leg in the area the voyage begins at the route's start, and the vessel heads for
    // that way point first.
    if (!leg) {
        m_nextWayPoint = travelStart;
        m_currentLeg = TRoute::NextLeg(travelStart, reversed);
    } else if (relation == 0) {
        m_currentLeg = leg;
        m_nextWayPoint = TRoute::FarEnd(leg, reversed);
    } else {
        // Relation 0 means the vessel lies alongside the leg; otherwise an end of the leg is
        // nearest. On A-B-C sailed forward, nearest B gives leg B-C and next way point C. Nearest
        // C has no leg after it, so B-C is kept with C ahead. Nearest A is still to be reached, so
        // A itself is the next way point.
        TWayPoint* nearest = relation == 1 ? leg->m_from : leg->m_to;
        TLeg* next = TRoute::NextLeg(nearest, reversed);
        m_currentLeg = next ? next : leg;
        m_nextWayPoint = nearest == travelStart ? nearest : TRoute::FarEnd(m_currentLeg, reversed);
    }
    m_eta = GetETA(nullptr);
}

void TVoyagePlan::SetEndWayPoint(TWayPoint* wayPoint) {
    if (!wayPoint || (m_route && m_route->IndexOf(wayPoint) < 0))
        ThrowRouteText("You are to specify a WP");
    m_endWayPoint = wayPoint;
    // Without a route the way point cannot be checked or indexed, so it is accepted with index -1.
    m_endIndex = m_route ? m_route->IndexOf(wayPoint) : -1;
    m_eta = GetETA(nullptr);
}

void TVoyagePlan::SetOrder(int reversed, TWayPoint* start) {
    if (!m_route)
        ThrowRouteText("Route is empty");
    // The direction is set first because every following step reads it. An end way point chosen
    // earlier is dropped in favour of the route's end in the new direction.
    m_reversed = reversed ? 1 : 0;
    m_endWayPoint = m_route->WayEnd(IsReversed());
    m_endIndex = m_route->IndexOf(m_endWayPoint);
    m_route->Renumber(IsReversed());
    m_route->CalcChannelLimits(IsReversed());
    LocateCurrentLeg(start);
    m_eta = GetETA(nullptr);
}

TWayPoint* TVoyagePlan::NextWayPoint(TLeg*& leg) {
    if (m_nextWayPoint) {
        // The leg is looked up before the way point is replaced, since it starts at the old one.
        // On A-B-C, next way point B becomes leg B-C and next way point C; one more call finds no
        // leg.
        m_currentLeg = TRoute::NextLeg(m_nextWayPoint, IsReversed());
        m_nextWayPoint = TRoute::FarEnd(m_currentLeg, IsReversed());
    }
    leg = m_currentLeg;
    return m_nextWayPoint;
}

TWayPoint* TVoyagePlan::GetNextWayPoint(TLeg*& leg) const {
    leg = m_currentLeg;
    return m_nextWayPoint;
}

void TVoyagePlan::Reset() {
    // Times to go are unknown and CheckPosition returns false from here until LocateCurrentLeg
    // places the vessel again.
    m_nextWayPoint = nullptr;
    m_currentLeg = nullptr;
}

double TVoyagePlan::TravelCourse(const TLeg* leg) const {
    return IsReversed() ? RouteGeo::Inverse(leg->m_to->m_position, leg->m_from->m_position).courseRad
                        : RouteGeo::Inverse(leg->m_from->m_position, leg->m_to->m_position).courseRad;
}

TWayPoint* TVoyagePlan::TravelStart(const TLeg* leg) const {
    return IsReversed() ? leg->m_to : leg->m_from;
}

TTime TVoyagePlan::GetETA(TWayPoint* wayPoint) {
    const std::uint32_t seconds = GetTimeToGo(wayPoint);
    // Special values are passed on as they are; added to the present time they would turn into an
    // ordinary-looking but meaningless time.
    return seconds >= UnknownTime ? TTime(seconds) : TTime() + seconds;
}

std::uint32_t TVoyagePlan::GetTimeToGo(TWayPoint* wayPoint) {
    TWayPoint* target = wayPoint ? wayPoint : m_endWayPoint;
    if (!m_nextWayPoint || !target || !m_route)
        return UnknownTime;
    // Both numbers count along the travel direction, so a smaller one lies behind the vessel: with
    // way point 4 next, way point 3 is passed.
    if (target->m_sequenceNumber < m_nextWayPoint->m_sequenceNumber)
        return PassedTime;
    const TVesselFix fix = CurrentFix();
    if (!fix.positionValid || !fix.courseValid || !fix.speedValid)
        return UnknownTime;
    try {
        TRouteReadAccess access(*m_route);
        // Covers only the stretch after the next way point, hence 0 when that is the target; the
        // stretch before it is added below as t0.
        const std::uint32_t t1 =
            target == m_nextWayPoint
                ? 0
                : m_route->GetPassageTime(m_nextWayPoint, target, IsReversed(), fix.speedOverGroundKn);
        if (t1 >= UnknownTime)
            return t1;
        double course = fix.courseOverGroundRad;
        if (course < 0)
            course += 2 * RouteGeo::kPi;
        TTime etaAtNext;
        const std::uint32_t t0 = GetNextETA(fix.position, fix.speedOverGroundKn, course, etaAtNext);
        if (t0 >= UnknownTime)
            return t0;
        // Added in 64 bits and capped, because two valid times can together exceed 32 bits and
        // wrap round to a short one.
        return std::uint32_t(std::min<std::uint64_t>(std::uint64_t(t0) + t1, UnknownTime));
    } catch (const std::exception&) {
        return UnknownTime;
    }
}

std::uint32_t TVoyagePlan::GetNextETA(const GeoPoint& position, double speedKn, double courseRad, TTime& etaAtNext) {
    double angle = 0.0;
    // Two times are needed: to the way point itself for the ETA handed back, and to the wheel-over
    // point, if there is one, for the return value.
    const std::uint32_t toNext = GetTimeToNext(position, speedKn, courseRad, angle, false);
    std::uint32_t t0 = GetTimeToNext(position, speedKn, courseRad, angle, true);
    if (m_wheelOverValid && !IsFinalLeg() && t0 < UnknownTime) {
        // Near the wheel-over point the ship constant may exceed the time left: the turn is due
        // now, not unreachable.
        const std::int64_t left = std::int64_t(t0) - std::int64_t(ShipConstant());
        // With 20 s left and a ship constant of 30, the signed result is -10 and becomes 0.
        // Unsigned, it would wrap to a value above UnknownTime.
        t0 = std::uint32_t(std::max<std::int64_t>(left, 0));
    }
    etaAtNext = t0 >= UnknownTime ? TTime(toNext) : TTime() + toNext;
    return t0;
}

std::uint32_t TVoyagePlan::GetTimeToNext(const GeoPoint& position, double speedKn, double courseRad,
                                         double& angleDeg, bool useWheelOver) {
    if (!m_nextWayPoint)
        return UnknownTime;
    const bool wheelOver = useWheelOver && m_wheelOverValid;
    const GeoPoint target = wheelOver ? m_wheelOverPoint : m_nextWayPoint->m_position;
    double distNm = 0.0, referenceRad = 0.0;
    // On the route, distance and reference course are taken along the track. While the vessel has
    // yet to join, or without a leg, the straight line from its position to the aim point is used
    // instead.
    if (m_currentLeg && !IsResetPending()) {
        referenceRad = wheelOver ? RouteGeo::Inverse(TravelStart(m_currentLeg)->m_position, target).courseRad
                                 : TravelCourse(m_currentLeg);
        distNm = std::fabs(GetDistanceToGoTo(position, wheelOver));
    } else {
        const GeoPoint aim = m_currentLeg && !wheelOver ? TRoute::FarEnd(m_currentLeg, IsReversed())->m_position : target;
        const RouteGeo::Vector v = RouteGeo::Inverse(position, aim);
        distNm = v.distNm;
        referenceRad = v.courseRad;
    }
    const double alpha = RouteGeo::ReducedDifference(referenceRad, courseRad);
    angleDeg = alpha * kDegPerRad;
    // Only the part of the speed along the reference course counts: 12 kn at 60 degrees off makes
    // 6 kn, so 3 NM take 1800 s. Heading more than 90 degrees away gives a negative speed and an
    // unknown time.
    return SecondsAt(distNm, std::cos(alpha) * speedKn);
}

double TVoyagePlan::GetDistanceToGo(const GeoPoint& position) {
    return GetDistanceToGoTo(position, m_wheelOverValid);
}

double TVoyagePlan::GetDistanceToGoTo(const GeoPoint& position, bool wheelOver) const {
    if (!m_nextWayPoint || !m_currentLeg)
        return 0.0;
    const GeoPoint reference = wheelOver ? m_wheelOverPoint : m_nextWayPoint->m_position;
    const RouteGeo::Vector toVessel = RouteGeo::Inverse(reference, position);
    const double back = RouteGeo::Inverse(reference, TravelStart(m_currentLeg)->m_position).courseRad;
    // Projects the vessel onto the line from the reference point back to the leg's start. At 4 NM
    // and 60 degrees off that line, 2 NM remain; beyond 90 degrees the cosine, and so the
    // distance, turns negative.
    return std::cos(RouteGeo::ReducedDifference(back, toVessel.courseRad)) * toVessel.distNm;
}

std::uint32_t TVoyagePlan::GetTimeToGoAtSpeed(double speedKn) {
    if (!(speedKn > 0.0) || !m_route || !m_currentLeg)
        return UnknownTime;
    TRouteReadAccess access(*m_route);
    double sumNm = 0.0;
    double lengthNm = 0.0;
    // The current leg's length counts only while the vessel has yet to join; otherwise the sum
    // begins at the leg's far end. Legs of 6, 12 and 18 NM at 12 kn, with the first current, give
    // 9000 s, or 10800 s while waiting.
    if (IsResetPending()) {
        m_currentLeg->GetCourse(lengthNm);
        sumNm += lengthNm;
    }
    TWayPoint* at = TRoute::FarEnd(m_currentLeg, IsReversed());
    // The walk goes on to the route's end, whatever end way point is set. The step limit stops it
    // if the legs run in a circle.
    for (std::size_t steps = 0; at && steps <= m_route->WayPoints().size(); ++steps) {
        const TLeg* leg = TRoute::NextLeg(at, IsReversed());
        if (!leg)
            break;
        leg->GetCourse(lengthNm);
        sumNm += lengthNm;
        at = TRoute::FarEnd(leg, IsReversed());
    }
    return SecondsAt(sumNm, speedKn);
}

bool TVoyagePlan::CheckPosition(const GeoPoint& position, double& crossTrackNm, double& bearingDeg,
                                double& distanceNm, bool& arrived) {
    // On this return none of the output arguments has been written.
    if (!m_nextWayPoint || !m_route)
        return false;
    TRouteReadAccess access(*m_route);
    const RouteGeo::Vector toNext = RouteGeo::Inverse(position, m_nextWayPoint->m_position);
    distanceNm = toNext.distNm;
    bearingDeg = toNext.courseRad * kDegPerRad;
    const TLeg* leg = m_currentLeg ? m_currentLeg : TRoute::NextLeg(m_nextWayPoint, IsReversed());
    if (!leg) {
        // Without any leg there is no track to be abeam of, so arrival is judged by distance
        // alone, and -1 stands in for the cross-track error.
        arrived = distanceNm < 0.1;
        crossTrackNm = -1.0;
        return false;
    }
    const double alpha = RouteGeo::ReducedDifference(toNext.courseRad, TravelCourse(leg));
    // An angle of 90 degrees or more between the track and the bearing puts the way point abeam or
    // astern.
    arrived = std::fabs(alpha) >= RouteGeo::kPi / 2;
    if (!m_currentLeg) {
        crossTrackNm = -1.0;
        return false;
    }
    // At 2 NM from the way point and 30 degrees off the track, the error is 1 NM in size. The
    // half-width is in metres and is converted before comparing.
    crossTrackNm = std::sin(alpha) * distanceNm;
    return std::fabs(crossTrackNm) > m_currentLeg->m_halfWidthM * RouteGeo::kNmPerMetre;
}
