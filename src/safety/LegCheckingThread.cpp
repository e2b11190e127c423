/*
 * Checks one leg against the dangers of one chart level at a time. The dialog's calls set the leg,
 * level and request under the lock and set the event; the worker wakes, takes the same lock and
 * keeps it through the search until the result is posted. The abort flag is the one signal that
 * reaches the worker during a check, because it is atomic and needs no lock. Results are
 * meaningful only while m_levelDone is true, and SetLeg must come before StartCheck for there to
 * be a corridor to search.
 */
#include "src/safety/LegCheckingThread.h"

#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GeoDb.h"
#include "platform/classlib/StartupTable.h"
#include "platform/classlib/TPointer.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "src/VesselShape.h"
#include "src/safety/DangerClassRules.h"
#include "src/safety/DangerSearch.h"

#include <algorithm>

namespace {

// All display categories, category 8 (dangers), the parts of complex objects, no meta objects,
// in drawing-priority order, every class.
const TChartQueryFormula& LegCheckFormula() {
    // Static because the search description keeps only a reference to it.
    static const TChartQueryFormula formula{.Kind = 0,
                                            .Contents = -1,
                                            .Category = 8,
                                            .Complex = 0,
                                            .Meta = 0,
                                            .Ordered = 1,
                                            .ClassCount = 0,
                                            .Classes = nullptr,
                                            .Reserved = {}};
    return formula;
}

TPointer<TLegCheckingThread> s_program;

} // namespace

TLegCheckingThread::TLegCheckingThread(TGeoDb& chartDb) : TThread("leg check"), m_chartDb(chartDb) {
    Start();
    SetPriority(BelowNormal);
}

TLegCheckingThread::~TLegCheckingThread() {
    // The order matters: the end request and the abort flag are set before the event, so the
    // worker, whether searching or waiting, finds them as soon as it looks. The raised priority
    // keeps a below-normal thread from holding up this wait.
    Terminate();
    m_abort.store(1, std::memory_order_release); // a running check need not finish
    SetPriority(Highest);
    m_event.Set();
    WaitForExit(INFINITE);
    m_dangers.Flush();
}

// The caller holds the lock; otherwise the worker could be filling the list while it is flushed.
void TLegCheckingThread::DropCheck() {
    m_requested = false;
    m_levelDone = false;
    m_event.Reset();
    m_dangers.Flush();
}

void TLegCheckingThread::Stop() {
    // Set before taking the lock: the worker holds it for a whole check, so setting the flag
    // afterwards would mean waiting for the full search.
    m_abort.store(1, std::memory_order_release);
    SetPriority(Highest);
    TCriticalSection::Lock lock(m_lock);
    SetPriority(BelowNormal);
    // Cleared only once the lock is held, when no check can be running; clearing it earlier could
    // let the running check miss it.
    m_abort.store(0, std::memory_order_release);
    DropCheck();
}

bool TLegCheckingThread::SetLeg(const TLeg& leg) {
    Stop();
    // Stop has released the lock by now, so a StartCheck could slip in between; the second
    // DropCheck discards its request before the corridor changes.
    TCriticalSection::Lock lock(m_lock);
    DropCheck();
    m_safetyDepthM = static_cast<double>(GetVesselShape().Draft);
    const bool built = BuildLegCorridor(leg, m_corridor);
    m_devicePolygon.clear();
    if (built)
        m_devicePolygon = DangerSearchPolygon(*m_corridor.map, m_corridor.polygon);
    return built;
}

void TLegCheckingThread::StartCheck() {
    TCriticalSection::Lock lock(m_lock);
    m_requested = true;
    m_levelDone = false;
    m_event.Set();
}

int TLegCheckingThread::GetLevel() const {
    TCriticalSection::Lock lock(m_lock);
    return m_level;
}

void TLegCheckingThread::SetLevel(int level) {
    TCriticalSection::Lock lock(m_lock);
    m_level = level;
}

bool TLegCheckingThread::IsLevelDone() const {
    TCriticalSection::Lock lock(m_lock);
    return m_levelDone;
}

ELevelSearch TLegCheckingThread::LastLevelSearch() const {
    TCriticalSection::Lock lock(m_lock);
    return m_lastSearch;
}

void TLegCheckingThread::SetNotifyWindow(HWND window) {
    TCriticalSection::Lock lock(m_lock);
    m_notifyWindow = window;
}

double TLegCheckingThread::SafetyDepthM() const {
    TCriticalSection::Lock lock(m_lock);
    return m_safetyDepthM;
}

int TLegCheckingThread::Run() {
    while (!ShouldTerminate()) {
        m_event.Wait(INFINITE);
        if (ShouldTerminate())
            break;
        TCriticalSection::Lock lock(m_lock);
        // The event is manual-reset and would wake the loop again at once. Resetting it under the
        // lock means a StartCheck, which sets it under the same lock, is not lost.
        m_event.Reset();
        if (!m_requested || m_abort.load(std::memory_order_acquire) != 0)
            continue; // Stop is waiting for the lock, or the request was dropped
        m_requested = false;
        m_dangers.Flush();
        CheckObjects(LegDangerClasses);
        // Stop sets abort before it waits for the lock, so an abandoned check is seen here.
        if (m_abort.load(std::memory_order_acquire) != 0) {
            m_dangers.Flush();
            continue;
        }
        m_levelDone = true;
        // Posting does not wait for the window's thread, which may itself be waiting for the lock
        // held here.
        if (m_notifyWindow != nullptr)
            PostMessage(m_notifyWindow, WM_COMMAND, LevelDoneCommand, 0);
    }
    return 0;
}

bool TLegCheckingThread::CheckObjects(const TDangerClassTable& classes) {
    m_lastSearch = ELevelSearch::NotSearched;
    m_unreadCells.clear();
    if (m_corridor.map == nullptr)
        return false;
    // A level out of range is searched as the nearest valid one, for example -1 as 0; m_level
    // keeps the value it was given.
    const int level = std::clamp(m_level, 0, TGeoDb::kLevels - 1);
    const TDangerSearch search{.chartDb = m_chartDb,
                               .formula = LegCheckFormula(),
                               .safetyDepthM = m_safetyDepthM,
                               .scale = static_cast<unsigned long>(m_chartDb.getScale(level)),
                               .origin = &m_corridor.start,
                               .classes = &classes,
                               .unreadCells = &m_unreadCells};
    const TChartSearchArea area{*m_corridor.map, m_corridor.bounds, m_corridor.queryCover, m_devicePolygon};
    bool found = false;
    const EChartSearch outcome = SearchChartDangers(search, area, m_dangers, found, &m_abort);
    // Tested before the outcome, so a damaged cell is reported as unread even when the query
    // opened nothing.
    if (!m_unreadCells.empty()) {
        m_lastSearch = ELevelSearch::Unread;
        return found;
    }
    if (outcome == EChartSearch::NotOpened) {
        // The query opens only when it has objects to give: a level whose charts meet the
        // corridor but hold no danger in it was searched all the same.
        GeoCover charts;
        if (m_chartDb.getCover(level, charts) && (m_corridor.queryCover & charts))
            m_lastSearch = ELevelSearch::Searched;
        return false;
    }
    // An aborted search ends here too; Run then flushes its list and leaves m_levelDone false.
    m_lastSearch = ELevelSearch::Searched;
    return found;
}

TLegCheckingThread& TLegCheckingThread::Program(TGeoDb& chartDb) {
    // Only the first call uses chartDb; later calls return the existing thread, whichever database
    // they pass.
    if (!s_program)
        s_program = new TLegCheckingThread(chartDb);
    return *s_program;
}

TLegCheckingThread* TLegCheckingThread::ProgramThread() { return s_program; }

void InitLegCheckModule() { s_program = nullptr; }

void ExitLegCheckModule() { s_program = nullptr; }

void RegisterLegCheckModule(StartupTable& table) {
    table.AddStartup(30, "leg check set-up", InitLegCheckModule);
    table.AddExit(36, "leg check tear-down", ExitLegCheckModule);
}
