// The tidal constituents of a tide data file: each one's speed and, for every year the file
// covers, its node factor f (taken for the middle of the year) and its equilibrium argument
// V0 + u (at 1 January 00:00 UTC). A prediction for a year multiplies each station amplitude by f
// and adds V0 + u to the constituent's argument. Immutable once built, so predictions in any
// thread share it without locks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tide {

class ConstituentTable {
public:
    struct Constituent {
        std::string name;
        double speedDegPerH = 0;
        std::vector<float> nodeFactors;    // one per year from firstYear
        std::vector<float> equilibriumDeg; // V0 + u, one per year from firstYear
    };

    // Every constituent must have yearCount node factors and arguments.
    ConstituentTable(int firstYear, int yearCount, std::vector<Constituent> constituents);

    int firstYear() const { return m_firstYear; }
    int lastYear() const { return m_firstYear + m_yearCount - 1; }
    bool coversYear(int year) const { return year >= m_firstYear && year <= lastYear(); }
    int size() const { return static_cast<int>(m_constituents.size()); }

    const std::string& name(int constituent) const { return m_constituents[constituent].name; }
    double speedDegPerH(int constituent) const { return m_constituents[constituent].speedDegPerH; }
    // The year must be covered.
    double nodeFactor(int constituent, int year) const;
    double equilibriumDeg(int constituent, int year) const;

    // The constituent of that name (exact, case-sensitive), if any.
    std::optional<int> find(std::string_view name) const;

private:
    int m_firstYear;
    int m_yearCount;
    std::vector<Constituent> m_constituents;
};

} // namespace tide
