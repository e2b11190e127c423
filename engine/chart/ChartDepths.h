// The depths a chart cell holds (metres below the chart datum; drying heights negative) and the
// range a depth of any sea on earth lies in. The cell reader refuses a cell with a depth outside
// it and the importer leaves such a value out: no rule, caution or danger search can make sense
// of one, and a figure of 1e33 m does not even fit the integer a sounding is drawn from.
#pragma once

#include "engine/chart/Pv50Codes.h"

#include <cstdint>

namespace Pv50 {

// Deeper than the deepest trench (under 11,000 m), or drier than any tide leaves the foreshore
// (the greatest ranges are under 20 m): beyond both lies no depth of a real chart.
constexpr double kShallowestDepthM = -100;
constexpr double kDeepestDepthM = 12000;

inline bool IsDepthAttribute(std::uint16_t code) {
    return code == kDrval1 || code == kDrval2 || code == kValDco || code == kValSou;
}

// False for NaN too.
inline bool IsPhysicalDepthM(double depthM) {
    return depthM > kShallowestDepthM && depthM < kDeepestDepthM;
}

} // namespace Pv50
