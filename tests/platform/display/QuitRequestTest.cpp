// A quit request from the display (its window closed, SIGTERM, SIGINT) before the program has a
// main window: start-up and the boxes it shows once went on, the request sent as WM_CLOSE to a
// window that did not exist yet.
#include "platform/display/Display.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(QuitRequest, EndsTheBoxUpBeforeTheMainWindowAndThenGoesToTheMainWindow) {
    TestWindowSystem windows;
    ASSERT_EQ(Display::Start(), Display::Kind::Headless);
    MessageBoxHook previous = SetMessageBoxHook(nullptr); // the real box and its modal loop

    std::thread([] { Display::RequestQuit(); }).join(); // from the display's thread
    MessageBoxA(nullptr, "cannot list the chart root", "Initialization...", MB_OK);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "the request outlives the box for the program's own loop";

    HWND main = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    Display::SetMainWindow(main);
    std::thread([] { Display::RequestQuit(); }).join();
    EXPECT_TRUE(PeekMessageA(&msg, main, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the main window decides";
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    Display::SetMainWindow(nullptr);
    DestroyWindow(main);
    SetMessageBoxHook(previous);
    Display::Stop();
}

} // namespace
