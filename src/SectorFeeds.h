// The desktop's feeds of the three sector threads: on each own-vessel update with a fix, each
// thread that is switched on and ready gets the vessel's position, course and speed over ground,
// its look-ahead and the draught, at most once every 10 s. The safety thread's spacing counts
// from every due update, whether or not the thread was ready then; the danger and caution threads
// are asked whether they are ready first. A thread never fed is due, so the first update feeds
// every ready thread at once, however soon after the start of the tick count it comes.
#pragma once

#include "platform/win32/WinTypes.h"

class TSectorThread;
struct TOwnVesselRecord;
struct TSectorSettings;

class TSectorFeeds {
public:
    static constexpr DWORD kSpacingMs = 10000;

    // Null threads are not fed.
    struct TThreads {
        TSectorThread* safety = nullptr;
        TSectorThread* danger = nullptr;
        TSectorThread* caution = nullptr;
    };

    // now: GetTickCount of the update (differences are taken unsigned, so the count may wrap).
    void Update(const TThreads& threads, const TOwnVesselRecord& vessel, double draughtM,
                const TSectorSettings& settings, DWORD now);

    // The tick of a thread's last feed.
    struct TLastFeed {
        bool fed = false;
        DWORD tick = 0;
    };

private:
    TLastFeed m_lastSafety, m_lastDanger, m_lastCaution;
};
