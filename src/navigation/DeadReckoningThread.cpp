/*
 * Moves a position forward from its last fix by heading, log speed and drift. OnNaviData gathers
 * the inputs into base as the mode mask allows; Step works on a snapshot of base, writes the
 * result to output and publishes it. That publication returns through OnNaviData, which makes the
 * new position the next base, so each step normally covers only the time since the one before.
 */
#include "src/navigation/DeadReckoningThread.h"

#include "engine/geo/Geodesy.h"
#include "platform/win32/kernel/Clock.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"

#include <mutex>

namespace NVS {

namespace {
std::atomic<TDeadReckoningThread*> s_first{nullptr};
constexpr DWORD kMotion = NP_HEADING | NP_LOGSPEED | NP_DRIFTSET | NP_DRIFTRATE;
constexpr DWORD kFix = NP_POSITION | NP_COURSE | NP_SPEED;
// An automatic input whose sensor has been silent this long is lost, as the own vessel's items are.
constexpr std::int32_t kInputStaleMs = 10000;

// Motion needs a direction with its speed: heading with log speed, or drift set with rate.
bool CanReckon(const TNaviParams& b) {
    return b.HasValid(NP_HEADING | NP_LOGSPEED) || b.HasValid(NP_DRIFTSET | NP_DRIFTRATE);
}
} // namespace

TDeadReckoningThread* TDeadReckoningThread::First() {
    return s_first.load();
}

TDeadReckoningThread::TDeadReckoningThread(UINT periodMs, TThreadStart start) : TPacedNaviThread("DRK") {
    base.params.positionTick = GetTickCount();
    TDeadReckoningThread* none = nullptr;
    // Succeeds only while no thread is registered, so a second instance leaves the first in place.
    s_first.compare_exchange_strong(none, this);
    if (start == TThreadStart::Running) {
        SetPeriod(periodMs);
        Start();
    }
    RegisterClient(BindClient<&TDeadReckoningThread::OnNaviData>(this), NK_SOURCE);
}

TDeadReckoningThread::~TDeadReckoningThread() {
    // Callbacks end before the thread is stopped and the members they use are destroyed.
    UnregisterClient(BindClient<&TDeadReckoningThread::OnNaviData>(this), 0);
    StopThread();
    TDeadReckoningThread* self = this;
    // Clears the pointer only if it names this object; destroying a later instance does not hide
    // the first.
    s_first.compare_exchange_strong(self, nullptr);
}

void TDeadReckoningThread::OnNaviData(DWORD key, TData* record) {
    TNaviSource* s = key == NK_SOURCE ? record->Source() : nullptr;
    if (!s)
        return;
    std::lock_guard sourceGuard(s->Locker());
    const TNaviParams& p = s->params;
    // The thread's own result becomes the new starting point whatever the mode mask says, even
    // when every input is manual.
    if (s == &output) {
        if (!(p.valid & NP_POSITION))
            return;
        std::lock_guard baseGuard(base.Locker());
        base.params.position = p.position;
        base.params.positionTick = p.positionTick;
        base.params.correction = p.correction;
        base.params.valid |= NP_POSITION;
        return;
    }
    DWORD mode = modeMask.load();
    if (mode == 0)
        return;
    std::lock_guard baseGuard(base.Locker());
    TNaviParams& b = base.params;
    if ((mode & NP_POSITION) && s == PrimaryAid() && p.HasGood(NP_POSITION)) {
        b.position = p.position;
        b.positionTick = p.positionTick;
        b.correction = p.correction;
        b.valid |= NP_POSITION;
    }
    // A virtual source can supply a position, as the primary aid above, but never motion.
    if (s->id.code == TALKER_VIRTUAL)
        return;
    for (DWORD bit : {NP_HEADING, NP_LOGSPEED, NP_DRIFTSET, NP_DRIFTRATE}) {
        if (!(mode & bit) || !p.HasGood(bit))
            continue;
        *b.FloatItem(bit) = *p.FloatItem(bit);
        *b.ItemTick(bit) = *p.ItemTick(bit);
        b.valid |= bit;
    }
}

void TDeadReckoningThread::Step(DWORD now) {
    TNaviParams b;
    const DWORD mode = modeMask.load();
    {
        std::lock_guard guard(base.Locker());
        // Only automatic inputs expire: at 10000 ms one is still used, at 10001 it is dropped.
        // Manual values have no sensor to refresh them and stay.
        for (DWORD bit : {NP_HEADING, NP_LOGSPEED, NP_DRIFTSET, NP_DRIFTRATE})
            if ((mode & bit) && (base.params.valid & bit) &&
                TickDelta(now, *base.params.ItemTick(bit)) > kInputStaleMs)
                base.params.valid &= ~bit;
        // The snapshot lets the geodesy run without holding the lock.
        b = base.params;
    }
    if (!(b.valid & NP_POSITION))
        return; // no real position to start from
    if (!CanReckon(b)) {
        // Its inputs went silent: a position that no longer moves is no reckoning. Reported lost
        // once, so that the own vessel loses it at once.
        bool report;
        {
            std::lock_guard guard(output.Locker());
            TNaviParams& o = output.params;
            report = o.HasGood(kFix);
            if (report)
                o.lost |= o.valid & (kFix | NP_HEADING | NP_LOGSPEED);
        }
        if (report && !output.IsDisabled())
            PublishSource(&output);
        return;
    }
    // A tick later than now counts as no elapsed time instead of running backwards. At 18 kn a
    // step of 2000 ms covers 0.01 nautical miles.
    double hours = std::max(0, TickDelta(now, b.positionTick)) / 3600000.0;
    GeoPoint p = b.position;
    if (b.HasValid(NP_HEADING | NP_LOGSPEED) && b.logSpeedKn != 0)
        DPC(p, &p, b.headingRad, b.logSpeedKn * hours);
    // Starts from the end of the log run, so the two legs add up.
    if (b.HasValid(NP_DRIFTSET | NP_DRIFTRATE) && b.driftRateKn != 0)
        DPC(p, &p, b.driftSetRad, b.driftRateKn * hours);
    double courseRad = 0, speedKn = 0;
    // Course and speed come from the whole displacement: 6 kn north with 8 kn of drift east gives
    // about 10 kn on 053 degrees. Without movement there is no direction, and without elapsed time
    // the division would fail, so both stay 0.
    if (!(p == b.position) && hours > 0) {
        double distNm = 0;
        IPC(b.position, p, &distNm, &courseRad);
        speedKn = distNm / hours;
    }
    {
        std::lock_guard guard(output.Locker());
        TNaviParams& o = output.params;
        o.valid |= NP_POSITION | NP_COURSE | NP_SPEED | NP_TIME;
        o.lost &= ~kFix;
        o.position = p;
        o.courseRad = static_cast<float>(courseRad);
        o.speedKn = static_cast<float>(speedKn);
        o.positionTick = o.courseTick = o.speedTick = o.timeTick = now;
        o.time = CurrentTimeValue();
        o.correction = b.correction;
        // Heading and log speed are passed on only while this output is the primary aid; otherwise
        // their bits are cleared.
        bool primary = PrimaryAid() == &output;
        for (DWORD bit : {NP_HEADING, NP_LOGSPEED}) {
            if (primary && (b.valid & bit)) {
                *o.FloatItem(bit) = *b.FloatItem(bit);
                // A sensor's value keeps its sensor's tick, so that it goes stale with it; one
                // typed in the dialog stays fresh.
                *o.ItemTick(bit) = (mode & bit) ? *b.ItemTick(bit) : now;
                o.valid |= bit;
                o.lost &= ~bit;
            } else if (primary && o.HasGood(bit)) {
                o.lost |= bit; // its sensor went silent: reported lost once
            } else {
                o.valid &= ~bit;
                o.lost &= ~bit;
            }
        }
    }
    // Outside the lock, because the publication comes back to OnNaviData, which locks output
    // again.
    if (!output.IsDisabled())
        PublishSource(&output);
}

} // namespace NVS
