/*
 * Steps through the range comparing the sign of the rate at neighbouring samples, and narrows each
 * change of sign down by halving the interval.
 */
#include "engine/tide/TideExtremes.h"

namespace tide {

namespace {

constexpr double kScanStepH = 0.1;
constexpr int kBisections = 32; // 360 s / 2^32: under a microsecond

// The zero of the rate between a and b, where the rate changes sign.
double bisectRate(const HarmonicPredictor& predictor, double a, double b, double rateA) {
    for (int i = 0; i < kBisections; ++i) {
        const double middle = 0.5 * (a + b);
        const double rate = predictor.rateCmPerH(middle);
        // Keeps a on the side with the starting sign, so the zero stays between a and b.
        if ((rate > 0) == (rateA > 0)) {
            a = middle;
            rateA = rate;
        } else {
            b = middle;
        }
    }
    return 0.5 * (a + b);
}

} // namespace

std::vector<TideExtreme> findExtremes(const HarmonicPredictor& predictor, double fromH, double toH) {
    std::vector<TideExtreme> extremes;
    // Starts one step early so that a turn just after fromH has a sample before it; turns before
    // fromH are dropped below.
    double t = fromH - kScanStepH;
    double rate = predictor.rateCmPerH(t);
    while (t < toH) {
        const double next = t + kScanStepH;
        const double nextRate = predictor.rateCmPerH(next);
        // A rate of exactly zero counts at the end of a step, not at the start of the next, so one
        // turn is not reported twice.
        const bool highWater = rate > 0 && nextRate <= 0;
        const bool lowWater = rate < 0 && nextRate >= 0;
        if (highWater || lowWater) {
            const double time = nextRate == 0 ? next : bisectRate(predictor, t, next, rate);
            if (time >= fromH && time < toH)
                extremes.push_back(
                    {time, predictor.heightCm(time), highWater ? ExtremeKind::High : ExtremeKind::Low});
        }
        t = next;
        rate = nextRate;
    }
    return extremes;
}

} // namespace tide
