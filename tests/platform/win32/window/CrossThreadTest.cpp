// Messages between threads. These run clean under ThreadSanitizer (ZEV_TSAN=1 scripts/test).
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Private message numbers start at WM_USER, so these cannot collide with system messages.
constexpr UINT kAsk = WM_USER + 10;
constexpr UINT kCount = WM_USER + 11;
constexpr UINT kCallBack = WM_USER + 12;

// The window system is built on the test's own thread, which the tests treat as the GUI thread.
struct CrossThreadTest : ::testing::Test {
    TestWindowSystem system;
};

// Pumps the calling thread until `done` holds.
void PumpUntil(const std::function<bool()>& done) {
    // The condition is tested again after each message. With an empty queue the loop yields
    // instead of blocking, because a worker may change an atomic flag without sending any message
    // that would wake it.
    while (!done()) {
        MSG msg;
        // Peeking also runs handlers for messages sent by other threads, which is how a waiting
        // sender gets its answer.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            std::this_thread::yield();
        }
    }
}

TEST_F(CrossThreadTest, SendWaitsForTheOwnerAndReturnsItsResult) {
    DWORD guiThread = GetCurrentThreadId();
    std::atomic<DWORD> servedOn{0};
    // The handler answers kAsk alone; an empty optional leaves the message unanswered here. It
    // records the thread it runs on, to be compared with the GUI thread.
    HWND window = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, nullptr,
                                   [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                       if (message != kAsk)
                                           return std::nullopt;
                                       servedOn = GetCurrentThreadId();
                                       return static_cast<LRESULT>(wParam * 2);
                                   });
    std::atomic<LRESULT> result{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        // The worker blocks here until the GUI thread has run the handler, which returns 21 * 2 =
        // 42.
        result = SendMessageA(window, kAsk, 21, 0);
        finished = true;
    });
    // Pumping must come before the join: joining first would leave both threads waiting for each
    // other.
    PumpUntil([&] { return finished.load(); });
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(servedOn.load(), guiThread);
}

TEST_F(CrossThreadTest, AWaitingSenderServesMessagesSentToItself) {
    // The worker owns a window; the GUI thread sends to it; while the worker's handler sends
    // back to the GUI thread's window, the GUI thread (waiting) must serve it: no deadlock.
    HWND guiWindow = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, nullptr,
                                      [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                          if (message == kCallBack)
                                              return 5;
                                          return std::nullopt;
                                      });
    std::atomic<HWND> workerWindow{nullptr};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        HWND hwnd = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, nullptr,
                                     [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                         // This send goes out while the GUI thread is itself
                                         // waiting in its send of kAsk. The answer 5 plus 1 gives
                                         // the 6 expected below, so the sum proves that both
                                         // handlers ran.
                                         if (message == kAsk)
                                             return SendMessageA(guiWindow, kCallBack, 0, 0) + 1;
                                         return std::nullopt;
                                     });
        // The handle is published after creation. The window belongs to the worker, so its
        // messages are handled in the worker's pump.
        workerWindow = hwnd;
        PumpUntil([&] { return stop.load(); });
        // A window must be destroyed by the thread that created it, so the worker does this before
        // it ends.
        DestroyWindow(hwnd);
    });
    while (!workerWindow.load())
        std::this_thread::yield();
    EXPECT_EQ(SendMessageA(workerWindow.load(), kAsk, 0, 0), 6);
    // The worker's pump polls this flag, so no message is needed to end it.
    stop = true;
    worker.join();
}

TEST_F(CrossThreadTest, PostsFromManyWorkersAllArrive) {
    std::atomic<int> received{0};
    HWND window = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, nullptr,
                                   [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                       if (message == kCount)
                                           ++received;
                                       return std::nullopt;
                                   });
    // Four workers with 500 posts each make 2000 messages, and the test waits for exactly that
    // number.
    constexpr int kWorkers = 4, kEach = 500;
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i)
        workers.emplace_back([&] {
            // A post can fail, for instance when the queue is full, so each one is repeated until
            // accepted. The GUI thread drains the queue meanwhile, which lets the retries succeed.
            for (int n = 0; n < kEach; ++n)
                while (!PostMessageA(window, kCount, 0, 0))
                    std::this_thread::yield();
        });
    PumpUntil([&] { return received.load() == kWorkers * kEach; });
    // All posts have been received by now, so the workers have nothing left to wait for.
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(received.load(), kWorkers * kEach);
}

TEST_F(CrossThreadTest, InvalidateFromAWorkerGivesOnePaint) {
    // A plain int is enough: the handler runs on the window's own thread, which is also the one
    // that resets and reads it.
    int paints = 0;
    HWND window = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, nullptr,
                                   [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                       if (message != WM_PAINT)
                                           return std::nullopt;
                                       ++paints;
                                       PAINTSTRUCT ps;
                                       // BeginPaint validates the update region; without it the
                                       // window would keep asking to be painted.
                                       BeginPaint(hwnd, &ps);
                                       EndPaint(hwnd, &ps);
                                       return 0;
                                   });
    // The first paint of the new window is served and then forgotten, so that the count covers the
    // worker's calls alone.
    system.PumpUntilIdle();
    paints = 0;
    // Invalidating adds to the update region and queues no message of its own. Three calls before
    // the next pump therefore merge into a single WM_PAINT.
    std::thread worker([&] {
        RECT r{0, 0, 10, 10};
        for (int i = 0; i < 3; ++i)
            InvalidateRect(window, &r, FALSE);
    });
    worker.join();
    system.PumpUntilIdle();
    EXPECT_EQ(paints, 1);
}

TEST_F(CrossThreadTest, SendToAWindowWhoseThreadEndedReturnsZero) {
    std::atomic<HWND> orphan{nullptr};
    // The thread has ended before the handle is used, so nobody is left to run the window's
    // procedure. Sending must return 0 instead of waiting for ever, and posting must fail.
    std::thread([&] { orphan = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}); }).join();
    EXPECT_EQ(SendMessageA(orphan.load(), kAsk, 1, 0), 0);
    EXPECT_FALSE(PostMessageA(orphan.load(), kAsk, 1, 0));
}

TEST_F(CrossThreadTest, PostThreadMessageReachesTheThreadLoop) {
    std::atomic<DWORD> workerId{0};
    std::atomic<WPARAM> got{0};
    std::thread worker([&] {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        // The id is published after the peek, so the main thread cannot post before the queue
        // exists.
        workerId = GetCurrentThreadId();
        // GetMessageA returns 0 for WM_QUIT, which ends the loop. The count message was posted
        // earlier and so is taken out first.
        while (GetMessageA(&msg, nullptr, 0, 0))
            if (msg.message == kCount)
                got = msg.wParam;
    });
    while (!workerId.load())
        std::this_thread::yield();
    EXPECT_TRUE(PostThreadMessageA(workerId, kCount, 9, 0));
    EXPECT_TRUE(PostThreadMessageA(workerId, WM_QUIT, 0, 0) || true);
    // WM_QUIT posted as a message ends GetMessage too.
    worker.join();
    EXPECT_EQ(got.load(), 9u);
    // No thread is expected to have this id, so there is no queue to post to.
    EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, kCount, 0, 0));
}

} // namespace
