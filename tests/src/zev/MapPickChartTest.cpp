// The chart pick and the legend pick over the real NOAA harbour cell: a lighted buoy is picked
// once, by its top-level object, never by its parts, among the other objects there in display
// priority order; the legend of the cell's chart information gives its units and its dates as
// year/month/day. And the legend's fields from small fake objects: a short or long date shown
// as read, missing units as metres, a missing last update as the production date. And a way
// point's popup menu over the harbour, kept as build/artefacts/map-pick-popup.png.
#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/GeoPolygone.h"
#include "platform/display/Inject.h"
#include "platform/display/Screenshot.h"
#include "src/ZevResources.h"
#include "src/rps/RouteDb.h"
#include "src/zev/ChartLegend.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapPickChartObjects.h"
#include "src/zev/MapPickLegend.h"
#include "src/zev/MapUIObjectList.h"
#include "src/zev/MapWindow.h"
#include "tests/src/zev/ChartPresentation.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/zev/FakeInfoObject.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace {

// The test screen and the map window share this size. ShowAt centres the chart on a position, so
// that position is expected at kCentre, 200, 150, where the pick tests lay their box.
constexpr int kWidth = 400, kHeight = 300;
constexpr POINT kCentre{kWidth / 2, kHeight / 2};

// Opens the imported cells once per test and shows them in a real map window. A test finds a
// position with PositionOf or from the cell's cover, brings it to the middle with ShowAt and, for
// a pick, turns pixels into a chart box with BoxAround.
class MapPickChart : public ::testing::Test {
protected:
    void SetUp() override {
        InstallZevResources(); // the map windows' captions
        const TImportedCharts& charts = ImportedCharts();
        if (!charts.Available)
            ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
        // The presentation comes first because the database is created from its dictionary.
        m_chart = std::make_unique<TChartPresentation>(kWidth, kHeight);
        ASSERT_NE(m_chart->Dictionary(), nullptr);
        auto db = TPv50Db::Create(*m_chart->Dictionary(), charts.Root, 0);
        ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
        m_db = db.ReleaseValue();
    }
    // Taken down in the reverse order of use: the window holds a pointer to the database, and the
    // database was made from the dictionary of the presentation. Members still empty after a SetUp
    // that stopped early are no trouble to reset.
    void TearDown() override {
        m_window.reset();
        m_db.reset();
        m_chart.reset();
    }

    // The first point of the first part of the cell's first object of the class.
    bool PositionOf(std::uint32_t classCode, GeoPoint& position) {
        TChartQueryFormula formula;
        formula.ClassCount = 1;
        // The formula holds only the address of the parameter, which lives as long as the query in
        // this function.
        formula.Classes = &classCode;
        TGdbQuery query(*m_db);
        query.open(std::vector<std::string>{"US5MD1MC"}, &formula);
        while (const TGdbObject* object = query.next()) {
            const TGdbObject* part = object->FirstChild();
            TGeoPolygone points;
            // An object with parts is placed by its first part, one without parts by its own
            // points. Objects that yield no points are passed over and the search goes on.
            if ((part ? part : object)->GetMetrics(points) != 0 && points.head()) {
                position = points.head()->point;
                return true;
            }
        }
        // Without a match the position is left untouched, so callers have to check the result
        // before using it.
        return false;
    }
    TMapWindow& ShowAt(const GeoPoint& centre, unsigned long scale) {
        m_window = std::make_unique<TMapWindow>(nullptr, scale, &centre, m_db.get());
        m_window->Attr.Style = WS_POPUP | WS_VISIBLE;
        m_window->Attr.W = kWidth;
        m_window->Attr.H = kHeight;
        m_window->Create();
        // Pumps messages until the map exists and buffer 1 is in front, which marks the first
        // frame. A timeout is only an EXPECT failure and the window is still returned, so callers
        // assert window.Map themselves.
        EXPECT_TRUE(m_system.PumpUntil([&] { return m_window->Map && m_window->FrontIndex == 1; }))
            << "the first chart frame was shown";
        return *m_window;
    }
    GeoRect BoxAround(const POINT& client) {
        GeoPoint low{}, high{};
        // Client y grows downwards and latitude upwards, so the low corner takes y + 5. Round 200,
        // 150 the box runs from pixel 195, 155 to pixel 205, 145.
        EXPECT_TRUE(m_window->ClientToGeo(POINT{client.x - 5, client.y + 5}, low));
        EXPECT_TRUE(m_window->ClientToGeo(POINT{client.x + 5, client.y - 5}, high));
        return GeoRect{low, high};
    }

    // Declared first, so the window system is there before the other members and is destroyed
    // after them.
    TestWindowSystem m_system{kWidth, kHeight};
    std::unique_ptr<TChartPresentation> m_chart;
    std::unique_ptr<TPv50Db> m_db;
    std::unique_ptr<TMapWindow> m_window;
};

TEST_F(MapPickChart, ALightedBuoyIsPickedOnceByItsTopLevelObjectInPriorityOrder) {
    GeoPoint buoy{};
    ASSERT_TRUE(PositionOf(187, buoy)) << "the harbour cell has lighted buoys";
    TMapWindow& window = ShowAt(buoy, 12000);
    ASSERT_TRUE(window.Map);
    TChartQueryFormula formula;
    formula.Contents = static_cast<std::int32_t>(window.Contents);
    formula.Category = 1;
    formula.Ordered = 0;
    TMapUIObjectList list;
    const std::size_t picked =
        CollectChartObjects(*m_db, *window.Map, &window, BoxAround(kCentre), window.NativeScale, formula, list);
    ASSERT_EQ(picked, list.Count());
    // A multiset keeps duplicates, so a buoy picked a second time, say through one of its parts,
    // would count as 2 below.
    std::multiset<std::int32_t> classes;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TMapUIObject& object = *list.At(i);
        classes.insert(object.Object->GetLabel());
        EXPECT_FALSE(object.Object->HasParent()) << "class " << object.Object->GetLabel();
        EXPECT_EQ(object.MapWindow, &window);
        if (i > 0) {
            // Objects of equal priority may follow each other; only a step down is wrong.
            EXPECT_LE(list.At(i - 1)->DisplayPriority(), object.DisplayPriority()) << "position " << i;
        }
    }
    EXPECT_EQ(classes.count(187), 1u) << "the buoy once";
    for (std::int32_t part : {15, 16, 17, 18, 19, 20, 86})
        EXPECT_EQ(classes.count(part), 0u) << "its part of class " << part;

    // The clone outlives the query and describes the buoy.
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (list.At(i)->Object->GetLabel() == 187) {
            auto* ui = static_cast<TPV50UIObject*>(list.At(i));
            EXPECT_TRUE(ui->OwnsObject);
            // The parts are not picked by themselves but must still hang below the cloned buoy.
            EXPECT_NE(ui->Object->FirstChild(), nullptr);
        }
}

TEST_F(MapPickChart, TheLegendOfTheHarbourCellGivesItsUnitsAndDates) {
    GeoCover cover;
    ASSERT_TRUE(m_db->getCover("US5MD1MC", cover));
    const GeoRect bounds = cover.bounds();
    // The two edges are added in 64 bits, as the sum of two 32-bit coordinates can overflow before
    // it is halved.
    const GeoPoint middle{static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lon) + bounds.max.lon) / 2),
                          static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lat) + bounds.max.lat) / 2)};
    TMapWindow& window = ShowAt(middle, 12000);
    ASSERT_TRUE(window.Map);
    ChartLegend legend;
    ASSERT_TRUE(FindChartLegend(*m_db, *window.Map, BoxAround(kCentre), window.NativeScale, window.Scale, legend));
    EXPECT_TRUE(legend[ChartLegend::DepthUnits].has_value());
    EXPECT_TRUE(legend[ChartLegend::SoundingDatum].has_value());
    const std::regex date("[0-9]{4}/[0-9]{2}/[0-9]{2}");
    ASSERT_TRUE(legend[ChartLegend::ProductionDate].has_value());
    // regex_match has to match the whole text, so anything before or after the date fails too.
    EXPECT_TRUE(std::regex_match(*legend[ChartLegend::ProductionDate], date)) << *legend[ChartLegend::ProductionDate];
    ASSERT_TRUE(legend[ChartLegend::LastUpdate].has_value());
    EXPECT_TRUE(std::regex_match(*legend[ChartLegend::LastUpdate], date)) << *legend[ChartLegend::LastUpdate];
    EXPECT_EQ(legend[ChartLegend::DisplayScale], "12000");
    EXPECT_FALSE(legend[ChartLegend::Projection].has_value()) << "the desktop's to fill";

    // Off the chart there is no chart information.
    ChartLegend none;
    // One full cell width east of the eastern edge, at the same latitude, so the small box round
    // it cannot touch the cell.
    const GeoPoint away{bounds.max.lon + (bounds.max.lon - bounds.min.lon), middle.lat};
    const GeoRect farBox{GeoPoint{away.lon - 100, away.lat - 100}, GeoPoint{away.lon + 100, away.lat + 100}};
    EXPECT_FALSE(FindChartLegend(*m_db, *window.Map, farBox, window.NativeScale, window.Scale, none));
}

// The caption owns the popup menu: while the menu waits for the user, the screen is kept and
// the menu closed with Escape.
WNDPROC s_captionProc = nullptr;
// Both the guard and the result: it turns true only once the picture has been written, and from
// then on further idle messages are passed straight through.
bool s_popupShot = false;

// An open popup menu runs its own message loop, so the test's code is held up until it closes.
// Windows sends WM_ENTERIDLE with MSGF_MENU to the menu's owner while it waits, which lets this
// procedure act in the meantime. Everything is then handed on to the caption's own procedure.
LRESULT CALLBACK ShootWhileTheMenuWaits(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !s_popupShot) {
        std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
        s_popupShot = WriteScreenshot(ZEV_SOURCE_DIR "/build/artefacts/map-pick-popup.png").HasValue();
        // Without this key the menu would go on waiting and the pump in the test would not return.
        Inject::KeyPress(VK_ESCAPE);
    }
    return CallWindowProc(s_captionProc, hwnd, message, wParam, lParam);
}

TEST_F(MapPickChart, AWayPointOffersItsPopupMenu) {
    RouteDrawingFixture::TRouteWorld routes;
    GeoPoint buoy{};
    ASSERT_TRUE(PositionOf(187, buoy));
    TMapWindow& window = ShowAt(buoy, 12000);
    ASSERT_TRUE(window.Map);
    GeoPoint wayPoints[3];
    // The way points are chosen as pixels and turned into positions, so the test knows where each
    // is drawn: the middle one at 220, 140.
    const POINT pixels[3] = {{kCentre.x - 120, kCentre.y + 60}, {kCentre.x + 20, kCentre.y - 10}, {kCentre.x + 150, kCentre.y - 90}};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(window.ClientToGeo(pixels[i], wayPoints[i]));
    routes.WriteRoute("Harbour", {wayPoints[0], wayPoints[1], wayPoints[2]}, 50);
    window.ShowRoute("Harbour", TRouteContext("Harbour", false));
    // ShowAt waited for buffer 1, so buffer 0 coming to the front means that a new frame has
    // replaced the first.
    ASSERT_TRUE(m_system.PumpUntil([&] { return window.FrontIndex == 0; })) << "the frame with the route was shown";
    ASSERT_NE(window.Caption, nullptr);
    m_system.PumpUntilIdle();
    // Loaded as the route manager keeps the routes it shows.
    ASSERT_NE(g_routeDb->GetRoute("Harbour"), nullptr);
    // A static keeps its value when the test is repeated in one process, so it is cleared before
    // each use.
    s_popupShot = false;
    // The hook has to be in place before the click, since the menu opens while that click is being
    // handled.
    s_captionProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        window.Caption->GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShootWhileTheMenuWaits)));
    // Two pixels right of the way point and one above it, so the pick has to work near the point
    // and not only on it.
    Inject::Click(pixels[1].x + 2, pixels[1].y - 1, MouseButton::Right);
    m_system.PumpUntilIdle();
    // The caption gets its own procedure back before the checks, so an assertion that ends the
    // test early cannot leave the hook behind.
    SetWindowLongPtr(window.Caption->GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_captionProc));
    EXPECT_TRUE(s_popupShot) << "the way point's menu was shown";
    ASSERT_NE(window.Caption->GetActiveUIObj(), nullptr);
    EXPECT_EQ(window.Caption->GetActiveUIObj()->Name, "Waypoint");
    // The active object belongs to the route, so it is let go before the route is hidden and
    // released.
    window.Caption->SetActiveUIObj(nullptr, -1);
    window.HideRoute("Harbour");
    g_routeDb->ReleaseRoute("Harbour");
}

TEST(ChartLegendFields, DatesUnitsAndTheMissingLastUpdate) {
    struct Row {
        const char* name;
        const char* produced; // null: missing
        const char* updated;
        const char* depthUnits;
        std::optional<std::string> shownProduced, shownUpdated, shownDepth;
    };
    // Only a date of exactly eight digits gets slashes, 20230415 becoming 2023/04/15; nine digits,
    // or eight characters with a letter, stay as they are. A missing update shows the production
    // date, and when both are missing both fields stay empty.
    const Row rows[] = {
        {"eight digits", "20230415", "20240102", "Feet", "2023/04/15", "2024/01/02", "Feet"},
        {"a short date as read", "2023", "199901", nullptr, "2023", "199901", "Meters"},
        {"nine digits as read", "202304151", nullptr, nullptr, "202304151", "202304151", "Meters"},
        {"letters as read", "2023041A", "20230415", nullptr, "2023041A", "2023/04/15", "Meters"},
        {"no dates", nullptr, nullptr, nullptr, std::nullopt, std::nullopt, "Meters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeInfoObject object(kChartInformationClass);
        // A null in the row leaves the attribute off the object altogether, which is not the same
        // as giving it an empty text.
        if (row.produced)
            object.Attr(174, "Production date", row.produced).Text(row.produced);
        if (row.updated)
            object.Attr(156, "Last update", row.updated).Text(row.updated);
        if (row.depthUnits)
            object.Attr(152, "Depth units", row.depthUnits).Text(row.depthUnits);
        ChartLegend legend;
        FillChartLegend(object, 23999.6, legend);
        EXPECT_EQ(legend[ChartLegend::ProductionDate], row.shownProduced);
        EXPECT_EQ(legend[ChartLegend::LastUpdate], row.shownUpdated);
        EXPECT_EQ(legend[ChartLegend::DepthUnits], row.shownDepth);
        EXPECT_EQ(legend[ChartLegend::HeightUnits], "Meters");
        // The scale is rounded to the nearest whole number: 23999.6 shows as 24000, where cutting
        // off the fraction would give 23999.
        EXPECT_EQ(legend[ChartLegend::DisplayScale], "24000");
        EXPECT_FALSE(legend[ChartLegend::Source].has_value());
    }
}

} // namespace
