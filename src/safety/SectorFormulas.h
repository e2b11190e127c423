// The chart query formulas of the sector threads: every display category, the parts of complex
// objects without the complex objects themselves, no meta objects, in priority order, every
// class; the search category is dangers (8) or cautions (0x10). The category word also selects
// the mariner objects.
#pragma once

#include "engine/gdb/ChartQueryFormula.h"

inline constexpr TChartQueryFormula kSectorDangerFormula{
    .Kind = 0, .Contents = -1, .Category = 8, .Complex = 0, .Meta = 0, .Ordered = 1};
inline constexpr TChartQueryFormula kSectorCautionFormula{
    .Kind = 0, .Contents = -1, .Category = 0x10, .Complex = 0, .Meta = 0, .Ordered = 1};
