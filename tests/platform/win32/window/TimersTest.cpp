/*
 * Checks SetTimer and KillTimer, with and without a window, against a clock that the tests move by
 * hand. Advance only makes timers due; they run when the queue is pumped, on the pumping thread.
 * Timers without a window report through RecordTimer into s_calls, while window timers arrive as
 * WM_TIMER in the window procedure.
 */
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct TimerCall {
    HWND hwnd;
    UINT message;
    UINT_PTR id;
    DWORD time;
    DWORD thread;
};
// Global because a timer procedure receives no user pointer; the fixture empties it before each
// test.
std::vector<TimerCall> s_calls;

void CALLBACK RecordTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
    s_calls.push_back({hwnd, message, id, time, GetCurrentThreadId()});
}

struct TimersTest : ::testing::Test {
    TestWindowSystem system;
    TimersTest() { s_calls.clear(); }
};

TEST_F(TimersTest, WindowlessTimerRunsInTheOwningLoopWithTheClockTick) {
    system.Clock().SetTickCount(5000);
    UINT_PTR id = SetTimer(nullptr, 0, 3000, RecordTimer);
    ASSERT_NE(id, 0u);
    system.PumpUntilIdle();
    EXPECT_TRUE(s_calls.empty());
    system.Advance(2999);
    system.PumpUntilIdle();
    EXPECT_TRUE(s_calls.empty());
    system.Advance(1);
    system.PumpUntilIdle();
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(s_calls[0].hwnd, nullptr);
    EXPECT_EQ(s_calls[0].message, WM_TIMER);
    EXPECT_EQ(s_calls[0].id, id);
    EXPECT_EQ(s_calls[0].time, 8000u);
    // Shows that the procedure runs on the thread that set the timer and pumps, not on a helper
    // thread.
    EXPECT_EQ(s_calls[0].thread, GetCurrentThreadId());
    // A late loop gets one call, not one per missed period.
    system.Advance(9000);
    system.PumpUntilIdle();
    // The 9000 ms span three periods of 3000, yet the count rises only from 1 to 2.
    EXPECT_EQ(s_calls.size(), 2u);
    EXPECT_TRUE(KillTimer(nullptr, id));
    system.Advance(10000);
    system.PumpUntilIdle();
    EXPECT_EQ(s_calls.size(), 2u);
}

TEST_F(TimersTest, WindowlessTimersHaveDistinctIds) {
    UINT_PTR a = SetTimer(nullptr, 0, 100, RecordTimer);
    UINT_PTR b = SetTimer(nullptr, 0, 100, RecordTimer);
    EXPECT_NE(a, b);
    // Setting an existing id again replaces that timer.
    EXPECT_EQ(SetTimer(nullptr, a, 500, RecordTimer), a);
    // By now a waits 500 ms, so after 100 ms only b is due. Had the second call added a timer
    // instead of replacing one, a would have fired too.
    system.AdvanceAndPump(100, 100);
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(s_calls[0].id, b);
    KillTimer(nullptr, a);
    KillTimer(nullptr, b);
}

TEST_F(TimersTest, WindowTimerSendsWmTimerAndPeriodsRepeat) {
    int ticks = 0;
    HWND window = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, nullptr,
                                   [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                       if (message == WM_TIMER && wParam == 100)
                                           ++ticks;
                                       return std::nullopt;
                                   });
    EXPECT_EQ(SetTimer(window, 100, 200, nullptr), 100u);
    // Pumping after each 200 ms step gives 1000 / 200 = 5 ticks; a single jump would merge them
    // into one.
    system.AdvanceAndPump(1000, 200);
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(KillTimer(window, 100));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(window, 100));
}

TEST_F(TimersTest, TimerOnADestroyedWindowIsGoneAndRefused) {
    int ticks = 0;
    HWND window = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, nullptr,
                                   [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                       if (message == WM_TIMER)
                                           ++ticks;
                                       return std::nullopt;
                                   });
    SetTimer(window, 1, 50, nullptr);
    DestroyWindow(window);
    system.AdvanceAndPump(200, 50);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(SetTimer(window, 1, 50, nullptr), 0u);
    EXPECT_FALSE(KillTimer(window, 1));
}

TEST_F(TimersTest, TickCountWrapsAndTimersStillFire) {
    // Starts 0x100 ms before the 32-bit counter wraps: 0xFFFFFF00 + 0x200 comes out as 0x100. A
    // plain comparison of the due time with the current tick would fire far too early.
    system.Clock().SetTickCount(0xFFFFFF00u);
    UINT_PTR id = SetTimer(nullptr, 0, 0x200, RecordTimer);
    system.Advance(0x1FF);
    system.PumpUntilIdle();
    EXPECT_TRUE(s_calls.empty());
    system.Advance(1);
    system.PumpUntilIdle();
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(s_calls[0].time, 0x100u);
    EXPECT_EQ(GetTickCount(), 0x100u);
    KillTimer(nullptr, id);
}

TEST_F(TimersTest, APostedTimerMessageCannotNameCode) {
    // A forged WM_TIMER carrying a procedure pointer is not called.
    PostMessageA(nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(&RecordTimer));
    // No timer was set in this test, so a recorded call could only come from the pointer in the
    // posted message.
    system.PumpUntilIdle();
    EXPECT_TRUE(s_calls.empty());
}

} // namespace
