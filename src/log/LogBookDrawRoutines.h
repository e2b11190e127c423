// The logbook presentation's draw routines by logbook object class (track segments and the
// event kinds), handed to TPresLib::Create at start-up. A null entry draws nothing.
#pragma once

#include "engine/pres/PresLib.h"

constexpr int kLogBookDrawRoutineCount = 4;
extern const TPresDrawFunc g_logBookDrawRoutines[kLogBookDrawRoutineCount];
