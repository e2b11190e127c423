/*
 * Checks how a wanted scale is classed against the charts at a point as normal, over scale or
 * under scale, and which chart level is then shown. GetScaleState takes the level by reference:
 * the caller puts in the wanted level and reads back the one chosen, so the tests pass a fresh
 * copy on each call. A table of cases on a small made-up catalogue fixes the limits and the order
 * of search, and BestChartLevel is checked on its own. An empty catalogue and the imported NOAA
 * cells cover the two ends.
 */
#include "src/zev/ScaleState.h"

#include "src/zev/ChartCatalog.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/zev/CatalogFixtures.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own catalogue with a point in the harbour, where detailed charts exist, and
// one with the coastal chart as its best.
class ScaleStateTest : public ::testing::Test {
protected:
    const TChartCatalog& Catalog() const { return m_charts.Catalog(); }
    THarbourCatalog m_charts;
};

const GeoPoint kHarbour = THarbourCatalog::kHarbour;
const GeoPoint kCoastOnly = THarbourCatalog::kCoastOnly;

// The given level is tried first, then its direct neighbours; if none matches, the best chart from
// the given level down decides. With a chart of 1:50,000 the matching range is 25000 to 60000,
// both ends included, so 24999 and 60001 fall just outside it.
TEST_F(ScaleStateTest, LevelsAroundTheGivenOneMatchOrTheBestChartDecides) {
    struct Case {
        const char* what;
        GeoPoint point;
        double scale;
        // The level passed in; shownLevel below is the one expected back.
        int level;
        int state, shownLevel;
    } cases[] = {
        {"half the chart's scale matches", kHarbour, 25000, 5, ScaleState::Normal, 5},
        {"1.2 times the chart's scale matches", kHarbour, 60000, 5, ScaleState::Normal, 5},
        {"just under half: over scale on the coastal chart", kHarbour, 24999, 5, ScaleState::OverScale, 5},
        {"just over 1.2 times: under scale", kHarbour, 60001, 5, ScaleState::UnderScale, 5},
        {"the level above matches", kHarbour, 12000, 5, ScaleState::Normal, 6},
        {"the level below matches", kHarbour, 50000, 6, ScaleState::Normal, 5},
        {"two levels up is not tried", kHarbour, 5000, 5, ScaleState::OverScale, 5},
        {"level 7 goes down to 6", kHarbour, 12000, 7, ScaleState::Normal, 6},
        {"level 0 tries 1 upward", kHarbour, 2500000, 0, ScaleState::Normal, 1},
        {"level 0 looks no lower: over scale on the world chart", kHarbour, 50000, 0, ScaleState::OverScale,
         0},
        {"level 0 under scale", kHarbour, 40000000, 0, ScaleState::UnderScale, 0},
        {"no chart of the level: over scale around 1:50,000", kCoastOnly, 20000, 5, ScaleState::OverScale, 5},
        {"no chart of the level: under scale around 1:50,000", kCoastOnly, 200000, 5, ScaleState::UnderScale,
         5},
        {"from level 7 the best chart is the coastal one", kCoastOnly, 12000, 7, ScaleState::OverScale, 5},
        {"the best chart is searched from the given level down", kHarbour, 100000, 4, ScaleState::OverScale,
         1},
    };
    for (const Case& c : cases) {
        int level = c.level;
        EXPECT_EQ(GetScaleState(Catalog(), c.point, c.scale, level), c.state) << c.what;
        EXPECT_EQ(level, c.shownLevel) << c.what;
    }
}

// Takes no starting level, unlike the search inside GetScaleState, so the harbour gives 7 here
// even though a case above stops at 1.
TEST_F(ScaleStateTest, BestChartLevelIsTheMostDetailedAtThePoint) {
    EXPECT_EQ(BestChartLevel(Catalog(), kHarbour), 7);
    EXPECT_EQ(BestChartLevel(Catalog(), kCoastOnly), 5);
    EXPECT_EQ(BestChartLevel(Catalog(), CatalogPointAt(10, 50)), 1) << "the world charts only";
}

TEST(ScaleStateWithoutCharts, IsOverScaleAtLevelZero) {
    TempDirectory empty;
    const TChartCatalog catalog(empty.Path().c_str());
    ASSERT_EQ(catalog.Count(0), 0);
    // Whatever level is given, it comes back as 0 when there is no chart to choose.
    for (int given : {0, 5, 7}) {
        int level = given;
        EXPECT_EQ(GetScaleState(catalog, CatalogPointAt(-76.4, 38.9), 50000, level), ScaleState::OverScale);
        EXPECT_EQ(level, 0);
    }
    EXPECT_EQ(BestChartLevel(catalog, CatalogPointAt(-76.4, 38.9)), 0);
}

// The catalogue of the imported NOAA cells at the centre of the Baltimore harbour cell: its own
// level is the most detailed there, its own scale is normal and a much finer one over scale.
TEST(ScaleStateOnNoaaCells, FollowsTheChartsAtTheHarbourCentre) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available) {
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57";
    }
    const TChartCatalog catalog(charts.Root.c_str());
    ASSERT_TRUE(catalog.Problem().empty()) << catalog.Problem();
    const TCatalogCell cell = FindCatalogCell(catalog, "US5MD1MC");
    // Fatal on failure, because Entry is dereferenced below.
    ASSERT_NE(cell.Entry, nullptr) << "US5MD1MC is in the catalogue";
    EXPECT_EQ(BestChartLevel(catalog, cell.Centre), cell.Level);

    int level = cell.Level;
    EXPECT_EQ(GetScaleState(catalog, cell.Centre, cell.Entry->Scale, level), ScaleState::Normal)
        << "the cell's own scale";
    EXPECT_EQ(level, cell.Level);
    // Set again, since the call before may have changed it.
    level = cell.Level;
    // 0.4 lies below the half that still matches: for a chart of 1:10,000 it asks for 4000, under
    // the limit of 5000.
    EXPECT_EQ(GetScaleState(catalog, cell.Centre, cell.Entry->Scale * 0.4, level), ScaleState::OverScale)
        << "more detailed than the best chart";
    EXPECT_EQ(level, cell.Level);
}

} // namespace
