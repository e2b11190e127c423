// Harmonic tide prediction at a reference station:
//     h(t) = Z0 + sum_k f_k H_k cos(speed_k t + (V0 + u)_k - kappa_k)
// with t in hours since 1 January 00:00 UTC of the prediction year, f and V0 + u of that year from
// the constituent table, H_k and kappa_k (phase lag referred to UTC) the station's constants, Z0
// its mean level above chart datum. Heights are in centimetres above chart datum.
//
// Times a few days outside the year are fine: V0 + u advances with the constituent's speed, and
// only the slow nodal terms (under 0.001 degree per day) are held at the year's values.
#pragma once

#include "engine/tide/ConstituentTable.h"

#include <memory>
#include <vector>

namespace tide {

struct HarmonicTerm {
    int constituent = 0; // index into the constituent table
    double amplitudeCm = 0;
    double phaseDeg = 0; // kappa, degrees, referred to UTC
};

struct HarmonicConstants {
    double datumCm = 0; // mean level above chart datum
    std::vector<HarmonicTerm> terms;
};

class HarmonicPredictor {
public:
    HarmonicPredictor(std::shared_ptr<const ConstituentTable> table, HarmonicConstants constants);

    const ConstituentTable& table() const { return *m_table; }
    const HarmonicConstants& constants() const { return m_constants; }

    // Takes the node factors and equilibrium arguments of the year, which the table must cover.
    void setYear(int year);
    int year() const { return m_year; }

    // Height (cm above chart datum) and its rate (cm per hour) at hoursUtc since the year's start.
    double heightCm(double hoursUtc) const;
    double rateCmPerH(double hoursUtc) const;

private:
    struct Term {
        double amplitudeCm; // f H
        double speedRadPerH;
        double phaseRad; // V0 + u - kappa
    };

    std::shared_ptr<const ConstituentTable> m_table;
    HarmonicConstants m_constants;
    int m_year = 0;
    std::vector<Term> m_terms;
};

} // namespace tide
