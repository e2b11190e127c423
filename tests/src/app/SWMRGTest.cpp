/*
 * Exercises a lock shared by many readers or held by one writer, through the guard itself and
 * through the scoped locks built on it. One thread takes the lock and a second one, run to its end
 * by InThread, tries to get in with a short timeout. The result is read from the wait code,
 * WAIT_OBJECT_0 for granted and WAIT_TIMEOUT for refused. A granted wait must be paired with
 * DoneReading or DoneWriting, and a write must be given back by the thread that took it.
 */
#include "src/SWMRG.h"

#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <thread>

namespace {

// Runs f in another thread and returns its result: read access is a count, write access is
// per thread, so the interesting cases need a second thread.
template <typename F> auto InThread(F f) {
    // get() blocks until f has finished, so the steps of a test stay in order although they run on
    // two threads.
    return std::async(std::launch::async, f).get();
}

TEST(SWMRGTest, ReadersShareAndKeepAWriterOut) {
    TSWMRGuard guard("ReadersShare");
    ASSERT_EQ(guard.WaitToRead(0), WAIT_OBJECT_0);
    // This read is not given back in its own thread. The count goes to 2 and the two DoneReading
    // calls below, both from the main thread, bring it to 1 and then 0.
    EXPECT_EQ(InThread([&] { return guard.WaitToRead(0); }), WAIT_OBJECT_0);
    EXPECT_EQ(InThread([&] { return guard.WaitToWrite(20); }), WAIT_TIMEOUT);
    guard.DoneReading();
    EXPECT_EQ(InThread([&] { return guard.WaitToWrite(0); }), WAIT_TIMEOUT);
    guard.DoneReading();
    EXPECT_EQ(InThread([&] {
                  const DWORD result = guard.WaitToWrite(0);
                  // The writer's mutex belongs to the thread that took it, so it has to be
                  // released here, before that thread ends.
                  if (result == WAIT_OBJECT_0)
                      guard.DoneWriting();
                  return result;
              }),
              WAIT_OBJECT_0);
}

TEST(SWMRGTest, LastReaderLetsAWaitingWriterIn) {
    TSWMRGuard guard(nullptr);
    ASSERT_EQ(guard.WaitToRead(0), WAIT_OBJECT_0);
    std::atomic<bool> entered{false};
    std::thread writer([&] {
        if (guard.WaitToWrite(5000) == WAIT_OBJECT_0) {
            entered = true;
            guard.DoneWriting();
        }
    });
    // Gives the writer time to start waiting. The read must be given back before join(), or the
    // writer would run out its 5 s and leave entered false.
    Sleep(20);
    EXPECT_FALSE(entered);
    guard.DoneReading();
    writer.join();
    EXPECT_TRUE(entered);
}

TEST(SWMRGTest, WriterExcludesReadersAndOtherWriters) {
    TSWMRGuard guard("WriterExcludes");
    ASSERT_EQ(guard.WaitToWrite(0), WAIT_OBJECT_0);
    EXPECT_EQ(InThread([&] { return guard.WaitToRead(10); }), WAIT_TIMEOUT);
    EXPECT_EQ(InThread([&] { return guard.WaitToWrite(10); }), WAIT_TIMEOUT);
    // The writer may read its own data: the mutex is its own.
    ASSERT_EQ(guard.WaitToRead(0), WAIT_OBJECT_0);
    guard.DoneReading();
    guard.DoneWriting();
    EXPECT_EQ(InThread([&] {
                  const DWORD result = guard.WaitToRead(0);
                  if (result == WAIT_OBJECT_0)
                      guard.DoneReading();
                  return result;
              }),
              WAIT_OBJECT_0);
}

TEST(SWMRGTest, AReaderAskingToWriteTimesOut) {
    TSWMRGuard guard(nullptr);
    ASSERT_EQ(guard.WaitToRead(0), WAIT_OBJECT_0);
    // The caller's own read counts against it, so a read cannot be turned into a write. Without a
    // time limit this wait would never end.
    EXPECT_EQ(guard.WaitToWrite(10), WAIT_TIMEOUT);
    guard.DoneReading();
}

TEST(SWMRGTest, SameNameIsOneLockUnnamedGuardsAreIndependent) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        DWORD secondWrite;
    } cases[] = {
        {"same name", "Shared", "Shared", WAIT_TIMEOUT},
        {"different names", "SharedA", "SharedB", WAIT_OBJECT_0},
        {"both unnamed", nullptr, nullptr, WAIT_OBJECT_0},
        {"null and empty", nullptr, "", WAIT_OBJECT_0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSWMRGuard first(c.first), second(c.second);
        ASSERT_EQ(first.WaitToWrite(0), WAIT_OBJECT_0);
        // Asked from another thread because a mutex lets its owner in again: on this thread even
        // the shared name would be granted.
        const DWORD result = InThread([&] {
            const DWORD r = second.WaitToWrite(10);
            if (r == WAIT_OBJECT_0)
                second.DoneWriting();
            return r;
        });
        EXPECT_EQ(result, c.secondWrite);
        first.DoneWriting();
    }
}

TEST(SWMRGTest, RecreatingUnderANameJoinsThatLock) {
    TSWMRGuard named("Joined");
    TSWMRGuard later(nullptr);
    // The guard starts unnamed and moves to the named lock, so a read held through the other guard
    // now stops its writer.
    later.Create("Joined");
    ASSERT_EQ(named.WaitToRead(0), WAIT_OBJECT_0);
    EXPECT_EQ(InThread([&] { return later.WaitToWrite(10); }), WAIT_TIMEOUT);
    named.DoneReading();
}

TEST(SWMRGTest, ObjectNames) {
    char buffer[260] = "untouched";
    TSWMRGuard::MakeObjectName("LogBook", 0, buffer);
    EXPECT_STREQ(buffer, "SWMRGWriterMutexLogBook");
    TSWMRGuard::MakeObjectName("LogBook", 1, buffer);
    EXPECT_STREQ(buffer, "SWMRGReaderEventLogBook");
    TSWMRGuard::MakeObjectName("LogBook", 2, buffer);
    EXPECT_STREQ(buffer, "SWMRGReaderCountLogBook");
    // Resets the marker, so that one check shows that neither the unknown index 3 nor the null
    // name wrote to the buffer.
    std::strcpy(buffer, "untouched");
    TSWMRGuard::MakeObjectName("LogBook", 3, buffer);
    TSWMRGuard::MakeObjectName(nullptr, 0, buffer);
    EXPECT_STREQ(buffer, "untouched");
}

TEST(SWMRGTest, OverlongNameIsRefusedNotTruncated) {
    const std::string longest(TSWMRGuard::MaxNameLength, 'x');
    EXPECT_NO_THROW(TSWMRGuard{longest.c_str()});
    const std::string tooLong = longest + "y";
    EXPECT_THROW(TSWMRGuard{tooLong.c_str()}, std::runtime_error);
}

TEST(SWMRGTest, ScopedLocksGiveBackOnlyWhatWasGranted) {
    TSWMRGuard guard(nullptr);
    {
        TSWMRWriteLock write(guard, 0);
        ASSERT_TRUE(write.Locked());
        // The temporary lock lives until the end of the return expression, so Locked() is read
        // before its destructor runs.
        EXPECT_FALSE(InThread([&] { return TSWMRReadLock(guard, 10).Locked(); }));
    }
    {
        TSWMRReadLock read(guard, 0);
        ASSERT_TRUE(read.Locked());
        // A write that was refused releases nothing on destruction.
        EXPECT_FALSE(InThread([&] { return TSWMRWriteLock(guard, 10).Locked(); }));
        EXPECT_TRUE(InThread([&] { return TSWMRReadLock(guard, 0).Locked(); }));
    }
    // Succeeds only if the count is back to 0 and the main thread no longer owns the mutex. A
    // write left held would not show in the read above, which its owner is allowed.
    EXPECT_TRUE(InThread([&] { return TSWMRWriteLock(guard, 0).Locked(); }));
}

} // namespace
