/*
 * Checks that the map view's words (mode, options, contents, centre, scale and level) are written
 * to the settings file as they change and come back when a map window is made again. Setters on
 * the caption write the file, and RestoreStoredMapView reads it into a newly opened window. The
 * caption's ReportIndicators gates the writing: at -1 nothing is stored, and the restore leaves it
 * at 1. Rows of stored lines cover absent, unreadable and out-of-range values, and the last tests
 * cover which window may write and on which thread.
 */
#include "src/zev/StoredMapView.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/zev/MapViewFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<const char*, const char*>>;

// The form the file holds, longitude first. Tests compare it as text, so it must match the
// writer's number format exactly.
std::string CentreText(const GeoPoint& point) {
    return std::to_string(point.lon) + "," + std::to_string(point.lat);
}

class StoredMapViewTest : public MapViewFixture {
protected:
    // The map window made as at start-up, the file's lines stored before.
    void Restore(const Lines& lines) {
        // Stored before the window opens, so the file is complete when it is read. With no lines
        // the file is left as an earlier part of the test wrote it.
        for (const auto& [key, value] : lines)
            Store(key, value);
        OpenMap();
        // Puts the caption into its state from before the desktop has made it the main one; the
        // rows check that the restore turns this into 1.
        Caption().ReportIndicators = -1;
        // Read before the restore, as the expected level for rows whose file gives no usable one.
        m_levelBefore = View().Level;
        RestoreStoredMapView(Caption());
        m_system.PumpUntilIdle();
    }
    int m_levelBefore = -1;
};

// Kept as a named string because the rows hold only its character pointer.
const std::string kCoast = CentreText(THarbourCatalog::kCoastOnly);

TEST_F(StoredMapViewTest, TheStoredWordsComeBackAndWhatTheFileLacksStays) {
    struct Row {
        const char* what;
        Lines lines;
        // 815 is 0x32F and comes back as 0x32B: only the bit 0x4, course up, is dropped. The
        // default mode 0x211 contains the best-scale bit 0x10, which is why rows without a
        // readable Mode end at the best scale, 5000 at level 7, while those with Mode 0 keep 12000
        // unless a valid scale is stored.
        std::uint32_t mode, options, contents;
        // Stored scales from 1000 to 40000000 are accepted, both ends included; 999 and 40000001
        // leave the window's own scale instead of being brought into range.
        double scale;
        int level; // -1: the level the window had
    } rows[] = {
        {"no file: best scale at the centre, the plan's", {}, 0x211, 0x22, 3, 5000, 7},
        {"course up is not restored",
         {{"Mode", "815"}, {"Scale", "50000"}, {"Level", "5"}},
         0x32B,
         0x22,
         3,
         50000,
         5},
        {"best scale ignores Scale and Level",
         {{"Mode", "16"}, {"Scale", "20000"}, {"Level", "3"}, {"Centre", kCoast.c_str()}},
         0x10,
         0x22,
         3,
         50000,
         5},
        {"Mode 0 and Options 0 are the user's",
         {{"Mode", "0"}, {"Options", "0"}, {"Scale", "30000"}},
         0,
         0,
         3,
         30000,
         -1},
        {"Contents 0 counts as absent", {{"Mode", "0"}, {"Contents", "0"}}, 0, 0x22, 3, 12000, -1},
        {"Contents and Options as stored",
         {{"Mode", "2"}, {"Contents", "7"}, {"Options", "64"}},
         2,
         64,
         7,
         12000,
         -1},
        {"every scale the window accepts",
         {{"Mode", "0"}, {"Scale", "1000"}, {"Level", "7"}},
         0,
         0x22,
         3,
         1000,
         7},
        {"a scale below the window's is ignored", {{"Mode", "0"}, {"Scale", "999"}}, 0, 0x22, 3, 12000, -1},
        {"a scale above the window's is ignored",
         {{"Mode", "0"}, {"Scale", "40000001"}},
         0,
         0x22,
         3,
         12000,
         -1},
        {"the largest scale", {{"Mode", "0"}, {"Scale", "40000000.000000"}}, 0, 0x22, 3, 40000000, -1},
        {"an unreadable scale is ignored", {{"Mode", "0"}, {"Scale", "fifty"}}, 0, 0x22, 3, 12000, -1},
        {"Level 9 keeps the level", {{"Mode", "0"}, {"Level", "9"}}, 0, 0x22, 3, 12000, -1},
        {"a negative level is ignored", {{"Mode", "0"}, {"Level", "-1"}}, 0, 0x22, 3, 12000, -1},
        {"an unreadable word is absent", {{"Mode", "x"}, {"Options", "-2"}}, 0x211, 0x22, 3, 5000, 7},
    };
    for (const Row& row : rows) {
        Restore(row.lines);
        EXPECT_EQ(Caption().ReportIndicators, 1) << row.what;
        EXPECT_EQ(Map().Mode, row.mode) << row.what;
        EXPECT_EQ(View().Options, row.options) << row.what;
        EXPECT_EQ(View().Contents, row.contents) << row.what;
        EXPECT_EQ(View().Scale, row.scale) << row.what;
        EXPECT_EQ(View().Level, row.level < 0 ? m_levelBefore : row.level) << row.what;
        CloseMap();
        // Removed so that the next row does not inherit keys which it does not store itself.
        std::filesystem::remove(FilePath());
    }
}

TEST_F(StoredMapViewTest, TheCentreNeedsBothNumbers) {
    const GeoPoint harbour = THarbourCatalog::kHarbour, coast = THarbourCatalog::kCoastOnly;
    // Blanks around the numbers and the comma must not spoil the reading.
    const std::string spaced = " " + std::to_string(coast.lon) + " , " + std::to_string(coast.lat);
    const std::string lonOnly = std::to_string(coast.lon);
    const std::string badLat = std::to_string(coast.lon) + ",north";
    struct Row {
        std::string text;
        GeoPoint centre;
    } rows[] = {{kCoast, coast}, {spaced, coast}, {lonOnly, harbour}, {badLat, harbour}, {"", harbour}};
    for (const Row& row : rows) {
        // A stored Mode of 0 keeps the default mode with its best scale out of the way, so the
        // rows differ in the centre alone. A centre that cannot be read in full leaves the
        // harbour, without taking over the longitude by itself.
        Restore({{"Mode", "0"}, {"Centre", row.text.c_str()}});
        EXPECT_EQ(View().Centre.lon, row.centre.lon) << "'" << row.text << "'";
        EXPECT_EQ(View().Centre.lat, row.centre.lat) << "'" << row.text << "'";
        CloseMap();
        std::filesystem::remove(FilePath());
    }
}

TEST_F(StoredMapViewTest, TheDisplayIndicatorShowsTheStoredContents) {
    Restore({{"Contents", "7"}});
    EXPECT_EQ(m_sink.Count("Full"), 1);
    EXPECT_EQ(m_sink.Count("Stnd"), 0) << "the first registration's Stnd is replaced";
}

// Every view word written through the caption, the window closed, a new one made and the
// section read: the same view, the words the constructed window would not have included.
TEST_F(StoredMapViewTest, EveryViewWordSurvivesARestart) {
    OpenMap();
    // Options 0 differs from the default 0x22, so the round trip also shows that a stored zero is
    // not mistaken for a missing value.
    const std::uint32_t options = 0, mode = MapMode::RelativeMotion | MapMode::TargetsShown;
    Caption().SetWorkMode(0, &options, &mode);
    Caption().SetContents(1);
    Caption().SetCentre(THarbourCatalog::kCoastOnly);
    Caption().SetScale(1200);
    Caption().SetLevel(7);
    const TMapWindowCore& written = View();
    // Copied, because the reference to the view must not be used once the window is closed.
    const GeoPoint centre = written.Centre;
    ASSERT_EQ(written.Scale, 1200);
    EXPECT_EQ(Stored("Scale"), "1200.000000");
    EXPECT_EQ(Stored("Level"), "7");
    EXPECT_EQ(Stored("Options"), "0");
    EXPECT_EQ(Stored("Mode"), std::to_string(mode));
    EXPECT_EQ(Stored("Contents"), "1");
    EXPECT_EQ(Stored("Centre"), CentreText(centre));
    CloseMap();

    // Adds no lines, so what is restored is what the setters wrote above.
    Restore({});
    EXPECT_EQ(View().Options, options);
    EXPECT_EQ(Map().Mode, mode);
    EXPECT_EQ(View().Contents, 1u);
    EXPECT_EQ(View().Centre.lon, centre.lon);
    EXPECT_EQ(View().Centre.lat, centre.lat);
    EXPECT_EQ(View().Scale, 1200);
    EXPECT_EQ(View().Level, 7);
}

TEST_F(StoredMapViewTest, WritesStoreWhatTheWindowHoldsAndOnlyForTheReportingMainMap) {
    OpenMap();
    // Above the largest scale: the setter limits it to 40000000 and the limited value is stored.
    // Likewise level 12 becomes 7.
    Caption().SetScale(100000000);
    EXPECT_EQ(Stored("Scale"), "40000000.000000") << "as the window brought it into range";
    Caption().SetLevel(12);
    EXPECT_EQ(Stored("Level"), "7");
    // Given the values directly, it stores them as they are.
    Caption().StoreScaleLevel(&Map(), 75000, 4);
    EXPECT_EQ(Stored("Scale"), "75000.000000");
    EXPECT_EQ(Stored("Level"), "4");

    // Back to the scale on the screen: the window asks for no frame and answers false, and the
    // file follows all the same.
    const double shown = static_cast<const TMapWindowCore&>(Map()).Scale;
    // Makes sure that the scale asked for above has not reached the screen yet, so going back to
    // the shown one is a real change for the file.
    ASSERT_NE(shown, 40000000);
    EXPECT_FALSE(Caption().SetScale(shown));
    EXPECT_EQ(Stored("Scale"), std::to_string(shown));

    // With the file gone, its mere existence later betrays any write.
    std::filesystem::remove(FilePath());
    Caption().ReportIndicators = -1;
    Caption().SetScale(30000);
    Caption().SetModeBits(MapMode::Follow);
    EXPECT_FALSE(FileExists()) << "not stored before the desktop has made the caption the main one";

    // Reporting is on again here and for the other window too, so the only thing left to keep the
    // file from being written is that the other window is not the main map.
    Caption().ReportIndicators = 1;
    const GeoPoint centre = THarbourCatalog::kHarbour;
    TMapWindow other(nullptr, 50000ul, &centre, &m_db);
    other.Attr.Style = WS_POPUP;
    other.Create();
    ASSERT_NE(other.Caption, nullptr);
    other.Caption->ReportIndicators = 1;
    other.Caption->SetScale(20000);
    other.Caption->SetModeBits(MapMode::Follow);
    other.Caption->StoreScaleLevel(&other, 20000, 5);
    EXPECT_FALSE(FileExists()) << "another map window is never stored";
}

// A click changes two or three view words; each save costs two syncs and a rename, which the
// GUI thread must not wait for: the file still follows, from another thread.
TEST_F(StoredMapViewTest, TheViewIsSavedOffTheGuiThread) {
    OpenMap();
    // The hook runs on whichever thread saves, so the list of threads needs a lock.
    std::mutex lock;
    std::vector<std::thread::id> savers;
    AtomicFileFaults::Install([&](AtomicFileFaults::Step step) {
        if (step == AtomicFileFaults::Step::Write) {
            std::lock_guard guard(lock);
            savers.push_back(std::this_thread::get_id());
        }
        // True for every step, as the checks below need the saves to succeed.
        return true;
    });
    // Moved off the harbour point so that the centre is a new value.
    const GeoPoint centre{THarbourCatalog::kHarbour.lon + 1000, THarbourCatalog::kHarbour.lat - 1000};
    Caption().ClearModeBits(MapMode::Follow);
    Caption().SetCentre(centre);
    Caption().StoreScaleLevel(&Map(), 75000, 4);
    EXPECT_EQ(Stored("Centre"), CentreText(centre));
    EXPECT_EQ(Stored("Scale"), "75000.000000");
    EXPECT_EQ(Stored("Level"), "4");
    // Taken out before the mutex and the list go out of scope, since the hook holds references to
    // both.
    AtomicFileFaults::Install({});
    std::lock_guard guard(lock);
    // Without a recorded save the loop below would pass without checking anything.
    ASSERT_FALSE(savers.empty());
    for (const std::thread::id saver : savers)
        EXPECT_NE(saver, std::this_thread::get_id()) << "a save on the GUI thread";
}

} // namespace
