/*
 * Pins down how events, mutexes and semaphores behave under single and multiple waits, and how
 * critical sections, interlocked operations and thread ids behave beside them. Tests that need
 * blocked threads start them through Waiters, hold in LetThemBlock until the handle's waiter count
 * is reached, change the object's state, then join and compare the counts. That order matters: a
 * signal sent before the threads block would exercise a different path. Waits with a zero timeout
 * probe an object's state, but a successful probe also takes an auto-reset event, a mutex or one
 * semaphore count.
 */
#include "platform/win32/kernel/KernelObjects.h"

#include "platform/win32/kernel/CriticalSection.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/Interlocked.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Waits in tests are bounded: a fault shows as a failed expectation, never as a hang.
constexpr DWORD kLong = 10000;

// Counts the threads that came back from a wait on the handle, each within kLong.
struct Waiters {
    std::vector<std::thread> threads;
    std::atomic<int> woken{0};
    std::atomic<int> timedOut{0};
    void Start(int count, HANDLE handle, DWORD timeout = kLong) {
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this, handle, timeout] {
                // Any result other than WAIT_OBJECT_0 is counted in timedOut, so a failed or
                // abandoned wait lands there as well.
                DWORD result = WaitForSingleObject(handle, timeout);
                (result == WAIT_OBJECT_0 ? woken : timedOut).fetch_add(1);
            });
    }
    // Must run before the Waiters is destroyed: the threads write to its counters, and destroying
    // a joinable std::thread terminates the program.
    void Join() {
        for (auto& t : threads)
            t.join();
        threads.clear();
    }
};

// Returns once `count` threads block in a wait on the handle.
void LetThemBlock(HANDLE handle, DWORD count) {
    // Polls with one-millisecond sleeps for at most 10000 rounds, so a thread that never blocks
    // ends in the failed check below instead of a hang.
    for (int spin = 0; spin < 10000 && WaitingThreadCount(handle) < count; ++spin)
        Sleep(1);
    // The count must match exactly. A failure returns from this helper only, and the calling test
    // carries on.
    ASSERT_EQ(WaitingThreadCount(handle), count);
}

TEST(KernelObjects, ManualResetEventReleasesEveryWaiterAndStaysSet) {
    // TRUE asks for manual reset, FALSE for an event that starts unset.
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    Waiters waiters;
    waiters.Start(4, event);
    LetThemBlock(event, 4);
    EXPECT_EQ(waiters.woken.load(), 0);
    SetEvent(event);
    waiters.Join();
    EXPECT_EQ(waiters.woken.load(), 4);
    // The four released waiters must not have consumed the signal: a manual-reset event stays set
    // until ResetEvent.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(KernelObjects, AutoResetEventReleasesOneWaiterPerSet) {
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    Waiters waiters;
    waiters.Start(3, event);
    LetThemBlock(event, 3);
    for (int i = 1; i <= 3; ++i) {
        SetEvent(event);
        // Wait for this set to be consumed before the next one. Setting an auto-reset event that
        // is already set adds nothing, so two quick sets could release one waiter instead of two.
        for (int spin = 0; spin < 1000 && waiters.woken.load() < i; ++spin)
            Sleep(1);
        EXPECT_EQ(waiters.woken.load(), i);
    }
    waiters.Join();
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT); // each set was consumed
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(KernelObjects, PulseReleasesOnlyCurrentWaitersAndLeavesTheEventReset) {
    for (BOOL manual : {TRUE, FALSE}) {
        HANDLE event = CreateEvent(nullptr, manual, FALSE, nullptr);
        EXPECT_TRUE(PulseEvent(event)); // nobody waits: nothing is remembered
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << manual;
        Waiters waiters;
        // The short timeout matters in the auto-reset round: the pulse frees one of the three
        // threads, and Join has to wait until the other two time out.
        waiters.Start(3, event, 500);
        LetThemBlock(event, 3);
        PulseEvent(event);
        waiters.Join();
        // A pulse frees all current waiters of a manual-reset event but a single one of an
        // auto-reset event, hence 3 or 1.
        EXPECT_EQ(waiters.woken.load(), manual ? 3 : 1) << manual;
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << manual;
        CloseHandle(event);
    }
}

TEST(KernelObjects, WaitAllTakesNothingUntilEverythingIsFree) {
    HANDLE a = CreateMutex(nullptr, FALSE, nullptr);
    HANDLE b = CreateMutex(nullptr, TRUE, nullptr); // held by this thread
    // WAIT_FAILED doubles as the mark for "no result yet", which is how the check further down
    // sees that the wait is still pending.
    std::atomic<DWORD> allResult{WAIT_FAILED};
    std::thread all([&] {
        HANDLE both[2] = {a, b};
        allResult = WaitForMultipleObjects(2, both, TRUE, kLong);
        ReleaseMutex(a);
        ReleaseMutex(b);
    });
    // This thread owns b, so the other one is certain to be blocked in its wait for both once it
    // is counted here.
    LetThemBlock(b, 1);
    // The thread waiting for both must not sit on a meanwhile.
    std::atomic<DWORD> aResult{WAIT_FAILED};
    std::thread other([&] {
        // The 2000 ms limit is well below kLong. If the pending wait for both had already taken a,
        // this wait would time out while that one was still going on.
        aResult = WaitForSingleObject(a, 2000);
        if (aResult == WAIT_OBJECT_0)
            ReleaseMutex(a);
    });
    other.join();
    EXPECT_EQ(aResult.load(), WAIT_OBJECT_0);
    EXPECT_EQ(allResult.load(), WAIT_FAILED); // still waiting
    // With a free again, releasing b makes both mutexes available and completes the wait for all.
    ReleaseMutex(b);
    all.join();
    EXPECT_EQ(allResult.load(), WAIT_OBJECT_0);
    CloseHandle(a);
    CloseHandle(b);
}

TEST(KernelObjects, WaitAllIsAtomicUnderContention) {
    // Two binary semaphores; some threads take both at once, others one of them. Whoever holds
    // a semaphore marks it; nobody may ever find it marked already.
    HANDLE sem[2] = {CreateSemaphore(nullptr, 1, 1, nullptr), CreateSemaphore(nullptr, 1, 1, nullptr)};
    std::atomic<int> holders[2] = {0, 0};
    std::atomic<int> violations{0}, rounds{0};
    // Called by a thread that has just acquired the listed semaphores. It marks them, yields to
    // give an overlapping holder a chance to show, and unmarks them before the release. Releasing
    // first would let the next holder find the old mark and count a false violation.
    auto hold = [&](std::initializer_list<int> which) {
        for (int i : which)
            if (holders[i].fetch_add(1) != 0)
                violations.fetch_add(1);
        std::this_thread::yield();
        for (int i : which)
            holders[i].fetch_sub(1);
        for (int i : which)
            ReleaseSemaphore(sem[i], 1, nullptr);
        rounds.fetch_add(1);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // With six threads, 0 and 3 take both semaphores, 1 and 4 take sem[0], and 2 and 5
                // take sem[1].
                if (t % 3 == 0) {
                    ASSERT_EQ(WaitForMultipleObjects(2, sem, TRUE, kLong), WAIT_OBJECT_0);
                    hold({0, 1});
                } else {
                    int which = t % 3 - 1;
                    ASSERT_EQ(WaitForSingleObject(sem[which], kLong), WAIT_OBJECT_0);
                    hold({which});
                }
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(violations.load(), 0);
    // Shows that no thread dropped out early through a failed ASSERT: six threads with 300 rounds
    // give 1800.
    EXPECT_EQ(rounds.load(), 6 * 300);
    CloseHandle(sem[0]);
    CloseHandle(sem[1]);
}

TEST(KernelObjects, WaitAnyReportsTheFirstFreeObjectByIndex) {
    HANDLE events[3] = {CreateEvent(nullptr, TRUE, FALSE, nullptr), CreateEvent(nullptr, TRUE, FALSE, nullptr),
                        CreateEvent(nullptr, TRUE, FALSE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(events[2]);
    SetEvent(events[1]);
    // Events 1 and 2 are both set, and 2 was set first. The result names index 1, so the position
    // in the array decides, not the order of signalling.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    // Event 0 is still unset, so waiting for all of them cannot succeed yet.
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);
    for (HANDLE e : events)
        CloseHandle(e);
}

TEST(KernelObjects, MutexOfAnEndedThreadIsAbandonedOnce) {
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    HANDLE other = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    // The thread takes the mutex and ends without releasing it. The join makes sure it has ended
    // before the next wait looks at the mutex.
    std::thread([&] { ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); }).join();
    HANDLE both[2] = {other, mutex};
    // The plain event sits at index 0 and the mutex at index 1, so the offset in the result tells
    // which object was abandoned, even though the wait was for all.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_ABANDONED_0 + 1);
    EXPECT_EQ(WAIT_ABANDONED_0, 0x80u);
    EXPECT_TRUE(ReleaseMutex(mutex)); // the abandoned mutex was taken over
    // Abandonment is reported to the first new owner only; after a normal release the next wait
    // gives the ordinary result.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
    CloseHandle(other);
}

TEST(KernelObjects, MutexIsRecursiveAndOnlyItsOwnerReleasesIt) {
    HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
    // Creation with TRUE already counts as one level of ownership. This wait adds a second, so two
    // releases are needed before another thread can get in.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    std::thread([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
        // Cleared so that the error read below must come from ReleaseMutex.
        SetLastError(0);
        EXPECT_FALSE(ReleaseMutex(mutex));
        EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    }).join();
    EXPECT_TRUE(ReleaseMutex(mutex));
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT); }).join(); // one level left
    EXPECT_TRUE(ReleaseMutex(mutex));
    // Both levels are gone, so even the former owner is refused a third release.
    EXPECT_FALSE(ReleaseMutex(mutex));
    std::thread([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
        ReleaseMutex(mutex);
    }).join();
    CloseHandle(mutex);
}

TEST(KernelObjects, SemaphoreCountsAndRefusesToPassItsMaximum) {
    HANDLE sem = CreateSemaphore(nullptr, 1, 3, nullptr);
    LONG previous = -1;
    // The count goes from 1 to 3, exactly the maximum, and the count from before the release is
    // reported.
    EXPECT_TRUE(ReleaseSemaphore(sem, 2, &previous));
    EXPECT_EQ(previous, 1);
    SetLastError(0);
    previous = -1;
    // A fourth unit would pass the maximum of 3. The refused release must change neither the count
    // nor the caller's variable, which the -1 and the three waits below confirm.
    EXPECT_FALSE(ReleaseSemaphore(sem, 1, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(previous, -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0) << i;
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseSemaphore(sem, 0, nullptr));
    // An initial count above the maximum and a maximum of zero are both refused at creation.
    EXPECT_EQ(CreateSemaphore(nullptr, 4, 3, nullptr), nullptr);
    EXPECT_EQ(CreateSemaphore(nullptr, 0, 0, nullptr), nullptr);
    CloseHandle(sem);
}

TEST(KernelObjects, NamesAreSharedWithinTheProcessAndByKind) {
    HANDLE first = CreateMutex(nullptr, FALSE, "KernelTestName");
    // A handle comes back whether the object is new or existing, so the last error is the only way
    // to tell them apart, and a fresh creation has to report success there.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, TRUE, "KernelTestName");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Two distinct handles stand for one mutex, and each needs its own CloseHandle.
    EXPECT_NE(first, second);
    // The second creation did not take ownership; taking it through one handle shows on the other.
    ASSERT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT); }).join();
    ReleaseMutex(first);
    // Names are shared across kinds: an event can be neither created nor opened under a name that
    // a mutex holds.
    EXPECT_EQ(CreateEvent(nullptr, TRUE, FALSE, "KernelTestName"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, "KernelTestName"), nullptr);
    HANDLE opened = OpenMutex(MUTEX_ALL_ACCESS, FALSE, "KernelTestName");
    EXPECT_NE(opened, nullptr);
    CloseHandle(first);
    CloseHandle(second);
    CloseHandle(opened);
    EXPECT_EQ(OpenMutex(MUTEX_ALL_ACCESS, FALSE, "KernelTestName"), nullptr); // gone with its last handle
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE unnamedA = CreateEvent(nullptr, TRUE, FALSE, "");
    HANDLE unnamedB = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    SetEvent(unnamedA);
    EXPECT_EQ(WaitForSingleObject(unnamedB, 0), WAIT_TIMEOUT);
    CloseHandle(unnamedA);
    CloseHandle(unnamedB);
}

TEST(KernelObjects, BadHandlesAndArgumentsFail) {
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    HANDLE twice[2] = {event, event};
    // Waiting for all refuses the same handle given twice, while waiting for any accepts it and
    // reports the first index.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
    CloseHandle(event);
    // Once closed, the handle value no longer resolves, so waiting, setting and closing again all
    // fail rather than reach the old event.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(event));
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(WAIT_TIMEOUT, 258u);
}

TEST(KernelObjects, WaitTimesOutAndAWaiterKeepsAClosedObjectAlive) {
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
    HANDLE second = OpenEvent(EVENT_ALL_ACCESS, FALSE, nullptr);
    EXPECT_EQ(second, nullptr);
    // Two handles to one named event: the waiter goes in through the first, which is then closed,
    // and the second remains to set the event.
    HANDLE named = CreateEvent(nullptr, TRUE, FALSE, "KernelTestKeepAlive");
    HANDLE other = OpenEvent(EVENT_ALL_ACCESS, FALSE, "KernelTestKeepAlive");
    Waiters waiters;
    waiters.Start(1, named);
    LetThemBlock(named, 1);
    // Closed while the thread is blocked through this very handle. The wait must neither fail nor
    // lose the later signal.
    CloseHandle(named);
    SetEvent(other);
    waiters.Join();
    EXPECT_EQ(waiters.woken.load(), 1);
    CloseHandle(other);
    CloseHandle(event);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    // The owner may enter again, but each successful entry needs its own leave, hence the two
    // calls below.
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    std::thread([&] { EXPECT_FALSE(TryEnterCriticalSection(&section)); }).join();
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    std::thread([&] {
        EXPECT_TRUE(TryEnterCriticalSection(&section));
        LeaveCriticalSection(&section);
    }).join();
    // Deliberately a plain long: only the critical section keeps the increments from getting lost.
    // Four threads with 5000 rounds must give 20000.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                EnterCriticalSection(&section);
                ++counter;
                LeaveCriticalSection(&section);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 20000);
    DeleteCriticalSection(&section);
}

TEST(Interlocked, OperationsAreAtomicAndReturnTheClassicValues) {
    LONG value = 5;
    // Increment and decrement return the new value, while exchange and compare-exchange return the
    // old one.
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    // The new value comes before the comparand: 1 is stored only if the variable holds 8. It holds
    // 9, which is returned.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9); // no match: unchanged
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
    EXPECT_EQ(value, 1);
    LONG shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // Each round adds one in net terms, so four threads with 10000 rounds end at
                // 40000; a lost update in either direction would show.
                InterlockedIncrement(&shared);
                InterlockedDecrement(&shared);
                InterlockedIncrement(&shared);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(shared, 40000);
}

TEST(ThreadId, IsNonZeroStableAndDistinctPerThread) {
    DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    DWORD theirs = 0;
    // The join comes before the read, so the plain variable needs no atomic. Both ids are compared
    // as values after the second thread has ended.
    std::thread([&] { theirs = GetCurrentThreadId(); }).join();
    EXPECT_NE(theirs, 0u);
    EXPECT_NE(theirs, mine);
}

} // namespace
