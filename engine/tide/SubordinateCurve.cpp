#include "engine/tide/SubordinateCurve.h"

#include <algorithm>
#include <cmath>

namespace tide {

namespace {

// Reference highs and lows of diurnal tides are about 12.4 hours apart, and a day of a single
// high and low beside a stand of the tide can stretch that to a day.
constexpr double kLongestGapH = 26.0;

} // namespace

SubordinateCurve::SubordinateCurve(const HarmonicPredictor& reference, const SubordinateOffsets& offsets,
                                   double fromH, double toH)
    : m_reference(&reference) {
    const double shiftLimitH =
        std::max(std::fabs(offsets.high.timeMin), std::fabs(offsets.low.timeMin)) / 60.0;
    const double marginH = shiftLimitH + kLongestGapH;
    for (const TideExtreme& extreme : findExtremes(reference, fromH - marginH, toH + marginH)) {
        const auto& offset = extreme.kind == ExtremeKind::High ? offsets.high : offsets.low;
        const TideExtreme moved{extreme.timeH + offset.timeMin / 60.0,
                                extreme.heightCm * offset.factor + offset.addCm, extreme.kind};
        // Different time offsets for highs and lows can swap a close high and low: a stand of the
        // tide with a tiny wiggle. Both are dropped, which keeps highs and lows alternating.
        if (!m_pairs.empty() && moved.timeH <= m_pairs.back().subordinate.timeH) {
            m_pairs.pop_back();
            continue;
        }
        m_pairs.push_back({extreme, moved});
    }
}

double SubordinateCurve::heightCm(double timeH) const {
    if (m_pairs.size() < 2)
        return m_pairs.empty() ? m_reference->heightCm(timeH) : m_pairs.front().subordinate.heightCm;
    // The pair of subordinate extremes around timeH (the first or last segment outside them).
    auto after = std::upper_bound(m_pairs.begin(), m_pairs.end(), timeH,
                                  [](double t, const Pair& pair) { return t < pair.subordinate.timeH; });
    after = std::clamp(after, m_pairs.begin() + 1, m_pairs.end() - 1);
    const Pair& first = *(after - 1);
    const Pair& second = *after;
    const double fraction =
        (timeH - first.subordinate.timeH) / (second.subordinate.timeH - first.subordinate.timeH);
    const double referenceRangeCm = second.reference.heightCm - first.reference.heightCm;
    const double subordinateRangeCm = second.subordinate.heightCm - first.subordinate.heightCm;
    if (std::fabs(referenceRangeCm) < 1e-6)
        return first.subordinate.heightCm + fraction * subordinateRangeCm;
    const double referenceTimeH =
        first.reference.timeH + fraction * (second.reference.timeH - first.reference.timeH);
    const double referenceFraction =
        (m_reference->heightCm(referenceTimeH) - first.reference.heightCm) / referenceRangeCm;
    return first.subordinate.heightCm + referenceFraction * subordinateRangeCm;
}

std::vector<TideExtreme> SubordinateCurve::extremes(double fromH, double toH) const {
    std::vector<TideExtreme> result;
    for (const Pair& pair : m_pairs)
        if (pair.subordinate.timeH >= fromH && pair.subordinate.timeH < toH)
            result.push_back(pair.subordinate);
    return result;
}

} // namespace tide
