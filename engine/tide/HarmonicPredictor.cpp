/*
 * Evaluates the tide as a sum of cosines. setYear folds the table's values for a year and the
 * station's constants into m_terms, and the height and rate methods then only read those terms. It
 * rewrites them in place, so it must not run while another thread evaluates the same predictor.
 */
#include "engine/tide/HarmonicPredictor.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace tide {

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

} // namespace

HarmonicPredictor::HarmonicPredictor(std::shared_ptr<const ConstituentTable> table,
                                     HarmonicConstants constants)
    : m_table(std::move(table)), m_constants(std::move(constants)) {
    setYear(m_table->firstYear());
}

void HarmonicPredictor::setYear(int year) {
    assert(m_table->coversYear(year));
    m_year = year;
    m_terms.clear();
    m_terms.reserve(m_constants.terms.size());
    for (const HarmonicTerm& term : m_constants.terms) {
        // Whole turns are dropped to keep the angle small. The result may be negative (10 - 350
        // gives -340), which sine and cosine accept.
        const double phaseDeg =
            std::fmod(m_table->equilibriumDeg(term.constituent, year) - term.phaseDeg, 360.0);
        m_terms.push_back({m_table->nodeFactor(term.constituent, year) * term.amplitudeCm,
                           m_table->speedDegPerH(term.constituent) * kRadPerDeg, phaseDeg * kRadPerDeg});
    }
}

double HarmonicPredictor::heightCm(double hoursUtc) const {
    double height = m_constants.datumCm;
    for (const Term& term : m_terms)
        height += term.amplitudeCm * std::cos(term.speedRadPerH * hoursUtc + term.phaseRad);
    return height;
}

double HarmonicPredictor::rateCmPerH(double hoursUtc) const {
    double rate = 0;
    // The time derivative of heightCm term by term; the constant datum drops out.
    for (const Term& term : m_terms)
        rate -= term.amplitudeCm * term.speedRadPerH * std::sin(term.speedRadPerH * hoursUtc + term.phaseRad);
    return rate;
}

} // namespace tide
