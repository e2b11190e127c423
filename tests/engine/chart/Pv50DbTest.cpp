/*
 * Runs chart queries against a small database on disk. The fixture writes two overlapping cells to
 * a temporary folder before each test and removes it afterwards; Open makes a database of that
 * folder, and Run turns a query into a list of class, level and priority that tests can compare.
 * Cells are read in two stages, the directory when the database opens and the payload when a query
 * first needs it, so the damage tests depend on whether a file is changed before or after Open and
 * in which place. The last test checks the scale table and needs no cells.
 */
#include "engine/chart/CellWriter.h"
#include "engine/chart/Pv50Codes.h"
#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Object.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/Angles.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <map>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Loaded on the first call and shared by the tests after it, also from several threads, since the
// language guards the initialization of a local static. Without the dictionary file no test could
// run, hence the abort.
const TPv50Dictionary& Dictionary() {
    static auto dictionary = [] {
        auto created = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        if (!created)
            std::abort();
        return created.ReleaseValue();
    }();
    return *dictionary;
}

TPlanePoint P(double lon, double lat) { return CellPlane::FromDegrees(lon, lat); }
GeoRect Rect(double west, double south, double east, double north) {
    return {{deg2nrm(west), deg2nrm(south)}, {deg2nrm(east), deg2nrm(north)}};
}

// The points form one part, so Parts holds their number; without points it stays empty, as for an
// object that has no geometry of its own.
TCellObject Object(uint16_t code, std::vector<TPlanePoint> points, CellFormat::Geometry geometry) {
    TCellObject o;
    o.Class = code;
    o.Priority = Dictionary().GetPriority(code);
    o.Geometry = geometry;
    o.Points = std::move(points);
    if (!o.Points.empty())
        o.Parts = {static_cast<uint32_t>(o.Points.size())};
    return o;
}
TCellObject Point(uint16_t code, double lon, double lat) { return Object(code, {P(lon, lat)}, CellFormat::kPoint); }
TCellObject Area(uint16_t code, double w, double s, double e, double n) {
    return Object(code, {P(w, s), P(e, s), P(e, n), P(w, n), P(w, s)}, CellFormat::kArea);
}

// A chart root of two cells: an approach cell (level 5) over 10..11 E, 50..51 N, and a
// harbour cell (level 6) over its south-west quarter.
class Pv50DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at once apart; the removal below clears what
        // an earlier run with the same id may have left.
        m_root = fs::temp_directory_path() / ("zev-pv50db-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        TCellData approach;
        approach.Name = "APPROACH";
        approach.Level = 5;
        approach.Scale = 50000;
        approach.Bounds = {P(10, 50).x, P(10, 50).y, P(11, 51).x, P(11, 51).y};
        approach.Objects.push_back(Area(Pv50::kDepthArea, 10, 50, 11, 51));
        approach.Objects.back().Attrs = {TCellAttr::Number(Pv50::kDrval1, 10.0f)};
        // In the north-east quarter, which the harbour cell leaves uncovered, so a display at
        // level 6 has to bring it.
        approach.Objects.push_back(Point(Pv50::kSounding, 10.75, 50.75));
        approach.Objects.back().Attrs = {TCellAttr::Number(Pv50::kValSou, 12.5f)};
        approach.Objects.push_back(Point(Pv50::kSounding, 10.25, 50.25));   // under the harbour cell
        approach.Objects.back().Attrs = {TCellAttr::Number(Pv50::kValSou, 7.5f)};
        Write(approach);

        TCellData harbour;
        harbour.Name = "HARBOUR";
        harbour.Level = 6;
        harbour.Scale = 12000;
        harbour.Bounds = {P(10, 50).x, P(10, 50).y, P(10.5, 50.5).x, P(10.5, 50.5).y};
        harbour.Objects.push_back(Area(Pv50::kDepthArea, 10, 50, 10.5, 50.5));
        harbour.Objects.back().Attrs = {TCellAttr::Number(Pv50::kDrval1, 5.0f)};
        TCellObject wreck = Point(Pv50::kWreck, 10.2, 50.2);
        wreck.Attrs = {TCellAttr::Code8(57, 2), TCellAttr::Number(Pv50::kValSou, 3.25f), TCellAttr::Code8(124, 3),
                       TCellAttr::Text(Pv50::kObjNam, "Old hulk")};
        harbour.Objects.push_back(wreck);
        TCellObject anchorage = Area(4, 10.1, 50.1, 10.3, 50.3);
        anchorage.Attrs = {TCellAttr::List(3, {1, 5, 6})};
        harbour.Objects.push_back(anchorage);
        harbour.Objects.push_back(Point(18, 10.4, 50.4));   // a lateral buoy
        harbour.Objects.push_back(Point(Pv50::kLight, 10.4, 50.4));
        TCellObject buoy;
        buoy.Class = Pv50::kLightedBuoy;
        buoy.Priority = Dictionary().GetPriority(Pv50::kLightedBuoy);
        // Indices into harbour.Objects: 3 is the buoy of class 18 and 4 the light, both pushed
        // just above, and 5 is the place this object takes when pushed. An object added before
        // them shifts all three numbers.
        buoy.Children = {3, 4};
        harbour.Objects[3].Parent = harbour.Objects[4].Parent = 5;
        harbour.Objects.push_back(buoy);
        harbour.Objects.push_back(Area(Pv50::kChartInformation, 10, 50, 10.5, 50.5));
        harbour.Objects.back().Attrs = {TCellAttr::Text(Pv50::kDUnits, "metres")};
        Write(harbour);
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const TCellData& cell) {
        // The file is named after the cell, so writing a second cell with the same name replaces
        // the first.
        auto written = TCellWriter::Write(cell, (m_root / (cell.Name + ".cell")).string());
        ASSERT_TRUE(written) << written.ErrorMessage();
    }
    // Returns null after a reported failure, so callers assert on the result before using it. The
    // cast is there because Create takes a dictionary that is not const.
    std::unique_ptr<TPv50Db> Open() {
        auto db = TPv50Db::Create(const_cast<TPv50Dictionary&>(Dictionary()), m_root.string(), 0);
        EXPECT_TRUE(db) << (db ? "" : db.ErrorMessage());
        return db ? db.ReleaseValue() : nullptr;
    }
    struct Found {
        int32_t code;
        int level;
        uint32_t priority;
        bool operator==(const Found&) const = default;
    };
    static std::vector<Found> Run(TPv50Db& db, const GeoRect& area, int level, const TChartQueryFormula& formula) {
        TGdbQuery query(db);
        std::vector<Found> found;
        if (!query.open(area, level, &formula))
            return found;
        while (TGdbObject* o = query.next())
            found.push_back({o->GetLabel(), static_cast<TPv50Object*>(o)->GetLevel(), o->GetPriority()});
        return found;
    }
    fs::path m_root;
};

TEST_F(Pv50DbTest, DisplayQueryFillsUncoveredAreaFromTheSmallerScaleLevelBeneath) {
    auto db = Open();
    ASSERT_TRUE(db);
    TChartQueryFormula painter{0, 3 | 4, -1, 2, 1, 1, 0, nullptr, {}};
    auto found = Run(*db, Rect(10.0, 50.0, 11.0, 51.0), 6, painter);
    // Level 5 fills the three uncovered quarters; it comes first, beneath level 6.
    ASSERT_FALSE(found.empty());
    // Counts the run of level 5 objects at the front; from there on all have to be of level 6, so
    // a level 5 object drawn over the harbour would fail.
    size_t firstHarbour = 0;
    while (firstHarbour < found.size() && found[firstHarbour].level == 5)
        ++firstHarbour;
    EXPECT_GT(firstHarbour, 0u);
    for (size_t i = firstHarbour; i < found.size(); ++i)
        EXPECT_EQ(found[i].level, 6) << i;
    // Priorities start again at the change of level, so neighbours are compared within one level.
    for (size_t i = 1; i < found.size(); ++i)
        if (found[i].level == found[i - 1].level) {
            EXPECT_LE(found[i - 1].priority, found[i].priority) << "priority order within a level";
        }
    // Exactly once each: the harbour's 7 objects and the approach's depth area and soundings
    // that meet the uncovered quarters (all three meet them by their bounds).
    std::map<std::pair<int32_t, int>, int> counts;
    for (const auto& f : found)
        ++counts[{f.code, f.level}];
    // Of the approach's two soundings just the one at 10.75 E, 50.75 N may appear. A class and
    // level that did not come up counts 0 through operator[]. The extra parentheses keep the macro
    // from splitting its arguments at the comma inside the braces.
    EXPECT_EQ((counts[{Pv50::kSounding, 5}]), 1) << "the sounding under the harbour cell is not filled in";
    EXPECT_EQ((counts[{Pv50::kDepthArea, 5}]), 1);
    EXPECT_EQ((counts[{Pv50::kDepthArea, 6}]), 1);
    EXPECT_EQ((counts[{Pv50::kLightedBuoy, 6}]), 1);
}

TEST_F(Pv50DbTest, SearchesReadTheAskedLevelOnlyAndFilterByCategory) {
    auto db = Open();
    ASSERT_TRUE(db);
    // The 8 in word 2, counted from 0, picks a category; at level 6 it yields the depth area and
    // the wreck, and no filling from level 5 takes place.
    TChartQueryFormula dangers{0, -1, 8, 0, 0, 1, 0, nullptr, {}};
    auto found = Run(*db, Rect(10.0, 50.0, 11.0, 51.0), 6, dangers);
    std::vector<int32_t> codes;
    for (const auto& f : found) {
        codes.push_back(f.code);
        EXPECT_EQ(f.level, 6);
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int32_t>{Pv50::kDepthArea, Pv50::kWreck}));
    TChartQueryFormula cautions{0, -1, 0x10, 0, 0, 1, 0, nullptr, {}};
    found = Run(*db, Rect(10.0, 50.0, 11.0, 51.0), 6, cautions);
    codes.clear();
    for (const auto& f : found)
        codes.push_back(f.code);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int32_t>{4, Pv50::kWreck}));
    // The leg check reads level 5 through the scale of the level.
    TGdbQuery query(*db);
    // open takes a scale in place of a level: getScale(5) is 50000, which leads to level 5. The
    // three objects are the approach's depth area and both its soundings, since the harbour cell
    // above hides nothing from a search of level 5.
    ASSERT_TRUE(query.open(Rect(10.0, 50.0, 11.0, 51.0), db->getScale(5), &dangers));
    int n = 0;
    while (TGdbObject* o = query.next()) {
        EXPECT_EQ(static_cast<TPv50Object*>(o)->GetLevel(), 5);
        ++n;
    }
    EXPECT_EQ(n, 3);
}

TEST_F(Pv50DbTest, PickComplexAndClassListWords) {
    auto db = Open();
    ASSERT_TRUE(db);
    // A box of 0.02 degrees around the buoy at 10.4 E, 50.4 N. The depth area and the chart
    // information also reach into it; the anchorage, which ends at 10.3 E, does not.
    GeoRect box = Rect(10.39, 50.39, 10.41, 50.41);
    TChartQueryFormula pick{0, 7, 1, 2, 1, 0, 0, nullptr, {}};
    auto found = Run(*db, box, 6, pick);
    std::vector<int32_t> codes;
    for (const auto& f : found)
        codes.push_back(f.code);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int32_t>{18, Pv50::kDepthArea, Pv50::kLight, Pv50::kLightedBuoy}))
        << "a pick sees the complex object and its parts, not the chart information";
    // Word 3, counted from 0, is 0 here and 2 in the formulas that return the complex object.
    TChartQueryFormula partsOnly{0, -1, -1, 0, 1, 1, 0, nullptr, {}};
    found = Run(*db, box, 6, partsOnly);
    EXPECT_TRUE(std::none_of(found.begin(), found.end(), [](auto& f) { return f.code == Pv50::kLightedBuoy; }));
    // Word 6 gives the number of classes in the list that word 7 points to, so the array has to
    // live as long as the formula is in use.
    const uint32_t legend[] = {Pv50::kChartInformation};
    TChartQueryFormula legendPick{0, -1, -1, 2, 1, 1, 1, legend, {}};
    found = Run(*db, box, 6, legendPick);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].code, Pv50::kChartInformation);
    // Differs from legendPick in word 4 alone.
    TChartQueryFormula meta{0, -1, -1, 2, 0, 1, 1, legend, {}};
    EXPECT_TRUE(Run(*db, box, 6, meta).empty()) << "word 4 = 0 leaves meta objects out";
}

TEST_F(Pv50DbTest, AttributeReadsAsTheClassRulesMakeThem) {
    auto db = Open();
    ASSERT_TRUE(db);
    const uint32_t wrecks[] = {Pv50::kWreck};
    TChartQueryFormula formula{0, -1, -1, 2, 1, 1, 1, wrecks, {}};
    TGdbQuery query(*db);
    ASSERT_TRUE(query.open(Rect(10.0, 50.0, 10.5, 50.5), 6, &formula));
    TGdbObject* wreck = query.next();
    ASSERT_NE(wreck, nullptr);
    // The checks below go on using wreck after next() has reported the end, so it has to stay
    // readable until close().
    EXPECT_EQ(query.next(), nullptr);
    const TGdbAttribute* valsou = wreck->GetAttr(Pv50::kValSou);
    ASSERT_NE(valsou, nullptr);
    float depth = 0;
    // The result tells the kind of value and not its size: 4 for a number, 1 for a code, 2 for a
    // list and 3 for the text below, though that has eight characters.
    EXPECT_EQ(valsou->GetValue(&depth, sizeof depth, kGdbValueCopy), 4);
    EXPECT_EQ(depth, 3.25f);
    uint8_t code = 0;
    EXPECT_EQ(wreck->GetAttr(57)->GetValue(&code, 1, kGdbValueCopy), 1);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(wreck->GetAttr(69), nullptr);
    char text[64];
    // A call without a buffer asks for the length: 15 characters for "dangerous wreck", so 16
    // bytes hold it with its terminator. A buffer of 5 takes four characters and the terminator,
    // and the full length is still returned, which lets a caller notice the cut.
    EXPECT_EQ(wreck->GetAttr(57)->GetValueText(nullptr, 0), 15);
    EXPECT_EQ(wreck->GetAttr(57)->GetValueText(text, 16), 15);
    EXPECT_STREQ(text, "dangerous wreck");
    EXPECT_EQ(wreck->GetAttr(57)->GetValueText(text, 5), 15);
    EXPECT_STREQ(text, "dang") << "a short buffer gets what fits";
    EXPECT_EQ(valsou->GetValueText(text, sizeof text), 4);
    EXPECT_STREQ(text, "3.25");
    EXPECT_GT(valsou->GetLabel(text, sizeof text, -3), 0);
    EXPECT_STREQ(text, "Value of sounding");
    const void* raw = nullptr;
    EXPECT_EQ(wreck->GetAttr(Pv50::kObjNam)->GetValue(&raw, sizeof raw, kGdbValueRaw), 3);
    EXPECT_STREQ(static_cast<const char*>(raw), "Old hulk");
    int length = wreck->PrintName(nullptr, 0, -5);
    EXPECT_EQ(length, 5);
    wreck->PrintName(text, length + 1, -5);
    EXPECT_STREQ(text, "Wreck");
    std::vector<uint32_t> order;
    for (const TGdbAttribute* a = wreck->FirstAttr(); a; a = wreck->NextAttr())
        order.push_back(a->GetCode());
    EXPECT_EQ(order, (std::vector<uint32_t>{57, Pv50::kObjNam, Pv50::kValSou, 124}));
    // The clone belongs to the caller and is made before close(), after which it is the one object
    // still read.
    std::unique_ptr<TGdbObject> kept(wreck->clone());
    query.close();
    EXPECT_EQ(kept->GetAttr(Pv50::kValSou)->GetValue(&depth, 4, kGdbValueCopy), 4) << "a clone outlives its query";

    const uint32_t anchorages[] = {4};
    // The formula keeps its class count of 1, so swapping the pointer is enough, and the closed
    // query can be opened again.
    formula.Classes = anchorages;
    ASSERT_TRUE(query.open(Rect(10.0, 50.0, 10.5, 50.5), 6, &formula));
    TGdbObject* anchorage = query.next();
    ASSERT_NE(anchorage, nullptr);
    const uint8_t* list = nullptr;
    // Raw access hands out a pointer to the stored bytes: the count 3, then 1, 5 and 6, so list[2]
    // is 5.
    EXPECT_EQ(anchorage->GetAttr(3)->GetValue(&list, sizeof list, kGdbValueRaw), 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[2], 5);
    EXPECT_EQ(anchorage->GetAttr(3)->GetValue(&code, 1, kGdbValueCopy), 2);
    EXPECT_EQ(code, 1) << "a list read as one code gives its first element";
    anchorage->GetAttr(3)->GetValueText(text, sizeof text);
    EXPECT_STREQ(text, "unrestricted anchorage\nquarantine anchorage\nsea-plane anchorage");
}

TEST_F(Pv50DbTest, ComplexObjectsListTheirParts) {
    auto db = Open();
    ASSERT_TRUE(db);
    const uint32_t buoys[] = {Pv50::kLightedBuoy};
    TChartQueryFormula formula{0, -1, -1, 2, 1, 1, 1, buoys, {}};
    TGdbQuery query(*db);
    ASSERT_TRUE(query.open(Rect(10.0, 50.0, 10.5, 50.5), 6, &formula));
    TGdbObject* buoy = query.next();
    ASSERT_NE(buoy, nullptr);
    EXPECT_FALSE(buoy->HasParent());
    std::vector<int32_t> parts;
    // The parts come in the order of the Children written: index 3, class 18, then index 4, the
    // light.
    for (const TGdbObject* part = buoy->FirstChild(); part; part = buoy->NextChild()) {
        parts.push_back(part->GetLabel());
        EXPECT_TRUE(part->HasParent());
    }
    EXPECT_EQ(parts, (std::vector<int32_t>{18, Pv50::kLight}));
}

TEST_F(Pv50DbTest, DeviceGeometryOfPointsAndAreas) {
    auto db = Open();
    ASSERT_TRUE(db);
    Geo::EProjection projection = Geo::TMap::RegisterProjection("TPv50Map", nullptr);
    std::unique_ptr<Geo::TMap> map(
        Geo::newMap(projection, 50000, {deg2nrm(10.25), deg2nrm(50.25)}, 500, 500, 1000, 1000, nullptr));
    ASSERT_TRUE(map);
    TChartQueryFormula all{0, -1, -1, 2, 1, 1, 0, nullptr, {}};
    TGdbQuery query(*db);
    GeoRect view = Rect(10.0, 50.0, 10.5, 50.5);
    ASSERT_TRUE(query.open(view, 6, &all));
    // One shape serves all objects; clear() at the end of each turn empties it, so the next object
    // does not meet the parts of the last.
    Geo::MapObject shape(Geo::MapObject::Point, -1);
    std::map<int32_t, int32_t> types;
    while (TGdbObject* o = query.next()) {
        Geo::MapObject* made = o->newMapObject(map.get(), view, &shape);
        types[o->GetLabel()] = made ? shape.type() : -1;
        if (made && shape.type() == Geo::MapObject::Area) {
            EXPECT_EQ(shape.partCount(), 1);
            EXPECT_GE(shape.runCount(), 1);
        }
        shape.clear();
    }
    EXPECT_EQ(types[Pv50::kWreck], Geo::MapObject::Point);
    EXPECT_EQ(types[4], Geo::MapObject::Area);
    EXPECT_EQ(types[Pv50::kLightedBuoy], Geo::MapObject::None) << "a complex object has no shape of its own";
}

TEST_F(Pv50DbTest, HooksFollowLevelsLayersAndCells) {
    auto db = Open();
    ASSERT_TRUE(db);
    struct Recording : TGdbQuery {
        using TGdbQuery::TGdbQuery;
        std::vector<std::string> calls;
        // A leading slash marks the closing hook, so the list shows the nesting: level, cell, cell
        // end, level end.
        void preprocessScaleLevel(int level) override { calls.push_back("L" + std::to_string(level)); }
        void postprocessScaleLevel(int level) override { calls.push_back("/L" + std::to_string(level)); }
        void preprocessDataSet(const char* name) override { calls.push_back(name); }
        void postprocessDataSet(const char* name) override { calls.push_back(std::string("/") + name); }
    } query(*db);
    const uint32_t areas[] = {Pv50::kDepthArea};
    TChartQueryFormula formula{0, -1, -1, 2, 1, 1, 1, areas, {}};
    ASSERT_TRUE(query.open(Rect(10.0, 50.0, 11.0, 51.0), 6, &formula));
    // Walks the query to its end so that the closing hooks have been called before the comparison.
    while (query.next()) {
    }
    EXPECT_EQ(query.calls,
              (std::vector<std::string>{"L5", "APPROACH", "/APPROACH", "/L5", "L6", "HARBOUR", "/HARBOUR", "/L6"}));
}

TEST_F(Pv50DbTest, DamagedCellIsRefusedByNameAndTheOthersAreUsed) {
    fs::path harbour = m_root / "HARBOUR.cell";
    auto size = fs::file_size(harbour);
    // Cutting the end off is noticed when the database opens, unlike the changed payload byte of
    // the next test: the harbour is named in OpenErrors and the approach cell is used.
    fs::resize_file(harbour, size - 10);
    auto db = Open();
    ASSERT_TRUE(db);
    ASSERT_EQ(db->OpenErrors().size(), 1u);
    EXPECT_NE(db->OpenErrors()[0].find("HARBOUR.cell"), std::string::npos);
    EXPECT_EQ(db->Cells(5).size(), 1u);
    EXPECT_TRUE(db->Cells(6).empty());
    EXPECT_FALSE(TPv50Db::Create(const_cast<TPv50Dictionary&>(Dictionary()), (m_root / "missing").string(), 0));
}

// Opening reads the directories only; a cell's payload is checked where a query first reaches
// it. A cell damaged after its import (one payload byte flipped: the directory still reads) is
// refused there, told once, named by every query that needed it, and left out: the display fills
// its area from the level beneath, and a search of its level finds nothing to call clear.
TEST_F(Pv50DbTest, DamagedPayloadIsRefusedAtFirstUseNamedOnceAndLeftOut) {
    const fs::path harbour = m_root / "HARBOUR.cell";
    {
        std::fstream file(harbour, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(static_cast<std::streamoff>(fs::file_size(harbour) - 20));
        const char byte = static_cast<char>(file.get() ^ 0x5a);
        // Reading moved the position on by one, and a file stream needs a seek between reading and
        // writing.
        file.seekp(static_cast<std::streamoff>(fs::file_size(harbour) - 20));
        file.put(byte);
    }
    auto db = Open();
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->OpenErrors().empty()) << "the directory is whole";
    EXPECT_EQ(db->Cells(6).size(), 1u);
    EXPECT_EQ(db->LoadedBytes(), 0u) << "no payload is read at the open";
    struct Told {
        std::vector<std::string> refusals;
    } told;
    db->SetRefusalHandler([](const std::string& refusal, void* context) {
        static_cast<Told*>(context)->refusals.push_back(refusal);
    }, &told);

    TChartQueryFormula painter{0, 3 | 4, -1, 2, 1, 1, 0, nullptr, {}};
    TChartQueryFormula dangers{0, -1, 8, 0, 0, 1, 0, nullptr, {}};
    const GeoRect inHarbour = Rect(10.1, 50.1, 10.3, 50.3);
    // The second pass shows that the refusal is remembered: both queries name the cell again,
    // while the handler is not called a second time.
    for (int pass = 0; pass < 2; ++pass) {
        TGdbQuery display(*db);
        ASSERT_TRUE(display.open(inHarbour, 6, &painter)) << "the approach cell beneath still draws";
        EXPECT_EQ(display.unreadDataSets(), std::vector<std::string>{"HARBOUR"});
        int objects = 0;
        while (TGdbObject* o = display.next()) {
            EXPECT_EQ(static_cast<TPv50Object*>(o)->GetLevel(), 5);
            ++objects;
        }
        EXPECT_GT(objects, 0);
        TGdbQuery search(*db);
        EXPECT_FALSE(search.open(inHarbour, 6, &dangers)) << "the wreck lies in the refused cell";
        EXPECT_EQ(search.unreadDataSets(), std::vector<std::string>{"HARBOUR"});
    }
    ASSERT_EQ(told.refusals.size(), 1u) << "one message per cell";
    EXPECT_NE(told.refusals[0].find("HARBOUR.cell"), std::string::npos) << told.refusals[0];
    EXPECT_NE(told.refusals[0].find("checksum"), std::string::npos) << told.refusals[0];
    EXPECT_EQ(db->Refusals(), told.refusals);
    EXPECT_TRUE(db->Cells(6).front()->IsRefused());
    // The approach cell counts with its whole file; the refused harbour adds nothing.
    EXPECT_EQ(db->LoadedBytes(), fs::file_size(m_root / "APPROACH.cell"));

    // Away from the damaged cell nothing is unread.
    TGdbQuery elsewhere(*db);
    ASSERT_TRUE(elsewhere.open(Rect(10.7, 50.7, 10.8, 50.8), 6, &painter));
    EXPECT_TRUE(elsewhere.unreadDataSets().empty());
}

// A cell file replaced after the open (another import writing the root) is not read as the
// directory read at the open said: it is refused at its first use.
TEST_F(Pv50DbTest, CellChangedSinceTheOpenIsRefused) {
    auto db = Open();
    ASSERT_TRUE(db);
    TCellData other;
    other.Name = "HARBOUR";
    other.Level = 6;
    other.Scale = 10000;
    other.Bounds = {P(10, 50).x, P(10, 50).y, P(10.5, 50.5).x, P(10.5, 50.5).y};
    other.Objects.push_back(Point(Pv50::kSounding, 10.2, 50.2));
    // Written after Open, so the database holds the directory of the old file; the name and bounds
    // are the same, the contents and scale are not.
    Write(other);
    TChartQueryFormula painter{0, 3 | 4, -1, 2, 1, 1, 0, nullptr, {}};
    TGdbQuery display(*db);
    display.open(Rect(10.1, 50.1, 10.3, 50.3), 6, &painter);
    EXPECT_EQ(display.unreadDataSets(), std::vector<std::string>{"HARBOUR"});
    ASSERT_EQ(db->Refusals().size(), 1u);
    EXPECT_NE(db->Refusals()[0].find("changed since the chart root was opened"), std::string::npos)
        << db->Refusals()[0];
}

TEST_F(Pv50DbTest, ManyThreadsQueryAtOnce) {
    auto db = Open();
    ASSERT_TRUE(db);
    TChartQueryFormula painter{0, -1, -1, 2, 1, 1, 0, nullptr, {}};
    auto expected = Run(*db, Rect(10.0, 50.0, 11.0, 51.0), 6, painter);
    // The threads meet the cells of a database just opened: their first queries load them.
    auto fresh = Open();
    ASSERT_TRUE(fresh);
    std::vector<std::thread> threads;
    // Threads count their mismatches here and the one expectation is made after the joins; 8
    // threads of 200 rounds make 1600 comparisons with the result of a single thread.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round)
                if (Run(*fresh, Rect(10.0, 50.0, 11.0, 51.0), 6, painter) != expected)
                    ++mismatches;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(GeoDbLevels, StandardScalesMapToTheirLevel) {
    // Beyond the entries of StandardScales::kTable, level 1 also takes 2500000 and level 7 takes
    // 1000.
    struct Row {
        int level;
        std::vector<long> scales;
    } rows[] = {
        {0, {40000000, 30000000, 20000000, 10000000}}, {1, {5000000, 4000000, 3000000, 2000000, 2500000}},
        {2, {1500000, 1000000, 750000}},               {3, {500000, 400000, 300000, 200000}},
        {4, {150000, 100000, 75000}},                  {5, {50000, 40000, 30000, 20000}},
        {6, {15000, 10000, 7500}},                     {7, {5000, 4000, 3000, 2000, 1500, 1000}},
    };
    TPv50Dictionary* dictionary = const_cast<TPv50Dictionary*>(&Dictionary());
    struct Db : TGeoDb {
        using TGeoDb::TGeoDb;
    } db(*dictionary);
    for (const Row& row : rows) {
        for (long scale : row.scales)
            EXPECT_EQ(db.getLevel(scale), row.level) << scale;
        // A level's own scale has to lead back to that level, or a search opened by scale would
        // read another one.
        EXPECT_EQ(db.getLevel(db.getScale(row.level)), row.level);
    }
    // getScale gives one scale per level, which need not be the first of its row: level 0 gives
    // the last, level 1 gives 2500000 and level 5 the first.
    EXPECT_EQ(db.getScale(0), 10000000);
    EXPECT_EQ(db.getScale(1), 2500000);
    EXPECT_EQ(db.getScale(5), 50000);
}

}  // namespace
