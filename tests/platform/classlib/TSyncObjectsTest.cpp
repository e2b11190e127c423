/*
 * Exercises the mutex, semaphore, event and critical section wrappers together with their scoped
 * locks. Contention is made with short-lived threads or zero timeouts, so the outcomes do not hang
 * on scheduling.
 */
#include "platform/classlib/TSyncObjects.h"

#include "platform/classlib/TCriticalSection.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(TSyncObjects, MutexLockGuardsAndTimesOut) {
    TMutex mutex("ClasslibTestMutex");
    TMutex same("ClasslibTestMutex");
    {
        TMutex::Lock lock(mutex);
        ASSERT_TRUE(lock.Acquired());
        // A mutex can be taken again by the thread that owns it, so only another thread can see it
        // as busy. Both objects share one name and therefore one system mutex.
        std::thread([&] {
            TMutex::Lock other(same, 20);
            EXPECT_FALSE(other.Acquired());
            EXPECT_EQ(other.Result(), WAIT_TIMEOUT);
        }).join();
    }
    std::thread([&] {
        TMutex::Lock other(same, 0);
        EXPECT_TRUE(other.Acquired());
    }).join();
}

TEST(TSyncObjects, SemaphoreLimitsAndLockReleasesOneUnit) {
    TSemaphore semaphore(0, 2);
    LONG previous = -1;
    EXPECT_TRUE(semaphore.Release(2, &previous));
    EXPECT_EQ(previous, 0);
    // The count is already at its maximum of 2, so one more unit is refused.
    EXPECT_FALSE(semaphore.Release(1));
    {
        TSemaphore::Lock a(semaphore, 0), b(semaphore, 0), c(semaphore, 0);
        EXPECT_TRUE(a.Acquired());
        EXPECT_TRUE(b.Acquired());
        EXPECT_FALSE(c.Acquired());
    }
    EXPECT_TRUE(semaphore.Release(0 + 1) == false); // both units came back: the count is full
}

TEST(TSyncObjects, EventSemaphoresAndWaitingForSeveral) {
    TEventSemaphore manual(TEventSemaphore::ManualReset, false);
    TEventSemaphore automatic(TEventSemaphore::AutoReset, true);
    HANDLE both[2] = {manual, automatic};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(automatic.Wait(0), WAIT_OBJECT_0) << "a wait for all took nothing";
    automatic.Set();
    manual.Set();
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    // The successful wait used up the auto-reset event but left the manual one set.
    EXPECT_EQ(manual.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(automatic.Wait(0), WAIT_TIMEOUT);
    manual.Reset();
    // With no thread waiting, a pulse wakes nobody and leaves the event unset.
    manual.Pulse();
    EXPECT_EQ(manual.Wait(0), WAIT_TIMEOUT);
}

TEST(TSyncObjects, CriticalSectionLockIsRecursive) {
    TCriticalSection section;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                TCriticalSection::Lock outer(section);
                TCriticalSection::Lock inner(section);
                // A plain int: the lock alone keeps the 4 * 2000 increments from being lost.
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 8000);
}

} // namespace
