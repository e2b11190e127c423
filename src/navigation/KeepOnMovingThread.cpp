/*
 * Extrapolates the last good fix of the primary aid along its course and drift. The navigation
 * server's callback, OnNaviData, stores each new fix in base and estimates the drift from how far
 * the previous prediction missed it; Step copies base, computes the position for its tick and
 * publishes it through output. The two sides share base under its lock. The thread's own disabled
 * flag holds back publishing from a reset until the next good fix.
 */
#include "src/navigation/KeepOnMovingThread.h"

#include "engine/geo/Geodesy.h"
#include "platform/win32/kernel/Clock.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"

#include <mutex>

namespace NVS {

namespace {
constexpr DWORD kFix = NP_POSITION | NP_COURSE | NP_SPEED;
constexpr DWORD kDrift = NP_DRIFTSET | NP_DRIFTRATE;
constexpr double kMsPerHour = 3600000.0;
} // namespace

TKeepOnMovingThread::TKeepOnMovingThread(UINT periodMs, DWORD carryLimitMs, TThreadStart start)
    : TPacedNaviThread("KOM"), m_carryLimitMs(carryLimitMs) {
    base.params.positionTick = GetTickCount();
    if (start == TThreadStart::Running) {
        SetPeriod(periodMs);
        Start();
    }
    RegisterClient(BindClient<&TKeepOnMovingThread::OnNaviData>(this), NK_SOURCE);
    RegisterClient(BindClient<&TKeepOnMovingThread::OnNaviData>(this), NK_RESET);
}

TKeepOnMovingThread::~TKeepOnMovingThread() {
    UnregisterClient(BindClient<&TKeepOnMovingThread::OnNaviData>(this), 0);
    StopThread();
}

void TKeepOnMovingThread::OnNaviData(DWORD key, TData* record) {
    if (key == NK_RESET) {
        std::lock_guard guard(output.Locker());
        SetDisabled(true); // paused until the next good primary fix
        return;
    }
    TNaviSource* s = key == NK_SOURCE ? record->Source() : nullptr;
    // Skipping output keeps a carried position from becoming the base of the next one.
    if (!s || s == &output || s != PrimaryAid())
        return;
    std::lock_guard sourceGuard(s->Locker());
    const TNaviParams& fix = s->params;
    if (!fix.HasGood(kFix))
        return;
    {
        std::lock_guard baseGuard(base.Locker());
        TNaviParams& b = base.params;
        // The old drift is dropped first, so a fix that gives no believable rate leaves none
        // rather than a stale one.
        b.valid &= ~kDrift;
        b.driftRateKn = 0;
        b.driftSetRad = 0;
        std::int32_t dt = TickDelta(fix.positionTick, b.positionTick);
        // Needs an earlier fix and a later tick; a repeated tick would make the hours below zero
        // and the rate a division by it.
        if (b.HasValid(kFix) && dt > 0) {
            GeoPoint predicted;
            double hours = dt / kMsPerHour;
            DPC(b.position, &predicted, b.courseRad, b.speedKn * hours);
            if (!(predicted == fix.position)) {
                double distNm = 0, directionRad = 0;
                IPC(predicted, fix.position, &distNm, &directionRad);
                // A miss of 0.002 nm after 2000 ms is 3.6 kn and is kept; 0.01 nm in the same time
                // is 18 kn and is dropped.
                double rate = distNm / hours;
                if (rate > 0 && rate <= kMaxDriftKn) {
                    b.driftRateKn = static_cast<float>(rate);
                    b.driftSetRad = static_cast<float>(directionRad);
                    b.valid |= kDrift;
                }
            }
        }
        b.position = fix.position;
        b.positionTick = fix.positionTick;
        b.courseRad = fix.courseRad;
        b.speedKn = fix.speedKn;
        b.correction = fix.correction;
        b.valid |= kFix;
    }
    SetDisabled(false);
}

void TKeepOnMovingThread::Step(DWORD now) {
    TNaviParams b;
    {
        std::lock_guard guard(base.Locker());
        b = base.params;
    }
    if (!b.HasValid(kFix))
        return;
    std::int32_t sinceFixMs = TickDelta(now, b.positionTick);
    if (sinceFixMs > static_cast<std::int32_t>(m_carryLimitMs)) {
        // The fix is too old to carry: the own position goes lost at once, reported once.
        bool report;
        {
            std::lock_guard guard(output.Locker());
            // Marking the items lost makes HasGood false on the next step, which is what limits
            // the report to one.
            report = output.params.HasGood(kFix);
            if (report)
                output.params.lost |= kFix;
        }
        if (report && !IsDisabled() && !output.IsDisabled())
            PublishSource(&output);
        return;
    }
    // A fix may be stamped later than now; it is then taken as it stands, not carried backwards.
    // At 12 kn, 30000 ms give 0.1 nm.
    double hours = std::max(0, sinceFixMs) / kMsPerHour;
    GeoPoint p;
    DPC(b.position, &p, b.courseRad, b.speedKn * hours);
    if (b.HasValid(kDrift) && b.driftRateKn != 0)
        DPC(p, &p, b.driftSetRad, b.driftRateKn * hours);
    {
        std::lock_guard guard(output.Locker());
        // Course and speed are the ones the position is carried with, so that the own vessel
        // keeps a whole fix while it is carried.
        TNaviParams& o = output.params;
        o.position = p;
        o.courseRad = b.courseRad;
        o.speedKn = b.speedKn;
        o.valid |= kFix;
        o.lost &= ~kFix;
        o.positionTick = o.courseTick = o.speedTick = now;
        o.correction = b.correction;
    }
    if (!IsDisabled() && !output.IsDisabled())
        PublishSource(&output);
}

} // namespace NVS
