#include "src/log/LogBookDrawRoutines.h"

const TPresDrawFunc g_logBookDrawRoutines[kLogBookDrawRoutineCount] = {};
