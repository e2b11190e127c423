// Where the vessel puts the helm over for the next turn of its voyage, and the heading it is to
// steer meanwhile. Radii are the autopilot's turning circles (0.1 NM units); angles radians
// clockwise from true north.
#pragma once

#include "src/rps/VoyageInputs.h"

class TAutoPilot;
class TVoyagePlan;

// Computes the current leg's wheel-over point into the plan (and its valid flag): the tangent
// point of the joining circle while the autopilot waits to join, the route's end on the final
// leg, else the point where the turn onto the following leg begins, never before the leg's
// start. True when the vessel lies inside the joining circle (the autopilot's reset is then
// cleared).
bool CalcWheelOverPoint(const TVesselFix& fix, TVoyagePlan& plan, TAutoPilot& pilot);

// The heading to steer: the leg course while the course over ground lies within 60 degrees of
// it, else the course over ground 45 degrees to starboard (vessel right of the track) or port.
double HeadingToSteer(double courseOverGroundRad, double legCourseRad, bool rightOfTrack);
