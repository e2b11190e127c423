/*
 * Rations own-vessel data to the three sector threads, with a separate time stamp for each. Update
 * tests Due, restarts the spacing with Take, and lets Feed pack the parameters; the safety thread
 * is stamped before its readiness is known, the other two only after.
 */
#include "src/SectorFeeds.h"

#include "src/SectorSettings.h"
#include "src/navigation/OwnVessel.h"
#include "src/safety/SectorThread.h"

namespace {

bool Due(DWORD now, const TSectorFeeds::TLastFeed& last) {
    // The comparison is strict: 10000 ms after the last feed is not yet due, 10001 is. Across a
    // wrap, from 0xffffff00 to 0x2800, the difference is 0x2900 or 10496 ms, which is due.
    return !last.fed || static_cast<DWORD>(now - last.tick) > TSectorFeeds::kSpacingMs;
}

void Take(TSectorFeeds::TLastFeed& last, DWORD now) {
    last.fed = true;
    last.tick = now;
}

void Feed(TSectorThread& thread, const TOwnVesselRecord& vessel, double draughtM, int minutes) {
    TSectorParams params;
    params.position = vessel.position.value;
    params.courseRad = vessel.course.value;
    params.speedKn = vessel.speed.value;
    // Dividing by 60.0 keeps the fraction: 15 minutes give 0.25 h, where integer division would
    // give 0.
    params.prognoseTimeH = minutes / 60.0;
    params.safetyDepthM = draughtM;
    thread.Feed(params);
}

// The danger and caution threads: only a ready thread takes the time.
void FeedWhenReady(TSectorThread* thread, bool on, TSectorFeeds::TLastFeed& last, const TOwnVesselRecord& vessel, double draughtM,
                   int minutes, DWORD now) {
    if (!on || thread == nullptr || !thread->IsReady() || !Due(now, last))
        return;
    Take(last, now);
    Feed(*thread, vessel, draughtM, minutes);
}

} // namespace

void TSectorFeeds::Update(const TThreads& threads, const TOwnVesselRecord& vessel, double draughtM,
                          const TSectorSettings& settings, DWORD now) {
    if (settings.safetySectorsShown && Due(now, m_lastSafety)) {
        Take(m_lastSafety, now);
        if (threads.safety != nullptr && threads.safety->IsReady())
            Feed(*threads.safety, vessel, draughtM, settings.safetyMinutes);
    }
    FeedWhenReady(threads.danger, settings.antigroundingOn, m_lastDanger, vessel, draughtM,
                  settings.antigroundingMinutes, now);
    FeedWhenReady(threads.caution, settings.cautionOn, m_lastCaution, vessel, draughtM, settings.cautionMinutes,
                  now);
}
