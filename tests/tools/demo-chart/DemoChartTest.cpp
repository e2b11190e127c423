/*
 * Checks a demo chart from end to end: the fixture writes a chart root into a temporary directory
 * and opens it as a database, and the cases read it back through queries, cells and the catalogue.
 * The root is written afresh for each case, so no case depends on files another one left.
 */
#include "engine/chart/Pv50Codes.h"
#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/Angles.h"
#include "engine/chart/ChartList.h"
#include "src/zev/ChartCatalog.h"
#include "tools/demo-chart/DemoChart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DemoChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        ASSERT_TRUE(dictionary) << dictionary.ErrorMessage();
        m_dictionary = dictionary.ReleaseValue();
        // The process id keeps test processes that run at the same time out of each other's
        // directory; remove_all clears what an earlier process with the same id may have left.
        m_root = fs::temp_directory_path() / ("zev-demo-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        auto written = WriteDemoChartRoot(m_root.string(), *m_dictionary);
        ASSERT_TRUE(written) << written.ErrorMessage();
        auto db = TPv50Db::Create(*m_dictionary, m_root.string(), 0);
        ASSERT_TRUE(db) << db.ErrorMessage();
        m_db = db.ReleaseValue();
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Collects the labels found for a category at levels 4 to 6, once each however many objects
    // carry them. A level whose query does not open adds nothing, so a missing class shows up as a
    // zero count in the test.
    std::set<int32_t> Classes(int category) {
        std::set<int32_t> classes;
        TChartQueryFormula formula{0, -1, category, 0, 0, 1, 0, nullptr, {}};
        for (int level = 4; level <= 6; ++level) {
            TGdbQuery query(*m_db);
            if (!query.open(GeoRect::wholeWorld(), level, &formula))
                continue;
            while (TGdbObject* o = query.next())
                classes.insert(o->GetLabel());
        }
        return classes;
    }

    // The database is created with the dictionary, so the dictionary is declared first and
    // destroyed after it.
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPv50Db> m_db;
    fs::path m_root;
};

TEST_F(DemoChartTest, ThreeLevelsOpenAndAreCatalogued) {
    EXPECT_TRUE(m_db->OpenErrors().empty());
    for (int level : {4, 5, 6})
        EXPECT_EQ(m_db->Cells(level).size(), 1u) << level;
    TChartCatalog catalog(m_root.c_str());
    int level = -1;
    const TChartCatalog::TEntry* best = catalog.FindBestChart({deg2nrm(-30.0), deg2nrm(44.97)}, &level, 7);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(level, 6);
    EXPECT_EQ(best->Kind, kChartKindDemo);
    EXPECT_EQ(catalog.FindScale(5, {deg2nrm(-30.0), deg2nrm(44.97)}), 45000u);
}

TEST_F(DemoChartTest, EveryDangerAndCautionClassOccurs) {
    std::set<int32_t> dangers = Classes(8);
    for (int32_t code : {0x2c, 0x2d, 0x2e, 0x32, 0x51, 0x63, 0x67, 0x6d, 0x6f, 0xa8, 0xb0})
        EXPECT_EQ(dangers.count(code), 1u) << code;
    std::set<int32_t> cautions = Classes(0x10);
    for (int32_t code : {4,   23,  27,  29,  42,  43,  50,  52,  56,  57,  63,  72,  76,  77,
                         101, 108, 125, 128, 148, 152, 155, 161, 163, 164, 167, 176, 193, 194})
        EXPECT_EQ(cautions.count(code), 1u) << code;
}

}  // namespace
