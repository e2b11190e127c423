// Test support for the window system: a headless screen of a chosen size, a manual clock,
// pumping the calling thread's loop until it is idle, windows with handlers written in the
// test, and a spy that records the messages a window receives.
#pragma once

#include "platform/display/Inject.h"
#include "platform/win32/windows.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Starts the window system on a fresh screen with a manual clock; on destruction destroys
// the calling thread's remaining windows and timers and puts the real clock back.
class TestWindowSystem {
public:
    explicit TestWindowSystem(int width = 640, int height = 480);
    ~TestWindowSystem();
    TestWindowSystem(const TestWindowSystem&) = delete;
    TestWindowSystem& operator=(const TestWindowSystem&) = delete;

    ManualClock& Clock() { return m_clock; }
    // Moves the manual clock on (timers fall due at the next pump).
    void Advance(DWORD milliseconds) { m_clock.Advance(milliseconds); }
    // Retrieves, translates and dispatches messages until the queue is empty; returns how many.
    // Fails the test when more than `limit` arrive (a window that never validates, a loop).
    int PumpUntilIdle(int limit = 100000);
    // Pumps until done() holds, sleeping on the queue between passes, so that the post of the
    // thread waited for (a painter's finished frame) is what wakes it, however slow the machine.
    // No clock ends it: a wait that never ends is the test runner's time-out. False when the
    // loop was told to quit first (WM_QUIT stays queued for the test).
    bool PumpUntil(const std::function<bool()>& done);
    // Advances the clock in steps and pumps after each: a periodic timer fires once a step.
    void AdvanceAndPump(DWORD milliseconds, DWORD stepMs = 10);
    // Writes the screen as a PNG file.
    bool Screenshot(const std::string& path) const;
    // The palette index of a screen pixel.
    int PixelAt(int x, int y) const;

private:
    ManualClock m_clock;
};

// Handlers of test windows: return a result to answer, nullopt to pass to DefWindowProc.
using TestHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// The class "ZevTestWindow" (registered on first use: CS_DBLCLKS, a white background brush
// COLOR_WINDOW + 1, the arrow cursor) whose procedure calls the window's handler.
LPCSTR TestWindowClass();
HWND CreateTestWindow(DWORD style, RECT rect, HWND parent = nullptr, TestHandler handler = {}, DWORD exStyle = 0,
                      LPCSTR title = "");
void SetTestHandler(HWND hwnd, TestHandler handler);

struct SpiedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Subclasses a window and records every message it receives, then passes it on.
class MessageSpy {
public:
    explicit MessageSpy(HWND hwnd);
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    std::vector<SpiedMessage> Messages() const;
    // The ids received, optionally only those in `only`.
    std::vector<UINT> Ids(const std::vector<UINT>& only = {}) const;
    int Count(UINT message) const;
    void Clear();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd;
    WNDPROC m_original;
    std::vector<SpiedMessage> m_messages;
};
