/*
 * Moves a hand-steered ship by dead reckoning. The keyboard hook passes a key to each listed
 * ship's OnKey, which edits the GPS parameters and kicks the thread; Step then carries the
 * position on from its last tick and publishes it. The source's lock guards the parameters shared
 * by the two paths, while a separate lock guards the list of ships. The first ship installs the
 * hook and the last one removes it.
 */
#include "src/navigation/VesselManuThread.h"

#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "platform/win32/kernel/Clock.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NaviWindows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace NVS {

namespace {
constexpr WPARAM kVkF1 = 0x70, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkP = 0x50;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kCourseStepRad = 0.001745329; // 0.1 degree
constexpr float kSpeedStepKn = 0.1f;

std::mutex s_shipsLock;
std::vector<TVesselManuThread*> s_ships; // newest first
std::atomic<TFocusPredicate> s_focus{nullptr};
} // namespace

TVesselManuThread::TVesselManuThread(double latDeg, double lonDeg, double speedKn, double courseRad,
                                     TThreadStart start)
    : TPacedNaviThread("MAN") {
    DWORD now = GetTickCount();
    TNaviParams& p = gps.params;
    p.position = GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)};
    p.courseRad = static_cast<float>(courseRad);
    p.speedKn = static_cast<float>(speedKn);
    p.valid = NP_POSITION | NP_COURSE | NP_SPEED;
    // The first Step measures from this tick, so the time between construction and that Step is
    // sailed as well.
    p.positionTick = p.courseTick = p.speedTick = now;
    {
        std::lock_guard guard(s_shipsLock);
        // The hook belongs to the constructing thread, the GUI thread, and lives while ships do.
        if (s_ships.empty())
            NaviWindowSystem().InstallKeyboardHook(OnKeyboardHook);
        s_ships.insert(s_ships.begin(), this);
    }
    SetPrimaryAidByName("GPS");
    if (start == TThreadStart::Running) {
        SetPeriod(3000);
        Start();
    }
}

TVesselManuThread::~TVesselManuThread() {
    // Stopped before the list lock is taken, while gps is still alive for a Step in progress. Once
    // erased under the lock, the ship can't be reached by the hook.
    StopThread();
    std::lock_guard guard(s_shipsLock);
    std::erase(s_ships, this);
    if (s_ships.empty())
        NaviWindowSystem().RemoveKeyboardHook();
}

void TVesselManuThread::SetFocusPredicate(TFocusPredicate predicate) {
    s_focus.store(predicate);
}

void TVesselManuThread::OnKeyboardHook(int code, WPARAM virtualKey, LPARAM keyData) {
    // Held for the whole walk, so no ship can leave the list and be destroyed while its OnKey
    // runs.
    std::lock_guard guard(s_shipsLock);
    for (TVesselManuThread* ship : s_ships)
        ship->OnKey(code, virtualKey, keyData);
}

void TVesselManuThread::OnKey(int code, WPARAM virtualKey, LPARAM keyData) {
    const auto data = static_cast<DWORD>(keyData);
    // Bit 31 marks a key release and bit 29 a key pressed with Alt; both are ignored. A nonzero
    // hook code is dropped as well, so a message that is merely peeked at does not count twice.
    if (code != 0 || (data & 0x80000000) || (data & 0x20000000))
        return;
    // Loaded once, so that the pointer tested is the pointer called.
    TFocusPredicate focus = s_focus.load();
    if (!focus || !focus())
        return;
    if (virtualKey != kVkUp && virtualKey != kVkDown && virtualKey != kVkLeft && virtualKey != kVkRight &&
        virtualKey != kVkP && virtualKey != kVkF1)
        return;
    // Windows may fold a held key into one message with a repeat count: a count of 5 changes the
    // speed by 0.5 knots or the course by 0.5 degrees.
    const int repeat = static_cast<int>(data & 0xFFFF);
    {
        std::lock_guard guard(gps.Locker());
        TNaviParams& p = gps.params;
        DWORD now = GetTickCount();
        if (virtualKey == kVkP || virtualKey == kVkF1) {
            gps.SetDisabled(!gps.IsDisabled());
            // Leaves without a kick, so a pause or its end shows at the next regular wake-up.
            return;
        }
        if (virtualKey == kVkUp || virtualKey == kVkDown) {
            float step = kSpeedStepKn * static_cast<float>(repeat);
            // The speed stops at 0 and never turns astern: 0.3 knots less a step of 0.5 gives 0.
            p.speedKn = std::max(0.0f, p.speedKn + (virtualKey == kVkUp ? step : -step));
            p.speedTick = now;
        } else {
            double step = kCourseStepRad * repeat * (virtualKey == kVkRight ? 1 : -1);
            // One step to port from north gives a negative remainder, which the next line lifts to
            // about 359.9 degrees.
            double course = std::fmod(p.courseRad + step, kTwoPi);
            p.courseRad = static_cast<float>(course < 0 ? course + kTwoPi : course);
            p.courseTick = now;
        }
    }
    // Kicked after the lock is released, since Step needs the same lock.
    Kick();
}

void TVesselManuThread::Step(DWORD now) {
    {
        std::lock_guard guard(gps.Locker());
        TNaviParams& p = gps.params;
        if (p.HasValid(NP_POSITION | NP_COURSE | NP_SPEED)) {
            // A tick older than the last position counts as no time, so the ship never runs
            // backwards. At 12 knots, 3000 ms gives 0.01 NM.
            double hours = std::max(0, TickDelta(now, p.positionTick)) / 3600000.0;
            DPC(p.position, &p.position, p.courseRad, p.speedKn * hours);
            p.valid |= NP_POSITION | NP_COURSE | NP_SPEED | NP_TIME;
            p.positionTick = p.courseTick = p.speedTick = p.timeTick = now;
            p.time = CurrentTimeValue();
        }
    }
    if (!gps.IsDisabled())
        PublishSource(&gps); // a paused ship keeps moving inside but publishes nothing
}

} // namespace NVS
