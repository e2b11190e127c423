/*
 * Works out where the next turn begins from the leg geometry and the autopilot's turning radii.
 * CalcWheelOverPoint orders the leg by travel direction, then handles one of three cases: joining
 * the leg, heading for the route's end, or turning onto the following leg. It stores the point and
 * its valid flag in the plan and keeps the autopilot's reset and final-leg states in step.
 * HeadingToSteer is independent of that state and works from its arguments alone.
 */
#include "src/rps/WheelOver.h"

#include "src/apilot/AutoPilot.h"
#include "src/rps/VoyagePlan.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 2 * RouteGeo::kPi;
constexpr double kDegree = RouteGeo::kPi / 180;

double CrossTrack(TVoyagePlan& plan, const GeoPoint& position) {
    double xte = 0, bearing = 0, distance = 0;
    bool arrived = false;
    plan.CheckPosition(position, xte, bearing, distance, arrived);
    return xte;
}

// Corrects by one revolution at most, enough for a course plus or minus a quarter turn: -30
// degrees becomes 330.
double Normalised(double angle) {
    if (angle < 0)
        angle += kTwoPi;
    if (angle > kTwoPi)
        angle -= kTwoPi;
    return angle;
}

} // namespace

bool CalcWheelOverPoint(const TVesselFix& fix, TVoyagePlan& plan, TAutoPilot& pilot) {
    TLeg* leg = plan.m_currentLeg;
    // Without a complete leg and a route nothing is computed, and the plan's previous point and
    // flag stay as they were.
    if (!leg || !leg->m_from || !leg->m_to || !plan.m_route)
        return false;
    const bool reversed = plan.IsReversed();
    // The side is taken once, from the sign of the cross-track error, and then kept while it is
    // known.
    if (pilot.IsLegWatched() && !pilot.IsSideKnown())
        pilot.SetSide(CrossTrack(plan, fix.position) < 0);

    const TWayPoint* entry = reversed ? leg->m_to : leg->m_from;
    const TWayPoint* exit = reversed ? leg->m_from : leg->m_to;
    const RouteGeo::Vector incoming = RouteGeo::Inverse(entry->m_position, exit->m_position);

    if (pilot.IsResetPending()) {
        // Joining: the circle the vessel turns on onto the leg, touching it at its start.
        pilot.ClearFinalLeg();
        const double xte = CrossTrack(plan, fix.position);
        const bool fromPort = xte > 0;
        const double radiusNm = (fromPort ? pilot.GetLeftBoard() : pilot.GetStarBoard()) * 0.1;
        // The centre lies abeam of the leg's start, so the circle touches the leg there. For a leg
        // course of 0 degrees it bears 270 when fromPort holds, else 90.
        const double side = Normalised(incoming.courseRad + (fromPort ? -90 : 90) * kDegree);
        const GeoPoint centre = RouteGeo::Direct(entry->m_position, side, radiusNm);
        RouteGeo::Vector toCentre = RouteGeo::Inverse(fix.position, centre);
        if (toCentre.courseRad < 0)
            toCentre.courseRad += kTwoPi;
        // Inside the circle no tangent exists. Returning here also keeps the square root below
        // from a negative argument and the division from zero.
        if (toCentre.distNm <= radiusNm) {
            pilot.ClearReset();
            return true;
        }
        // Vessel, tangent point and centre form a right triangle: at 0.5 NM from the centre with a
        // radius of 0.3 the tangent is 0.4 NM and gamma about 36.9 degrees.
        const double tangent = std::sqrt(toCentre.distNm * toCentre.distNm - radiusNm * radiusNm);
        const double gamma = std::fabs(std::acos(tangent / toCentre.distNm));
        const double heading = fromPort ? toCentre.courseRad + gamma : toCentre.courseRad - gamma;
        plan.m_wheelOverPoint = RouteGeo::Direct(fix.position, heading, tangent);
        plan.m_wheelOverValid = true;
        return false;
    }

    const TWayPoint* routeEnd = plan.m_route->WayEnd(reversed);
    if (plan.m_nextWayPoint == routeEnd) {
        plan.m_wheelOverPoint = routeEnd->m_position;
        pilot.SetFinalLeg();
        plan.m_wheelOverValid = true;
        return false;
    }

    pilot.ClearFinalLeg();
    // The end of the following leg, by its number along the way in the travel direction.
    const TWayPoint* following = plan.m_route->FindWayPoint(entry->m_sequenceNumber + 2, true);
    const GeoPoint beyond = following ? following->m_position : GeoPoint{0, 0};
    const double c1 = incoming.courseRad;
    const double c2 = RouteGeo::Inverse(exit->m_position, beyond).courseRad;
    const bool toPort = RouteGeo::ReducedDifference(c2, c1) <= 0;
    const double radiusNm = (toPort ? pilot.GetLeftBoard() : pilot.GetStarBoard()) * 0.1;
    double theta = std::fabs(c1 - c2);
    if (theta > kTwoPi)
        theta -= kTwoPi;
    // Courses either side of north differ by the long way round: 350 and 20 degrees give 330,
    // folded here to a turn of 30.
    if (theta > RouteGeo::kPi)
        theta = kTwoPi - theta;
    // Towards a hairpin the distance grows without bound: the turn starts at the leg's start
    // at the latest.
    const double advance = std::min(radiusNm * std::tan(theta / 2), incoming.distNm);
    // Measured back from the turn along the incoming leg. A 90 degree turn with a 0.5 NM radius
    // starts 0.5 NM before the way point, or at the leg's start if the leg is only 0.3 NM long.
    plan.m_wheelOverPoint = RouteGeo::Direct(exit->m_position, c1 + RouteGeo::kPi, advance);
    plan.m_wheelOverValid = true;
    return false;
}

double HeadingToSteer(double courseOverGroundRad, double legCourseRad, bool rightOfTrack) {
    // The limit is exclusive: at exactly 60 degrees off, the 45 degree offset applies.
    if (std::fabs(RouteGeo::ReducedDifference(courseOverGroundRad, legCourseRad)) < 60 * kDegree)
        return legCourseRad;
    return Normalised(courseOverGroundRad + (rightOfTrack ? 45 : -45) * kDegree);
}
