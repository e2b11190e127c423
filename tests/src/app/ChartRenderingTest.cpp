// Whole chart frames of the demo chart and of real NOAA cells, drawn by the map painter's frame
// drawing with the application palette and the chart rules, kept as PNG files under
// build/pres-frames/ and build/artefacts/ for a person to look at, with the pixel checks that
// matter.
#include "src/PaletteManager.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbObjectIterator.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/map/MapObject.h"
#include "engine/pres/ColorsMap.h"
#include "engine/pres/PresLib.h"
#include "platform/display/Screenshot.h"
#include "platform/win32/gdi/Screen.h"
#include "src/ECSDesktop.h"
#include "src/ZevResources.h"
#include "src/zev/MapCompass.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/zev/PainterFrame.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/tools/chart-import/ImportedCharts.h"
#include "tools/demo-chart/DemoChart.h"

#include "tests/support/SharedData.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

namespace {

// Draws chart views into memory frames of palette indexes and checks those indexes, largely by
// turning them back into chart colours. The fixture prepares the palette, the dictionary and the
// presentation library; a test then opens a chart, builds a TPainterView from the coverage of a
// cell or level and has a TPainterFrame draw it. Where a check concerns one object class,
// TChartClassesDb stands between chart and frame, and the test runs the same query itself to learn
// what the pixels must show.
constexpr int kWidth = 1280, kHeight = 1024;
const std::string kFramesDir = ZEV_SOURCE_DIR "/build/pres-frames/";
const std::string kArtefactsDir = ZEV_SOURCE_DIR "/build/artefacts/";

// Chart colour c sits at palette entry c + 9, system entry c + 10 once realised.
int ChartColourOfPixel(std::uint8_t pixel) { return TPaletteScreen::ChartColourOfPixel(pixel); }
std::uint8_t PixelOfChartColour(int colour) { return TPaletteScreen::PixelOfChartColour(colour); }

// The chart database with its queries limited to some object classes, so that a frame shows
// those alone.
class TChartClassesDb final : public TGeoDb {
public:
    // The chart is held by reference and must outlive this object; the class list is moved in and
    // belongs to it.
    TChartClassesDb(TPv50Db& chart, std::vector<std::uint32_t> classes)
        : TGeoDb(chart.GetDictionary()), m_chart(chart), m_classes(std::move(classes)) {}
    TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query) override {
        return new Iterator(query, m_chart.newGdbObjectIterator(query), m_classes);
    }

private:
    // Passes its calls on to the chart's iterator; SetParam is the one place where the class limit
    // enters.
    class Iterator final : public TGdbObjectIterator {
    public:
        Iterator(TGdbQuery& query, TGdbObjectIterator* chart, const std::vector<std::uint32_t>& classes)
            : TGdbObjectIterator(query), m_chart(chart), m_classes(classes) {}
        int Reset() override { return m_chart->Reset(); }
        int init(TGdbQuery& query) override { return m_chart->init(query); }
        int Done() override { return m_chart->Done(); }
        int SetParam(const void* param) override {
            // Works on a copy, so the caller's formula stays unchanged and its other conditions
            // still apply; a null parameter starts from a default formula. The class list replaces
            // the caller's and is not intersected with it: limited to 168, a query for class 44
            // still yields objects of class 168.
            TChartQueryFormula formula = param ? *static_cast<const TChartQueryFormula*>(param) : TChartQueryFormula{};
            formula.ClassCount = static_cast<std::int32_t>(m_classes.size());
            formula.Classes = m_classes.data();
            return m_chart->SetParam(&formula);
        }
        TGdbObject* Current() override { return m_chart->Current(); }
        TGdbObject* Next() override { return m_chart->Next(); }

    private:
        std::unique_ptr<TGdbObjectIterator> m_chart;
        // Refers to the vector inside TChartClassesDb, so the database object must outlive the
        // iterators it hands out.
        const std::vector<std::uint32_t>& m_classes;
    };

    TPv50Db& m_chart;
    std::vector<std::uint32_t> m_classes;
};

// SetUp opens no chart: m_db stays null until a test calls OpenDemo or OpenNoaa, and the drawing
// and cell helpers dereference it without a check.
class ChartRenderingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_palette = std::make_unique<TPaletteScreen>(kWidth, kHeight);
        ASSERT_NE(GetApplicationPalette(), nullptr);
        m_screen = m_palette->dc();
        auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
        m_dictionary = dictionary.ReleaseValue();
        m_presentation.reset(TPresLib::Create(*m_dictionary, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        // The dictionary gets a bare pointer while m_presentation keeps the ownership, which is
        // why TearDown takes the pointer out again.
        m_dictionary->SetPresentation(m_presentation.get());
    }
    // Closes the database while the dictionary and the library it was opened with still exist.
    // GoogleTest also runs this after a fatal failure in SetUp, so the dictionary may be null
    // here.
    void TearDown() override {
        m_db.reset();
        if (m_dictionary)
            m_dictionary->SetPresentation(nullptr);
        m_palette.reset();
    }

    // False when the cells are absent, and also when opening them fails; in the second case Open
    // has already recorded a test failure.
    bool OpenNoaa() {
        const TImportedCharts& charts = ImportedCharts();
        if (!charts.Available)
            return false;
        return Open(charts.Root);
    }
    // Writes the chart into the fixture's temporary directory with the same dictionary that then
    // reads it.
    bool OpenDemo() {
        auto written = WriteDemoChartRoot(m_demoRoot.Path(), *m_dictionary);
        EXPECT_FALSE(written.IsError()) << written.ErrorMessage();
        return !written.IsError() && Open(m_demoRoot.Path());
    }
    // Uses EXPECT with a returned flag, since GoogleTest's ASSERT macros need a function returning
    // void. On failure m_db keeps what it held before.
    bool Open(const std::string& root) {
        auto db = TPv50Db::Create(*m_dictionary, root, 0);
        EXPECT_FALSE(db.IsError()) << db.ErrorMessage();
        if (db.IsError())
            return false;
        m_db = db.ReleaseValue();
        return true;
    }

    // Adds in 64 bits, as the sum of two 32-bit coordinates may not fit in 32: 1,500,000,000 and
    // 1,700,000,000 make 3,200,000,000, above the limit of 2,147,483,647, while their half fits
    // again.
    static GeoPoint CentreOf(const GeoRect& r) {
        return {static_cast<std::int32_t>((static_cast<std::int64_t>(r.min.lon) + r.max.lon) / 2),
                static_cast<std::int32_t>((static_cast<std::int64_t>(r.min.lat) + r.max.lat) / 2)};
    }
    GeoRect CellBounds(const char* cell) {
        GeoCover cover;
        EXPECT_TRUE(m_db->getCover(cell, cover)) << cell;
        return cover.bounds();
    }

    // A missing cell is recorded as a failure and level 0 is returned, so the caller goes on
    // without dereferencing null.
    int CellLevel(const char* cell) {
        const TCellFile* file = m_db->FindCell(cell);
        EXPECT_NE(file, nullptr) << cell;
        return file ? file->Level() : 0;
    }

    // The frame as the screen would show it in each scheme, written as PNG files.
    void KeepFrame(const TPainterFrame& frame, const std::string& name) {
        // Indexed by scheme number, so Twilight keeps its place in the table although the loop
        // passes over it.
        const char* const schemes[] = {"Day", "Twilight", "Dusk", "Night"};
        for (int scheme : {kPaletteDay, kPaletteDusk, kPaletteNight}) {
            ASSERT_EQ(SwitchPalette(scheme), 0);
            const auto written = frame.WritePng(kFramesDir + name + "-" + schemes[scheme] + ".png");
            EXPECT_FALSE(written.IsError()) << written.ErrorMessage();
        }
        // The scheme belongs to the application palette and not to the frame, so day is put back
        // for whatever the test draws next.
        SwitchPalette(kPaletteDay);
    }

    // Every pixel of a chart frame is a chart colour, and the frame holds more than background.
    static void ExpectChartColoursOnly(const TPainterFrame& frame, const std::string& name) {
        std::set<int> colours;
        for (std::uint8_t p : frame.Pixels()) {
            const int c = ChartColourOfPixel(p);
            // Stops at the first wrong pixel; with EXPECT a bad frame of 1280 by 1024 could report
            // over a million. The ASSERT leaves this helper alone, and the calling test goes on.
            ASSERT_GE(c, 0) << name << ": pixel index " << int(p) << " is no chart colour";
            colours.insert(c);
        }
        // The set counts different colours, so a frame of bare background gives 1 and fails.
        EXPECT_GE(colours.size(), 4u) << name << ": the frame shows the chart";
    }

    // A failed pixel check does not end this method, so the faulty frame is still written for
    // looking at; a failed Draw ends it before that.
    void DrawAndKeep(const TPainterView& view, const std::string& name) {
        TPainterFrame frame(kWidth, kHeight);
        ASSERT_TRUE(frame.Draw(*m_db, view));
        EXPECT_GT(frame.times.objects, 0) << name;
        ExpectChartColoursOnly(frame, name);
        KeepFrame(frame, name);
    }

    // Members are destroyed in reverse order, so the database and the library go before the
    // dictionary they were made from. TearDown has by then released the database and the palette
    // screen.
    std::unique_ptr<TPaletteScreen> m_palette;
    HDC m_screen = nullptr;
    TempDirectory m_demoRoot;
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPresLib> m_presentation;
    std::unique_ptr<TPv50Db> m_db;
};

// A macro and not a function, so that the closing statement runs in the test body itself. The
// semicolon written after REQUIRE_NOAA() ends that statement.
#define REQUIRE_NOAA()                                                                                       \
    if (!OpenNoaa())                                                                                         \
    ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent"

TEST_F(ChartRenderingTest, HarbourAndApproachViewsOfNoaaCells) {
    REQUIRE_NOAA();
    const GeoPoint harbour = CentreOf(CellBounds("US5MD1MC"));
    const GeoPoint approach = CentreOf(CellBounds("US4MD81M"));

    // Both scales use the cell's own level, so the two frames show the same centre and level at
    // different sizes.
    for (long scale : {12000L, 5000L})
        DrawAndKeep({harbour, scale, CellLevel("US5MD1MC")}, "US5MD1MC-" + std::to_string(scale));
    DrawAndKeep({approach, 80000, CellLevel("US4MD81M")}, "US4MD81M-80000");
}

TEST_F(ChartRenderingTest, DemoChartAtItsThreeLevels) {
    ASSERT_TRUE(OpenDemo());
    int levels = 0;
    for (int level = 0; level < TGeoDb::kLevels; ++level) {
        GeoCover cover;
        if (!m_db->getCover(level, cover) || cover.isEmpty())
            continue;
        ++levels;
        DrawAndKeep({CentreOf(cover.bounds()), m_db->getScale(level), level, 7, true},
                    "demo-level" + std::to_string(level));
    }
    // Levels without coverage are skipped in the loop, so without this count an empty chart would
    // pass with nothing drawn.
    EXPECT_EQ(levels, 3);
}

// Outside every cell the frame keeps the background, engine colour 16.
TEST_F(ChartRenderingTest, BackgroundIsColourSixteenWhereNoChartIs) {
    ASSERT_TRUE(OpenDemo());
    GeoCover cover;
    int level = 0;
    // Stops at the lowest level number that has coverage, and cover then holds that level's area.
    // If no level has one, the loop runs to kLevels and the ASSERT ends the test.
    while (level < TGeoDb::kLevels && !(m_db->getCover(level, cover) && !cover.isEmpty()))
        ++level;
    ASSERT_LT(level, TGeoDb::kLevels);
    const GeoRect bounds = cover.bounds();
    // The view's centre on the coverage's west edge: the left half lies outside the chart.
    const GeoPoint centre{bounds.min.lon, CentreOf(bounds).lat};
    TPainterFrame frame(kWidth, kHeight);
    ASSERT_TRUE(frame.Draw(*m_db, {centre, m_db->getScale(level), level}));
    // The coverage's west edge falls on the middle column, 640: columns 10 and 320 lie west of it
    // and column 960 lies east.
    EXPECT_EQ(frame.At(10, kHeight / 2), PixelOfChartColour(16));
    EXPECT_EQ(frame.At(kWidth / 4, kHeight / 2), PixelOfChartColour(16));
    EXPECT_NE(frame.At(kWidth * 3 / 4, kHeight / 2), PixelOfChartColour(16)) << "the chart east of the edge";
}

// Every underwater rock of the harbour view draws its symbol on its position.
TEST_F(ChartRenderingTest, KnownRocksDrawTheirSymbolAtTheirPosition) {
    REQUIRE_NOAA();
    const GeoPoint harbour = CentreOf(CellBounds("US5MD1MC"));
    const TPainterView view{harbour, 12000, CellLevel("US5MD1MC")};
    const std::vector<std::uint32_t> rocks = {168};
    TPainterFrame frame(kWidth, kHeight);
    TChartClassesDb rocksAlone(*m_db, rocks);
    // Drawn from the rocks alone, so the ink counted below cannot come from a sounding or a line
    // of another class.
    ASSERT_TRUE(frame.Draw(rocksAlone, view));
    // The positions of the rocks the query gives.
    std::vector<GeoPoint> positions;
    TChartQueryFormula formula;
    formula.ClassCount = 1;
    formula.Classes = rocks.data();
    TGdbQuery query(*m_db);
    // Runs after Draw, which gives the frame's map the view; the map's extent then limits the
    // query to the area drawn.
    query.open(frame.map()->extent(), view.level, &formula);
    while (TGdbObject* o = query.next()) {
        TGeoPolygone points;
        if (o->GetMetrics(points) == 1 && points.at(0))
            positions.push_back(points.at(0)->point);
    }
    query.close();
    int checked = 0;
    for (const GeoPoint& p : positions) {
        int x = 0, y = 0;
        // The margin of 10 keeps the search box of 7 pixels each way inside the frame: a rock at x
        // = 1269, the last one accepted, is read up to column 1276.
        if (!frame.PixelOf(p, x, y) || x < 10 || y < 10 || x >= kWidth - 10 || y >= kHeight - 10)
            continue;
        // Counts the pixels in chart colour 0 or 14 in the box of 15 by 15 around the rock; 8 of
        // the 225 are enough.
        int ink = 0;
        for (int dy = -7; dy <= 7; ++dy)
            for (int dx = -7; dx <= 7; ++dx) {
                const int c = ChartColourOfPixel(frame.At(x + dx, y + dy));
                ink += c == 0 || c == 14;
            }
        EXPECT_GE(ink, 8) << "rock at pixel " << x << ", " << y;
        ++checked;
    }
    // With no rock in view the loop above would check nothing and the test would pass, so that
    // case is made a failure.
    if (checked == 0)
        ADD_FAILURE() << "no underwater rock drawn in the harbour view of the fixed NOAA cell";
}

// Depth areas shallower than the safety contour take the shallow shade: every sampled pixel
// inside a depth area shows the shade of that area's band.
TEST_F(ChartRenderingTest, DepthAreasShowTheShadeOfTheirBand) {
    REQUIRE_NOAA();
    const GeoPoint harbour = CentreOf(CellBounds("US5MD1MC"));
    const TPainterView view{harbour, 12000, CellLevel("US5MD1MC")};
    const std::vector<std::uint32_t> depthAreas = {44};
    TPainterFrame frame(kWidth, kHeight);
    TChartClassesDb depthAreasAlone(*m_db, depthAreas);
    ASSERT_TRUE(frame.Draw(depthAreasAlone, view));
    const double* limits = MapDepthLimits(view.level);
    // The rings are in the map's plane units, with the origin at the middle of the frame and y
    // growing upwards; shade is the chart colour expected inside them.
    struct Area {
        std::vector<std::vector<POINT>> rings;
        int shade;
    };
    std::vector<Area> areas;
    TChartQueryFormula formula;
    formula.ClassCount = 1;
    formula.Classes = depthAreas.data();
    TGdbQuery query(*m_db);
    GeoRect g = GeoRect::wholeWorld();
    // The whole frame in plane units: -640 to 640 across and -512 to 512 in height.
    const RECT v{-kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2};
    frame.map()->planeRectsToGeo(&v, &g, 1);
    query.open(g, view.level, &formula);
    while (TGdbObject* o = query.next()) {
        std::unique_ptr<Geo::MapObject> geometry(o->newMapObject(frame.map(), frame.map()->outerRect(), nullptr));
        const TGdbAttribute* drval1 = o->GetAttr(66);
        float depthM = 0;
        // Leaves out objects that are no area or whose depth attribute is absent or unreadable, as
        // no shade can be worked out for them.
        if (!geometry || geometry->type() != Geo::MapObject::Area || !drval1 || !drval1->GetValue(&depthM, 4, kGdbValueCopy))
            continue;
        // A depth equal to a limit falls into the deeper band. If the limits were 3, 10 and 30, a
        // depth of -1 would give shade 8, 1 would give 9, 5 would give 10, 10 would give 12 and 30
        // would give 13.
        const int shade = depthM < 0 ? 8 : depthM < limits[0] ? 9 : depthM < limits[1] ? 10 : depthM < limits[2] ? 12 : 13;
        Area area{{}, shade};
        for (std::int32_t i = 0; i < geometry->partCount(); ++i) {
            const auto part = geometry->part(i);
            // Copies the points, because the geometry is deleted at the end of this pass.
            area.rings.emplace_back(part.begin(), part.end());
        }
        areas.push_back(std::move(area));
    }
    query.close();
    // Tells whether a point lies inside an area and sets edge to its distance from the nearest
    // ring segment. The flag is toggled across all rings together, so a point within a hole is
    // toggled by the outer ring and by the hole and ends up outside.
    auto inside = [](const Area& a, double px, double py, double& edge) {
        bool in = false;
        edge = 1e9;
        for (const auto& ring : a.rings)
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const double xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
                // Counts the crossings of a ray towards greater x. The first condition holds only
                // when yi and yj differ, so the division is never by zero.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                    in = !in;
                const double dx = xj - xi, dy = yj - yi, len2 = dx * dx + dy * dy;
                // Finds the nearest point of the segment. For a segment from (0, 0) to (10, 0) and
                // the point (13, 4), the raw value 1.3 is clamped to 1 and the distance is 5. A
                // segment of no length takes 0, its own start point.
                const double t = len2 > 0 ? std::clamp(((px - xi) * dx + (py - yi) * dy) / len2, 0.0, 1.0) : 0;
                edge = std::min(edge, std::hypot(px - (xi + t * dx), py - (yi + t * dy)));
            }
        return in;
    };
    int shallowChecked = 0, checked = 0;
    // Samples the middle of each square of 32 pixels, 40 columns by 32 rows, which makes 1280
    // points at most.
    for (int row = 16; row < kHeight; row += 32)
        for (int column = 16; column < kWidth; column += 32) {
            // Turns a frame pixel into plane units with y upwards: column 16, row 16 becomes
            // (-624, 496).
            const double px = column - kWidth / 2, py = kHeight / 2 - row;
            for (const Area& a : areas) {
                double edge = 0;
                // Points closer than 3 units to an edge are passed over, since rounding or a
                // boundary line may give that pixel another colour.
                if (!inside(a, px, py, edge) || edge < 3)
                    continue;
                EXPECT_EQ(ChartColourOfPixel(frame.At(column, row)), a.shade) << "pixel " << column << ", " << row;
                ++checked;
                shallowChecked += a.shade == 10;
                // The first area found decides, so a sample is counted once even where areas
                // overlap.
                break;
            }
        }
    // Guards against a pass with hardly a sample inside an area; the next check asks for at least
    // one in shade 10, the band between the first and second limits.
    EXPECT_GT(checked, 50);
    EXPECT_GT(shallowChecked, 0) << "a depth area shallower than the safety contour";
}

// XOR drawing with engine colour 22 over the chart shows only chart colour 2, with 23 only 4.
TEST_F(ChartRenderingTest, XorOverTheChartShowsOneChartColour) {
    ASSERT_TRUE(OpenDemo());
    GeoCover cover;
    // Searches from the highest level number downwards, unlike the background test, which starts
    // from level 0.
    int level = TGeoDb::kLevels - 1;
    while (level > 0 && !(m_db->getCover(level, cover) && !cover.isEmpty()))
        --level;
    TPainterFrame frame(kWidth, kHeight);
    ASSERT_TRUE(frame.Draw(*m_db, {CentreOf(cover.bounds()), m_db->getScale(level), level, 7, true}));
    struct Row {
        int xorColour, shows;
    };
    for (const Row r : {Row{22, 2}, Row{23, 4}}) {
        HBRUSH brush = CreateSolidBrush(Sp57Color(r.xorColour));
        HGDIOBJ oldBrush = SelectObject(frame.dc(), brush);
        HGDIOBJ oldPen = SelectObject(frame.dc(), GetStockObject(NULL_PEN));
        const int rop = SetROP2(frame.dc(), R2_XORPEN);
        // Drawn in the map's plane units and reaching beyond the frame on each side, because a GDI
        // rectangle leaves out its right and bottom edges and the null pen adds no outline.
        Rectangle(frame.dc(), -kWidth / 2 - 1, -kHeight / 2 - 1, kWidth / 2 + 2, kHeight / 2 + 2);
        SetROP2(frame.dc(), rop);
        const auto system = Screen::Instance().Palette();
        const COLORREF expected = GetChartColor(r.shows, kPaletteDay);
        const auto pixels = frame.Pixels();
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint8_t p = pixels[i];
            // Compares the colour shown and not the index: XOR gives different indexes over
            // different chart colours, and these must all look alike. Pixel 2565, for example, is
            // reported as column 5, row 2.
            ASSERT_EQ(RGB(system[p].peRed, system[p].peGreen, system[p].peBlue), expected)
                << "XOR colour " << r.xorColour << " at pixel " << i % kWidth << ", " << i / kWidth << " (index "
                << int(p) << ")";
        }
        // Drawn again, the chart comes back.
        SetROP2(frame.dc(), R2_XORPEN);
        Rectangle(frame.dc(), -kWidth / 2 - 1, -kHeight / 2 - 1, kWidth / 2 + 2, kHeight / 2 + 2);
        SetROP2(frame.dc(), rop);
        // The old pen and brush are selected back before the brush is deleted, since GDI objects
        // must not be deleted while selected into a context.
        SelectObject(frame.dc(), oldPen);
        SelectObject(frame.dc(), oldBrush);
        DeleteObject(brush);
        // Also makes sure that the second row starts from the plain chart, as both rows draw on
        // the same frame.
        ExpectChartColoursOnly(frame, "after XOR twice");
    }
}

// One frame on the screen; switching the scheme animates the palette: every pixel keeps its
// index and shows its chart colour of the new scheme.
TEST_F(ChartRenderingTest, AnimatePaletteSwitchesSchemesWithoutRedrawing) {
    ASSERT_TRUE(OpenDemo());
    GeoCover cover;
    int level = 0;
    while (level < TGeoDb::kLevels && !(m_db->getCover(level, cover) && !cover.isEmpty()))
        ++level;
    TPainterFrame frame(kWidth, kHeight);
    ASSERT_TRUE(frame.Draw(*m_db, {CentreOf(cover.bounds()), m_db->getScale(level), level}));
    // The frame is left in map coordinates after drawing; BitBlt needs its source in pixels
    // counted from the top left corner.
    SetMapMode(frame.dc(), MM_TEXT);
    SetViewportOrgEx(frame.dc(), 0, 0, nullptr);
    BitBlt(m_screen, 0, 0, kWidth, kHeight, frame.dc(), 0, 0, SRCCOPY);
    Surface screen = Screen::Instance().GetSurface();
    // Reads the screen as one block, which relies on its rows lying kWidth bytes apart without
    // padding.
    const std::vector<std::uint8_t> before(screen.Row(0), screen.Row(0) + kWidth * kHeight);
    // Day comes last, so each step is a real change of scheme and the test ends in the scheme it
    // began with.
    for (int scheme : {kPaletteTwilight, kPaletteDusk, kPaletteNight, kPaletteDay}) {
        ASSERT_EQ(SwitchPalette(scheme), 0);
        const std::vector<std::uint8_t> after(screen.Row(0), screen.Row(0) + kWidth * kHeight);
        ASSERT_EQ(after, before) << "no pixel index changes";
        const auto rgb = Screen::Instance().ToRgb();
        // The step of 97 has no factor in common with the width of 1280, so the samples wander
        // over the columns and do not stay on a few of them.
        for (std::size_t i = 0; i < before.size(); i += 97) {
            const int c = ChartColourOfPixel(before[i]);
            ASSERT_GE(c, 0);
            const COLORREF expected = GetChartColor(c, scheme);
            ASSERT_EQ(RGB(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]), expected) << "scheme " << scheme << ", pixel " << i;
        }
    }
}

// Two painters draw the same view at once, each with its own context and frame: neither
// waits for the other, and both frames equal the one drawn alone.
TEST_F(ChartRenderingTest, PaintersDrawAtOnceWithTheirOwnContexts) {
    ASSERT_TRUE(OpenDemo());
    GeoCover cover;
    int level = TGeoDb::kLevels - 1;
    while (level > 0 && !(m_db->getCover(level, cover) && !cover.isEmpty()))
        --level;
    const TPainterView view{CentreOf(cover.bounds()), m_db->getScale(level), level, 7, true};
    // The reference frame is finished before the threads start, so it shows what a painter draws
    // with nothing running beside it.
    TPainterFrame alone(320, 256);
    ASSERT_TRUE(alone.Draw(*m_db, view));
    const auto expected = alone.Pixels();
    std::vector<std::uint8_t> results[2];
    std::thread painters[2];
    // The index is captured by value because the loop goes on changing it. Each thread writes its
    // own element of results, so no lock is needed there, while the database is shared by both.
    for (int i = 0; i < 2; ++i)
        painters[i] = std::thread([&, i] {
            TPainterFrame frame(320, 256);
            // Draws three times into the same frame, so the comparison also fails if one drawing
            // leaves something behind for the next.
            for (int n = 0; n < 3; ++n)
                frame.Draw(*m_db, view);
            results[i] = frame.Pixels();
        });
    // Joining comes before results is read, and a std::thread still joinable at its destruction
    // would end the program.
    for (auto& t : painters)
        t.join();
    EXPECT_EQ(results[0], expected);
    EXPECT_EQ(results[1], expected);
}

// The painter's frames kept as artefacts for a person to look at: the demo chart and the two
// NOAA views north up with the grid and a route with its channel, and the harbour view course
// up at 30 degrees with the compass. The grid's frame is in chart colour 0, and only the
// course-up frame has the card.
TEST_F(ChartRenderingTest, PainterFramesWithGridRoutesAndCompass) {
    InstallZevResources();
    GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
    RouteDrawingFixture::TRouteWorld routes;
    // Shared by the frames that keep draws; a route added to it appears in the frames drawn
    // afterwards.
    TMapFrameLayers layers;
    auto compassPixels = [](const TPainterFrame& frame) {
        // Counts the pixels of the bottom left square of side kCompassSide that are no chart
        // colour, for which ChartColourOfPixel gives a negative number.
        int card = 0;
        for (int row = kHeight - kCompassSide; row < kHeight; ++row)
            for (int column = 0; column < kCompassSide; ++column)
                card += ChartColourOfPixel(frame.At(column, row)) < 0;
        return card;
    };
    auto keep = [&](const TPainterView& view, const std::string& name) {
        SCOPED_TRACE(name);
        TPainterFrame frame(kWidth, kHeight);
        ASSERT_TRUE(frame.Draw(*m_db, view, &layers));
        EXPECT_GT(frame.times.objects, 0);
        const auto written = frame.WritePng(kArtefactsDir + name + ".png");
        EXPECT_FALSE(written.IsError()) << written.ErrorMessage();
        for (int column = 0; column < kWidth; column += 7)
            ASSERT_EQ(ChartColourOfPixel(frame.At(column, 0)), 0) << "the frame's outer line, column " << column;
        // The compass card is painted outside the chart colours, so a course-up frame must have it
        // over more than half of the square and cannot take the check for chart colours alone,
        // which the other frames get.
        if (view.mode & MapMode::CourseUp) {
            EXPECT_GT(compassPixels(frame), kCompassSide * kCompassSide / 2);
        } else {
            EXPECT_EQ(compassPixels(frame), 0);
            ExpectChartColoursOnly(frame, name);
        }
    };
    // A route through the given frame pixels (column, row) of a view, shown in the frames.
    auto route = [&](const char* name, const TPainterView& view, std::initializer_list<POINT> pixels) {
        // This frame is drawn for its map alone: drawing sets the map to the view, and the map
        // then turns pixels into positions.
        TPainterFrame frame(kWidth, kHeight);
        ASSERT_TRUE(frame.Draw(*m_db, view));
        std::vector<GeoPoint> positions;
        for (const POINT& p : pixels) {
            // The pixel {610, 60}, for example, becomes the plane point (-30, 452).
            const POINT plane{p.x - kWidth / 2, kHeight / 2 - p.y};
            GeoPoint position;
            frame.map()->planeToGeo(&plane, &position, 1);
            positions.push_back(position);
        }
        routes.WriteRoute(name, positions, 150);
        RouteDrawingFixture::ShowRouteInFrame(layers, name);
    };

    ASSERT_TRUE(OpenDemo());
    GeoCover cover;
    ASSERT_TRUE(m_db->getCover(m_db->getLevel(TECSDesktop::kFirstMapScale), cover));
    // Kept before a route is added to the layers, so this frame shows the grid without one.
    keep({CentreOf(cover.bounds()), TECSDesktop::kFirstMapScale, m_db->getLevel(TECSDesktop::kFirstMapScale), 3, false,
          MapOptions::Grid},
         "painter-demo");

    m_db.reset();
    // Comes after the demo frame, so that picture is written even where the NOAA cells are absent.
    REQUIRE_NOAA();
    const TPainterView harbour{CentreOf(CellBounds("US5MD1MC")), 12000, CellLevel("US5MD1MC"), 3, false,
                               MapOptions::Grid};
    const TPainterView approach{CentreOf(CellBounds("US4MD81M")), 80000, CellLevel("US4MD81M"), 3, false,
                                MapOptions::Grid};
    // The corners are pixels of the view itself, so they lie inside the frame whatever the
    // position of the cell; the routes must be added before the frames are kept.
    route("Harbour", harbour, {{610, 60}, {770, 330}, {1000, 640}, {1180, 960}});
    route("Approach", approach, {{360, 1000}, {330, 700}, {650, 740}, {1000, 700}, {1230, 720}});
    keep(harbour, "painter-us5md1mc-12000");
    keep(approach, "painter-us4md81m-80000");
    // A copy of the harbour view with just the rotation and the mode changed; the route is stored
    // as geographic positions and so turns with the chart.
    TPainterView courseUp = harbour;
    courseUp.rotationDeg = 30;
    courseUp.mode = MapMode::CourseUp;
    keep(courseUp, "painter-course-up-30");
}

} // namespace
