/*
 * Runs the leg check against three small chart cells written to a temporary directory and compares
 * the levels searched, the dangers found and the notifications posted with known answers. A gate
 * around the database can hold a check at its first object, so a second thread can stop, replace
 * or destroy it at a known moment. Those tests keep one order: hold, start, wait until held, issue
 * the request from another thread, wait until it shows in the thread's priority, open the gate,
 * join. Results arrive as window messages, so the main thread has to pump before it reads them.
 */
#include "src/safety/LegCheckingThread.h"

#include "engine/chart/CellWriter.h"
#include "engine/chart/ChartList.h"
#include "engine/chart/Pv50Codes.h"
#include "engine/chart/Pv50Db.h"
#include "engine/gdb/GdbObjectIterator.h"
#include "engine/gdb/GdbQuery.h"
#include "tests/src/safety/LegCheckDriver.h"
#include "tests/src/safety/LegFixtures.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace LegFixtures;
namespace fs = std::filesystem;

namespace {

// The static is built on the first call and shared by every test in the process. A failed load
// aborts, because the callers need a reference and have no way to report an error.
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

// Builds a cell object of a single part, so Parts holds one entry, the number of points. The
// priority comes from the dictionary by class code.
TCellObject Object(uint16_t code, std::vector<TPlanePoint> points, CellFormat::Geometry geometry,
                   std::vector<TCellAttr> attrs = {}) {
    TCellObject o;
    o.Class = code;
    o.Priority = Dictionary().GetPriority(code);
    o.Geometry = geometry;
    o.Points = std::move(points);
    // Read from o.Points, because the parameter has already been moved from at this point.
    o.Parts = {static_cast<uint32_t>(o.Points.size())};
    o.Attrs = std::move(attrs);
    return o;
}
TCellObject Point(uint16_t code, double lon, double lat, std::vector<TCellAttr> attrs = {}) {
    return Object(code, {P(lon, lat)}, CellFormat::kPoint, std::move(attrs));
}
// The ring is given closed: south-west, south-east, north-east, north-west and south-west again,
// so a rectangle has five points.
TCellObject Area(uint16_t code, double w, double s, double e, double n, std::vector<TCellAttr> attrs = {}) {
    return Object(code, {P(w, s), P(e, s), P(e, n), P(w, n), P(w, s)}, CellFormat::kArea, std::move(attrs));
}

// The leg with dangers runs east along 50.05 N from 10.02 E to 10.18 E in a channel 200 m each
// side; the clear leg along 50.02 N. Level 4 holds deep water (and a rock far from both legs),
// level 5 deep water and a wreck that is never a danger, level 6 (10.0..10.2 E, 50.0..50.1 N)
// a rock and a wreck in the first leg's channel, a deep obstruction, and a rock outside.
// Levels 0 to 3 and 7 have no chart.
const GeoPoint kDangerStart = Deg(10.02, 50.05);
const GeoPoint kDangerEnd = Deg(10.18, 50.05);
const GeoPoint kClearStart = Deg(10.02, 50.02);
const GeoPoint kClearEnd = Deg(10.18, 50.02);
constexpr int kHalfWidthM = 200;

// Bounds takes the south-west corner first and the north-east corner second, in the plane units of
// P, not in degrees.
TCellData Cell(const char* name, uint8_t level, uint32_t scale, double w, double s, double e, double n) {
    TCellData cell;
    cell.Name = name;
    cell.Level = level;
    cell.Scale = scale;
    cell.Bounds = {P(w, s).x, P(w, s).y, P(e, n).x, P(e, n).y};
    return cell;
}

void WriteFixtureCharts(const std::string& root) {
    TCellData coastal = Cell("LCHK4", 4, 150000, 9.9, 49.9, 10.3, 50.2);
    // The depth areas, 20 m here and 15 m on level 5, are deeper than the 10 m safety depth the
    // tests expect, so they must not count as dangers.
    coastal.Objects.push_back(Area(Pv50::kDepthArea, 9.9, 49.9, 10.3, 50.2, {TCellAttr::Number(Pv50::kDrval1, 20)}));
    coastal.Objects.push_back(Point(Pv50::kRock, 10.1, 50.15));
    TCellData approach = Cell("LCHK5", 5, 45000, 9.95, 49.95, 10.25, 50.15);
    approach.Objects.push_back(
        Area(Pv50::kDepthArea, 9.95, 49.95, 10.25, 50.15, {TCellAttr::Number(Pv50::kDrval1, 15)}));
    approach.Objects.push_back(Point(Pv50::kWreck, 10.1, 50.05, {TCellAttr::Code8(57, 1)})); // never a danger
    TCellData harbour = Cell("LCHK6", 6, 12000, 10.0, 50.0, 10.2, 50.1);
    // This wreck and the rock below lie 0.0005 degrees south and north of the track, about 56 m,
    // well inside the 200 m half-width. The wreck is added first although it is farther from the
    // start, so the expected order cannot come from the order of insertion.
    harbour.Objects.push_back(Point(Pv50::kWreck, 10.12, 50.0495));
    harbour.Objects.push_back(Point(Pv50::kRock, 10.05, 50.0505));
    // On the track itself, but 12 m deep against a safety depth of 10 m, so only its depth keeps
    // it off the list.
    harbour.Objects.push_back(Point(Pv50::kObstruction, 10.10, 50.05, {TCellAttr::Number(Pv50::kValSou, 12)}));
    harbour.Objects.push_back(Point(Pv50::kRock, 10.10, 50.06)); // 1.1 km north of the channel
    for (const TCellData* cell : {&coastal, &approach, &harbour}) {
        auto written = TCellWriter::Write(*cell, root + "/" + cell->Name + ChartList::kCellExtension);
        ASSERT_TRUE(written.HasValue()) << written.GetError().Message();
    }
    // The chart list is written for the root after the cells are in it, and before SetUp opens the
    // database there.
    std::vector<std::string> problems;
    ASSERT_TRUE(ChartList::WriteForRoot(root, problems).HasValue());
}

// A chart database whose queries can be held at their first object, so that a test can act
// while a check is surely running.
class GatedDb final : public TGeoDb {
public:
    // Keeps only a reference to the inner database, which must outlive this object.
    explicit GatedDb(TPv50Db& inner) : TGeoDb(inner.GetDictionary()), m_inner(inner) {}

    // The wrapper takes ownership of the inner iterator, so deleting the wrapper deletes both.
    TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query) override {
        return new Iterator(*this, query, m_inner.newGdbObjectIterator(query));
    }
    int processFormula(TGdbQuery& query, const void* param) override { return m_inner.processFormula(query, param); }
    bool getCover(int level, GeoCover& cover) const override { return m_inner.getCover(level, cover); }

    // The next query waits at its first object until Open.
    void Hold() {
        std::lock_guard lock(m_mutex);
        // Clearing m_waiting as well keeps WaitUntilHeld from returning at once on account of an
        // earlier hold.
        m_hold = true;
        m_waiting = false;
    }
    // Returns once a query has reached the gate. There is no timeout: if no query runs after Hold,
    // this blocks for good.
    void WaitUntilHeld() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_hold = false;
        m_changed.notify_all();
    }

private:
    class Iterator final : public TGdbObjectIterator {
    public:
        Iterator(GatedDb& db, TGdbQuery& query, TGdbObjectIterator* inner)
            : TGdbObjectIterator(query), m_db(db), m_inner(inner) {}
        int Reset() override { return m_inner->Reset(); }
        int init(TGdbQuery& query) override { return m_inner->init(query); }
        int Done() override { return m_inner->Done(); }
        int SetParam(const void* param) override { return m_inner->SetParam(param); }
        TGdbObject* Current() override { return m_inner->Current(); }
        void resetPriorityLayers() override { m_inner->resetPriorityLayers(); }
        // The gate is looked at only on an iterator's first call. If it is closed, the checking
        // thread reports itself through m_waiting, wakes WaitUntilHeld and sleeps until Open
        // clears m_hold. The wait releases the mutex, which Open needs, and the lock's scope ends
        // before the inner call, so the database never runs under it.
        TGdbObject* Next() override {
            if (m_first) {
                m_first = false;
                std::unique_lock lock(m_db.m_mutex);
                if (m_db.m_hold) {
                    m_db.m_waiting = true;
                    m_db.m_changed.notify_all();
                    m_db.m_changed.wait(lock, [this] { return !m_db.m_hold; });
                }
            }
            return m_inner->Next();
        }

    private:
        GatedDb& m_db;
        std::unique_ptr<TGdbObjectIterator> m_inner;
        bool m_first = true;
    };

    TPv50Db& m_inner;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = false;
    bool m_waiting = false;
};

// Reference distance from the WGS84 geodesic, independent of the checker's own calculation.
// Inverse takes latitude before longitude, the reverse of this function's parameters.
double GeodesicNm(const GeoPoint& from, double lonDeg, double latDeg) {
    const double toDeg = 180.0 / std::numbers::pi;
    double metres = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(nrm2rad(from.lat) * toDeg, nrm2rad(from.lon) * toDeg, latDeg, lonDeg,
                                             metres);
    return metres / 1852.0;
}

// Waits until the thread's priority shows that Stop or the destructor has asked the running
// check to end and is waiting for it.
void WaitForStopRequest(const TLegCheckingThread& thread) {
    // Polls without a timeout. It relies on the check being held at the gate, so that the raised
    // priority cannot come and go unseen.
    while (thread.GetPriority() != TThread::Highest)
        std::this_thread::yield();
}

class LegCheckingThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // charts; the removal below clears leftovers of an earlier process with the same id.
        m_root = (fs::temp_directory_path() / ("zev-legcheck-" + std::to_string(getpid()))).string();
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        WriteFixtureCharts(m_root);
        // Create takes a non-const dictionary, while Dictionary() hands out a const reference to
        // the shared one.
        auto db = TPv50Db::Create(const_cast<TPv50Dictionary&>(Dictionary()), m_root, 0);
        ASSERT_TRUE(db.HasValue()) << db.ErrorMessage();
        m_db = db.ReleaseValue();
        m_gated = std::make_unique<GatedDb>(*m_db);
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string m_root;
    std::unique_ptr<TPv50Db> m_db;
    // Declared after m_db and so destroyed before it, since it refers to that database.
    std::unique_ptr<GatedDb> m_gated;
    TestWindowSystem m_system;
    TestLeg m_dangerLeg{kDangerStart, kDangerEnd, kHalfWidthM};
    TestLeg m_clearLeg{kClearStart, kClearEnd, kHalfWidthM};
};

TEST_F(LegCheckingThreadTest, WalksTheLevelsUpToTheLargestScaleUntilDangersAreFound) {
    struct Case {
        const char* name;
        TestLeg* leg;
        int firstLevel;
        std::vector<std::pair<int, ELevelSearch>> levels;
        bool finished;
    } cases[] = {
        {"dangers on the harbour level",
         &m_dangerLeg,
         4,
         {{4, ELevelSearch::Searched}, {5, ELevelSearch::Searched}, {6, ELevelSearch::Searched}},
         false},
        {"free on every level",
         &m_clearLeg,
         3,
         {{3, ELevelSearch::NotSearched},
          {4, ELevelSearch::Searched},
          {5, ELevelSearch::Searched},
          {6, ELevelSearch::Searched}, // a chart without dangers in the corridor was still read
          {7, ELevelSearch::NotSearched}},
         true},
    };
    // One thread serves both cases, so the second also shows that a used thread can take another
    // leg.
    TLegCheckingThread thread(*m_db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thread.Stop();
        ASSERT_TRUE(thread.SetLeg(*c.leg->leg));
        EXPECT_DOUBLE_EQ(thread.SafetyDepthM(), 10.0) << "the vessel's draught";
        // Made anew for each case: its results start empty, and its destructor clears the notify
        // window before the next case sets its own.
        LegCheckDriver driver(thread);
        driver.Start(c.firstLevel);
        driver.PumpUntil(m_system, &LegCheckDriver::Ended);
        ASSERT_EQ(driver.Results().size(), c.levels.size());
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(driver.Results()[i].level, c.levels[i].first);
            EXPECT_EQ(driver.Results()[i].search, c.levels[i].second) << "level " << c.levels[i].first;
        }
        EXPECT_EQ(driver.Finished(), c.finished);
        // The last result is left out because it alone may hold dangers. Writing i + 1 < size()
        // rather than i < size() - 1 avoids unsigned wrap-around on an empty list.
        for (std::size_t i = 0; i + 1 < driver.Results().size(); ++i)
            EXPECT_TRUE(driver.Results()[i].dangers.empty());
        if (!c.finished) {
            // The rock 0.03 degrees east of the start, then the wreck at 0.1; the deep obstruction,
            // the rock outside the channel and the level-5 wreck are not dangers of this leg.
            const std::vector<TFoundDanger>& dangers = driver.Results().back().dangers;
            ASSERT_EQ(dangers.size(), 2u);
            EXPECT_EQ(dangers[0].classCode, Pv50::kRock);
            EXPECT_EQ(dangers[1].classCode, Pv50::kWreck);
            // Tolerance of one pixel, 1 mm at the working map's scale, in nautical miles. At
            // 1:50000 that would be 50 m, or about 0.027 NM.
            const double pixelNm = thread.Corridor().map->scale() * 0.001 / 1852.0;
            // At this latitude 0.03 degrees of longitude is about 1.2 NM and 0.1 degrees about 3.9
            // NM, far more than a pixel apart, so swapped entries would fail here too.
            EXPECT_NEAR(dangers[0].distNm, GeodesicNm(kDangerStart, 10.05, 50.0505), pixelNm);
            EXPECT_NEAR(dangers[1].distNm, GeodesicNm(kDangerStart, 10.12, 50.0495), pixelNm);
        }
    }
}

TEST_F(LegCheckingThreadTest, StopWhileRunningDropsTheLevelAndContinueChecksItAgain) {
    TLegCheckingThread thread(*m_gated);
    thread.Stop(); // nothing running: only empties the list
    ASSERT_TRUE(thread.SetLeg(*m_dangerLeg.leg));
    LegCheckDriver driver(thread);
    // The gate must be closed before the check starts, or the query could pass its first object
    // unheld.
    m_gated->Hold();
    driver.Start(6);
    m_gated->WaitUntilHeld();
    // Stop waits for the running check, which is held at the gate. Called on this thread it would
    // never return, as Open comes later.
    std::thread stopper([&] { thread.Stop(); });
    // Opening the gate before the request is visible would let the check run to its end and post a
    // result.
    WaitForStopRequest(thread);
    m_gated->Open();
    stopper.join();
    // Delivers whatever was posted, so that a count of zero means no message was sent and not that
    // one is still queued.
    m_system.PumpUntilIdle();
    EXPECT_EQ(driver.Notifications(), 0) << "an aborted check posts nothing";
    {
        TCriticalSection::Lock lock(thread.GetLock());
        EXPECT_EQ(thread.Dangers().count(), 0);
        EXPECT_FALSE(thread.IsLevelDone());
    }
    // Stop has to give back the priority it raised to hurry the check along.
    EXPECT_EQ(thread.GetPriority(), TThread::BelowNormal);

    thread.StartCheck(); // continue: the same level from its start
    driver.PumpUntil(m_system, &LegCheckDriver::AnyResult);
    ASSERT_EQ(driver.Results().size(), 1u);
    EXPECT_EQ(driver.Results()[0].level, 6);
    EXPECT_EQ(driver.Results()[0].dangers.size(), 2u);
}

TEST_F(LegCheckingThreadTest, SetLegDuringARunChecksOnlyTheNewLeg) {
    TLegCheckingThread thread(*m_gated);
    ASSERT_TRUE(thread.SetLeg(*m_dangerLeg.leg));
    LegCheckDriver driver(thread);
    m_gated->Hold();
    driver.Start(6);
    m_gated->WaitUntilHeld();
    // SetLeg has to end the running check first and would block here as Stop does, hence the
    // second thread.
    std::thread replacer([&] { EXPECT_TRUE(thread.SetLeg(*m_clearLeg.leg)); });
    WaitForStopRequest(thread);
    m_gated->Open();
    replacer.join();
    EXPECT_EQ(thread.Corridor().start, kClearStart);
    thread.StartCheck();
    // The new leg is free on level 6, so the walk goes on to level 7 and ends there.
    driver.PumpUntil(m_system, &LegCheckDriver::Ended);
    // Ended is already true after level 7; pumping on brings out any late message of the replaced
    // leg before the counts are read.
    m_system.PumpUntilIdle();
    ASSERT_EQ(driver.Results().size(), 2u) << "no result of the replaced leg";
    // The driver counts a notification before it tests for staleness, so this also rules out a
    // stale post that left no result.
    EXPECT_EQ(driver.Notifications(), 2);
    EXPECT_EQ(driver.Results()[0].level, 6);
    EXPECT_TRUE(driver.Results()[0].dangers.empty());
    EXPECT_EQ(driver.Results()[1].level, 7);
}

TEST_F(LegCheckingThreadTest, DestructionWhileRunningEndsTheCheckWithoutAPost) {
    auto thread = std::make_unique<TLegCheckingThread>(*m_gated);
    ASSERT_TRUE(thread->SetLeg(*m_dangerLeg.leg));
    // A plain window with a spy takes the driver's place, because the driver's destructor would
    // call SetNotifyWindow on a thread already deleted.
    HWND window = CreateTestWindow(WS_POPUP, RECT{0, 0, 10, 10});
    MessageSpy spy(window);
    thread->SetNotifyWindow(window);
    thread->SetLevel(6);
    m_gated->Hold();
    thread->StartCheck();
    m_gated->WaitUntilHeld();
    // reset() empties the unique_ptr before it deletes, so the priority has to be read through a
    // copy of the pointer. The object stays alive meanwhile, as its destructor is waiting for the
    // held check.
    TLegCheckingThread* raw = thread.get();
    std::thread destroyer([&] { thread.reset(); });
    WaitForStopRequest(*raw);
    m_gated->Open();
    destroyer.join();
    m_system.PumpUntilIdle();
    EXPECT_EQ(spy.Count(WM_COMMAND), 0);
    DestroyWindow(window);
}

TEST_F(LegCheckingThreadTest, ClearedOrDestroyedNotifyWindowReceivesNothing) {
    TLegCheckingThread thread(*m_db);
    ASSERT_TRUE(thread.SetLeg(*m_dangerLeg.leg));
    thread.SetLevel(6);
    HWND window = CreateTestWindow(WS_POPUP, RECT{0, 0, 10, 10});
    MessageSpy spy(window);

    // Completion is read from the thread's state under its lock, because two of the three runs
    // deliver no message that could be waited for.
    const auto checked = [&] {
        TCriticalSection::Lock lock(thread.GetLock());
        return thread.IsLevelDone();
    };
    const auto runCheck = [&] {
        thread.StartCheck();
        while (!checked())
            std::this_thread::yield();
        // Pumps only after the level is done, so the spy has seen the message, if any, by the time
        // the count is compared.
        m_system.PumpUntilIdle();
    };
    thread.SetNotifyWindow(window);
    runCheck();
    EXPECT_EQ(spy.Count(WM_COMMAND), 1);

    thread.SetNotifyWindow(nullptr);
    runCheck();
    // The spy's count is cumulative: still 1 from the first run, so the second added nothing.
    EXPECT_EQ(spy.Count(WM_COMMAND), 1) << "cleared: no post";

    // A window destroyed without clearing: the post fails at its stale handle.
    thread.SetNotifyWindow(window);
    DestroyWindow(window);
    runCheck();
    EXPECT_FALSE(IsWindow(window));
    thread.SetNotifyWindow(nullptr);
}

TEST_F(LegCheckingThreadTest, ProgramThreadIsMadeOnceAndDeletedAtExit) {
    InitLegCheckModule();
    // Initialising the module makes no thread; the first call of Program does.
    EXPECT_EQ(TLegCheckingThread::ProgramThread(), nullptr);
    TLegCheckingThread& first = TLegCheckingThread::Program(*m_db);
    EXPECT_EQ(&TLegCheckingThread::Program(*m_db), &first);
    EXPECT_EQ(TLegCheckingThread::ProgramThread(), &first);
    // Ends the program thread while m_db, the database it was given, still exists; the fixture
    // destroys that after the test body.
    ExitLegCheckModule();
    EXPECT_EQ(TLegCheckingThread::ProgramThread(), nullptr);
}

} // namespace
