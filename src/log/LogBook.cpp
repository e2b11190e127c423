/*
 * Keeps the voyage's event list, shared by the thread that logs and the thread that archives, with
 * m_guard as the lock between them. An event passes from LogEvent to CreateEvent, which samples
 * the navigation data, and on to AddEvent, which inserts it under the write lock, drops old events
 * and wakes the archiver. Start sets up the directory and index path, then the timer, then the
 * archiver. FinishLog and Close stop the timer, log a closing event and only then end the
 * archiver, so that its last pass can still save that event.
 */
#include "src/log/LogBook.h"

#include "platform/classlib/TDate.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/window/Timers.h"
#include "src/framework/SafeFileName.h"
#include "src/log/LogArchivator.h"
#include "src/log/LogBookHost.h"
#include "src/log/LogDataFile.h"
#include "src/log/LogEventType.h"
#include "src/log/LogIndex.h"
#include "src/log/LogNavigation.h"
#include "src/log/LogStrayFiles.h"

#include <cmath>
#include <numbers>

namespace {
constexpr DWORD kLockWaitMs = 10000;
constexpr std::size_t kRouteNameMax = 200;
constexpr const char* kFreeSail = "Free sail";

// The logbook whose watch timer runs; one log runs at a time.
TLogBook* s_watched = nullptr;

// Without a host the text is dropped, so logging also works where there is no user interface.
void ShowStop(const char* text, const char* title) {
    if (TLogBookHost* host = LogBookHost())
        host->ShowMessage(text, title, true);
}

void BeepStop() {
    if (TLogBookHost* host = LogBookHost())
        host->BeepStop();
}

// A data file that no index names and that may hold events is the mariner's to look at.
void TellStrayFiles(const TStrayLogFiles& stray) {
    if (stray.kept.empty())
        return;
    std::string text = "A logbook data file that no voyage index names is kept:";
    for (const std::string& path : stray.kept)
        text += "\n" + path;
    if (TLogBookHost* host = LogBookHost())
        host->ShowMessage(text.c_str(), "Logbook", false);
}

// CreateDirectory makes only the last level of a path, so the parent must exist: Start relies on
// the root made in the constructor.
bool MakeDirectory(const std::string& path) {
    return LogDirectoryExists(path) || CreateDirectory(path.c_str(), nullptr);
}

// An item counts only when its own bit is set and its lost bit, the same bit moved up by
// OV_LOST_SHIFT, is clear.
bool Usable(DWORD flags, DWORD item) {
    return (flags & item) && !(flags & (item << OV_LOST_SHIFT));
}

// Cuts towards zero and does not round: 12.37 becomes 123.
std::int32_t Tenths(double value) {
    return static_cast<std::int32_t>(value * 10.0);
}

double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// Squared distance on the local plane at point, in engine units of latitude: longitude
// differences shrink with the cosine of the latitude.
double PlaneDistance2(const GeoPoint& point, const GeoPoint& other) {
    // 2^31 units are 180 degrees, so a latitude of 2^29 is 45 degrees, where a longitude
    // difference of 1000 counts as about 707.
    const double latRad = point.lat * (std::numbers::pi / 2147483648.0);
    const double dx = nrmDiff(other.lon, point.lon) * std::cos(latRad);
    const double dy = static_cast<double>(other.lat) - point.lat;
    // Left squared because callers only compare distances, and the order is the same without the
    // root.
    return dx * dx + dy * dy;
}
} // namespace

// The base class needs the list before the lock can be taken, so its position may be out of date
// by the time the lock is granted; restart() puts it on the newest event again. When the wait
// fails, the throw leaves the constructor and the destructor does not run, so a lock that was not
// obtained is not given back.
TLogBook::TEventsIterator::TEventsIterator(TLogBook& logbook)
    : TGDList_iterator<TLogEvent>(logbook.m_events ? *logbook.m_events : throw "Logbook is empty"),
      m_logbook(logbook) {
    if (m_logbook.m_guard.WaitToRead(kLockWaitMs) != WAIT_OBJECT_0)
        throw "Cannot read the log - the data set is locked by another thread";
    restart();
}

// The read lock lasts as long as the iterator. Keep iterators short-lived: an AddEvent meanwhile
// waits up to 10 s and then throws.
TLogBook::TEventsIterator::~TEventsIterator() {
    m_logbook.m_guard.DoneReading();
}

TLogBook::TLogBook(TGdbDictionary& dictionary, const char* root, int watchMinutes, int archiveMinutes)
    : TGeoDb(dictionary), m_guard("LogBook"), m_watchMinutes(watchMinutes), m_archiveMinutes(archiveMinutes),
      m_root(root ? root : "") {
    // Route names are appended directly to m_root, so it must end in a separator: "logs" becomes
    // "logs\". The directory itself is tested and made without it.
    if (m_root.empty() || (m_root.back() != '\\' && m_root.back() != '/'))
        m_root += '\\';
    m_directory = m_root;
    if (!MakeDirectory(m_root.substr(0, m_root.size() - 1))) {
        m_directoryReady = false;
        throw "Unable to create logbook directory.";
    }
    m_events = std::make_unique<TLog>();
}

// Close gives up when the write lock is not granted in time. A destructor cannot pass that on, so
// it then waits without limit and empties the list itself.
TLogBook::~TLogBook() {
    try {
        Close();
    } catch (...) {
        // No reader may still hold an event once the logbook is gone: wait for them.
        StopArchivator();
        m_guard.WaitToWrite(INFINITE);
        m_events->Clear();
        m_guard.DoneWriting();
    }
    // The timer procedure finds its logbook through this pointer, which must not outlive the
    // object.
    if (s_watched == this)
        s_watched = nullptr;
}

void TLogBook::StartLog(const char* routeName) {
    Start(routeName, TStartKind::New);
}

void TLogBook::ContinueLog(const char* routeName) {
    Start(routeName, TStartKind::Continue);
}

// Failures end in three ways. A directory or index that cannot be prepared is shown and the log
// stays idle; a timer that cannot be set is thrown to the caller; an archiver that cannot start is
// shown, but the log runs on in memory without one.
void TLogBook::Start(const char* routeName, TStartKind kind) {
    const bool continuing = kind == TStartKind::Continue;
    if (m_watchMinutes == 0)
        return;
    if (m_running)
        throw "The log is already started";
    try {
        const std::string route = routeName && *routeName ? routeName : kFreeSail;
        // The route becomes a directory name under the root, so it is checked before the two are
        // joined.
        if (auto checked = SafeFileName::Check(route, "route", kRouteNameMax); checked.IsError())
            throw "Unable to create logbook directory.";
        std::string directory = m_root + route;
        if (!MakeDirectory(directory)) {
            m_directoryReady = false;
            throw "Unable to create logbook directory.";
        }
        m_directoryReady = true;
        directory += '\\';
        const int free = FreeLogIndexNumber(directory);
        m_routeName = route;
        m_directory = directory;
        // A new log takes the free number and a continued one the number before it: with 5 free,
        // these are 5 and 4.
        m_indexPath = directory + LogIndexName(continuing ? free - 1 : free);
        // Runs before the archiver exists, so no data file of this log is being made while the
        // directory is swept.
        TellStrayFiles(RemoveStrayLogFiles(directory));
    } catch (const char* text) {
        ShowStop(text, "Creating logbook");
        return;
    } catch (...) {
        ShowStop(continuing ? "An error occured during preparing logbook directory.\nUnable to save log."
                            : "An error occured during preparing logbook's directory.\nUnable to save log.",
                 "Creating logbook");
        return;
    }
    if (!StartWatchTimer())
        throw continuing ? "Unable to start log" : "Can't start log";
    m_running = true;
    try {
        m_archivator = std::make_unique<TLogArchivator>(
            this, continuing ? TLogArchivator::TMode::Continue : TLogArchivator::TMode::New);
        // The constructor reports a failed first file through startFailed; throwing its text here
        // brings it to the same handler as a text thrown directly.
        if (m_archivator->startFailed)
            throw m_archivator->errorText.c_str();
        m_archivator->SetPeriod(m_archiveMinutes);
    } catch (const char* text) {
        // Copied first, because the text may belong to the archiver that is destroyed below.
        const std::string shown = text;
        BeepStop();
        ShowStop(shown.c_str(), "Logbook");
        if (m_archivator)
            m_archivator->failed = true;
        m_archivator.reset();
    }
    LogEvent(continuing ? kLogContinue : kLogStart, nullptr, nullptr);
}

void TLogBook::FinishLog() {
    if (m_watchMinutes == 0)
        return;
    if (!m_running)
        throw "The log has not been started";
    // Stopped first, so that no watch event can follow the finishing one.
    StopWatchTimer();
    m_running = false;
    try {
        LogEvent(kLogFinish, nullptr, nullptr);
    } catch (...) {
        // The archiver is ended even when the last event could not be added, so its thread does
        // not outlive the log.
        StopArchivator();
        throw;
    }
    StopArchivator();
}

void TLogBook::Close() {
    if (m_running) {
        StopWatchTimer();
        m_running = false;
        try {
            // A failure here is swallowed, since closing has to go on to stop the archiver and
            // empty the list.
            LogEvent(kLogInterrupt, nullptr, nullptr);
        } catch (...) {
        }
    }
    StopArchivator();
    if (m_watchMinutes == 0) {
        m_events->Clear();
        playbackEvent = nullptr;
        return;
    }
    TSWMRWriteLock lock(m_guard, kLockWaitMs);
    if (!lock.Locked())
        throw "Unable to write log - error accessing internal database.";
    // The events are deleted here, so the playback pointer into the list is cleared with them.
    m_events->Clear();
    playbackEvent = nullptr;
}

void TLogBook::StopArchivator() {
    if (m_archivator) {
        // Must be set before the reset: the archiver's destructor runs the last pass, which saves
        // regardless of period and day only when it finds force set.
        m_archivator->force = true;
        m_archivator.reset();
    }
}

bool TLogBook::StartWatchTimer() {
    StopWatchTimer();
    // Without a window Windows picks the timer's id itself, so the returned value is the one to
    // keep. The period is in milliseconds: 15 minutes are 900000.
    m_watchTimer = SetTimer(nullptr, 1, static_cast<UINT>(m_watchMinutes) * 60000u, WatchTimerProc);
    if (m_watchTimer)
        s_watched = this;
    return m_watchTimer != 0;
}

void TLogBook::StopWatchTimer() {
    if (m_watchTimer) {
        KillTimer(nullptr, m_watchTimer);
        m_watchTimer = 0;
    }
    if (s_watched == this)
        s_watched = nullptr;
}

// Logs one event for each change of mode; a repeated call with the same value does nothing. A
// timer already set by Start is left as it is, so its current period is not begun anew.
void TLogBook::SetNavigationMode(bool on) {
    if (on == m_navigationMode)
        return;
    m_navigationMode = on;
    if (on) {
        if (!m_watchTimer && m_watchMinutes > 0 && !StartWatchTimer())
            throw "Can't start log";
        LogEvent(kLogStart, nullptr, nullptr);
    } else {
        LogEvent(kLogPositionLost, nullptr, nullptr);
        StopWatchTimer();
    }
}

int TLogBook::SetWatchPeriod(int minutes) {
    const int old = m_watchMinutes;
    if (minutes == old)
        return old;
    // Stored before the timer is set, because StartWatchTimer reads the period from here. The new
    // period counts from this call.
    m_watchMinutes = minutes;
    if (minutes <= 0) {
        StopWatchTimer();
        return old;
    }
    if (!StartWatchTimer())
        throw "Can't start log";
    return old;
}

// A running archiver holds its own period, so it is asked and changed directly; m_archiveMinutes
// is what Start hands to a new one. Returns the period before the change.
int TLogBook::SetArchivePeriod(int minutes) {
    if (m_archivator)
        return m_archivator->SetPeriod(minutes);
    const int old = m_archiveMinutes;
    m_archiveMinutes = minutes;
    return old;
}

int TLogBook::GetArchivePeriod() const {
    return m_archivator ? m_archivator->GetPeriod() : m_archiveMinutes;
}

// A failure to build the event is shown and ends here, but one from AddEvent, such as a lock not
// granted, goes on to the caller.
void TLogBook::LogEvent(int type, const char* remarkText, const TTime* time) {
    if (!m_events)
        throw "Logbook is not defined";
    TLogEvent* event = nullptr;
    try {
        event = CreateEvent(type, remarkText, time);
    } catch (...) {
        event = nullptr;
    }
    if (!event) {
        BeepStop();
        ShowStop("Can't log this event", "Logbook");
        return;
    }
    AddEvent(event);
}

TLogEvent* TLogBook::CreateEvent(int type, const char* remarkText, const TTime* time) {
    if (!m_events)
        throw "Logbook is not defined";
    TLogNavigation& navigation = LogNavigation();
    TOwnVesselRecord vessel;
    // Without own vessel data the flags are 0, so no item below is usable and the event is logged
    // as a lost position.
    const DWORD flags = navigation.CopyOwnVessel(vessel) ? vessel.flags : 0;
    auto event = std::make_unique<TLogEvent>(type, time ? *time : TTime(), remarkText);
    event->primarySource = navigation.PrimarySource();
    event->secondarySource = navigation.SecondarySource();
    if (type != kLogPositionLost && Usable(flags, OV_POSITION)) {
        event->position = vessel.position.value;
    } else {
        // Replaces the requested type: a watch event without a usable position is stored as a lost
        // position. A request for that type also comes here, even when a position is available.
        event->type = kLogPositionLost;
        event->position.lat = kLogNoPositionLat;
    }
    if (Usable(flags, OV_SPEED))
        event->sog = Tenths(vessel.speed.value);
    if (Usable(flags, OV_COURSE))
        event->cog = Tenths(Degrees(vessel.course.value));
    if (Usable(flags, OV_HEADING))
        event->heading = Tenths(Degrees(vessel.heading.value));
    if (Usable(flags, OV_LOGSPEED))
        event->logSpeed = Tenths(vessel.logSpeed.value);
    // A scale of 0 marks an event without a map view.
    if (TLogBookHost* host = LogBookHost())
        if (!host->GetMainMapView(event->viewCentre, event->viewScale, event->viewLevel))
            event->viewScale = 0;
    navigation.AppendTargets(event->targets);
    return event.release();
}

void TLogBook::AddEvent(TLogEvent* event) {
    // Owns the event until the list has it, so both throws below delete it and the caller must
    // not.
    std::unique_ptr<TLogEvent> owned(event);
    {
        TSWMRWriteLock lock(m_guard, kLockWaitMs);
        if (!lock.Locked())
            throw "Unable to log the event - error accessing internal database";
        if (m_events->Add(owned.get()) != 0)
            throw "System is low in memory";
        TLogEvent* added = owned.release();
        // Keep one day in memory: drop the oldest events of another day more than 24 h older
        // than the newest (not the added one: it may be a late entry with an earlier time).
        // While an archiver runs, only events already in the data file go.
        const TLogEvent* newest = m_events->head();
        const TDate newestDate(newest->time);
        while (TLogEvent* oldest = m_events->tail()) {
            // Relies on the list's time order: the tail is the oldest, so the first event to be
            // kept ends the loop. With the newest at 10:00, one from 09:00 the day before is 90000
            // s older and goes, while one from 11:00 the day before is 82800 s older and stays.
            if (oldest == added || TDate(oldest->time) == newestDate ||
                newest->time.Seconds() - oldest->time.Seconds() <= 86400u || (m_archivator && !oldest->saved))
                break;
            m_events->remove(oldest);
            if (oldest == playbackEvent)
                playbackEvent = nullptr;
            delete oldest;
        }
    }
    // Woken after the write lock is released, so the archiver does not run straight into it.
    if (m_archivator)
        m_archivator->Wake();
    if (TLogBookHost* host = LogBookHost())
        host->RepaintMaps(event);
}

// The read lock ends with the try block, so found is good only until AddEvent or Close deletes
// that event. An empty or locked logbook gives -1, the same as no event in the box.
int TLogBook::FindNearestEvent(const GeoPoint& point, const GeoRect& box, TLogEvent*& found) {
    found = nullptr;
    int result = -1;
    try {
        TEventsIterator it(*this);
        double best = 0;
        int index = 0;
        // The index also counts events that are passed over: if the newest has no position and the
        // second is nearest, the result is 1.
        for (TLogEvent* event = it.current(); event; event = it.next(), ++index) {
            if (!event->HasPosition() || !(event->position & box))
                continue;
            const double distance = PlaneDistance2(point, event->position);
            // Strictly less, so on a tie the event met first, the newer one, is kept.
            if (!found || distance < best) {
                best = distance;
                found = event;
                result = index;
            }
        }
    } catch (const char*) {
        found = nullptr;
        return -1;
    }
    return result;
}

void TLogBook::LoadFile(int n) {
    if (n == 0) {
        currentFileNumber = 1;
        fileCount = LogIndexFileCount(m_indexPath);
        if (fileCount == 0)
            throw "Unable to find logbook file.";
        n = 1;
    }
    // Asking past the last file changes nothing: with three files, LoadFile(4) returns at once and
    // the list and current number stay.
    if (n > fileCount)
        return;
    try {
        LoadLogFile(LogIndexFile(m_indexPath, n).c_str(), *m_events);
    } catch (const TLogReadIncomplete&) {
        currentFileNumber = n; // the page shown is this one, in part
        throw;
    }
    currentFileNumber = n;
}

void WatchTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    TLogBook* logbook = s_watched;
    // A timer message already queued is not withdrawn by KillTimer, so one from a timer since
    // stopped or replaced is told by its id and ignored.
    if (!logbook || logbook->m_watchTimer != id)
        return;
    // Windows calls this procedure, and no exception may pass through its code, so everything
    // thrown is caught and shown here.
    try {
        logbook->LogEvent(kLogWatch, nullptr, nullptr);
    } catch (const char* text) {
        if (TLogBookHost* host = LogBookHost())
            host->ShowMessage(text, "Log event", false);
    } catch (...) {
        if (TLogBookHost* host = LogBookHost())
            host->ShowMessage("Cannot log this event", "Log event", false);
    }
}
