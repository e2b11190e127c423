// TChartCatalog: the chart cells of each chart level 0 to 7 with their bounds, compilation
// scale, kind byte and name, read once from the chart root's "chrlist.bin" (format in
// engine/chart/ChartList.h). Levels 0 and 1 are built in: the world in two halves.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "engine/geo/GeoRect.h"

#include <cstdint>
#include <string>
#include <vector>

class TChartCatalog {
public:
    struct TEntry {
        GeoRect Bounds;
        uint32_t Scale = 0; // compilation scale denominator
        uint32_t Kind = 0;
        char Name[8] = {}; // zero-filled; eight characters have no terminating zero
    };

    // Iterates the entries of a level and every following level up to 7.
    class TIterator {
    public:
        TIterator(const TChartCatalog& catalog) : m_catalog(catalog) {}
        // False for a level outside 0 to 7 or without entries; the start is clamped to 0..count.
        bool Set(int level, int start = 0);
        // The next entry, null at the end; level, when given, receives its level.
        const TEntry* Next(int* level = nullptr);

    private:
        const TChartCatalog& m_catalog;
        int m_level = 8;
        int m_index = 0;
    };

    static constexpr int kLevels = 8;

    // A missing or unreadable file leaves every level empty; a file that ends before the records
    // its header announces keeps the whole records it has, and Problem() names the file and
    // what is missing.
    explicit TChartCatalog(const char* chartRoot);
    TChartCatalog(const TChartCatalog&) = delete;
    TChartCatalog& operator=(const TChartCatalog&) = delete;

    void Clear();
    uint32_t FindScale(int level, const GeoPoint& point) const;
    const TEntry* FindBestChart(const GeoPoint& point, int* level, int maxLevel) const;

    int Count(int level) const {
        return (level >= 0 && level < kLevels) ? static_cast<int>(m_entries[level].size()) : 0;
    }
    const TEntry* Entries(int level) const {
        return (level >= 0 && level < kLevels && !m_entries[level].empty()) ? m_entries[level].data()
                                                                            : nullptr;
    }
    // Empty when the file read as it should.
    const std::string& Problem() const { return m_problem; }

private:
    std::vector<TEntry> m_entries[kLevels];
    std::string m_problem;
};
