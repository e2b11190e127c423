// The process-wide objects of the application: made by TZevApplication::Initialize in a fixed
// order, deleted by TZevApplication::Shutdown in reverse, and read by every subsystem. Each is
// null (or false) before start-up and after shut-down. The route database and the autopilot
// keep their pointers in their own modules (g_routeDb, g_autoPilot) and are set from here too.
#pragma once

#include "src/apilot/AutoPilot.h"
#include "src/rps/RouteDb.h"

#include <atomic>

class TChartCatalog;
class TGdbDictionary;
class TGeoDatabase;
class TGeoPresentation;
class TLogBook;
class TPresLib;
class TPv50Db;
class TPv50Dictionary;
class TRouteDbDictionary;
class TZevApplication;

extern TZevApplication* g_application;

// The chart: dictionary "PV50", presentation "ROV1Pres", database and catalogue of the chart root.
extern TPv50Dictionary* g_pv50Dictionary;
extern TPresLib* g_pv50Presentation;
extern TPv50Db* g_pv50Db;
extern TChartCatalog* g_chartCatalog;

// The routes: dictionary "RouteDbDictionary" and its presentation (g_routeDb is the database).
extern TRouteDbDictionary* g_routeDictionary;
extern TPresLib* g_routePresentation;

// The current logbook, which the desktop's voyage actions make and end on the GUI thread. The map
// painters read it while they draw the track, so it is handed over atomically: a painter sees
// the logbook whole, with what was done to it before it was set, or none.
class TCurrentLogBook {
public:
    TCurrentLogBook& operator=(TLogBook* logbook) {
        m_logbook.store(logbook, std::memory_order_release);
        return *this;
    }
    operator TLogBook*() const { return m_logbook.load(std::memory_order_acquire); }
    TLogBook* operator->() const { return *this; }

private:
    std::atomic<TLogBook*> m_logbook{nullptr};
};

// The logbooks' dictionary (a TLogBook::TDictionary) and its presentation; the current logbook.
extern TGdbDictionary* g_logBookDictionary;
extern TPresLib* g_logBookPresentation;
extern TCurrentLogBook g_logBook;

// The mariner objects: database "MarinersDb" over the routes directory and its presentation.
extern TGeoDatabase* g_marinerDb;
extern TGeoPresentation* g_marinerPresentation;

// TD_LoadDataFiles succeeded: shut-down then releases the tide data.
extern bool g_tidesLoaded;

// The desktop's process-wide windows and threads: each made by the desktop's set-up (the route
// monitoring window at voyage start) and null once the desktop has deleted it.
class TCautionObjectsThread;
class TDangerSectorsThread;
class TNavRMWin;
class TSafetySectorsThread;
class TSectorsWindow;
class TWindow;
extern TSafetySectorsThread* g_safetySectorsThread;
extern TDangerSectorsThread* g_dangerSectorsThread;
extern TCautionObjectsThread* g_cautionObjectsThread;
extern TSectorsWindow* g_sectorsWindow;
extern TWindow* g_navSensorsWindow; // the navigation sensors window, below which dialogs are placed
extern TNavRMWin* g_navRMWin;
