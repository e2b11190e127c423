// Chart catalogues for the tests of the scale state and what follows it: a small written one
// around a harbour, and named cells of the catalogue of the imported NOAA cells.
#pragma once

#include "engine/chart/ChartList.h"
#include "engine/geo/Angles.h"
#include "src/zev/ChartCatalog.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

inline GeoPoint CatalogPointAt(double lonDeg, double latDeg) {
    return {deg2nrm(lonDeg), deg2nrm(latDeg)};
}

// A coastal chart of 1:50,000 at level 5 with a harbour chart of 1:12,000 (level 6) and a plan
// of 1:5,000 (level 7) inside it; levels 0 and 1 are the catalogue's built-in world charts
// (1:10,000,000 and 1:2,500,000).
class THarbourCatalog {
public:
    static inline const GeoPoint kHarbour = CatalogPointAt(-76.4, 38.9);   // in all three charts
    static inline const GeoPoint kCoastOnly = CatalogPointAt(-76.8, 39.3); // in the coastal chart only

    THarbourCatalog() {
        const auto written =
            ChartList::Write(m_root.Path(), {Chart(5, -77.0, 38.0, -76.0, 39.5, 50000, "COAST"),
                                             Chart(6, -76.6, 38.8, -76.3, 39.0, 12000, "HARBOUR"),
                                             Chart(7, -76.45, 38.85, -76.35, 38.95, 5000, "PLAN")});
        EXPECT_TRUE(written) << written.ErrorMessage();
        m_catalog = std::make_unique<TChartCatalog>(m_root.Path().c_str());
        EXPECT_EQ(m_catalog->Count(5), 1);
    }
    const TChartCatalog& Catalog() const { return *m_catalog; }

private:
    static TChartListEntry Chart(int level, double lon1, double lat1, double lon2, double lat2,
                                 std::uint32_t scale, const char* name) {
        TChartListEntry entry;
        entry.Level = static_cast<std::uint8_t>(level);
        const TPlanePoint min = CellPlane::FromDegrees(lon1, lat1), max = CellPlane::FromDegrees(lon2, lat2);
        entry.Bounds = {min.x, min.y, max.x, max.y};
        entry.Scale = scale;
        entry.Name = name;
        return entry;
    }

    TempDirectory m_root;
    std::unique_ptr<TChartCatalog> m_catalog;
};

struct TCatalogCell {
    const TChartCatalog::TEntry* Entry = nullptr; // null when the catalogue has no such cell
    int Level = -1;
    GeoPoint Centre{};
};

inline TCatalogCell FindCatalogCell(const TChartCatalog& catalog, const char* name) {
    TCatalogCell cell;
    for (int level = 0; level < TChartCatalog::kLevels && !cell.Entry; ++level)
        for (int i = 0; i < catalog.Count(level) && !cell.Entry; ++i)
            if (std::strncmp(catalog.Entries(level)[i].Name, name, 8) == 0) {
                cell.Entry = &catalog.Entries(level)[i];
                cell.Level = level;
            }
    if (cell.Entry) {
        const GeoRect& bounds = cell.Entry->Bounds;
        cell.Centre = {
            static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lon) + bounds.max.lon) / 2),
            static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lat) + bounds.max.lat) / 2)};
    }
    return cell;
}
