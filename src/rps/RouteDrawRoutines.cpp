#include "src/rps/RouteDrawRoutines.h"

const TPresDrawFunc g_routeDrawRoutines[kRouteDrawRoutineCount] = {};
