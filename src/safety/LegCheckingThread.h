// TLegCheckingThread: tests one route leg against the chart dangers of one chart level at a
// time, in a worker thread driven by the leg-check dialog. For the leg it keeps a corridor, a
// working map and a query cover (LegCorridor.h); each time the dialog asks for a check it
// searches the chart objects of the current level inside the corridor that are dangers for the
// vessel's draught (LegDangerClasses), keeps them nearest the leg's start first, and posts
// WM_COMMAND 1000 (lParam 0) to the notify window.
//
// States:
//   Waiting   the event is clear; the danger list holds the last finished check, or nothing
//             after Stop or SetLeg.
//   Requested StartCheck set the event and the request flag (under the lock).
//   Checking  the worker holds the lock from taking the request to the notification.
// Transitions: StartCheck: Waiting -> Requested; the worker: Requested -> Checking -> Waiting
// (posting 1000 unless aborted); Stop and SetLeg: any -> Waiting (a running check is aborted at
// its next object, a pending request dropped, the list flushed).
// Invariants: the corridor, the level and the request change only under the lock, so the worker
// never starts on a leg or level that is being replaced; a post is made under the lock to the
// window set at that moment, so once SetNotifyWindow(nullptr) returns no post reaches the old
// window (and a post to a window destroyed since fails at the window system's handle check).
#pragma once

#include "platform/classlib/TCriticalSection.h"
#include "platform/classlib/TSyncObjects.h"
#include "platform/classlib/TThread.h"
#include "src/safety/DangerObject.h"
#include "src/safety/LegCorridor.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class StartupTable;
class TGeoDb;
class TLeg;
struct TDangerClassTable;

// What the last finished check could read of its level.
enum class ELevelSearch {
    Searched,    // a chart of the level meets the corridor; the list holds what it found
    NotSearched, // no chart of the level meets the corridor: free of dangers only by default
    Unread       // a chart cell of the level in the corridor could not be read (UnreadCells):
                 // the list holds what the others gave, and the level is not known to be free
};

class TLegCheckingThread final : public TThread {
public:
    // The notification's command id.
    static constexpr WPARAM LevelDoneCommand = 1000;

    // Starts the thread (waiting, below normal priority). The chart database must outlive every
    // check; the thread only reads it while a check runs.
    explicit TLegCheckingThread(TGeoDb& chartDb);
    // Aborts a running check and waits for the thread to end.
    ~TLegCheckingThread() override;

    // Prepares leg start, draught, corridor, working map and query cover for the leg (Stop
    // first). Everything is copied: the worker never reads the leg. The caller holds the route's
    // read access when other threads may edit it. False when the leg has no corridor (a missing
    // end); the checks then find nothing and report their level as not searched.
    bool SetLeg(const TLeg& leg);
    // Ends a running check (it is abandoned at its next object, its results dropped), drops a
    // pending request and empties the danger list.
    void Stop();
    // Asks for one check of the current level; the same level again when called again.
    void StartCheck();

    // The lock the worker holds for a whole check; the dialog takes it to read the results, to
    // advance the level and to start the next check (it is recursive).
    TCriticalSection& GetLock() { return m_lock; }
    // Chart level 0 to 7 of the next check.
    int GetLevel() const;
    void SetLevel(int level);
    // The last finished check's dangers, nearest first; read under the lock.
    const TDangerObjectList& Dangers() const { return m_dangers; }
    // True once the requested check has finished and its results are in the list (false after
    // StartCheck, Stop or SetLeg): a notification that arrives when this is false is stale.
    bool IsLevelDone() const;
    ELevelSearch LastLevelSearch() const;
    // The chart cells the last finished check could not read; read under the lock.
    const std::vector<std::string>& UnreadCells() const { return m_unreadCells; }
    // The window that receives WM_COMMAND 1000; null clears it (the dialog does so before it is
    // destroyed).
    void SetNotifyWindow(HWND window);
    // The corridor of the current leg (for the dialog's positions and for tests).
    const TLegCorridor& Corridor() const { return m_corridor; }
    double SafetyDepthM() const;

    // The program's one thread, made by the first leg-check dialog and kept until exit.
    static TLegCheckingThread& Program(TGeoDb& chartDb);
    // The program's thread, null until the first dialog made it.
    static TLegCheckingThread* ProgramThread();

protected:
    int Run() override;

private:
    // One check of the current level with the class table; true when dangers were found. Runs
    // under the lock.
    bool CheckObjects(const TDangerClassTable& classes);
    void DropCheck();

    TGeoDb& m_chartDb;
    TEventSemaphore m_event{TEventSemaphore::ManualReset, false};
    TCriticalSection m_lock;
    std::atomic<int> m_abort{0}; // 1 asks a running check to end at the next object
    // Guarded by m_lock:
    int m_level = 0;
    bool m_requested = false;
    bool m_levelDone = false;
    ELevelSearch m_lastSearch = ELevelSearch::NotSearched;
    double m_safetyDepthM = 0.0; // metres: the vessel's draught
    TLegCorridor m_corridor;
    std::vector<POINT> m_devicePolygon; // the corridor on the working map, closed
    TDangerObjectList m_dangers;
    std::vector<std::string> m_unreadCells;
    HWND m_notifyWindow = nullptr;
};

// The module's start-up (clears the program's thread) and exit (deletes it) routines.
void InitLegCheckModule();
void ExitLegCheckModule();
void RegisterLegCheckModule(StartupTable& table);
