/*
 * Checks the message queue: the order in which kinds of messages come out, filtering and removal,
 * quitting, nested modal loops, broadcasts and the limit on posts. The tests queue messages for
 * the fixture's window and fetch them either directly with PeekMessageA and GetMessageA or through
 * a pump that dispatches to a handler or spy. Two tests start a second thread, one to send across
 * threads and one to register a message name.
 */
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr UINT kPosted = WM_USER + 1;
// kPosted + 1, which a later test posts, has this same value.
constexpr UINT kSent = WM_USER + 2;

struct MessagesTest : ::testing::Test {
    TestWindowSystem system;
    HWND window = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
};

TEST_F(MessagesTest, RetrievalOrderIsSentPostedInputPaintTimer) {
    system.PumpUntilIdle();
    std::vector<UINT> order;
    SetTestHandler(window, [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PAINT) {
            order.push_back(message);
            // Without validation the paint stays owed and WM_PAINT keeps coming back.
            ValidateRect(hwnd, nullptr);
            return 0;
        }
        if (message == kPosted || message == kSent || message == WM_TIMER || message == WM_LBUTTONDOWN)
            order.push_back(message);
        return std::nullopt;
    });
    // Queue them in the reverse of the order they must come out in.
    SetTimer(window, 1, 10, nullptr);
    // Five periods of 10 ms pass, yet a single WM_TIMER is expected: elapsed periods merge into
    // one message.
    system.Advance(50);
    InvalidateRect(window, nullptr, FALSE);
    Inject::MouseMove(50, 50);
    Inject::MouseDown();
    PostMessageA(window, kPosted, 0, 0);
    // SendMessageA blocks that thread until this one handles the message, so the join has to wait
    // until after the pump.
    std::thread sender([&] { SendMessageA(window, kSent, 0, 0); });
    // The sent message arrives from another thread: wait until it is queued.
    while (true) {
        MSG msg;
        // A peek may deliver the sent message to the handler on the spot, which then shows in
        // order rather than as a result. The handler runs on this thread, so order needs no lock.
        if (PeekMessageA(&msg, window, kSent, kSent, PM_NOREMOVE) || !order.empty())
            break;
        std::this_thread::yield();
    }
    system.PumpUntilIdle();
    sender.join();
    KillTimer(window, 1);
    std::vector<UINT> expected{kSent, kPosted, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected);
}

TEST_F(MessagesTest, PeekRemovesOneMessageOfOneWindowAndLeavesTheRest) {
    HWND other = CreateTestWindow(WS_POPUP, {0, 0, 10, 10});
    system.PumpUntilIdle();
    PostMessageA(window, kPosted, 1, 0);
    PostMessageA(other, kPosted, 2, 0);
    PostMessageA(window, kPosted + 1, 3, 0);
    PostMessageA(window, kPosted, 4, 0);
    MSG msg;
    // Filtering by window skips the older post with 1, which stays queued.
    ASSERT_TRUE(PeekMessageA(&msg, other, kPosted, kPosted, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_FALSE(PeekMessageA(&msg, other, kPosted, kPosted, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, window, kPosted + 1, kPosted + 1, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessageA(&msg, window, kPosted + 1, kPosted + 1, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    std::vector<WPARAM> rest;
    while (PeekMessageA(&msg, nullptr, kPosted, kPosted + 1, PM_REMOVE))
        rest.push_back(msg.wParam);
    EXPECT_EQ(rest, (std::vector<WPARAM>{1, 4}));
}

TEST_F(MessagesTest, PostsToADestroyedWindowAreDropped) {
    HWND doomed = CreateTestWindow(WS_POPUP, {0, 0, 10, 10});
    system.PumpUntilIdle();
    MessageSpy spy(window);
    PostMessageA(doomed, kPosted, 1, 0);
    PostMessageA(window, kPosted, 2, 0);
    PostMessageA(doomed, kPosted, 3, 0);
    // Destroying the window discards its posts 1 and 3, so just the 2 for the surviving window is
    // left to count.
    DestroyWindow(doomed);
    EXPECT_FALSE(PostMessageA(doomed, kPosted, 4, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    int seen = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, kPosted, kPosted, PM_REMOVE)) {
        EXPECT_EQ(msg.hwnd, window);
        ++seen;
    }
    EXPECT_EQ(seen, 1);
}

TEST_F(MessagesTest, RegisteredMessagesShareOneIdPerNameWhateverTheCase) {
    UINT a = RegisterWindowMessageA("NAVIGATION SERVER MESSAGE");
    UINT b = RegisterWindowMessageA("navigation server message");
    UINT c = RegisterWindowMessageA("NMEA Message");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
    // The same from another thread.
    UINT fromThread = 0;
    std::thread([&] { fromThread = RegisterWindowMessageA("Navigation Server Message"); }).join();
    EXPECT_EQ(fromThread, a);
}

TEST_F(MessagesTest, QuitEndsGetMessageWithTheExitCode) {
    PostQuitMessage(7);
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT but still fills msg, so message and exit code can be read
    // after the loop.
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(MessagesTest, ModalLoopsNestAndQuitEndsEveryLoop) {
    int innerDepth = 0;
    UINT kOpenInner = kPosted + 5;
    SetTestHandler(window, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kOpenInner) {
            PostQuitMessage(3);
            // The outer loop already counts 1 here, so the inner one is 2. Both conditions return
            // false and keep their loops going, which leaves the quit as the way out.
            innerDepth = ModalLoopDepth() + 1;
            EXPECT_EQ(RunModalLoop([] { return false; }), ModalEnd::Quit);
            return 0;
        }
        return std::nullopt;
    });
    PostMessageA(window, kOpenInner, 0, 0);
    EXPECT_EQ(RunModalLoop([] { return false; }), ModalEnd::Quit);
    EXPECT_EQ(innerDepth, 2);
    EXPECT_EQ(ModalLoopDepth(), 0);
    MSG msg;
    // Both loops have ended on the quit, and it is still there for the main loop, exit code
    // included.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessagesTest, BroadcastReachesEveryTopLevelWindowButNotChildren) {
    HWND second = CreateTestWindow(WS_POPUP, {0, 0, 10, 10});
    HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, {0, 0, 5, 5}, window);
    MessageSpy a(window), b(second), c(child);
    SendMessageA(HWND_BROADCAST, kSent, 0, 0);
    // The sent broadcast has arrived by now; the posted one needs the pump. second is not visible
    // and is reached all the same.
    PostMessageA(HWND_BROADCAST, kPosted, 0, 0);
    system.PumpUntilIdle();
    EXPECT_EQ(a.Count(kSent) + a.Count(kPosted), 2);
    EXPECT_EQ(b.Count(kSent) + b.Count(kPosted), 2);
    EXPECT_EQ(c.Count(kSent) + c.Count(kPosted), 0);
}

TEST_F(MessagesTest, PostedQueueHasALimit) {
    int accepted = 0;
    // The bound of 20000 ends the loop should no post be refused; the 10001st is expected to fail.
    while (PostMessageA(window, kPosted, 0, 0) && accepted < 20000)
        ++accepted;
    EXPECT_EQ(accepted, 10000);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    system.PumpUntilIdle(20000);
}

} // namespace
