/*
 * Checks which messages a map caption posts about scale, display contents and mode, by comparing
 * the log of a fake message server step by step. The first tests cover the shared registration of
 * message groups and kinds, which is counted so that it happens for the first caption and goes
 * with the last. The others use map windows on a chart catalogue, with reporting switched on after
 * set-up; Step runs one change on a silent and a reporting caption and returns what the second
 * logged. Captions keep their state between steps, so the order of a table's rows matters.
 */
#include "src/zev/CaptionIndicators.h"

#include "src/AppGlobals.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "src/zev/StandardScales.h"
#include "tests/src/zev/CatalogFixtures.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/src/zev/ScratchWorkingDirectory.h"
#include "tests/support/FakeMessageSink.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The kind Navig is registered twice under one name, once with each of these flags, so a test can
// tell following from not following only by the flags of the posted kind.
constexpr DWORD kNormalNavig = 0x80000020, kWarningNavig = 0x40000020;

// The log entries after the first `from`.
Log Since(const Log& log, std::size_t from) {
    // from is held to the log's size, so a log cleared in the meantime gives an empty result, not
    // an iterator past the end.
    return Log(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end());
}

TEST(CaptionClasses, RegisterOnceForAllCaptionsAndGoWithTheLast) {
    FakeMessageSink sink;
    RegisterCaptionClasses();
    RegisterCaptionClasses();
    // Four groups and twelve kinds, each group before its kinds, and after them the three opening
    // messages. The same 16 registrations are counted below through Registered.
    const Log registered{"group Scl",  "kind NrmSc",   "kind OvrSc",  "kind UndSc",  "group ",
                         "kind BstSc", "kind LrgSc",   "group Disp",  "kind Base",   "kind Stnd",
                         "kind Full",  "group Mode",   "kind Navig",  "kind Navig",  "kind Plan",
                         "kind PlBk",  "post Navig: ", "post Stnd: ", "post NrmSc: "};
    EXPECT_EQ(sink.Log(), registered) << "the second caption registers nothing";
    EXPECT_EQ(sink.IndicatorOf("Scl"), 0);
    EXPECT_EQ(sink.IndicatorOf(""), 1);
    EXPECT_EQ(sink.IndicatorOf("Disp"), 2);
    EXPECT_EQ(sink.IndicatorOf("Mode"), 3);

    struct Expected {
        const char* name;
        const char* text;
        DWORD flags;
    } kinds[] = {{"NrmSc", "Normal scale", 0x80000020},
                 {"OvrSc", "Over scale", 0x40000020},
                 {"UndSc", "Under scale", 0x00000020},
                 {"BstSc", "Largest scale", 0x80000020},
                 {"LrgSc", "Larger scale available", 0x40000020},
                 {"Base", "Display: Base", 0x80000020},
                 {"Stnd", "Display: Standard", 0x80000020},
                 {"Full", "Display: Full", 0x80000020},
                 {"Navig", "Mode: Navigation", kNormalNavig},
                 {"Navig", "Mode: Navigation", kWarningNavig},
                 {"Plan", "Mode: Route planning", 0x40000020},
                 {"PlBk", "Mode: Playback", 0x40000020}};
    const auto registeredKinds = sink.Kinds();
    ASSERT_EQ(registeredKinds.size(), std::size(kinds));
    for (std::size_t i = 0; i < registeredKinds.size(); ++i) {
        EXPECT_EQ(registeredKinds[i].name, kinds[i].name);
        EXPECT_EQ(registeredKinds[i].text, kinds[i].text);
        EXPECT_EQ(registeredKinds[i].flags, kinds[i].flags) << kinds[i].name;
        EXPECT_EQ(registeredKinds[i].timeoutSec, 0u) << kinds[i].name;
        EXPECT_EQ(registeredKinds[i].sound, 0u) << kinds[i].name;
    }
    const auto posts = sink.Posts();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(sink.FlagsOf(posts[0].kindId), kNormalNavig) << "the first registration posts following";

    UnregisterCaptionClasses();
    EXPECT_EQ(sink.Registered(), 16u) << "another caption still uses the classes";
    sink.ClearLog();
    UnregisterCaptionClasses();
    // Kinds go before the group they belong to, the last registered first within a group. The
    // groups themselves do not go in plain reverse order: Disp goes before Mode.
    const Log unregistered{"unkind Full",  "unkind Stnd",  "unkind Base",  "ungroup Disp",
                           "unkind PlBk",  "unkind Plan",  "unkind Navig", "unkind Navig",
                           "ungroup Mode", "unkind LrgSc", "unkind BstSc", "ungroup ",
                           "unkind UndSc", "unkind OvrSc", "unkind NrmSc", "ungroup Scl"};
    EXPECT_EQ(sink.Log(), unregistered);
    EXPECT_EQ(sink.IndicatorOf("Scl"), -1) << "the indicators are free again";
    EXPECT_EQ(sink.IndicatorOf("Mode"), -1);
    UnregisterCaptionClasses();
    EXPECT_EQ(sink.Log().size(), unregistered.size()) << "the count never goes below 0";
}

TEST(CaptionClasses, WithoutAMessageServerNothingIsCounted) {
    // Neither call may fail without a sink, and the registration must leave the count at 0. Had it
    // been counted, RegisterCaptionClasses below would take itself for a second caption and
    // register nothing.
    RegisterCaptionClasses();
    ReplaceCaptionMessage(ECaptionClass::Mode, ECaptionKind::Playback);
    {
        FakeMessageSink sink;
        UnregisterCaptionClasses();
        EXPECT_TRUE(sink.Log().empty()) << "nothing was registered";
        RegisterCaptionClasses();
        EXPECT_EQ(sink.Registered(), 16u) << "the registration without a server was not counted";
        UnregisterCaptionClasses();
        EXPECT_EQ(sink.Registered(), 0u);
    }
}

// Two map windows over the harbour catalogue, each with its caption; the first is the main map
// window, whose caption reports, the second posts nothing.
class CaptionIndicatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The captions look up charts through this global, so it is exchanged before the first
        // window is made. TearDown destroys the windows before it puts the saved catalogue back.
        m_savedCatalog = std::exchange(g_chartCatalog, const_cast<TChartCatalog*>(&m_charts.Catalog()));
        for (auto& window : m_windows) {
            const GeoPoint centre = THarbourCatalog::kHarbour;
            window = std::make_unique<TMapWindow>(nullptr, 12000ul, &centre, &m_db);
            window->Attr.Style = WS_POPUP | WS_VISIBLE;
            window->Attr.W = 300;
            window->Attr.H = 200;
            window->Create();
            ASSERT_NE(window->Caption, nullptr);
        }
        // Switched on only after both windows exist, so their set-up posts nothing beyond the
        // class registration; SetUpPostsOnlyTheFirstRegistrationsMessages relies on it.
        Main().ReportIndicators = 1;
        m_system.PumpUntilIdle();
    }
    void TearDown() override {
        for (auto& window : m_windows)
            window.reset();
        g_chartCatalog = m_savedCatalog;
    }
    TMapCaption& Main() { return *m_windows[0]->Caption; }
    TMapCaption& Other() { return *m_windows[1]->Caption; }

    // The log entries of one step done on the other caption (none expected), then on the main one.
    Log Step(const std::function<void(TMapCaption&)>& step) {
        // The other caption goes first, on its own stretch of the log, so that a message it posted
        // cannot pass for one of the main caption's.
        std::size_t from = m_sink.Log().size();
        step(Other());
        EXPECT_EQ(Since(m_sink.Log(), from), Log()) << "only the main caption posts";
        from = m_sink.Log().size();
        step(Main());
        return Since(m_sink.Log(), from);
    }

    // The main caption stores its view in the working directory.
    TScratchWorkingDirectory m_workingDirectory;
    FakeMessageSink m_sink;
    TestWindowSystem m_system{640, 480};
    TInstalledZevResources m_resources;
    HeldChartDb m_db;
    THarbourCatalog m_charts;
    TChartCatalog* m_savedCatalog = nullptr;
    std::unique_ptr<TMapWindow> m_windows[2];
};

TEST_F(CaptionIndicatorsTest, ScaleChangesPostTheScaleAndWhetherALargerScaleIsCharted) {
    const GeoPoint harbour = THarbourCatalog::kHarbour, coast = THarbourCatalog::kCoastOnly;
    // The point is captured by value, so the address passed on is that of the copy in the closure
    // and stays good as long as the row does.
    auto scaleLevel = [](GeoPoint point, double scale, int level) {
        return [=](TMapCaption& caption) { caption.SetScaleLevel(&point, scale, level); };
    };
    // Each row starts where the one before it ended. Two indicators are in play: Scl for normal,
    // over or under scale, and the one with the empty name, which holds LrgSc while a more
    // detailed chart exists. Going from level 6 to 7 only empties the second; 1:1,500 then changes
    // only the first, from NrmSc to OvrSc.
    struct Row {
        const char* what;
        std::function<void(TMapCaption&)> step;
        Log posted;
        int atBestLevel;
    } rows[] = {
        // The window's set-up gave the caption this scale and level (normal, the plan more
        // detailed) before the caption reported.
        {"normal at the harbour level, as set up", scaleLevel(harbour, 12000, 6), {}, 0},
        {"the same lamp and level: nothing", scaleLevel(harbour, 10000, 6), {}, 0},
        {"the plan's level empties the scale state", scaleLevel(harbour, 5000, 7), {"remove "}, 1},
        {"over scale", scaleLevel(harbour, 1500, 7), {"remove Scl", "post OvrSc: "}, 1},
        {"under scale where the coastal chart is the best",
         scaleLevel(coast, 200000, 5),
         {"remove Scl", "post UndSc: "},
         1},
        {"best scale after under scale",
         [=](TMapCaption& c) { c.SetBestScale(&harbour); },
         {"remove Scl", "post NrmSc: "},
         1},
        {"coarser than the plan again", scaleLevel(harbour, 12000, 6), {"remove ", "post LrgSc: "}, 0},
        {"best scale with the lamp normal empties the scale state only",
         [=](TMapCaption& c) { c.SetBestScale(&harbour); },
         {"remove "},
         1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Step(row.step), row.posted) << row.what;
        EXPECT_EQ(Main().AtBestLevel, row.atBestLevel) << row.what;
        EXPECT_EQ(Other().AtBestLevel, row.atBestLevel)
            << row.what << ": kept by the caption that does not post";
    }
    // Replacing a message has to remove the old one: after eight rows no kind may stand twice, and
    // of the three that share Scl exactly one is left.
    for (const char* kind : {"NrmSc", "OvrSc", "UndSc", "LrgSc"})
        EXPECT_LE(m_sink.Count(kind), 1) << kind;
    EXPECT_EQ(m_sink.Count("NrmSc") + m_sink.Count("OvrSc") + m_sink.Count("UndSc"), 1)
        << "one scale message stands";
}

TEST_F(CaptionIndicatorsTest, FollowingInNavigationPostsTheMode) {
    // Both windows start out not following, so the first row is a real change. Whatever this
    // clearing posts is left out, as Step counts from the log's length at its own start.
    for (auto& window : m_windows)
        window->ClearModeBits(MapMode::Follow | MapMode::BestScale);
    // posts counts log entries, the removal included, so a change of mode gives 2. The last two
    // rows do change the Follow bit, on after off and off after on; nothing is posted because the
    // work mode is not 0.
    struct Row {
        const char* what;
        int workMode;
        bool set;
        std::size_t posts;
        DWORD flags;
    } rows[] = {
        {"following again", 0, true, 2, kNormalNavig},       {"already following", 0, true, 0, 0},
        {"no longer following", 0, false, 2, kWarningNavig}, {"already not following", 0, false, 0, 0},
        {"route planning posts nothing", 1, true, 0, 0},     {"playback posts nothing", 2, false, 0, 0},
    };
    for (const Row& row : rows) {
        const Log posted = Step([&](TMapCaption& c) {
            c.WorkMode = row.workMode;
            row.set ? c.SetModeBits(MapMode::Follow) : c.ClearModeBits(MapMode::Follow);
        });
        ASSERT_EQ(posted.size(), row.posts) << row.what;
        if (row.posts == 0)
            continue;
        EXPECT_EQ(posted[0], "remove Mode") << row.what;
        EXPECT_EQ(m_sink.FlagsOf(m_sink.Posts().back().kindId), row.flags) << row.what;
        EXPECT_EQ(m_sink.Count("Navig"), 1) << row.what;
    }
}

TEST_F(CaptionIndicatorsTest, SetUpPostsOnlyTheFirstRegistrationsMessages) {
    const Log log = m_sink.Log();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.starts_with("group"); }), 4)
        << "two captions, one registration";
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.starts_with("remove"); }),
        0)
        << "no caption reports while it is set up";
    EXPECT_EQ(m_sink.Posts().size(), 3u);
}

// The lowest three bits decide: 1 is Base, 3 Standard, 7 Full, and 0x0F is Full too, so the fourth
// bit does not count. 5 and 0 match none of the three, and then the old message is removed without
// a new one.
TEST_F(CaptionIndicatorsTest, DisplayIndicatorFollowsTheContents) {
    struct Row {
        std::uint32_t contents;
        Log posted;
    } rows[] = {
        {1, {"remove Disp", "post Base: "}},    {3, {"remove Disp", "post Stnd: "}},
        {7, {"remove Disp", "post Full: "}},    {5, {"remove Disp"}},
        {0x0F, {"remove Disp", "post Full: "}}, {0, {"remove Disp"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Step([&](TMapCaption& c) {
                      c.MapWindow->SetContents(row.contents);
                      c.PostDisplayIndicator();
                  }),
                  row.posted)
            << "Contents " << row.contents;
}

// The catalogue of the imported NOAA cells: at the centre of the Baltimore harbour cell, the
// scale state says a larger scale is available exactly while the view is coarser than the
// cell's level, walking every standard scale from the coarsest to the finest.
TEST_F(CaptionIndicatorsTest, LargerScaleAvailableOnTheNoaaCellsWhileCoarserThanTheHarbour) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available) {
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57";
    }
    const TChartCatalog noaa(charts.Root.c_str());
    const TCatalogCell cell = FindCatalogCell(noaa, "US5MD1MC");
    ASSERT_NE(cell.Entry, nullptr);
    // noaa is local to this test, so the window that uses it is destroyed by hand at the end,
    // before noaa goes. TearDown puts the saved catalogue back.
    g_chartCatalog = const_cast<TChartCatalog*>(&noaa);
    auto window = std::make_unique<TMapWindow>(nullptr, 12000ul, &cell.Centre, &m_db);
    window->Attr.Style = WS_POPUP | WS_VISIBLE;
    window->Attr.W = 300;
    window->Attr.H = 200;
    window->Create();
    TMapCaption& caption = *window->Caption;
    caption.ReportIndicators = 1;
    int coarser = 0, notCoarser = 0;
    for (int level = 0; level < StandardScales::kLevels; ++level)
        for (std::uint32_t scale : StandardScales::OfLevel(level)) {
            caption.SetScaleLevel(&cell.Centre, scale, level);
            // The level the painter really ended up with is compared, not the one asked for, in
            // case the two differ.
            const int shown = window->Painter->Level;
            const bool isCoarser = shown < cell.Level;
            (isCoarser ? coarser : notCoarser)++;
            EXPECT_EQ(m_sink.Count("LrgSc"), isCoarser ? 1 : 0) << "1:" << scale << " at level " << shown;
            EXPECT_EQ(caption.AtBestLevel, isCoarser ? 0 : 1) << "1:" << scale;
        }
    // Without both counts above 0 the loop could pass having checked one side only.
    EXPECT_GT(coarser, 0);
    EXPECT_GT(notCoarser, 0) << "the walk reached the harbour's level";
    window.reset();
}

} // namespace
