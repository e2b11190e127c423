// Logbook data files: appending 100,000 events as the archiving thread does (pages of ten
// events, one save per ten minutes of watches) and reading them back; and logging 3,000 events
// a second apart into a running log while the disk is full, with its archiving thread trying.
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/log/Log.h"
#include "src/log/LogDataFile.h"
#include "src/log/LogBook.h"
#include "src/log/LogEventType.h"
#include "src/log/LogFileIo.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/log/LogBookFakes.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// Measures log files at two levels. The first two benchmarks share one writer, which makes
// synthetic events, adds them to an in-memory log in tens and appends each ten to the file as a
// page; one benchmark times that writer, the other runs it once untimed and times the loading. The
// third drives a whole logbook in a new directory per iteration and makes writes fail while it
// logs.
constexpr int kEvents = 100000;
constexpr int kPageEvents = 10;

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("zev-bench-") + name)).string();
}

// Events lie a minute apart, so event 10 is 600 s after event 0. Every tenth one carries a text,
// the others a null pointer. At i = 99,999 the first coordinate reaches 267,771,160, still well
// inside 32 bits. The caller receives a raw pointer and must hand it on or delete it.
TLogEvent* WatchEvent(int i) {
    auto* event = new TLogEvent(kLogWatch, TTime(1797501930u + 60u * i), i % 10 ? nullptr : "Course altered");
    event->position = {0x0A000000 + 1000 * i, 0x25000000 - 500 * i};
    event->sog = 120;
    event->cog = 900;
    event->viewCentre = event->position;
    event->viewScale = 50000;
    for (int t = 0; t < 3; ++t) {
        auto* target = new TLogTargetInfo;
        target->position = {t * 100, t * 200};
        event->targets.addTail(target);
    }
    return event;
}

void WriteFile100k(const std::string& path) {
    // Each run starts without the previous file; removing a file that does not exist is no error.
    std::filesystem::remove(path);
    CreateLogFile(path.c_str());
    TLog log;
    for (int i = 0; i < kEvents; i += kPageEvents) {
        for (int k = 0; k < kPageEvents; ++k)
            log.Add(WatchEvent(i + k));
        // The file is opened and closed for each page, so the 10,000 opens of a run are part of
        // the measured cost.
        HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        // A newly opened file has its pointer at 0; without this seek each page would overwrite
        // the beginning of the file.
        SetFilePointer(file, 0, nullptr, FILE_END);
        if (!log.WritePage(file))
            std::abort();
        CloseHandle(file);
        // Reached only when the page was written, since a failed write aborts above.
        log.MarkSaved();
        // Memory holds the recent events only, as the one-day trimming keeps it.
        while (log.count() > 1440)
            delete log.delTail();
    }
}

void BM_AppendPages(benchmark::State& state) {
    const std::string path = TempPath("append.lbk");
    for (auto _ : state)
        WriteFile100k(path);
    state.SetItemsProcessed(state.iterations() * kEvents);
    std::filesystem::remove(path);
}
BENCHMARK(BM_AppendPages)->Unit(benchmark::kMillisecond);

void BM_ReadBack(benchmark::State& state) {
    const std::string path = TempPath("read.lbk");
    WriteFile100k(path);
    for (auto _ : state) {
        // A new log per iteration keeps the counts from adding up; its destruction is timed
        // together with the load.
        TLog log;
        LoadLogFile(path.c_str(), log);
        // A short read would look like a fast one, so a wrong count ends the program.
        if (log.count() != kEvents)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond);
void BM_LogEventsOnAFullDisk(benchmark::State& state) {
    constexpr int kLogged = 3000;
    TestWindowSystem windows;
    // The clock starts at the second from which the event times below are counted, so the first
    // event comes one second later. The LL suffix keeps the product in 64 bits.
    windows.Clock().SetUtcMicroseconds(1797501930LL * 1000000);
    RecordingLogHost host;
    FixedLogNavigation navigation;
    TLogBook::TDictionary dictionary;
    for (auto _ : state) {
        // Declared before the book, so the directory object outlives it.
        TempDirectory dir;
        TLogBook book(dictionary, (dir.Path() + "\\logs").c_str(), 1, 10);
        book.StartLog("Kiel");
        // Failures begin after the log has been started and end before it is finished, so starting
        // and finishing run with normal writes.
        LogWriteFaults::FailEveryWrite(true);
        for (int i = 1; i <= kLogged; ++i) {
            // The time is passed explicitly because the loop does not advance the clock; event
            // 3,000 lies 50 minutes after the start.
            const TTime t(1797501930u + static_cast<TTime::ClockTy>(i));
            book.LogEvent(kLogWatch, nullptr, &t);
        }
        LogWriteFaults::FailEveryWrite(false);
        book.FinishLog();
    }
    state.SetItemsProcessed(state.iterations() * kLogged);
}
BENCHMARK(BM_LogEventsOnAFullDisk)->Unit(benchmark::kMillisecond);
} // namespace
