// High and low waters of a harmonic prediction: the zeros of its rate of change.
#pragma once

#include "engine/tide/HarmonicPredictor.h"

#include <vector>

namespace tide {

enum class ExtremeKind { Low, High };

struct TideExtreme {
    double timeH = 0; // in the time base of whoever produced it
    double heightCm = 0;
    ExtremeKind kind = ExtremeKind::High;
};

// The high and low waters with fromH <= time < toH (UTC hours since the start of the predictor's
// year), in time order, alternating. The rate is sampled every 6 minutes, then each sign change is
// bisected to a few microseconds. Highs and lows closer together than the sampling (a stand of
// the tide with a wiggle of a millimetre) are not reported.
std::vector<TideExtreme> findExtremes(const HarmonicPredictor& predictor, double fromH, double toH);

} // namespace tide
