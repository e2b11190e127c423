#include "engine/core/Locker.h"

#include <gtest/gtest.h>

namespace {

TEST(LockerTest, ReentersOnTheHoldingThread) {
    TOS::TLocker locker;
    locker.lock();
    locker.lock();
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

} // namespace
