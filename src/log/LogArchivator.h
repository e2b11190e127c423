// The archiving thread of a running log: wakes on every added event, and appends the events not
// yet in the data file as one page when the newest event is an archive period past the last
// save, when a save is forced (the owner's stop), or when the newest event falls on another day
// than the data file; after such a day-change save it begins the next day's data file.
//
// The first data file (or, continuing a log, the reload of the index's last one) is made in the
// constructor, in the owner's thread; startFailed and errorText tell the owner how it went.
#pragma once
#include "platform/classlib/TDate.h"
#include "platform/classlib/TSyncObjects.h"
#include "platform/classlib/TThread.h"
#include "src/log/LogBook.h"

#include <atomic>
#include <string>

class TLogBook::TLogArchivator : public TThread {
public:
    enum class TMode { New, Continue };
    TLogArchivator(TLogBook* logbook, TMode mode);
    // Ends the thread after its last pass: with force set, that pass saves.
    ~TLogArchivator() override;

    int SetPeriod(int minutes);
    int GetPeriod() const { return m_periodMinutes.load(); }
    void Wake() { m_wake.Set(); }

    // Begins a new data file at now (registered in the index), or, in continue mode, reloads the
    // index's last data file into the logbook. Throws the failure texts.
    void NewFile(const TTime& now);
    // Appends one page of the unsaved events to the current data file. Throws the failure texts.
    void SaveLog();

    const std::string& CurrentFile() const { return m_currentFile; }
    // The newest event time (seconds) the last finished pass looked at, 0 before any: waiting
    // for it to reach an event's time waits for the pass over that event.
    TTime::ClockTy LastPassed() const { return m_lastPassed.load(); }

    std::atomic<bool> force{false};
    std::atomic<bool> failed{false};
    bool startFailed = false;
    std::string errorText;

protected:
    int Run() override;

private:
    // Returns the newest event time it looked at, 0 when there was none. The last pass, at the
    // owner's stop, shows its failure even within an episode of failing saves.
    TTime::ClockTy Pass(bool lastPass = false);
    void ReloadLastFile();

    TEventSemaphore m_wake{TEventSemaphore::AutoReset, false};
    TTime m_lastSave;
    TLogBook* m_logbook;
    std::atomic<int> m_periodMinutes;
    std::atomic<TTime::ClockTy> m_lastPassed{0};
    bool m_continue;
    TDate m_fileDate; // local date the current data file holds
    std::string m_currentFile;
    bool m_saveFailing = false; // since the last save that failed; reset by one that succeeds
};
