#include "src/log/LogArchivator.h"

#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/log/LogBookHost.h"
#include "src/log/LogDataFile.h"
#include "src/log/LogFileIo.h"
#include "src/log/LogIndex.h"

namespace {
constexpr DWORD kLockWaitMs = 10000;

class FileCloser {
public:
    explicit FileCloser(HANDLE file) : m_file(file) {}
    ~FileCloser() { CloseHandle(m_file); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    HANDLE m_file;
};
} // namespace

TLogBook::TLogArchivator::TLogArchivator(TLogBook* logbook, TMode mode)
    : TThread("LogArchivator"), m_logbook(logbook), m_periodMinutes(logbook->m_archiveMinutes),
      m_continue(mode == TMode::Continue) {
    Start();
    SetPriority(BelowNormal);
    try {
        NewFile(TTime());
    } catch (const char* text) {
        errorText = std::string("Unable to start archivation task.\nReason : ") + text;
        failed = true;
        startFailed = true;
    } catch (const TLogFileFailure& failure) {
        errorText = std::string("Unable to start archivation task.\nReason : ") + failure.what();
        failed = true;
        startFailed = true;
    } catch (...) {
        // The thread is running: a failure must not leave the constructor, or nothing would
        // stop it.
        errorText = "Unable to start archivation task.";
        failed = true;
        startFailed = true;
    }
}

TLogBook::TLogArchivator::~TLogArchivator() {
    Terminate();
    m_wake.Set();
    SetPriority(AboveNormal);
    WaitForExit();
}

int TLogBook::TLogArchivator::SetPeriod(int minutes) {
    return m_periodMinutes.exchange(minutes);
}

int TLogBook::TLogArchivator::Run() {
    for (;;) {
        m_wake.Wait();
        if (failed)
            return 0;
        const bool stopping = ShouldTerminate(); // the owner sets force before it asks to stop
        m_lastPassed = Pass(stopping);
        if (ShouldTerminate()) {
            // A pass that began before the stop did not see force: one more, the last.
            if (!stopping && force && !failed)
                Pass(true);
            return 0;
        }
    }
}

TTime::ClockTy TLogBook::TLogArchivator::Pass(bool lastPass) {
    TTime newest(0u);
    {
        TSWMRReadLock lock(m_logbook->m_guard, kLockWaitMs);
        TLog* events = m_logbook->m_events.get();
        if (!lock.Locked() || !events || !events->head())
            return 0;
        newest = events->head()->time;
    }
    const bool dayChange = TDate(newest) != m_fileDate;
    // Unsigned: a clock set back makes the difference huge, and saves. While saves fail, the
    // next try waits a period after the last (only the owner's stop tries at once): each try
    // writes the whole page of unsaved events again, and a full disk fails every one.
    const TTime::ClockTy sinceSave = newest.Seconds() - m_lastSave.Seconds();
    const bool due = (dayChange && !m_saveFailing) ||
                     sinceSave >= static_cast<TTime::ClockTy>(m_periodMinutes.load()) * 60u;
    if (!force && !due)
        return newest.Seconds();
    force = false;
    TLogBookHost* host = LogBookHost();
    // One message box per episode of failing saves (a full disk fails every pass until space
    // returns), and the last pass at the end always says when it failed: the events not saved
    // stay in the logbook, and every pass tries them again.
    auto report = [&](const std::string& text) {
        if (host && (!m_saveFailing || lastPass))
            host->ShowMessage(text.c_str(), "Logbook", true);
        m_saveFailing = true;
        m_lastSave = newest;
    };
    try {
        if (m_logbook->m_directoryReady)
            SaveLog();
        m_lastSave = newest;
        m_saveFailing = false;
        if (dayChange && m_logbook->m_directoryReady)
            NewFile(TTime());
    } catch (const char* text) {
        report(std::string("Unable to save log. Reason : ") + text);
    } catch (const TLogFileFailure& failure) {
        report(std::string("Unable to save log. Reason : ") + failure.what());
    } catch (...) {
        report("Unable to save log.");
    }
    return newest.Seconds();
}

void TLogBook::TLogArchivator::NewFile(const TTime& now) {
    if (m_continue) {
        ReloadLastFile();
        return;
    }
    TLogBook& book = *m_logbook;
    const std::string path = NewLogFilePath(book.m_directory, now);
    CreateLogFile(path.c_str());
    m_fileDate = TDate(now);
    const std::string indexRemark = LogIndexRemark(book.m_indexPath);
    std::string remark;
    {
        // The GUI thread reads and edits the remark under the lock; the files stay outside it.
        TSWMRWriteLock lock(book.m_guard, kLockWaitMs);
        if (!lock.Locked())
            throw "Unable to write logbook file";
        if (!indexRemark.empty())
            book.remark = indexRemark;
        remark = book.remark;
    }
    int number = 0;
    if (!AddLogIndexFile(book.m_indexPath, path, LogStamp(now), remark, &number))
        throw "Unable to write logbook file";
    book.currentFileNumber = book.fileCount = number;
    m_currentFile = path;
}

void TLogBook::TLogArchivator::ReloadLastFile() {
    TLogBook& book = *m_logbook;
    if (!LogFileExists(book.m_indexPath))
        throw "Unable to restore logbook file.";
    // An index without a data file to go on in (one a crash left without its file list, or whose
    // last file is gone): the log goes on in a new data file, and the user is told.
    auto tell = [](const std::string& file) {
        if (TLogBookHost* host = LogBookHost())
            host->ShowMessage(("The logbook file was not found; the log goes on in a new file.\n" + file).c_str(),
                              "Logbook", false);
    };
    const int n = LogIndexFileCount(book.m_indexPath);
    const std::string path = n > 0 ? LogIndexFile(book.m_indexPath, n) : std::string();
    if (path.empty()) {
        m_continue = false;
        NewFile(TTime());
        tell(m_currentFile);
        return;
    }
    if (!LogFileExists(path)) { // begun again under its name, so that the index stays whole
        CreateLogFile(path.c_str());
        tell(path);
    }
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw "Unable to open logbook file.";
    FileCloser closer(file);
    if (!ReadLogSignature(file))
        throw "Logbook file is corrupted.";
    const std::string indexRemark = LogIndexRemark(book.m_indexPath);
    int result;
    {
        TSWMRWriteLock lock(book.m_guard, kLockWaitMs);
        if (!lock.Locked())
            throw "Unable to save log - error acessing internal database.";
        book.m_events->Clear();
        result = book.m_events->ReadPages(file);
        book.remark = indexRemark;
    }
    m_continue = false;
    book.currentFileNumber = book.fileCount = n;
    m_currentFile = path;
    TLogEvent* newest = book.m_events->head();
    m_fileDate = TDate(newest ? newest->time : TTime());
    // A file cut inside a page or damaged: appending after it would hide every later page from
    // readers, so the log goes on in a new file and the old one stays as it is.
    if (result <= 0 && GetFileSize(file, nullptr) != sizeof kLogSignature)
        NewFile(TTime());
}

void TLogBook::TLogArchivator::SaveLog() {
    TLogBook& book = *m_logbook;
    if (!book.m_events || !book.m_events->head())
        return;
    // A data file that vanished is begun again with its signature, so that its pages stay readable.
    if (!LogFileExists(m_currentFile)) {
        try {
            CreateLogFile(m_currentFile.c_str());
        } catch (const TLogFileFailure& failure) {
            throw TLogFileFailure("Unable to write logbook file", m_currentFile, failure.Cause());
        }
    }
    HANDLE file = CreateFile(m_currentFile.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw "Unable to write logbook file";
    FileCloser closer(file);
    const DWORD end = SetFilePointer(file, 0, nullptr, FILE_END);
    if (end == INVALID_SET_FILE_POINTER)
        throw "Unable to write logbook file";
    // The page is made under the read lock and written outside it: a write that is slow or
    // failing (a full disk) must not hold up the events being logged meanwhile. The events of
    // the page stay in the list while it is written, since none that is unsaved is trimmed.
    std::string page;
    std::vector<TLogEvent*> events;
    {
        TSWMRReadLock lock(book.m_guard, kLockWaitMs);
        if (!lock.Locked())
            throw "Unable to save the log - the data set is locked by another thread";
        if (!book.m_events->MakePage(page, events))
            throw "Unable to write logbook file";
    }
    if (events.empty())
        return;
    // The page is whole in the file before its events count as saved; a page cut by a failed
    // write, or one whose events cannot be marked, is cut off again so that the pages before it
    // stay readable and no event is written twice.
    auto cutOff = [&] {
        SetFilePointer(file, static_cast<LONG>(end), nullptr, FILE_BEGIN);
        SetEndOfFile(file);
    };
    if (!WriteExact(file, page.data(), page.size()) || !FlushFileBuffers(file)) {
        cutOff();
        throw "Unable to write logbook file";
    }
    TSWMRReadLock lock(book.m_guard, kLockWaitMs);
    if (!lock.Locked()) {
        cutOff();
        throw "Unable to save the log - the data set is locked by another thread";
    }
    TLog::MarkSaved(events);
}
