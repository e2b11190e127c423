// One step of the route monitoring, apart from its window: from the own vessel's fix it moves
// the wheel-over point, steers the autopilot, raises the voyage alarms and advances the voyage
// plan from way point to way point, and tells what the monitoring window is to show.
#pragma once

#include "platform/classlib/TTime.h"
#include "src/rps/VoyageInputs.h"

#include <cstdint>
#include <cstddef>
#include <string>

class TAutoPilot;
class TVoyagePlan;

struct TMonitoringReadout {
    enum TStep { Shown, NoWayPoint, RouteEnd };
    TStep step = Shown;
    std::string caption;
    // The characters at the caption's end that a short gadget must still show: the way point's.
    std::size_t captionKeptTail = 0;
    // Distance to the wheel-over point (NM; negative: not reachable on this course) and the
    // heading to steer (degrees).
    double dtwopNm = -1.0;
    double htsDeg = 0.0;
    std::uint32_t ttwopS = TTime::Unreachable;
    TTime eta{TTime::Unreachable};
    bool approaching = false;  // the time to the wheel-over point is within the pre-turn alarm
    bool rangeUpdated = false; // the range, times and heading were worked out in this step
    double xteNm = 0.0;        // negative: right of the track
    bool exceeded = false;
    bool xteUpdated = false;
};

// The step on a plan with a route; throws the voyage plan's texts.
TMonitoringReadout RunMonitoringStep(const TVesselFix& fix, TVoyagePlan& plan, TAutoPilot& pilot);

// "XTE  0.25 NM  R": the cross-track error, with the side of the track unless it is 0.
std::string CrossTrackText(double xteNm);
