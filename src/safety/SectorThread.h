// What the three sector threads share: the input block the desktop writes, the ready flag, the
// results of the last run, and the steps of a run (find the chart, build the sector, search it,
// post the result to the window).
//
// Protocol: the desktop feeds a thread only while it is ready, at most every 10 s: under Lock()
// it writes `input`, clears ready and wakes the thread (Feed does all three). A run takes the
// lock for its whole length, clears ready, replaces the results, sets ready again, releases the
// lock and posts (message, wParam, lParam) to the window. Every pass ends ready, whether or not
// it searched. The desktop reads the results under the lock.
#pragma once

#include "engine/geo/GeoCover.h"
#include "engine/geo/GeoPoint.h"
#include "engine/geo/GeoPolygone.h"
#include "platform/win32/WinTypes.h"
#include "src/safety/DangerObject.h"
#include "src/safety/DangerSearch.h"
#include "src/safety/WakeableThread.h"

#include <atomic>
#include <string>
#include <vector>

class TChartCatalog;
class TGeoDatabase;
class TGeoDb;

// The input of one run, written by the desktop under the thread's lock.
struct TSectorParams {
    GeoPoint position{};
    double courseRad = 0.0;     // course over ground, true
    double speedKn = 0.0;       // speed over ground
    double prognoseTimeH = 0.0; // look-ahead time (the desktop's minutes / 60)
    double safetyDepthM = 0.0;  // the vessel's draught
};

// The charts a sector thread searches: the chart database with its catalogue, and the mariner
// objects (null: none). They outlive the thread (the application keeps them for the program's
// life; the desktop deletes its threads first).
struct TSectorCharts {
    TGeoDb& chartDb;
    const TChartCatalog& catalog;
    TGeoDatabase* marinerDb = nullptr;
};

// How the last run went.
enum class TSectorOutcome {
    NotRun,   // no run yet
    Searched, // the sector was searched on the most detailed chart at the position
    NoChart,  // no chart cell covers the position: nothing was searched
    NoReach,  // the reach (speed x time) is below kMinSectorReachNm: nothing was searched
    Unread,   // a chart cell in the sector could not be read (unreadCells): its water is unknown
};

class TSectorThread : public TWakeableThread {
public:
    // Writes the input under the lock, clears ready and starts a run.
    void Feed(const TSectorParams& params);
    // True while no run is in progress or fed and yet to begin; read by the desktop before it
    // takes the lock.
    bool IsReady() const { return m_ready.load(); }
    // Blocks until IsReady() is ready (a feed, a run's start or its end wakes it): after a Feed,
    // WaitUntilReady() returns once that feed's run has ended.
    void WaitUntilReady(bool ready = true) const {
        for (bool now = m_ready.load(); now != ready; now = m_ready.load())
            m_ready.wait(now);
    }

    // Written under Lock() by the desktop.
    TSectorParams input;

    // The results of the last run, read under Lock(). The dangers, sector polygon and bearings
    // are empty unless the run searched.
    TDangerObjectList dangers;
    TGeoPolygone sector;
    GeoCover bearings; // union of the dangers' bearing intervals (normalized angles)
    std::vector<std::string> unreadCells; // names of the damaged cells the search met
    TSectorOutcome outcome = TSectorOutcome::NotRun;
    // Whether the last run searched the water ahead; recomputed by every run, so water that was
    // not searched is never shown as clear.
    bool IsValid() const { return outcome == TSectorOutcome::Searched; }

protected:
    // window: the window that receives (message, wParam, lParam) after each run; null for none.
    TSectorThread(std::string name, const TSectorCharts& charts, HWND window, UINT message, WPARAM wParam,
                  LPARAM lParam);

    using TBuildSector = void (*)(TGeoPolygone&, const GeoPoint&, double courseRad, double speedKn,
                                  double prognoseTimeH);
    // Under the lock: clears ready and the results.
    void BeginRun();
    // Under the lock: finds the chart and builds the sector; sets outcome and, when the sector is to
    // be searched, the search's scale. False when nothing is to be searched.
    bool PrepareSearch(TBuildSector build, unsigned long& scale);
    // Searches the sector into the danger list and gathers the bearings.
    void Search(const TChartQueryFormula& formula, unsigned long scale, const TDangerClassTable* classes,
                TDangerCallback callback);
    // Under the lock: sets ready.
    void EndRun() {
        m_ready.store(true);
        m_ready.notify_all();
    }
    // After the lock was released: posts the result message.
    void PostResult() const;

private:
    TSectorCharts m_charts;
    HWND m_window;
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    std::atomic<bool> m_ready{true};
};
