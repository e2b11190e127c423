/*
 * Registers the cells built by ChartCellFaults as reproducers for fuzzing.
 */
#include "tests/fuzz/reproducers/ChartCellFaults.h"

namespace {
ZEV_FUZZ_REPRODUCERS(ChartCellFaults);
} // namespace
