// The tide at a subordinate station: its reference station's high and low waters moved by the
// station's time offsets and scaled by its height factors and additions; between two of them the
// curve has the shape of the reference curve between the two reference extremes, stretched in
// time and height to join the subordinate ones.
#pragma once

#include "engine/tide/HarmonicPredictor.h"
#include "engine/tide/TcdFile.h"
#include "engine/tide/TideExtremes.h"

#include <vector>

namespace tide {

class SubordinateCurve {
public:
    // Prepares the curve over fromH..toH (UTC hours since the start of the reference's year).
    // The reference predictor must outlive the curve and keep its year.
    SubordinateCurve(const HarmonicPredictor& reference, const SubordinateOffsets& offsets, double fromH,
                     double toH);

    double heightCm(double timeH) const;
    // The subordinate high and low waters with fromH <= time < toH, in time order.
    std::vector<TideExtreme> extremes(double fromH, double toH) const;

private:
    struct Pair {
        TideExtreme reference;
        TideExtreme subordinate;
    };

    const HarmonicPredictor* m_reference;
    std::vector<Pair> m_pairs; // time order, subordinate times strictly increasing
};

} // namespace tide
