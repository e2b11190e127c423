/*
 * Holds the yearly values in one vector per constituent and finds them by subtracting the first
 * year. Callers look a name up once with find, then use the index it gives, which the accessors
 * don't check.
 */
#include "engine/tide/ConstituentTable.h"

#include <cassert>

namespace tide {

ConstituentTable::ConstituentTable(int firstYear, int yearCount, std::vector<Constituent> constituents)
    : m_firstYear(firstYear), m_yearCount(yearCount), m_constituents(std::move(constituents)) {
    // With NDEBUG the assert vanishes and the loop variable is unused, hence the attribute.
    for ([[maybe_unused]] const auto& constituent : m_constituents)
        assert(static_cast<int>(constituent.nodeFactors.size()) == yearCount &&
               static_cast<int>(constituent.equilibriumDeg.size()) == yearCount);
}

double ConstituentTable::nodeFactor(int constituent, int year) const {
    assert(coversYear(year));
    return m_constituents[constituent].nodeFactors[year - m_firstYear];
}

double ConstituentTable::equilibriumDeg(int constituent, int year) const {
    assert(coversYear(year));
    return m_constituents[constituent].equilibriumDeg[year - m_firstYear];
}

// A linear search; of equal names the lowest index is returned.
std::optional<int> ConstituentTable::find(std::string_view name) const {
    for (int i = 0; i < size(); ++i)
        if (m_constituents[i].name == name)
            return i;
    return std::nullopt;
}

} // namespace tide
