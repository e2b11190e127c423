/*
 * Tests a thread that makes passes when it is woken: passes per wake, the lock held during a pass,
 * and a destructor that waits for the running pass. Passes report through a PassLog, and the test
 * holds or frees them with its `release` event. The log is declared before the thread, so it is
 * destroyed after it.
 */
#include "src/safety/WakeableThread.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// What the passes leave behind; it outlives the thread. A pass is held inside until `release`.
struct PassLog {
    std::atomic<int> passes{0};
    std::atomic<bool> inside{false};
    // Starts set, so passes run straight through until a test calls Reset; manual reset keeps it
    // set for later passes too.
    TEventSemaphore release{TEventSemaphore::ManualReset, true};
};

class CountingThread final : public TWakeableThread {
public:
    // Started in the body, once m_log is bound, since the worker calls Pass, which uses it.
    explicit CountingThread(PassLog& log) : TWakeableThread("counting"), m_log(log) { StartWorker(); }
    // Stopped here because Pass and m_log belong to this class and are gone by the time the base
    // destructor runs.
    ~CountingThread() override { StopWorker(); }

private:
    void Pass() override {
        TCriticalSection::Lock lock(Lock());
        m_log.inside = true;
        m_log.release.Wait();
        ++m_log.passes;
        m_log.inside = false;
    }
    PassLog& m_log;
};

template <typename F> bool WaitFor(F done) {
    for (int i = 0; i < 5000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST(WakeableThread, EachWakeMakesOnePassThatHoldsTheLock) {
    PassLog log;
    CountingThread thread(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(log.passes, 0) << "no pass before the first wake";
    thread.Wake();
    ASSERT_TRUE(WaitFor([&] { return log.passes == 1; }));
    thread.Wake();
    ASSERT_TRUE(WaitFor([&] { return log.passes == 2; }));

    log.release.Reset();
    thread.Wake();
    ASSERT_TRUE(WaitFor([&] { return log.inside.load(); }));
    EXPECT_FALSE(thread.Lock().TryEnter()) << "a pass holds the lock for its whole length";
    thread.Wake(); // while a pass runs: one more pass after it, not a lost wake
    log.release.Set();
    // Two earlier passes, the held one and the one asked for while it was held make 4.
    ASSERT_TRUE(WaitFor([&] { return log.passes == 4; }));
}

TEST(WakeableThread, DestructionWaitsForARunningPass) {
    PassLog log;
    auto thread = std::make_unique<CountingThread>(log);
    log.release.Reset();
    thread->Wake();
    ASSERT_TRUE(WaitFor([&] { return log.inside.load(); }));
    std::thread letGo([&] {
        // Gives the destructor time to begin waiting; one that returned early would find `passes`
        // still 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log.release.Set();
    });
    thread.reset();
    EXPECT_EQ(log.passes, 1) << "the destructor returned before the pass ended";
    EXPECT_FALSE(log.inside);
    letGo.join();
}

} // namespace
