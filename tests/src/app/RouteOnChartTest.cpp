// A route with its channel from a route file drawn by the painter's frame over a real NOAA
// harbour cell, kept as build/artefacts/painter-route.png for a person to look at: the route
// layer draws only route colours, over the chart and not under it.
#include "engine/chart/Pv50Db.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/zev/ChartPresentation.h"
#include "tests/src/zev/PainterFrame.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

#include <set>

using namespace RouteDrawingFixture;

namespace {

constexpr int kWidth = 800, kHeight = 600;

class RouteOnChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dictionary = m_chart.Dictionary();
        ASSERT_NE(m_dictionary, nullptr);
    }
    void TearDown() override { m_db.reset(); }
    bool OpenNoaa() {
        const TImportedCharts& charts = ImportedCharts();
        if (!charts.Available)
            return false;
        auto db = TPv50Db::Create(*m_dictionary, charts.Root, 0);
        EXPECT_FALSE(db.IsError()) << db.ErrorMessage();
        if (db.IsError())
            return false;
        m_db = db.ReleaseValue();
        return true;
    }

    TChartPresentation m_chart{kWidth, kHeight};
    TPv50Dictionary* m_dictionary = nullptr;
    std::unique_ptr<TPv50Db> m_db;
};

TEST_F(RouteOnChartTest, ARouteWithItsChannelOverTheAnnapolisHarbourCell) {
    if (!OpenNoaa())
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    const TCellFile* cell = m_db->FindCell("US5MD1MC");
    ASSERT_NE(cell, nullptr);
    TRouteWorld routes;
    routes.WriteRoute("Annapolis", {Deg(38.9690, -76.4735), Deg(38.9655, -76.4660), Deg(38.9590, -76.4620),
                                    Deg(38.9550, -76.4520)},
                      60, {"Severn", "Horn Point", "Tolly", "Bay"});
    const TPainterView view{Deg(38.9625, -76.4625), 12000, cell->Level(), 3, false, MapOptions::Grid};

    TMapFrameLayers chartOnly, withRoute;
    ShowRouteInFrame(withRoute, "Annapolis");
    TPainterFrame frame(kWidth, kHeight);
    ASSERT_TRUE(frame.Draw(*m_db, view, &chartOnly));
    const auto chart = frame.Pixels();
    ASSERT_TRUE(frame.Draw(*m_db, view, &withRoute));
    const auto framed = frame.Pixels();
    const auto written = frame.WritePng(ZEV_SOURCE_DIR "/build/artefacts/painter-route.png");
    EXPECT_FALSE(written.IsError()) << written.ErrorMessage();

    // The route changes the picture in its own colours only: lines, borders, labels and the
    // mark in colour 2 over the halo in colour 1.
    std::set<int> routeColours;
    int changed = 0;
    for (std::size_t i = 0; i < framed.size(); ++i) {
        if (framed[i] == chart[i])
            continue;
        ++changed;
        routeColours.insert(TPaletteScreen::ChartColourOfPixel(framed[i]));
    }
    EXPECT_GT(changed, 1000);
    EXPECT_EQ(routeColours, (std::set<int>{1, 2}));
}

} // namespace
