/*
 * Runs one monitoring step as a single pass from fix to readout. The wheel-over point is brought
 * up to date first, because the range, heading, times and the decision to change legs are all
 * worked out from it. The leg can change for three reasons: the wheel-over test, the perpendicular
 * probe, or arrival on the final leg. Only after that decision is the plan advanced and the
 * autopilot given the new leg, and the cross-track error is then measured again. The plan and the
 * autopilot carry the state from step to step.
 */
#include "src/rps/NavRMWinStep.h"

#include "src/apilot/AutoPilot.h"
#include "src/rps/VoyageAlarms.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WheelOver.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kTwoPi = 2 * RouteGeo::kPi;
constexpr double kDegree = RouteGeo::kPi / 180;
constexpr double kMaxTurnToTime = 0.5235987755982988; // 30 degrees

struct TPositionCheck {
    double xteNm = 0;
    bool arrived = false;
    bool exceeded = false;
};

// The plan's return value says whether the limits are exceeded. The bearing and distance it also
// delivers are not needed here and are dropped.
TPositionCheck CheckPosition(TVoyagePlan& plan, const GeoPoint& position) {
    TPositionCheck check;
    double bearing = 0, distance = 0;
    check.exceeded = plan.CheckPosition(position, check.xteNm, bearing, distance, check.arrived);
    return check;
}

// A null leg and a half width of 0 both count as having no channel, so callers need no null test
// of their own.
bool HasChannel(const TLeg* leg) {
    return leg && leg->m_halfWidthM > 0;
}

// Whether the course line leaves the channel through either corner at the leg's exit, unless
// the vessel heads back towards the track.
bool CourseLeavesChannel(const GeoPoint& position, double course, double legCourse, double xteNm,
                         const TLeg& leg, bool reversed) {
    // The angle from the leg's course to the vessel's, clockwise in 0 to 360 degrees: course 10 on
    // a leg of 350 gives -340, wrapped to 20. Left of the track (xteNm >= 0) that leads back to
    // it, so the corners are not looked at.
    double e = course - legCourse;
    if (e < 0)
        e += kTwoPi;
    if ((xteNm >= 0 && e < 90 * kDegree) || (xteNm < 0 && e > 270 * kDegree))
        return false;
    // The corners on the left and the right of the exit, seen in the travel direction.
    const GeoPoint& left = leg.m_corners[reversed ? TLeg::StartRight : TLeg::EndLeft];
    const GeoPoint& right = leg.m_corners[reversed ? TLeg::StartLeft : TLeg::EndRight];
    // Below 180 degrees the left corner lies to the right of the course line, so the vessel would
    // pass outside it. With course 350 and the corner at 10, f is 20 and the course leaves the
    // channel. The right corner is tested the same way with the signs swapped.
    double f = RouteGeo::Inverse(position, left).courseRad - course;
    if (f < 0)
        f += kTwoPi;
    if (f < RouteGeo::kPi)
        return true;
    double g = course - RouteGeo::Inverse(position, right).courseRad;
    if (g < 0)
        g += kTwoPi;
    return g < RouteGeo::kPi;
}

} // namespace

std::string CrossTrackText(double xteNm) {
    char text[64];
    // The side is taken from the unrounded value, so an error of -0.001 reads 0.00 but still shows
    // R.
    std::snprintf(text, sizeof text, "XTE %5.2f NM%s", std::fabs(xteNm),
                  xteNm < 0   ? "  R"
                  : xteNm > 0 ? "  L"
                              : "");
    return text;
}

TMonitoringReadout RunMonitoringStep(const TVesselFix& fix, TVoyagePlan& plan, TAutoPilot& pilot) {
    TMonitoringReadout out;
    TLeg* leg = nullptr;
    TWayPoint* next = plan.GetNextWayPoint(leg);
    if (!plan.m_route || !next) {
        // Nothing to steer for (a plan whose start found no leg).
        out.caption = "Unknown";
        out.step = TMonitoringReadout::NoWayPoint;
        return out;
    }
    const std::string wayPoint = ", WP " + std::to_string(next->m_sequenceNumber);
    out.caption = plan.m_route->m_name + wayPoint;
    out.captionKeptTail = wayPoint.size();
    const int reversed = plan.IsReversed() ? 1 : 0;
    const GeoPoint& position = fix.position;
    double course = fix.courseOverGroundRad;
    if (course < 0)
        course += kTwoPi;
    const double sog = fix.speedOverGroundKn;

    // On the first step the autopilot has no leg yet and takes over the plan's current one, before
    // any call below that depends on it.
    if (!pilot.GetLeg()) {
        pilot.AssignLeg(leg, reversed);
        pilot.SetLegStartTarget(false);
        pilot.RecalcCourse(reversed);
    }
    if (pilot.IsRunning() && !pilot.IsRouteSent())
        pilot.SendRoute(plan);

    // This must run before the range is measured, since it updates the plan's wheel-over point and
    // its valid flag.
    const bool inside = CalcWheelOverPoint(fix, plan, pilot);
    bool byPerpendicular = false;
    bool switchLeg = inside;
    if (!inside && !pilot.IsLegWatched())
        switchLeg = byPerpendicular = pilot.ProbePerpendicular(position, course);
    pilot.CheckPerpendicular(position, course);

    const RouteGeo::Vector toWheelOver = RouteGeo::Inverse(position, plan.m_wheelOverPoint);
    TPositionCheck check = CheckPosition(plan, position);
    double legCourse = 0;
    if (leg) {
        double lengthNm = 0;
        legCourse = leg->GetCourse(lengthNm);
        if (reversed) {
            // The leg's course runs from its start to its end, so the reverse passage turns it
            // round: 300 degrees becomes 480, brought back to 120.
            legCourse += RouteGeo::kPi;
            if (legCourse > kTwoPi)
                legCourse -= kTwoPi;
        }
    }

    // The bearing of the wheel-over point serves as the heading until the autopilot knows on which
    // side of the track the vessel is.
    double hts = toWheelOver.courseRad;
    if (plan.m_wheelOverValid && !switchLeg) {
        out.rangeUpdated = true;
        out.dtwopNm = toWheelOver.distNm;
        // The distance run during the ship constant, in seconds, is taken off so that the turn
        // starts early: 30 s at 12 kn is 0.1 NM. The final leg has no turn, so it keeps the full
        // distance and ends by arrival instead.
        if (!pilot.IsFinalLeg())
            out.dtwopNm -= pilot.GetShipConstant() * sog / 3600;
        if (pilot.IsSideKnown())
            hts = HeadingToSteer(course, legCourse, pilot.IsRightOfTrack());
        const RouteGeo::Vector toNext = RouteGeo::Inverse(position, next->m_position);
        pilot.SendAPB(check.xteNm, legCourse, next->m_sequenceNumber, toNext.courseRad, hts);
        if (!pilot.IsFinalLeg() && out.dtwopNm <= 0) {
            pilot.ClearReset();
            switchLeg = true;
        }
    }

    if (out.rangeUpdated) {
        double turn = std::fabs(course - hts);
        // Takes the shorter way round: course 350 and heading 10 differ by 340, which counts as
        // 20.
        if (turn > RouteGeo::kPi)
            turn = kTwoPi - turn;
        // The arrival lies beyond the next way point: off its heading the vessel has no time to
        // it, and so no arrival either (now plus the following legs would read as arrived).
        if (turn <= kMaxTurnToTime) {
            const std::uint32_t toGo = plan.GetTimeToGoAtSpeed(sog);
            if (sog != 0) {
                // 0.5 NM at 10 kn gives 180 s. A point already passed counts as 0, and a time too
                // long for the unsigned type becomes Unreachable before the cast.
                const double seconds = std::max(0.0, out.dtwopNm / sog * 3600);
                out.ttwopS = seconds < TTime::Unreachable ? std::uint32_t(seconds) : TTime::Unreachable;
                if (out.ttwopS < TTime::Unreachable && toGo < TTime::Unreachable)
                    out.eta = TTime() + std::int64_t(out.ttwopS) + toGo;
            }
        } else {
            out.dtwopNm = -1.0;
        }
        out.htsDeg = hts * 180 / RouteGeo::kPi;
    }
    // An unknown time is never within the alarm.
    out.approaching = out.ttwopS <= pilot.GetPreTurnAlarm();
    if (out.approaching)
        PostVoyageAlarm(TVoyageAlarm::WayPointApproached);

    // Only a leg with a channel has limits and corners.
    if (HasChannel(leg) && leg->m_channelComputed &&
        CourseLeavesChannel(position, course, legCourse, check.xteNm, *leg, reversed != 0))
        PostVoyageAlarm(TVoyageAlarm::ExceedingLimits);

    if ((pilot.IsFinalLeg() && check.arrived) || switchLeg) {
        // The point belonged to the old leg. While the flag is false, no range is shown and no APB
        // is sent.
        plan.m_wheelOverValid = false;
        PostVoyageAlarm(TVoyageAlarm::WayPointApproached);
        next = plan.NextWayPoint(leg);
        if (!next) {
            PostVoyageAlarm(TVoyageAlarm::OffRoute);
            out.step = TMonitoringReadout::RouteEnd;
            return out;
        }
        if (!byPerpendicular) {
            pilot.SetLeg(leg, reversed);
            pilot.SetLegStartTarget(true);
        } else {
            // The new leg's own course: the old one would pass its perpendicular at once.
            pilot.AssignLeg(leg, reversed);
            pilot.RecalcCourse(reversed);
            pilot.SetLegStartTarget(false);
        }
        // The first check measured against the old leg; the error and limits shown must be those
        // of the new one.
        check = CheckPosition(plan, position);
    }

    out.xteUpdated = true;
    out.xteNm = check.xteNm;
    out.exceeded = check.exceeded && HasChannel(leg);
    if (out.exceeded)
        PostVoyageAlarm(TVoyageAlarm::ExceedingLimits);
    return out;
}
