// The route presentation's draw routines by route object class (way points, legs, labels,
// wheel-over points and the route as a whole), handed to TPresLib::Create at start-up. A null
// entry draws nothing.
#pragma once

#include "engine/pres/PresLib.h"

constexpr int kRouteDrawRoutineCount = 5;
extern const TPresDrawFunc g_routeDrawRoutines[kRouteDrawRoutineCount];
