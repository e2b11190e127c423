#include "src/log/LogBook.h"

#include "platform/classlib/TDate.h"
#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/kernel/Profile.h"
#include "src/log/LogArchivator.h"
#include "src/log/LogEventType.h"
#include "src/log/LogFileIo.h"
#include "src/log/LogIndex.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/log/LogBookFakes.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <latch>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 17 December 2026 10:05:30 UTC.
constexpr std::int64_t kDec17At1005Us = 1797501930LL * 1000000;

class LogBookTest : public ::testing::Test {
protected:
    LogBookTest() { m_windows.Clock().SetUtcMicroseconds(kDec17At1005Us); }
    std::string Root() const { return m_dir.Path() + "\\logs"; }
    std::vector<int> Types(TLog& log) {
        std::vector<int> out;
        for (TLogEvent* e = log.head(); e; e = e->nextItem())
            out.push_back(e->type);
        return out;
    }
    // The events of data file n of the index, read by a view-only logbook.
    std::vector<int> StoredTypes(const std::string& index, int n = 1) {
        TLogBook viewer(m_dictionary, Root().c_str(), 0, 0);
        viewer.SetIndexPath(index);
        viewer.LoadFile(0);
        if (n > 1) {
            viewer.Events()->Clear();
            viewer.LoadFile(n);
        }
        return Types(*viewer.Events());
    }

    // The names of the route's data files that none of its indexes names.
    std::vector<std::string> UnindexedDataFiles(const std::string& route) {
        const std::string directory = Root() + "\\" + route + "\\";
        std::set<std::string> named;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / ("logs/" + route)))
            if (entry.path().extension() == ".mf")
                for (int n = 1; n <= LogIndexFileCount(directory + entry.path().filename().string()); ++n)
                    named.insert(LogIndexFile(directory + entry.path().filename().string(), n));
        std::vector<std::string> unnamed;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / ("logs/" + route)))
            if (entry.path().extension() == ".lbk" && !named.count(directory + entry.path().filename().string()))
                unnamed.push_back(entry.path().filename().string());
        return unnamed;
    }

    TestWindowSystem m_windows;
    TempDirectory m_dir;
    TLogBook::TDictionary m_dictionary;
    RecordingLogHost m_host;
    FixedLogNavigation m_navigation;
};

TTime At(TTime::ClockTy seconds) {
    return TTime(seconds);
}

} // namespace

TEST_F(LogBookTest, CreateEventRecordsVesselAidsTargetsAndView) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    const TTime when = At(1000);
    std::unique_ptr<TLogEvent> event(book.CreateEvent(kLogEvent, "note", &when));
    EXPECT_EQ(event->type, kLogEvent);
    EXPECT_EQ(event->time.Seconds(), 1000u);
    EXPECT_EQ(event->remark, "note");
    EXPECT_EQ(event->primarySource, 0x5047);
    EXPECT_EQ(event->secondarySource, -1);
    EXPECT_EQ(event->position, (GeoPoint{0x0A000000, 0x25000000}));
    EXPECT_EQ(event->sog, 123);
    EXPECT_EQ(event->cog, 900);
    EXPECT_EQ(event->heading, 450);
    EXPECT_EQ(event->logSpeed, 110);
    EXPECT_EQ(event->viewCentre, (GeoPoint{111, 222}));
    EXPECT_EQ(event->viewScale, 25000);
    EXPECT_EQ(event->viewLevel, 5);
    EXPECT_EQ(event->targets.count(), 2);
    EXPECT_EQ(event->targets.tail()->course, 10);
}

// A lost position makes a "Position lost" event whatever was asked; valid speeds stay.
TEST_F(LogBookTest, LostPositionGivesTypeNine) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    m_navigation.vessel.flags |= OV_POSITION << OV_LOST_SHIFT;
    m_navigation.vessel.flags &= ~OV_HEADING;
    m_host.hasView = false;
    std::unique_ptr<TLogEvent> event(book.CreateEvent(kLogWatch, nullptr, nullptr));
    EXPECT_EQ(event->type, kLogPositionLost);
    EXPECT_EQ(event->position.lat, kLogNoPositionLat);
    EXPECT_FALSE(event->HasPosition());
    EXPECT_EQ(event->sog, 123);
    EXPECT_EQ(event->heading, -1);
    EXPECT_EQ(event->viewScale, 0);
    EXPECT_EQ(event->time.Seconds(), 1797501930u);

    m_navigation.copied = false;
    m_navigation.vessel.flags = OV_POSITION | OV_SPEED;
    std::unique_ptr<TLogEvent> none(book.CreateEvent(kLogEvent, nullptr, nullptr));
    EXPECT_EQ(none->type, kLogPositionLost);
    EXPECT_EQ(none->sog, -1);
}

// One day stays in memory: an event 25 h after the oldest drops it, one 23 h after (on the next
// day) keeps everything; a late entry two days old is kept, and drops nothing newer.
TEST_F(LogBookTest, AddEventTrimsToOneDay) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    const TTime::ClockTy start = 1797501930; // 10:05 UTC
    for (auto [offset, type] : {std::pair{0u, kLogStart}, {3600u, kLogWatch}}) {
        const TTime t = At(start + offset);
        book.LogEvent(type, nullptr, &t);
    }
    const TTime at23h = At(start + 23 * 3600);
    book.LogEvent(kLogEvent, nullptr, &at23h);
    EXPECT_EQ(book.Events()->count(), 3);
    const TTime late = At(start + 1800);
    book.LogEvent(kLogFixedPoint, nullptr, &late);
    EXPECT_EQ(book.Events()->count(), 4);
    book.playbackEvent = book.Events()->tail();
    const TTime at25h = At(start + 25 * 3600);
    book.LogEvent(kLogWatch, nullptr, &at25h);
    EXPECT_EQ(Types(*book.Events()), (std::vector<int>{kLogWatch, kLogEvent, kLogWatch}));
    EXPECT_EQ(book.playbackEvent, nullptr);
    const TTime twoDaysBefore = At(start - 48 * 3600);
    book.LogEvent(kLogEvent, nullptr, &twoDaysBefore);
    EXPECT_EQ(Types(*book.Events()), (std::vector<int>{kLogWatch, kLogEvent, kLogWatch, kLogEvent}));
    EXPECT_EQ(m_host.repainted.size(), 6u);
}

// Nearest on the local plane: at 60 degrees north, 1000 units east is about 500 units away and
// loses to an event 10 units off in both coordinates.
TEST_F(LogBookTest, FindNearestEventOnLocalPlane) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    const GeoPoint point{0, 0x2AAAAAAB}; // 60 degrees north
    auto add = [&](GeoPoint p, TTime::ClockTy t) {
        auto* e = new TLogEvent(kLogWatch, At(t), nullptr);
        e->position = p;
        book.AddEvent(e);
    };
    const GeoRect box{{-5000, point.lat - 5000}, {5000, point.lat + 5000}};
    TLogEvent* found = nullptr;
    EXPECT_EQ(book.FindNearestEvent(point, box, found), -1);
    EXPECT_EQ(found, nullptr);
    add({10, point.lat + 10}, 100);   // index 2
    add({1000, point.lat}, 200);      // index 1
    add({9000, point.lat}, 300);      // index 0, outside the box
    EXPECT_EQ(book.FindNearestEvent(point, box, found), 2);
    EXPECT_EQ(found->time.Seconds(), 100u);
    add({-10, point.lat - 10}, 50); // as near, older: the newer stays
    EXPECT_EQ(book.FindNearestEvent(point, box, found), 2);
}

TEST_F(LogBookTest, StartAndFinishWriteIndexAndDataFile) {
    {
        TLogBook book(m_dictionary, Root().c_str(), 1, 10);
        book.remark = "Kiel to Oslo";
        book.StartLog("Kiel");
        EXPECT_TRUE(book.IsLogRunning());
        ASSERT_NE(book.Archivator(), nullptr) << (m_host.messages.empty() ? "" : m_host.messages[0]);
        try {
            book.StartLog("Kiel");
            FAIL();
        } catch (const char* text) {
            EXPECT_STREQ(text, "The log is already started");
        }
        book.LogEvent(kLogEvent, "all well", nullptr);
        book.FinishLog();
        EXPECT_FALSE(book.IsLogRunning());
        EXPECT_EQ(book.Archivator(), nullptr);
    }
    const std::string index = m_dir.Path() + "\\logs\\Kiel\\Voyage1.mf";
    EXPECT_EQ(LogIndexFileCount(index), 1);
    EXPECT_EQ(LogIndexFile(index, 1), m_dir.Path() + "\\logs\\Kiel\\12612171005.lbk");
    EXPECT_EQ(LogIndexRemark(index), "Kiel to Oslo");
    EXPECT_EQ(StoredTypes(index), (std::vector<int>{kLogFinish, kLogEvent, kLogStart}));
    EXPECT_TRUE(m_host.Messages().empty());

    // Without a route: "Free sail", and the next voyage gets the next index.
    TLogBook second(m_dictionary, Root().c_str(), 1, 10);
    second.StartLog(nullptr);
    EXPECT_EQ(second.IndexPath(), m_dir.Path() + "\\logs\\Free sail\\Voyage1.mf");
    second.FinishLog();
    second.StartLog("");
    EXPECT_EQ(second.IndexPath(), m_dir.Path() + "\\logs\\Free sail\\Voyage2.mf");
}

// A lost fix stops the watch timer, not the log: FinishLog still logs and stops the archiver.
TEST_F(LogBookTest, FinishAfterLostFixStillFinishes) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.SetNavigationMode(true);
    book.StartLog("Kiel");
    book.SetNavigationMode(false);
    EXPECT_FALSE(book.IsWatchTimerRunning());
    EXPECT_TRUE(book.IsLogRunning());
    book.FinishLog();
    EXPECT_EQ(book.Archivator(), nullptr);
    EXPECT_EQ(StoredTypes(book.IndexPath()),
              (std::vector<int>{kLogFinish, kLogPositionLost, kLogStart, kLogStart}));
    try {
        book.FinishLog();
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "The log has not been started");
    }
}

TEST_F(LogBookTest, WatchTimerLogsEveryWatchPeriod) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.StartLog("Kiel");
    m_windows.AdvanceAndPump(3 * 60000, 1000);
    EXPECT_EQ(Types(*book.Events()), (std::vector<int>{kLogWatch, kLogWatch, kLogWatch, kLogStart}));
    book.SetNavigationMode(true);
    book.SetNavigationMode(false);
    m_windows.AdvanceAndPump(2 * 60000, 1000);
    EXPECT_EQ(book.Events()->count(), 6);
    book.Close();
    EXPECT_EQ(book.Events()->count(), 0);
    EXPECT_EQ(StoredTypes(book.IndexPath()).front(), kLogInterrupt);
}

// Continue reloads the last data file and appends to it; a page written but not counted
// before a crash is in the file and is not written twice.
TEST_F(LogBookTest, ContinueAfterRestartAppendsToLastFile) {
    std::string index;
    {
        TLogBook book(m_dictionary, Root().c_str(), 1, 10);
        book.StartLog("Kiel");
        index = book.IndexPath();
        book.Archivator()->SaveLog();
        book.LogEvent(kLogEvent, "before the crash", nullptr);
        book.Archivator()->SaveLog();
        // The crash: the archiver is gone without its final pass. It is woken and waited for,
        // so that no pass still under way stores what comes after the crash.
        auto* archivator = book.Archivator();
        archivator->failed = true;
        archivator->Wake();
        ASSERT_EQ(archivator->WaitForExit(5000), WAIT_OBJECT_0);
        book.Close();
    }
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.ContinueLog("Kiel");
    ASSERT_NE(book.Archivator(), nullptr) << (m_host.messages.empty() ? "" : m_host.messages[0]);
    EXPECT_EQ(book.IndexPath(), index);
    EXPECT_EQ(Types(*book.Events()), (std::vector<int>{kLogContinue, kLogEvent, kLogStart}));
    book.FinishLog();
    EXPECT_EQ(LogIndexFileCount(index), 1);
    EXPECT_EQ(StoredTypes(index), (std::vector<int>{kLogFinish, kLogContinue, kLogEvent, kLogStart}));
}

TEST_F(LogBookTest, ContinueWithoutIndexRunsWithoutArchiving) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.ContinueLog("Nowhere");
    EXPECT_TRUE(book.IsLogRunning());
    EXPECT_EQ(book.Archivator(), nullptr);
    EXPECT_EQ(m_host.beeps, 1);
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(m_host.messages[0],
              "Logbook: Unable to start archivation task.\nReason : Unable to restore logbook file. [stop]");
}

// A kill at any step of saving during a voyage's first start leaves an index that is whole or
// absent: after the restart a continue archives again (an index without a usable data file goes
// on in a new one and says so), or, with no index, the voyage is started afresh.
TEST_F(LogBookTest, AKillDuringTheFirstStartNeverBreaksTheLogbook) {
    bool finished = false;
    for (int killAt = 1; !finished && killAt < 30; ++killAt) {
        SCOPED_TRACE("killed at save step " + std::to_string(killAt));
        std::filesystem::remove_all(m_dir / "logs");
        m_host.messages.clear();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            AtomicFileFaults::Install([&](AtomicFileFaults::Step) {
                if (++step == killAt)
                    ::_exit(9);
                return true;
            });
            TLogBook book(m_dictionary, Root().c_str(), 1, 10);
            book.StartLog("Kiel");
            ::_exit(book.Archivator() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 1);
        finished = WEXITSTATUS(status) == 0;

        TLogBook book(m_dictionary, Root().c_str(), 1, 10);
        const bool indexed = std::filesystem::exists(m_dir / "logs/Kiel/Voyage1.mf");
        if (indexed)
            book.ContinueLog("Kiel");
        else
            book.StartLog("Kiel");
        ASSERT_NE(book.Archivator(), nullptr) << (m_host.messages.empty() ? "" : m_host.messages[0]);
        book.LogEvent(kLogEvent, "after the restart", nullptr);
        book.FinishLog();
        const std::string index = book.IndexPath();
        const int files = LogIndexFileCount(index);
        ASSERT_GE(files, 1);
        const std::vector<int> stored = StoredTypes(index, files);
        EXPECT_NE(std::find(stored.begin(), stored.end(), kLogEvent), stored.end());
        for (const std::string& message : m_host.messages)
            EXPECT_EQ(message.find("[stop]"), std::string::npos) << message;
        EXPECT_EQ(UnindexedDataFiles("Kiel"), std::vector<std::string>{}) << "a data file the kill left stayed";
    }
    EXPECT_TRUE(finished) << "the first start never got through";
}

// Data files of the route that no index names, as a kill between a file's creation and its
// entry in the index leaves them: those holding no event go at the start (so that the new file
// takes the minute's own name), the others stay and are named in a box.
TEST_F(LogBookTest, StartRemovesOnlyTheStrayDataFilesThatHoldNoEvent) {
    const std::string kiel = m_dir.Path() + "\\logs\\Kiel\\";
    std::filesystem::create_directories(m_dir / "logs/Kiel");
    struct Stray {
        const char* name;
        std::string bytes;
        bool kept;
    };
    const Stray strays[] = {
        {"12612171005.lbk", "", true}, // the minute's name: removed, and begun again as the new file
        {"12612171004.lbk", "PVLOGBOOK", false},
        {"12612171003.lbk", "PVLOG", false},
        {"12612171002.lbk", "PVLOGBOOK\1\0\0\0", true}, // a page begun: may hold an event
        {"12612171001.lbk", "hello", true},
    };
    for (const Stray& stray : strays)
        m_dir.Write("logs/Kiel/" + std::string(stray.name), stray.bytes);
    m_dir.Write("logs/Kiel/12612171000.lbk", "PVLOGBOOK");
    int number = 0;
    ASSERT_TRUE(AddLogIndexFile(kiel + "Voyage7.mf", kiel + "12612171000.lbk", "12612171000", "", &number));

    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.StartLog("Kiel");
    for (const Stray& stray : strays)
        EXPECT_EQ(std::filesystem::exists(m_dir / ("logs/Kiel/" + std::string(stray.name))), stray.kept) << stray.name;
    EXPECT_TRUE(std::filesystem::exists(m_dir / "logs/Kiel/12612171000.lbk")) << "an index names it";
    EXPECT_EQ(LogIndexFile(book.IndexPath(), 1), kiel + "12612171005.lbk");
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0], "Logbook: A logbook data file that no voyage index names is kept:\n" + kiel +
                                        "12612171001.lbk\n" + kiel + "12612171002.lbk");
    book.FinishLog();
}

// An index an older crash left with its general keys but no file list, or naming a data file
// that is gone: the continue goes on in a new data file (the gone one begun again under its
// name), says so, and archives.
TEST_F(LogBookTest, ContinueWithAnIndexWithoutADataFileBeginsANewOne) {
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed file gone" : "no file list");
        std::filesystem::remove_all(m_dir / "logs");
        m_host.messages.clear();
        std::filesystem::create_directories(m_dir / "logs/Kiel");
        const std::string index = m_dir.Path() + "\\logs\\Kiel\\Voyage1.mf";
        ASSERT_TRUE(WritePrivateProfileString("General", "Remark", "night passage", index.c_str()));
        if (listed) {
            int number = 0;
            ASSERT_TRUE(AddLogIndexFile(index, m_dir.Path() + "\\logs\\Kiel\\gone.lbk", "12612171005", "", &number));
        }
        TLogBook book(m_dictionary, Root().c_str(), 1, 10);
        book.ContinueLog("Kiel");
        ASSERT_NE(book.Archivator(), nullptr) << (m_host.messages.empty() ? "" : m_host.messages[0]);
        ASSERT_EQ(m_host.messages.size(), 1u);
        EXPECT_EQ(m_host.messages[0].rfind("Logbook: The logbook file was not found; the log goes on in a new file.\n", 0),
                  0u)
            << m_host.messages[0];
        book.FinishLog();
        const int files = LogIndexFileCount(index);
        EXPECT_EQ(files, 1);
        EXPECT_EQ(StoredTypes(index, files), (std::vector<int>{kLogFinish, kLogContinue}));
    }
}

// The day change: the page with the first event after midnight goes to the old file, and the
// next day's file is begun and registered.
TEST_F(LogBookTest, DayChangeBeginsNextFile) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.StartLog("Kiel");
    const TTime::ClockTy midnight = 1797552000; // 18 December 2026 00:00 UTC
    m_windows.Clock().SetUtcMicroseconds((midnight + 30) * 1000000LL);
    const TTime after = At(midnight + 30);
    book.LogEvent(kLogWatch, "after midnight", &after);
    for (int i = 0; i < 500 && LogIndexFileCount(book.IndexPath()) < 2; ++i)
        Sleep(10);
    ASSERT_EQ(LogIndexFileCount(book.IndexPath()), 2);
    EXPECT_EQ(LogIndexFile(book.IndexPath(), 2), m_dir.Path() + "\\logs\\Kiel\\12612180000.lbk");
    book.FinishLog();
    EXPECT_EQ(StoredTypes(book.IndexPath()), (std::vector<int>{kLogWatch, kLogStart}));
    EXPECT_EQ(StoredTypes(book.IndexPath(), 2), (std::vector<int>{kLogFinish}));
}

// The archiver saves once the newest event is an archive period past the last save and not
// before; a period set while running counts at the next pass.
TEST_F(LogBookTest, ArchivePeriodDecidesWhenAPageIsWritten) {
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.StartLog("Kiel");
    ASSERT_NE(book.Archivator(), nullptr);
    const TTime::ClockTy start = 1797501930; // the clock's time: the archiver's start and the Start event
    struct Step {
        TTime::ClockTy offset; // seconds after start of the event logged
        int periodMinutes;     // set before it, 0 = unchanged
        std::int32_t unsaved;  // events not in the file after the pass over it
    };
    const Step steps[] = {
        {300, 0, 2}, {599, 0, 3}, {600, 0, 0}, {1199, 0, 1}, {1259, 1, 0}, {1318, 0, 1}, {1319, 0, 0},
    };
    for (const Step& step : steps) {
        if (step.periodMinutes) {
            EXPECT_EQ(book.SetArchivePeriod(step.periodMinutes), 10);
        }
        const TTime t = At(start + step.offset);
        book.LogEvent(kLogWatch, nullptr, &t);
        for (int i = 0; i < 500 && book.Archivator()->LastPassed() < start + step.offset; ++i)
            Sleep(10);
        ASSERT_EQ(book.Archivator()->LastPassed(), start + step.offset);
        EXPECT_EQ(book.Events()->UnsavedCount(), step.unsaved) << "event at +" << step.offset << " s";
    }
    EXPECT_EQ(book.GetArchivePeriod(), 1);
    EXPECT_TRUE(m_host.Messages().empty());
}

// A save whose page write fails leaves the file as it was and the events unsaved; it is tried
// again an archive period after the failed try, not at every event before (each try writes the
// whole page again, which made logging on a full disk crawl), and then saves them all.
TEST_F(LogBookTest, FailedSaveIsRetriedAnArchivePeriodLater) {
    const TTime::ClockTy start = 1797501930;
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.StartLog("Kiel");
    ASSERT_NE(book.Archivator(), nullptr);
    auto passOver = [&](TTime::ClockTy offset) {
        for (int i = 0; i < 500 && book.Archivator()->LastPassed() < start + offset; ++i)
            Sleep(10);
        ASSERT_EQ(book.Archivator()->LastPassed(), start + offset);
    };
    auto logAt = [&](TTime::ClockTy offset) {
        const TTime t = At(start + offset);
        book.LogEvent(kLogWatch, nullptr, &t);
        passOver(offset);
    };
    // The pass over the Start event takes its wake: the failing pass is the only one after.
    passOver(0);
    LogWriteFaults::FailWrite(1);
    logAt(600);
    LogWriteFaults::FailWrite(0);
    EXPECT_EQ(book.Events()->UnsavedCount(), 2);
    const std::vector<std::string> messages = m_host.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Logbook: Unable to save log. Reason : Unable to write logbook file [stop]");
    logAt(601);
    logAt(1199);
    EXPECT_EQ(book.Events()->UnsavedCount(), 4) << "tried again before the period was over";
    logAt(1200);
    EXPECT_EQ(book.Events()->UnsavedCount(), 0);
    book.FinishLog();
    // Finish takes the clock's time, which stayed at the start.
    EXPECT_EQ(StoredTypes(book.IndexPath()),
              (std::vector<int>{kLogWatch, kLogWatch, kLogWatch, kLogWatch, kLogFinish, kLogStart}));
}

// Events logged while a page write hangs on a failing disk are added at once: the write holds
// no lock of the logbook. (It held the read lock, and each event waited for the write.)
TEST_F(LogBookTest, LoggingGoesOnWhileAPageWriteHangs) {
    static std::latch* writing;
    static std::latch* release;
    std::latch writingNow(1), releaseNow(1);
    writing = &writingNow;
    release = &releaseNow;
    static std::atomic<bool> held{false};
    held = false;
    const TTime::ClockTy start = 1797501930;
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.StartLog("Kiel");
    ASSERT_NE(book.Archivator(), nullptr);
    LogWriteFaults::SetWriteHook([] {
        if (!held.exchange(true)) {
            writing->count_down();
            release->wait();
        }
    });
    LogWriteFaults::FailEveryWrite(true);
    const TTime due = At(start + 600);
    book.LogEvent(kLogWatch, nullptr, &due);
    writingNow.wait();
    const TTime during = At(start + 601);
    EXPECT_NO_THROW(book.LogEvent(kLogEvent, "during the write", &during));
    EXPECT_EQ(book.Events()->count(), 3);
    releaseNow.count_down();
    LogWriteFaults::SetWriteHook(nullptr);
    LogWriteFaults::FailEveryWrite(false);
    book.FinishLog();
    EXPECT_EQ(StoredTypes(book.IndexPath()), (std::vector<int>{kLogEvent, kLogWatch, kLogFinish, kLogStart}));
}

// A full disk fails every pass: one message box for the episode, the events kept and all saved
// once space returns; at the stop a last save is tried and its failure shown.
TEST_F(LogBookTest, AFullDiskShowsOneBoxAndLosesNoEvent) {
    const TTime::ClockTy start = 1797501930;
    TLogBook book(m_dictionary, Root().c_str(), 1, 10);
    book.StartLog("Kiel");
    ASSERT_NE(book.Archivator(), nullptr);
    auto logAt = [&](TTime::ClockTy offset) {
        const TTime t = At(start + offset);
        book.LogEvent(kLogWatch, nullptr, &t);
        for (int i = 0; i < 500 && book.Archivator()->LastPassed() < start + offset; ++i)
            Sleep(10);
        ASSERT_EQ(book.Archivator()->LastPassed(), start + offset);
    };
    logAt(0);
    LogWriteFaults::FailEveryWrite(true);
    for (TTime::ClockTy minute = 10; minute <= 50; minute += 10)
        logAt(minute * 60);
    EXPECT_EQ(m_host.Messages().size(), 1u);
    EXPECT_GE(book.Events()->UnsavedCount(), 5);
    LogWriteFaults::FailEveryWrite(false);
    logAt(3600);
    EXPECT_EQ(book.Events()->UnsavedCount(), 0);
    EXPECT_EQ(StoredTypes(book.IndexPath()).size(), static_cast<std::size_t>(book.Events()->count()));

    LogWriteFaults::FailEveryWrite(true);
    logAt(4200); // a second episode: a second box
    book.FinishLog();
    LogWriteFaults::FailEveryWrite(false);
    const std::vector<std::string> messages = m_host.Messages();
    ASSERT_EQ(messages.size(), 3u) << "the last save at the stop must say it failed";
    EXPECT_EQ(messages[2].rfind("Logbook: Unable to save log. Reason : ", 0), 0u) << messages[2];
}

TEST_F(LogBookTest, LoadFileErrors) {
    TLogBook viewer(m_dictionary, Root().c_str(), 0, 0);
    m_dir.Write("logs/Voyage1.mf", "[General]\r\nRemark=x\r\n");
    viewer.SetIndexPath(m_dir.Path() + "\\logs\\Voyage1.mf");
    try {
        viewer.LoadFile(0);
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Unable to find logbook file.");
    }
    viewer.StartLog("Kiel"); // view-only: nothing happens
    EXPECT_FALSE(viewer.IsLogRunning());
}
