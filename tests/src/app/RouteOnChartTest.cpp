// A route with its channel from a route file drawn by the painter's frame over a real NOAA
// harbour cell, kept as build/artefacts/painter-route.png for a person to look at: the route
// layer draws only route colours, over the chart and not under it.
#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/PresLib.h"
#include "platform/display/Screenshot.h"
#include "platform/win32/gdi/Screen.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapFrame.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace RouteDrawingFixture;

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Chart colour c sits at palette entry c + 9, system entry c + 10 once realised.
int ChartColourOfPixel(std::uint8_t pixel) { return pixel >= 10 && pixel <= 31 ? pixel - 10 : -1; }

class RouteOnChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset(kWidth, kHeight);
        m_screen = GetDC(nullptr);
        SetSystemPaletteUse(m_screen, SYSPAL_NOSTATIC);
        m_palette = std::make_unique<TRoutePalette>();
        auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
        m_dictionary = dictionary.ReleaseValue();
        m_presentation.reset(TPresLib::Create(*m_dictionary, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        m_dictionary->SetPresentation(m_presentation.get());
        m_bitmap = CreateCompatibleBitmap(m_screen, kWidth, kHeight);
    }
    void TearDown() override {
        DeleteObject(m_bitmap);
        m_db.reset();
        if (m_dictionary)
            m_dictionary->SetPresentation(nullptr);
        m_palette.reset();
        SetSystemPaletteUse(m_screen, SYSPAL_STATIC);
        ReleaseDC(nullptr, m_screen);
        Screen::Reset(64, 64);
    }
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
    // The frame of the view with the layers' routes, north up, grid on.
    std::vector<std::uint8_t> DrawFrame(TMapFrameLayers& layers, const GeoPoint& centre, double scale, int level) {
        TMapFrame frame(*m_db, layers);
        TMapWindowCore core(scale, centre, level, 0.0f, GeoPoint{}, m_db.get());
        core.Options = MapOptions::Grid;
        core.Contents = 3;
        // The map covers the bitmap: half its size in millimetres at 3,780 pixels a metre.
        core.Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), std::lround(scale), centre,
                               kWidth * 1000 / 3780 / 2 + 1, kHeight * 1000 / 3780 / 2 + 1, 3780, 3780, &core);
        std::atomic<std::uint32_t> flags{0};
        {
            TMapWindow::TMemoryDC dc(TScreenDC(), m_bitmap);
            EXPECT_TRUE(frame.Draw(core, dc, TMapFrameTarget{TRect(0, 0, kWidth, kHeight), POINT{kWidth / 2, kHeight / 2}},
                                   flags));
        }
        std::vector<std::uint8_t> pixels(kWidth * kHeight);
        GetBitmapBits(m_bitmap, static_cast<LONG>(pixels.size()), pixels.data());
        return pixels;
    }
    // The frame as the screen shows it, through the system palette.
    void Keep(const std::string& name) {
        {
            TMapWindow::TMemoryDC dc(TScreenDC(), m_bitmap);
            SetMapMode(dc, MM_TEXT);
            SetViewportOrgEx(dc, 0, 0, nullptr);
            BitBlt(m_screen, 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
        }
        std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
        const auto written = WriteScreenshot(ZEV_SOURCE_DIR "/build/artefacts/" + name);
        EXPECT_FALSE(written.IsError()) << written.ErrorMessage();
    }

    HDC m_screen = nullptr;
    std::unique_ptr<TRoutePalette> m_palette;
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPresLib> m_presentation;
    std::unique_ptr<TPv50Db> m_db;
    HBITMAP m_bitmap = nullptr;
};

TEST_F(RouteOnChartTest, ARouteWithItsChannelOverTheAnnapolisHarbourCell) {
    if (!OpenNoaa())
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    const TCellFile* cell = m_db->FindCell("US5MD1MC");
    ASSERT_NE(cell, nullptr);
    TRouteWorld routes;
    routes.WriteRoute("Annapolis", {Deg(38.9705, -76.4745), Deg(38.9655, -76.4660), Deg(38.9590, -76.4620),
                                    Deg(38.9550, -76.4520)},
                      60, {"Severn", "Horn Point", "Tolly", "Bay"});
    const GeoPoint centre = Deg(38.9625, -76.4625);

    TMapFrameLayers chartOnly, withRoute;
    ShowRouteInFrame(withRoute, "Annapolis");
    const auto chart = DrawFrame(chartOnly, centre, 12000, cell->Level());
    const auto framed = DrawFrame(withRoute, centre, 12000, cell->Level());
    Keep("painter-route.png");

    // The route changes the picture in its own colours only: lines, borders, labels and the
    // mark in colour 2 over the halo in colour 1.
    std::set<int> routeColours;
    int changed = 0;
    for (std::size_t i = 0; i < framed.size(); ++i) {
        if (framed[i] == chart[i])
            continue;
        ++changed;
        routeColours.insert(ChartColourOfPixel(framed[i]));
    }
    EXPECT_GT(changed, 1000);
    EXPECT_EQ(routeColours, (std::set<int>{1, 2}));
}

} // namespace
