// The three sector threads on the imported harbour cell US5MD1MC: fed as the desktop feeds
// them, their results read under their locks after the message they post.
//
// The scene: the wreck WRECKS 2033 (ogrinfo: -76.4454258 38.973707, category 2, no depth) lies
// 0.5 NM due north of the vessel. For a draught of 0.5 m nothing else in the narrow sector up to
// 0.6 NM is a danger (ogr2ogr clipped to the sector: the drying area beyond the wreck at about
// 0.55 NM, soundings of 0.6 m and more); the vessel lies inside the caution area and the naval
// anchorage for deep draft vessels.
#include "src/safety/CautionObjectsThread.h"
#include "src/safety/DangerSectorsThread.h"
#include "src/safety/SafetySectorsThread.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/GdbObject.h"
#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "src/navigation/NaviWindows.h"
#include "src/safety/SectorPolygons.h"
#include "src/zev/ChartCatalog.h"
#include "tests/engine/chart/DamagedCell.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/support/FakeMessageSink.h"
#include "tests/support/WindowTest.h"
#include "tests/src/framework/MessageServerFixture.h"
#include "tests/src/mob/MarinerDrawingFixture.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include "tests/support/SharedData.h"
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <thread>

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

GeoPoint Deg(double lonDeg, double latDeg) {
    return {deg2nrm(lonDeg), deg2nrm(latDeg)};
}
double ToDeg(std::int32_t nrm) {
    return nrm2rad(nrm) / kRadPerDeg;
}

const GeoPoint kWreck = Deg(-76.4454258, 38.973707);

GeoPoint SouthOfWreck(double distNm) {
    GeoPoint position{};
    DPC(kWreck, &position, std::numbers::pi, distNm);
    return position;
}

TSectorParams Params(const GeoPoint& position, double speedKn, double minutes) {
    return {.position = position, .courseRad = 0.0, .speedKn = speedKn, .prognoseTimeH = minutes / 60.0,
            .safetyDepthM = 0.5};
}

class SectorThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const TImportedCharts& charts = ImportedCharts();
        if (!charts.Available)
            ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in ../shared/data/s57";
        auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
        m_dictionary = dictionary.ReleaseValue();
        auto db = TPv50Db::Create(*m_dictionary, charts.Root, 0);
        ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
        m_db = db.ReleaseValue();
        m_catalog = std::make_unique<TChartCatalog>(charts.Root.c_str());
        m_window = CreateTestWindow(WS_POPUP, RECT{0, 0, 10, 10});
        m_message = NVS::NavigationServerMessage();
    }

    TSectorCharts Charts() { return {*m_db, *m_catalog, nullptr}; }

    // Feeds the thread and waits for the message it posts after the run, with the code.
    bool Run(TSectorThread& thread, const TSectorParams& params, WPARAM code) {
        thread.Feed(params);
        return WaitForMessage(code);
    }
    bool WaitForMessage(WPARAM code) {
        MSG msg;
        for (int i = 0; i < 20000; ++i) {
            while (PeekMessageA(&msg, m_window, m_message, m_message, PM_REMOVE))
                if (msg.wParam == code && msg.lParam == 0)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    TestWindowSystem m_system;
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPv50Db> m_db;
    std::unique_ptr<TChartCatalog> m_catalog;
    HWND m_window = nullptr;
    UINT m_message = 0;
};

TEST_F(SectorThreadTest, DangerThreadPostsTheNearestDangerAndRemovesTheEarlierFirst) {
    FakeMessageSink sink;
    TDangerSectorsThread thread(Charts(), m_window, m_message, 0x7f01, 0);
    EXPECT_TRUE(thread.IsReady());
    const GeoPoint position = SouthOfWreck(0.5);

    ASSERT_TRUE(Run(thread, Params(position, 6.0, 6.0), 0x7f01)); // reaches 0.6 NM
    {
        TCriticalSection::Lock lock(thread.Lock());
        EXPECT_TRUE(thread.IsReady());
        EXPECT_TRUE(thread.IsValid());
        EXPECT_EQ(thread.sector.count(), 5);
        const TDangerObject* nearest = thread.dangers.head();
        while (nearest != nullptr && nearest->Nearest() == nullptr)
            nearest = TDangerObjectList::next(nearest);
        ASSERT_NE(nearest, nullptr);
        ASSERT_NE(nearest->object, nullptr);
        EXPECT_EQ(nearest->object->GetLabel(), 0xb0) << "the wreck";
        double metres = 0.0;
        GeographicLib::Geodesic::WGS84().Inverse(ToDeg(position.lat), ToDeg(position.lon), ToDeg(kWreck.lat),
                                                 ToDeg(kWreck.lon), metres);
        // One pixel of the search's working map: 1 mm at its scale.
        const double widthMin = 2 * 0.6 * std::sin(5 * kRadPerDeg) / std::cos(38.97 * kRadPerDeg);
        const double pixelNm = std::cos(38.97 * kRadPerDeg) * widthMin * 1843.0 * 2.0 / 1000.0 / 1852.0;
        EXPECT_NEAR(nearest->Nearest()->distance, metres / 1852.0, std::max(pixelNm, 1e-4));
    }
    std::vector<FakeMessageSink::Message> posts = sink.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].kindText, "Danger object");
    EXPECT_EQ(posts[0].text, "Wreck Distance: 0.5 nm ");

    sink.ClearLog();
    ASSERT_TRUE(Run(thread, Params(position, 6.0, 6.0), 0x7f01));
    const std::vector<std::string> log = sink.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "remove DngCrs") << "the earlier message goes before the search";
    EXPECT_EQ(log[1], "post DngCrs: Wreck Distance: 0.5 nm ");
    EXPECT_EQ(sink.Count("DngCrs"), 1) << "one danger message stands at a time";

    // Reaching 0.4 NM the wreck is out of the sector, and the old message is gone.
    ASSERT_TRUE(Run(thread, Params(position, 6.0, 4.0), 0x7f01));
    EXPECT_EQ(sink.Count("DngCrs"), 0);
}

// The danger thread through the real message server installed as the sink.
TEST_F(SectorThreadTest, ADangerFoundShowsOnTheServersDangerCourseIndicator) {
    MessageServerFixture server(&m_system);
    {
        TDangerSectorsThread thread(Charts(), m_window, m_message, 0x7f01, 0);
        const int cls = server.ClassNamed("DngCrs");
        ASSERT_GT(cls, 0);
        ASSERT_TRUE(Run(thread, Params(SouthOfWreck(0.5), 6.0, 6.0), 0x7f01));
        ASSERT_TRUE(Run(thread, Params(SouthOfWreck(0.5), 6.0, 6.0), 0x7f01));
        EXPECT_EQ(server.Texts(cls), std::vector<std::string>{"Wreck Distance: 0.5 nm "});
        m_system.PumpUntilIdle();
        TMessageServer::TIndicator* indicator = nullptr;
        for (int i = 0; i < TMessageServer::kIndicatorCount; ++i)
            if (server.server->GetIndicator(i)->GetBoundClass() != nullptr &&
                server.server->GetIndicator(i)->GetBoundClass()->Id() == cls)
                indicator = server.server->GetIndicator(i);
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->GetLevel(), 0);
    }
    EXPECT_EQ(server.ClassNamed("DngCrs"), -1) << "the last danger thread unregistered the class";
}

TEST_F(SectorThreadTest, SafetyThreadGathersTheBearingsOfTheFanAndIsInvalidWhereNothingWasSearched) {
    TSafetySectorsThread thread(Charts(), m_window, m_message, 0x7f00, 0);
    EXPECT_FALSE(thread.IsValid()) << "nothing searched yet";

    ASSERT_TRUE(Run(thread, Params(SouthOfWreck(0.5), 6.0, 10.0), 0x7f00));
    {
        TCriticalSection::Lock lock(thread.Lock());
        EXPECT_EQ(thread.outcome, TSectorOutcome::Searched);
        EXPECT_EQ(thread.sector.count(), 9);
        ASSERT_FALSE(thread.bearings.isEmpty());
        const GeoPoint ahead{0, 0};
        EXPECT_TRUE(ahead & thread.bearings) << "the wreck dead ahead";
        const GeoRect fan{{deg2nrm(-89.0) - 1000, -2}, {deg2nrm(89.0) + 1000, 2}};
        for (const GeoRect& interval : thread.bearings) {
            EXPECT_TRUE((GeoPoint{interval.min.lon, 0} & GeoCover(fan))) << ToDeg(interval.min.lon);
            EXPECT_TRUE((GeoPoint{interval.max.lon, 0} & GeoCover(fan))) << ToDeg(interval.max.lon);
        }
    }

    struct {
        const char* what;
        TSectorParams params;
        TSectorOutcome outcome;
    } const unsearched[] = {
        {"outside every chart cell", Params(Deg(-40.0, 40.0), 6.0, 10.0), TSectorOutcome::NoChart},
        {"stopped", Params(SouthOfWreck(0.5), 0.0, 10.0), TSectorOutcome::NoReach},
        {"drifting", Params(SouthOfWreck(0.5), 0.05, 10.0), TSectorOutcome::NoReach},
    };
    for (const auto& c : unsearched) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Run(thread, Params(SouthOfWreck(0.5), 6.0, 10.0), 0x7f00));
        ASSERT_TRUE(Run(thread, c.params, 0x7f00));
        TCriticalSection::Lock lock(thread.Lock());
        EXPECT_EQ(thread.outcome, c.outcome);
        EXPECT_FALSE(thread.IsValid()) << "water never searched is not shown as clear";
        EXPECT_EQ(thread.dangers.count(), 0);
        EXPECT_TRUE(thread.bearings.isEmpty());
    }
}

// The harbour cell damaged after the import: the searches cannot read the water ahead. The
// safety fan is not valid (the sectors window shows no bearing as free), and the danger thread
// names the cell instead of reporting the sector clear.
TEST_F(SectorThreadTest, ACellThatCannotBeReadIsNamedAndItsSectorNeverCalledFree) {
    TempDirectory root;
    CopyRootWithADamagedCell(ImportedCharts().Root, root.Path(), "US5MD1MC");
    auto db = TPv50Db::Create(*m_dictionary, root.Path(), 0);
    ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
    m_db = db.ReleaseValue();
    m_catalog = std::make_unique<TChartCatalog>(root.Path().c_str());
    FakeMessageSink sink;
    TSafetySectorsThread safety(Charts(), m_window, m_message, 0x7f00, 0);
    TDangerSectorsThread danger(Charts(), m_window, m_message, 0x7f01, 0);
    ASSERT_TRUE(Run(safety, Params(SouthOfWreck(0.5), 6.0, 10.0), 0x7f00));
    ASSERT_TRUE(Run(danger, Params(SouthOfWreck(0.5), 6.0, 6.0), 0x7f01));
    for (TSectorThread* thread : {static_cast<TSectorThread*>(&safety), static_cast<TSectorThread*>(&danger)}) {
        TCriticalSection::Lock lock(thread->Lock());
        EXPECT_EQ(thread->outcome, TSectorOutcome::Unread);
        EXPECT_FALSE(thread->IsValid());
        EXPECT_EQ(thread->unreadCells, std::vector<std::string>{"US5MD1MC"});
    }
    std::vector<std::string> texts;
    for (const FakeMessageSink::Message& post : sink.Posts())
        texts.push_back(post.text);
    EXPECT_EQ(texts, std::vector<std::string>{"Chart cell US5MD1MC could not be searched"});
}

TEST_F(SectorThreadTest, CautionThreadPostsEachCautionOnceARun) {
    FakeMessageSink sink;
    TCautionObjectsThread thread(Charts(), m_window, m_message, 0x7f02, 0);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Run(thread, Params(SouthOfWreck(0.5), 6.0, 6.0), 0x7f02));
        std::vector<std::string> crossing;
        for (const FakeMessageSink::Message& post : sink.Posts()) {
            EXPECT_EQ(post.kindText, "Vessel is crossing ") << post.text << ": the vessel is inside";
            crossing.push_back(post.text);
        }
        std::sort(crossing.begin(), crossing.end());
        EXPECT_EQ(crossing, (std::vector<std::string>{"Anchorage area", "Caution area"})) << "run " << run;
    }
}

TEST_F(SectorThreadTest, DangerMessagesLiveFromTheFirstDangerThreadToTheLast) {
    FakeMessageSink sink;
    auto first = std::make_unique<TDangerSectorsThread>(Charts(), m_window, m_message, 0x7f01, 0);
    auto second = std::make_unique<TDangerSectorsThread>(Charts(), m_window, m_message, 0x7f01, 0);
    EXPECT_EQ(sink.Registered(), 2u) << "the class and its kind, once";
    first.reset();
    EXPECT_EQ(sink.Registered(), 2u);
    second.reset();
    EXPECT_EQ(sink.Registered(), 0u);
}

// A fed thread is busy from the feed on, not from its run's start: while its worker has yet to
// begin (here held off by the lock the test keeps), the desktop sees it busy and feeds it no
// other input, and waiting for it to be ready waits for that feed's run.
TEST_F(SectorThreadTest, AFedThreadIsBusyUntilTheRunOfThatFeedHasEnded) {
    FakeMessageSink sink;
    TSafetySectorsThread safety(Charts(), m_window, m_message, 0x7f00, 0);
    TDangerSectorsThread danger(Charts(), m_window, m_message, 0x7f01, 0);
    TCautionObjectsThread caution(Charts(), m_window, m_message, 0x7f02, 0);
    for (TSectorThread* thread : {static_cast<TSectorThread*>(&safety), static_cast<TSectorThread*>(&danger),
                                  static_cast<TSectorThread*>(&caution)}) {
        {
            TCriticalSection::Lock lock(thread->Lock());
            thread->Feed(Params(SouthOfWreck(0.5), 6.0, 6.0));
            EXPECT_FALSE(thread->IsReady()) << "fed, its run not begun";
        }
        thread->WaitUntilReady();
        TCriticalSection::Lock lock(thread->Lock());
        EXPECT_EQ(thread->outcome, TSectorOutcome::Searched) << "the feed's run has ended";
    }
}

TEST_F(SectorThreadTest, DeletingAThreadWhileItSearchesWaitsForTheSearch) {
    FakeMessageSink sink;
    for (int round = 0; round < 6; ++round) {
        auto safety = std::make_unique<TSafetySectorsThread>(Charts(), m_window, m_message, 0x7f00, 0);
        auto danger = std::make_unique<TDangerSectorsThread>(Charts(), m_window, m_message, 0x7f01, 0);
        auto caution = std::make_unique<TCautionObjectsThread>(Charts(), m_window, m_message, 0x7f02, 0);
        for (TSectorThread* thread : {static_cast<TSectorThread*>(safety.get()), static_cast<TSectorThread*>(danger.get()),
                                      static_cast<TSectorThread*>(caution.get())})
            thread->Feed(Params(SouthOfWreck(0.5), 12.0, 10.0));
        if (round % 2 == 1) // mostly while a search runs: a run holds its thread's lock
            for (int i = 0; i < 100000 && safety->Lock().TryEnter(); ++i) {
                safety->Lock().Leave();
                std::this_thread::yield();
            }
        safety.reset();
        danger.reset();
        caution.reset();
    }
    EXPECT_EQ(sink.Registered(), 0u);
}

// A mariner's danger highlight across the course raises the mariner's danger message; a note in
// the same place raises nothing.
TEST_F(SectorThreadTest, ADangerHighlightAcrossTheCourseIsAMarinersDanger) {
    const GeoPoint position = SouthOfWreck(0.5);
    GeoPoint near{}, far{};
    DPC(position, &near, 0.0, 0.1);
    DPC(position, &far, 0.0, 0.15);
    const std::int32_t halfWidth = deg2nrm(0.003);
    for (const auto& [classCode, kind] : {std::pair{0, "Mariner's Danger"}, {2, ""}}) {
        SCOPED_TRACE(classCode);
        MarinerDrawingFixture::TMarinerWorld marks;
        marks.Add(classCode, MarinerClasses::GeometryArea,
                  {GeoPoint{near.lon - halfWidth, near.lat}, GeoPoint{near.lon + halfWidth, near.lat},
                   GeoPoint{far.lon + halfWidth, far.lat}, GeoPoint{far.lon - halfWidth, far.lat},
                   GeoPoint{near.lon - halfWidth, near.lat}});
        FakeMessageSink sink;
        TSectorCharts charts = Charts();
        charts.marinerDb = marks.Db();
        TDangerSectorsThread thread(charts, m_window, m_message, 0x7f01, 0);
        // 0.3 NM ahead: the area, not the wreck.
        ASSERT_TRUE(Run(thread, Params(position, 6.0, 3.0), 0x7f01));
        const std::vector<FakeMessageSink::Message> posts = sink.Posts();
        if (*kind == '\0') {
            EXPECT_TRUE(posts.empty());
            continue;
        }
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].text.rfind(kind, 0), 0u) << posts[0].text;
        EXPECT_NE(posts[0].text.find("0.1 nm"), std::string::npos) << posts[0].text;
    }
}

} // namespace
