// The voyage logbook: the event list under its lock, the watch timer that logs a "Watch" event
// every watch period, and the archiving thread (LogArchivator.h) that appends pages to the data
// files named by the voyage index (LogIndex.h).
//
// States: idle (no log), running (StartLog or ContinueLog until FinishLog or Close), and, while
// running, the watch timer set or stopped (SetNavigationMode(false) stops it on a lost fix; the
// log and its archiver keep running). IsLogRunning is the run state, whatever the timer. A
// logbook with a watch period of 0 is view-only: it never runs and only holds loaded events.
// Failures are thrown as the system's texts (const char*).
#pragma once
#include "engine/gdb/GdbDictionary.h"
#include "engine/gdb/GeoDb.h"
#include "engine/geo/GeoRect.h"
#include "src/SWMRG.h"
#include "src/log/Log.h"

#include <atomic>
#include <memory>
#include <string>

class TLogBook : public TGeoDb {
public:
    class TLogArchivator;
    // An event as an object of the chart engine (LogBookObject.h).
    class TObject;

    // The engine dictionary "LogBook" every logbook is built on.
    class TDictionary : public TGdbDictionary {
    public:
        TDictionary() : TGdbDictionary("LogBook", "") {}
    };

    // Walks the events newest first under the logbook's read lock. Throws "Logbook is empty"
    // without an event list and "Cannot read the log - the data set is locked by another
    // thread" when the lock is not granted within 10 s.
    class TEventsIterator : public TGDList_iterator<TLogEvent> {
    public:
        explicit TEventsIterator(TLogBook& logbook);
        ~TEventsIterator();
        TEventsIterator(const TEventsIterator&) = delete;
        TEventsIterator& operator=(const TEventsIterator&) = delete;

    private:
        TLogBook& m_logbook;
    };

    // root: the log archive directory; minutes of the watch and archive periods (0, 0 for a
    // view-only logbook). Throws "Unable to create logbook directory.".
    TLogBook(TGdbDictionary& dictionary, const char* root, int watchMinutes, int archiveMinutes);
    ~TLogBook() override;

    // Null or empty: "Free sail". Both do nothing on a view-only logbook.
    void StartLog(const char* routeName);
    void ContinueLog(const char* routeName);
    void FinishLog();
    // Interrupts a running log, stops the archiver and empties the list.
    void Close();
    void SetNavigationMode(bool on);
    int SetWatchPeriod(int minutes);
    int GetWatchPeriod() const { return m_watchMinutes; }
    int SetArchivePeriod(int minutes);
    int GetArchivePeriod() const;

    bool IsLogRunning() const { return m_running; }
    bool IsWatchTimerRunning() const { return m_watchTimer != 0; }

    // remark null = empty, time null = now.
    void LogEvent(int type, const char* remark, const TTime* time);
    // A new event from the own vessel, the aids, the targets and the main map's view; the
    // caller owns it until AddEvent.
    TLogEvent* CreateEvent(int type, const char* remark, const TTime* time);
    // Takes the event over, inserts it in time order and drops events of another day more than
    // 24 h older than it.
    void AddEvent(TLogEvent* event);

    // The index (newest first, from 0) of the event inside box nearest to point on a local
    // plane, or -1 with found null; on equal distances the newer event wins.
    int FindNearestEvent(const GeoPoint& point, const GeoRect& box, TLogEvent*& found);

    // Reads data file n of the index into the list (not emptied first); n = 0 reads the file
    // count first and loads file 1. Throws "Unable to find logbook file." and the data file's
    // failures (LogDataFile.h); after a file read in part (TLogReadIncomplete) file n is the
    // current one.
    void LoadFile(int n);

    TSWMRGuard& Guard() { return m_guard; }
    TLog* Events() { return m_events.get(); }
    const std::string& Directory() const { return m_directory; }
    const std::string& IndexPath() const { return m_indexPath; }
    void SetIndexPath(const std::string& path) { m_indexPath = path; }
    const std::string& RouteName() const { return m_routeName; }
    TLogArchivator* Archivator() const { return m_archivator.get(); }
    bool DirectoryReady() const { return m_directoryReady; }

    // The voyage's remark: the archiver sets it from the index at each new data file, so other
    // threads read or change it only under Guard().
    std::string remark;
    TLogEvent* playbackEvent = nullptr;
    // The data file shown or written: the archiver moves it on at the day change while the GUI
    // thread asks whether a stored page is the one being written.
    std::atomic<int> currentFileNumber{0};
    int fileCount = 0;

private:
    friend class TLogArchivator;
    enum class TStartKind { New, Continue };
    void Start(const char* routeName, TStartKind kind);
    // Kills a running watch timer and sets a new one of the watch period; false when none can be
    // made.
    bool StartWatchTimer();
    void StopWatchTimer();
    void StopArchivator();
    friend void WatchTimerProc(HWND, UINT, UINT_PTR, DWORD);

    TSWMRGuard m_guard;
    std::unique_ptr<TLog> m_events;
    int m_watchMinutes;
    int m_archiveMinutes;
    std::string m_root;
    std::string m_directory;
    std::string m_indexPath;
    bool m_directoryReady = true;
    UINT_PTR m_watchTimer = 0;
    bool m_running = false;
    std::string m_routeName;
    std::unique_ptr<TLogArchivator> m_archivator;
    bool m_navigationMode = false;
};

// The window-less watch timer's procedure: logs a "Watch" event in the logbook whose timer fired.
void WatchTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
