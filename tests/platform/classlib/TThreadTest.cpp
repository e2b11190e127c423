/*
 * Runs small TThread subclasses through start, termination, timed waits, failure and priority
 * changes. A subclass supplies Run, whose return value becomes the exit code, and a loop in Run
 * has to poll ShouldTerminate for TerminateAndWait to end it.
 */
#include "platform/classlib/TThread.h"

#include "platform/classlib/TSyncObjects.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Waits on its event until asked to end, as the navigation threads do.
class EventLoopThread final : public TThread {
public:
    EventLoopThread() : TThread("EventLoop"), m_event(TEventSemaphore::AutoReset) {}
    // The wait belongs in this destructor: Run uses m_event, which is destroyed before the base
    // class destructor begins.
    ~EventLoopThread() override { TerminateAndWait(); }
    void Kick() { m_event.Set(); }
    std::atomic<int> rounds{0};

protected:
    int Run() override {
        while (!ShouldTerminate()) {
            // The 20 ms limit bounds how long a request to end goes unnoticed when nobody sets the
            // event.
            if (m_event.Wait(20) == WAIT_OBJECT_0)
                rounds.fetch_add(1);
        }
        return 7;
    }

private:
    TEventSemaphore m_event;
};

class BlockedThread final : public TThread {
public:
    explicit BlockedThread(HANDLE gate) : TThread("Blocked"), m_gate(gate) {}
    ~BlockedThread() override { WaitForExit(); }

protected:
    // The 10 s limit keeps a gate that never opens from hanging the test; the exit code then is 2
    // instead of 1.
    int Run() override { return WaitForSingleObject(m_gate, 10000) == WAIT_OBJECT_0 ? 1 : 2; }

private:
    HANDLE m_gate;
};

class ThrowingThread final : public TThread {
protected:
    int Run() override { throw std::runtime_error("broken sensor"); }
};

TEST(TThread, RunsTerminatesAndReportsItsExitCode) {
    EventLoopThread thread;
    EXPECT_EQ(thread.GetStatus(), TThread::Created);
    EXPECT_EQ(thread.WaitForExit(0), WAIT_OBJECT_0); // never started: nothing to wait for
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    EXPECT_EQ(thread.GetStatus(), TThread::Running);
    thread.Kick();
    // Polls for about 2 s at least before giving up. One Kick must count as exactly one round,
    // since the auto-reset event is used up by the wait it ends.
    for (int i = 0; i < 2000 && thread.rounds.load() == 0; ++i)
        Sleep(1);
    EXPECT_EQ(thread.rounds.load(), 1);
    EXPECT_EQ(thread.WaitForExit(30), WAIT_TIMEOUT);
    EXPECT_EQ(thread.TerminateAndWait(10000), WAIT_OBJECT_0);
    EXPECT_EQ(thread.GetStatus(), TThread::Finished);
    EXPECT_EQ(thread.GetExitCode(), 7);
}

TEST(TThread, WaitForExitWithAndWithoutALimit) {
    // Declared before the thread, so the event outlives the thread that waits on its handle.
    TEventSemaphore gate(TEventSemaphore::ManualReset);
    BlockedThread thread(gate);
    thread.Start();
    EXPECT_EQ(thread.WaitForExit(50), WAIT_TIMEOUT);
    gate.Set();
    EXPECT_EQ(thread.WaitForExit(), WAIT_OBJECT_0);
    EXPECT_EQ(thread.GetExitCode(), 1);
}

TEST(TThread, AnExceptionEndsTheThreadWithMinusOne) {
    ThrowingThread thread;
    thread.Start();
    EXPECT_EQ(thread.WaitForExit(10000), WAIT_OBJECT_0);
    EXPECT_EQ(thread.GetExitCode(), -1);
}

TEST(TThread, PrioritiesAreRememberedEvenWhenTheSystemRefusesThem) {
    EventLoopThread thread;
    thread.Start();
    // SetPriority returns the priority set before, so each call checks what the previous one left.
    EXPECT_EQ(thread.SetPriority(TThread::Lowest), TThread::Normal);
    EXPECT_EQ(thread.SetPriority(TThread::Highest), TThread::Lowest); // raising back may be refused
    EXPECT_EQ(thread.GetPriority(), TThread::Highest);
    EXPECT_EQ(thread.GetName(), "EventLoop");
}

} // namespace
