// The desktop's handling of the navigation message on the manual clock: the fix following the
// own vessel's posts, the feeds of the sector threads, course up on a network event and the
// reset.
#include "src/AppGlobals.h"
#include "src/SectorFeeds.h"
#include "src/SectorSettings.h"
#include "src/log/LogBook.h"
#include "src/navigation/NaviData.h"
#include "src/safety/CautionObjectsThread.h"
#include "src/safety/DangerSectorsThread.h"
#include "src/safety/SafetySectorsThread.h"
#include "src/safety/SectorsWindow.h"
#include "src/zev/ChartCatalog.h"
#include "src/zev/MapWindow.h"
#include "tests/src/app/NavigationFixture.h"

#include "engine/chart/Pv50Db.h"

#include <initializer_list>
#include <condition_variable>
#include <mutex>

namespace {

GeoPoint FedPosition(const TSectorThread& thread) {
    TCriticalSection::Lock lock(thread.Lock());
    return thread.input.position;
}

// The desktop's threads search the chart after each feed: the next feed finds them ready.
void WaitUntilReady(std::initializer_list<const TSectorThread*> threads) {
    for (const TSectorThread* thread : threads)
        thread->WaitUntilReady();
}

class DesktopNavigationTest : public NavigationFixture {};

} // namespace

// The fix comes with the first update whose position, course and speed are all there, stays
// through a post of lost items (but nothing is fed from it) and goes with the staleness post.
TEST_F(DesktopNavigationTest, TheFixFollowsTheOwnVesselsPostsAndOnlyAWholeFixIsFed) {
    TECSDesktop& d = OpenDesktop();
    ASSERT_NE(g_sectorsWindow, nullptr);
    ASSERT_NE(g_safetySectorsThread, nullptr);
    const struct {
        const char* what;
        unsigned kind;
        DWORD lost;
        bool fix;
        bool fed;
    } steps[] = {
        {"changed items with the speed still lost: no fix", 0, OV_SPEED, false, false},
        {"a whole fix", 0, 0, true, true},
        {"the speed reported lost: the fix stays, nothing is fed", 1, OV_SPEED, true, false},
        {"position, course or speed stale: the fix goes", 2, OV_POSITION, false, false},
        {"a whole fix again", 0, 0, true, true},
    };
    double east = 0.0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Past the feeds' spacing, the vessel's items kept fresh half-way: a whole spacing without
        // an update would let the own-vessel staleness timer mark them lost on its own thread,
        // racing with this step's update.
        windows.Advance(TSectorFeeds::kSpacingMs / 2);
        TOwnVessel* master = TOwnVessel::Master();
        master->position.tick = master->course.tick = master->speed.tick = GetTickCount();
        windows.Advance(TSectorFeeds::kSpacingMs / 2 + 1);
        WaitUntilReady({g_safetySectorsThread, g_dangerSectorsThread, g_cautionObjectsThread});
        east += 1.0;
        const GeoPoint position = DemoPosition(east);
        const GeoPoint before = FedPosition(*g_safetySectorsThread);
        SetVessel({.position = position, .lost = step.lost});
        PostVessel(step.kind);
        EXPECT_EQ(d.HasFix(), step.fix);
        EXPECT_EQ(g_sectorsWindow->HasPosition(), step.fix) << "NO POSITION without a fix";
        EXPECT_EQ(FedPosition(*g_safetySectorsThread), step.fed ? position : before);
        if (step.fed) {
            EXPECT_EQ(FedPosition(*g_dangerSectorsThread), position);
            EXPECT_EQ(FedPosition(*g_cautionObjectsThread), position);
            EXPECT_EQ(g_sectorsWindow->GetCourse(), rad2nrm(0.5f));
        }
    }
    EXPECT_TRUE(boxes.empty());
}

namespace {

// A sector thread whose runs the test can hold: while held, a run stays in progress (not ready).
class THeldSectorThread final : public TSectorThread {
public:
    THeldSectorThread()
        : TSectorThread("held", TSectorCharts{*g_pv50Db, *g_chartCatalog, nullptr}, nullptr, 0, 0, 0) {
        StartWorker();
    }
    ~THeldSectorThread() override {
        Release();
        StopWorker();
    }
    void Hold() {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }
    // Waits until a run has started and is held, or until the thread is ready again.
    bool WaitUntil(bool ready) const {
        WaitUntilReady(ready);
        return IsReady() == ready;
    }

private:
    void Pass() override {
        {
            TCriticalSection::Lock lock(Lock());
            BeginRun();
        }
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_held; });
        }
        TCriticalSection::Lock lock(Lock());
        EndRun();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
};

} // namespace

// Each thread at most every 10 s; the danger thread only with the antigrounding alarm on, the
// caution thread always; a busy thread is skipped, the safety thread then waiting its next 10 s.
TEST_F(DesktopNavigationTest, EachSectorThreadIsFedAtMostEveryTenSecondsWhenOnAndReady) {
    ASSERT_NE(g_pv50Db, nullptr);
    THeldSectorThread safety, danger, caution;
    const TSectorFeeds::TThreads threads{&safety, &danger, &caution};
    TSectorSettings settings;
    settings.antigroundingOn = false;
    settings.safetyMinutes = 30;
    TSectorFeeds feeds;
    TOwnVesselRecord vessel;
    vessel.course.value = 1.0f;
    vessel.speed.value = 8.0f;
    const struct {
        const char* what;
        DWORD at;
        bool safetyBusy, cautionBusy;
        bool safetyFed, cautionFed;
    } updates[] = {
        {"the first update feeds at once", 1000, false, false, true, true},
        {"9 s later: nothing", 10000, false, false, false, false},
        {"10 s after the first feed: both again", 11001, false, false, true, true},
        {"due while both are busy: neither is fed", 21002, true, true, false, false},
        {"5 s on: the safety thread waits its 10 s, the caution thread is fed", 26002, false, false, false, true},
        {"10 s after the busy one: the safety thread again", 31003, false, false, true, false},
    };
    int step = 0;
    for (const auto& update : updates) {
        SCOPED_TRACE(update.what);
        vessel.position.value = DemoPosition(++step);
        const GeoPoint safetyBefore = FedPosition(safety), cautionBefore = FedPosition(caution);
        for (auto [thread, busy] : {std::pair{&safety, update.safetyBusy}, std::pair{&caution, update.cautionBusy}})
            if (busy) {
                thread->Hold();
                thread->Wake();
                ASSERT_TRUE(thread->WaitUntil(false));
            }
        feeds.Update(threads, vessel, 4.5, settings, update.at);
        EXPECT_EQ(FedPosition(safety), update.safetyFed ? vessel.position.value : safetyBefore);
        EXPECT_EQ(FedPosition(caution), update.cautionFed ? vessel.position.value : cautionBefore);
        EXPECT_EQ(FedPosition(danger), GeoPoint{}) << "antigrounding off: never fed";
        if (update.safetyFed) {
            TCriticalSection::Lock lock(safety.Lock());
            EXPECT_DOUBLE_EQ(safety.input.prognoseTimeH, 0.5);
            EXPECT_DOUBLE_EQ(safety.input.safetyDepthM, 4.5);
            EXPECT_DOUBLE_EQ(safety.input.speedKn, 8.0);
            EXPECT_FLOAT_EQ(static_cast<float>(safety.input.courseRad), 1.0f);
        }
        for (THeldSectorThread* thread : {&safety, &caution}) {
            thread->Release();
            ASSERT_TRUE(thread->WaitUntil(true));
        }
    }
}

// Course up follows the network's status only on windows in the full tracking mode (0x12B); the
// navigation thread's callback only posts.
TEST_F(DesktopNavigationTest, ANetworkEventTurnsOnlyFullyTrackingMapsCourseUp) {
    TECSDesktop& d = OpenDesktop();
    TMapWindow* map = d.GetFirstMapWindow();
    ASSERT_NE(map, nullptr);
    const struct {
        const char* what;
        std::uint32_t mode;
        DWORD status;
        bool courseUp;
    } cases[] = {
        {"tracking, status 1: course up", 0x12B, 1, true},
        {"tracking, status 0: north up", 0x12B | MapMode::CourseUp, 0, false},
        {"not following: unchanged", 0x12A, 1, false},
        {"no circles: unchanged", 0x02B | MapMode::CourseUp, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map->Mode = c.mode;
        NVS::TData* record = NVS::TData::Create(0x7ffe);
        ASSERT_NE(record, nullptr);
        record->status = c.status;
        d.NaviEventCallback(0x7ffe, record);
        record->Release();
        EXPECT_EQ(map->Mode, c.mode) << "nothing before the post is handled";
        windows.PumpUntilIdle();
        EXPECT_EQ((map->Mode & MapMode::CourseUp) != 0, c.courseUp);
    }
}

// The reset finishes and closes a running log and clears the fix, so that the next whole fix
// starts the log again; the maps release their vessel.
TEST_F(DesktopNavigationTest, TheResetEndsTheLogAndTheFixAndTheNextFixStartsAgain) {
    TECSDesktop& d = OpenDesktop();
    SetVessel({});
    PostVessel(0);
    ASSERT_TRUE(d.HasFix());
    d.StartVoyage(nullptr); // the stand-in dialog accepts: a log without route
    windows.PumpUntilIdle();
    ASSERT_NE(g_logBook, nullptr);
    ASSERT_TRUE(g_logBook->IsLogRunning());

    Navigation(0x7fff);
    EXPECT_FALSE(d.HasFix());
    ASSERT_NE(g_logBook, nullptr);
    EXPECT_FALSE(g_logBook->IsLogRunning());
    EXPECT_EQ(d.GetFirstMapWindow()->Vessel, nullptr);
    EXPECT_TRUE(boxes.empty());

    windows.Advance(TSectorFeeds::kSpacingMs + 1);
    SetVessel({});
    PostVessel(0);
    EXPECT_TRUE(d.HasFix());
    EXPECT_TRUE(g_logBook->IsLogRunning()) << "a logbook that is not logging starts with the fix";
}
