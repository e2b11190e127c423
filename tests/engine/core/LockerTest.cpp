/*
 * Checks that the thread holding the lock can take it again, and that another thread gets in only
 * after as many unlocks as there were locks.
 */
#include "engine/core/Locker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(LockerTest, ReentersOnTheHoldingThread) {
    TOS::TLocker locker;
    locker.lock();
    locker.lock();
    // A successful tryLock counts as a third hold, so two unlocks leave one. The guard adds and
    // drops another, and the unlock after it releases the last.
    EXPECT_TRUE(locker.tryLock());
    locker.unlock();
    locker.unlock();
    {
        TOS::TLocker::TGuard guard(locker);
    }
    locker.unlock();
    EXPECT_TRUE(locker.tryLock());
    locker.unlock();
}

// Held by one thread, the lock excludes every other until its last unlock.
TEST(LockerTest, ExcludesOtherThreadsUntilTheLastUnlock) {
    TOS::TLocker locker;
    locker.lock();
    locker.lock();
    std::atomic<bool> tried{false}, triedWhileHeld{false}, entered{false};
    std::thread other([&] {
        triedWhileHeld = locker.tryLock();
        tried = true;
        TOS::TLocker::TGuard guard(locker);
        entered = true;
    });
    // The result is stored before tried is set, so it is final once this loop ends.
    while (!tried)
        std::this_thread::yield();
    EXPECT_FALSE(triedWhileHeld);
    locker.unlock();
    EXPECT_FALSE(entered) << "entered while the lock was still held once";
    locker.unlock();
    other.join();
    EXPECT_TRUE(entered);
    EXPECT_TRUE(locker.tryLock()) << "the other thread's guard let it go";
    locker.unlock();
}

} // namespace
