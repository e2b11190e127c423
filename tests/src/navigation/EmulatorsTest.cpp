/*
 * Drives the emulated own ship, the hand-steered ship and the emulated targets by calling Step
 * with chosen tick values, and checks what they publish against positions worked out by geodesy.
 * The fixture installs a manual clock and a fake window system, then registers one collector for
 * sources, targets and radar, so each test reads back the records its steps caused. Ticks are
 * milliseconds and the clock starts at 1000, which is therefore time zero for a ship built without
 * moving the clock. The last test alone lets an emulator run on its own thread in real time.
 */
#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "platform/win32/kernel/Clock.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/TargetEmulThread.h"
#include "src/navigation/VesselEmulThread.h"
#include "src/navigation/VesselManuThread.h"
#include "tests/src/navigation/FakeWindows.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using namespace NVS;

constexpr DWORD kHourMs = 3600000;
double Deg(double rad) {
    return rad * 180.0 / std::numbers::pi;
}

// IPC yields distance and bearing together; the bearing is declined with a null pointer. The
// result is the straight distance between the points, not the length of a sailed arc.
double DistanceNm(const GeoPoint& a, const GeoPoint& b) {
    double d = 0;
    IPC(a, b, &d, nullptr);
    return d;
}

// Sources are kept as pointers, valid only while their ship lives; target and radar payloads are
// copied and can be read at any time. The vectors keep the order of publication, which several
// tests check.
struct Sources {
    std::vector<TNaviSource*> seen;
    std::vector<TTargetParams> targets;
    std::vector<TRadarParams> radar;
    void OnData(DWORD key, TData* record) {
        if (key == NK_SOURCE)
            seen.push_back(record->Source());
        else if (key == NK_TARGET)
            targets.push_back(record->Payload<TTargetParams>());
        else if (key == NK_RADAR)
            radar.push_back(record->Payload<TRadarParams>());
    }
};

// The members are constructed before the constructor's body registers them, and the destructor's
// body unregisters the collector while it still exists.
class Emulator : public ::testing::Test {
protected:
    Emulator() {
        Clock::Install(&clock);
        for (DWORD key : {NK_SOURCE, NK_TARGET, NK_RADAR})
            RegisterClient(BindClient<&Sources::OnData>(&sources), key);
    }
    ~Emulator() override {
        UnregisterClient(BindClient<&Sources::OnData>(&sources), 0);
        Clock::Install(nullptr);
    }
    void RunKeys(TVesselManuThread& ship);
    ManualClock clock{1767225600LL * 1000000, 1000};
    Sources sources;
    FakeWindows windows;
};

TEST_F(Emulator, OwnShipSailsItsCircleToStarboard) {
    // The arguments are latitude, longitude, speed in knots, radius in miles and course in
    // degrees. Started manually, the ship moves when the test calls Step.
    auto created = TVesselEmulThread::Create(59.5, 10.5, 12, 10, 90, TThreadStart::Manual);
    ASSERT_TRUE(created.HasValue());
    auto ship = created.ReleaseValue();
    // GeoPoint takes the longitude first, the reverse of Create's order.
    const GeoPoint start{deg2nrm(10.5), deg2nrm(59.5)};
    double toCentre = 0, bearing = 0;
    IPC(start, ship->Centre(), &toCentre, &bearing);
    EXPECT_NEAR(toCentre, 10.0, 1e-5);
    EXPECT_NEAR(Deg(bearing), 180.0, 0.01); // due south of the start
    EXPECT_EQ(PrimaryAid(), &ship->gps);

    // Tick 1000 is the moment of construction, so no time has passed and the ship must still be at
    // its start.
    ship->Step(1000);
    EXPECT_NEAR(DistanceNm(ship->gps.params.position, start), 0, 1e-6);
    EXPECT_NEAR(Deg(ship->gps.params.courseRad), 90.0, 1e-4);
    EXPECT_EQ(ship->gps.params.valid, NP_POSITION | NP_COURSE | NP_SPEED | NP_TIME);
    EXPECT_EQ(sources.seen, (std::vector<TNaviSource*>{&ship->gps, &ship->gyro, &ship->log}));
    EXPECT_EQ(ship->gyro.params.headingRad, ship->gps.params.courseRad);
    // The log may differ from the true speed by up to a tenth, here 1.2 of 12 knots.
    EXPECT_NEAR(ship->log.params.logSpeedKn, 12.0, 1.2);
    ASSERT_EQ(sources.radar.size(), 1u);
    EXPECT_EQ(sources.radar[0].rangeNm, 16.0f);

    // The circumference is 2 * pi * 10 = 62.8 miles, divided by 12 knots.
    const double periodHours = 2 * std::numbers::pi * 10 / 12; // about 5.24 hours
    double previousCourse = 90;
    for (int quarter = 1; quarter <= 4; ++quarter) {
        // The time is counted from tick 1000. The first quarter is 1.309 hours or 4712388 ms,
        // which makes the tick 4713388.
        ship->Step(1000 + static_cast<DWORD>(quarter * periodHours / 4 * kHourMs));
        SCOPED_TRACE(quarter);
        EXPECT_NEAR(DistanceNm(ship->gps.params.position, ship->Centre()), 10.0, 1e-3);
        double course = Deg(ship->gps.params.courseRad);
        // Adding 360 before the remainder keeps the turn positive across north: from 270 to 0 it
        // is 0 - 270 + 360 = 90, and from 180 to 270 it is 450, which leaves 90.
        EXPECT_NEAR(std::fmod(course - previousCourse + 360, 360), 90.0, 0.01); // clockwise
        previousCourse = course;
    }
    EXPECT_NEAR(DistanceNm(ship->gps.params.position, start), 0, 1e-3); // round once
}

TEST_F(Emulator, OwnShipRefusesANonPositiveRadius) {
    for (double radius : {0.0, -3.0}) {
        auto created = TVesselEmulThread::Create(59.5, 10.5, 12, radius, 90, TThreadStart::Manual);
        ASSERT_FALSE(created.HasValue());
        EXPECT_NE(created.ErrorMessage().find("[EMUL_VESSEL]"), std::string::npos);
    }
}

TEST_F(Emulator, OwnShipTimeCountsFromItsConstruction) {
    // The tick must be set before Create, because the ship takes its time origin when it is
    // constructed.
    clock.SetTickCount(50000);
    auto created = TVesselEmulThread::Create(0, 0, 12, 10, 90, TThreadStart::Manual);
    ASSERT_TRUE(created.HasValue());
    auto ship = created.ReleaseValue();
    GeoPoint start{0, 0};
    ship->Step(50000 + kHourMs / 2); // half an hour at 12 knots: 6 miles of arc
    double chordNm = DistanceNm(ship->gps.params.position, start);
    // Six miles of arc on a radius of 10 is an angle of 0.6 rad, so the chord is 20 * sin(0.3) =
    // 5.91 miles, a little less than the distance sailed.
    EXPECT_NEAR(chordNm, 2 * 10 * std::sin(6.0 / 10 / 2), 1e-3);
}

TEST_F(Emulator, OwnShipSectorsBlinkEveryFourSeconds) {
    auto created = TVesselEmulThread::Create(0, 0, 12, 10, 90, TThreadStart::Manual);
    ASSERT_TRUE(created.HasValue());
    auto ship = created.ReleaseValue();
    for (DWORD t : {1000u, 3000u, 5500u, 7000u, 10000u})
        ship->Step(t);
    ASSERT_EQ(sources.radar.size(), 5u);
    std::vector<bool> lost;
    for (const auto& r : sources.radar)
        lost.push_back(r.lost != 0);
    // The ticks divided by 4000 give 0, 0, 1, 1 and 2, and the sectors are lost in the odd span.
    // Counting from the construction at tick 1000 gives the same spans.
    EXPECT_EQ(lost, (std::vector<bool>{false, false, true, true, false}));
}

TEST_F(Emulator, ManualShipKeysNeedAFocusedMapWindow) {
    auto ship = std::make_unique<TVesselManuThread>(59.5, 10.5, 0.05, 0.0005, TThreadStart::Manual);
    ASSERT_EQ(windows.keyProc, &TVesselManuThread::OnKeyboardHook); // hooked while a ship exists
    RunKeys(*ship);
    ship.reset();
    EXPECT_EQ(windows.keyProc, nullptr);
}

// The steps build on each other: every key starts from the speed and course the previous one left,
// so they cannot be reordered without new expected values.
void Emulator::RunKeys(TVesselManuThread& ship) {
    TVesselManuThread::SetFocusPredicate(nullptr);
    TVesselManuThread::OnKeyboardHook(0, 0x28, 1); // Down, but no map window has the focus
    EXPECT_FLOAT_EQ(ship.gps.params.speedKn, 0.05f);

    TVesselManuThread::SetFocusPredicate([] { return true; });
    // One press takes off more than the 0.05 knots left, so the speed stops at 0.
    TVesselManuThread::OnKeyboardHook(0, 0x28, 1);
    EXPECT_EQ(ship.gps.params.speedKn, 0.0f);      // not below 0
    TVesselManuThread::OnKeyboardHook(0, 0x25, 1); // Left wraps below north
    // The course was 0.0005 rad and one press takes off 0.001745329 rad, a tenth of a degree. The
    // result, -0.001245, becomes 6.28194 after adding a full turn.
    EXPECT_NEAR(ship.gps.params.courseRad, 2 * std::numbers::pi + 0.0005 - 0.001745329, 1e-6);
    // The low word of the hook's last argument is the repeat count, so this one call counts as
    // three presses of 0.1 knots.
    TVesselManuThread::OnKeyboardHook(0, 0x26, 3); // Up, repeat count 3
    EXPECT_NEAR(ship.gps.params.speedKn, 0.3f, 1e-6);
    // Bit 31 of the argument marks a key being released, and bit 29 in the next call marks Alt
    // held down.
    TVesselManuThread::OnKeyboardHook(0, 0x26, 0x80000001); // key up: ignored
    TVesselManuThread::OnKeyboardHook(0, 0x26, 0x20000001); // with Alt: ignored
    TVesselManuThread::OnKeyboardHook(3, 0x26, 1);          // not an action code
    EXPECT_NEAR(ship.gps.params.speedKn, 0.3f, 1e-6);

    TVesselManuThread::OnKeyboardHook(0, 0x50, 1); // P pauses the publications
    ship.Step(1000 + kHourMs);
    EXPECT_TRUE(sources.seen.empty());
    // One hour at 0.3 knots is 0.3 miles, covered although nothing was published.
    EXPECT_NEAR(DistanceNm(ship.gps.params.position, GeoPoint{deg2nrm(10.5), deg2nrm(59.5)}), 0.3,
                1e-3);                             // it kept moving inside
    TVesselManuThread::OnKeyboardHook(0, 0x70, 1); // F1 resumes
    ship.Step(1000 + kHourMs + 1000);
    EXPECT_EQ(sources.seen.size(), 1u);
    // The predicate is static and would otherwise stay in force for later tests.
    TVesselManuThread::SetFocusPredicate(nullptr);
}

TEST_F(Emulator, TargetsCircleAndAStoppedOneStaysPut) {
    std::vector<TTargetEmulThread::TEmulTarget> targets(2);
    targets[0].id = 1;
    targets[0].position = GeoPoint{deg2nrm(10.5), deg2nrm(59.5)};
    targets[0].speedKn = 0;
    targets[0].radiusNm = 1;
    targets[1].id = 2;
    // Both targets begin at the same point, so one start position serves to measure both.
    targets[1].position = targets[0].position;
    targets[1].speedKn = 6;
    targets[1].headingRad = std::numbers::pi;
    targets[1].radiusNm = 1;
    TTargetEmulThread emulator(targets, TThreadStart::Manual);
    const GeoPoint start = targets[0].position;
    for (DWORD t = 1000; t <= 3000; t += 1000)
        emulator.Step(t);
    // Two targets in three steps make six records. They come in list order, so the even indexes
    // belong to the stopped target.
    ASSERT_EQ(sources.targets.size(), 6u);
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(sources.targets[i].id, 1u);
        EXPECT_NEAR(DistanceNm(sources.targets[i].position, start), 0, 1e-6);
        EXPECT_EQ(std::string(sources.targets[i].source), "EMUTRGS");
        EXPECT_EQ(sources.targets[i].vector, 1u);
    }
    // The circle of 2 * pi miles takes 1.047 hours at 6 knots, and half of it 1884955 ms. The ship
    // is then opposite its start, one diameter or 2 miles away.
    emulator.Step(1000 + static_cast<DWORD>(2 * std::numbers::pi / 6 / 2 * kHourMs)); // half a circle
    EXPECT_NEAR(DistanceNm(sources.targets.back().position, start), 2.0, 1e-3);
}

// A thread that only counts its timer calls.
class Probe final : public TNaviThread {
public:
    // The odd period of 777 ms lets FireTimers pick out this thread's timer.
    Probe() : TNaviThread("PROBE") { SetPeriod(777); }
    void OnTimer(UINT, UINT_PTR, DWORD) override { ++calls; }
    int calls = 0;

private:
    int Run() override { return 0; }
};

TEST_F(Emulator, TimerCallsGoToTheirThreadUnlessItIsDisabled) {
    Probe probe;
    windows.FireTimers(777, 1);
    EXPECT_EQ(probe.calls, 1);
    probe.SetDisabled(true);
    windows.FireTimers(777, 2);
    EXPECT_EQ(probe.calls, 1);
    // The id matches no thread, and the call must simply return; 0x113 is WM_TIMER.
    NaviTimerProc(nullptr, 0x113, 999999, 3); // a timer no thread owns
}

// The count is raised on the emulator's thread and read on the test's, hence the atomic.
struct Counter {
    std::atomic<int> count{0};
    void OnData(DWORD, TData*) { ++count; }
};

TEST(EmulatorThread, RunningEmulatorPublishesOnItsOwnThread) {
    // Declared before the ship, so it is still installed when the ship goes and its timer is
    // stopped.
    FakeWindows windows;
    Counter counter;
    RegisterClient(BindClient<&Counter::OnData>(&counter), NK_RADAR);
    auto created = TVesselEmulThread::Create(0, 0, 12, 10, 90); // kicked at once
    ASSERT_TRUE(created.HasValue());
    auto ship = created.ReleaseValue();
    EXPECT_EQ(windows.TimerCount(), 1u);
    // Waits for the first radar record, but for at most 2000 short sleeps, so that a thread that
    // never publishes fails the test instead of hanging it.
    for (int i = 0; i < 2000 && counter.count == 0; ++i)
        Sleep(1);
    int before = counter.count;
    windows.FireTimers(3000, GetTickCount()); // a pulse wakes it again (if it is waiting)
    ship.reset();                             // stops promptly, timer killed
    EXPECT_GE(before, 1);
    EXPECT_EQ(windows.TimerCount(), 0u);
    UnregisterClient(BindClient<&Counter::OnData>(&counter), 0);
}

} // namespace
