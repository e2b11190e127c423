/*
 * Drives windows under test on the calling thread, with time that moves only when a test advances
 * it. Two maps keyed by window handle, guarded by one lock, tie windows to their handlers and
 * spies. A message to a spied window is recorded first, then goes to the procedure that was there
 * before, which for a test window looks up its handler. The lock is released before a handler or
 * that earlier procedure runs, so either can send messages or create windows.
 */
#include "tests/support/WindowTest.h"

#include "platform/display/Screenshot.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// Guards both maps and the message list of each spy. It is not recursive, so code holding it must
// not call a function that takes it.
std::mutex s_lock;
// The handler of the window being created, so that WM_NCCREATE and WM_CREATE reach it too.
thread_local TestHandler t_pendingHandler;
// Allocated once and never freed, so a message that arrives during static destruction still finds
// a valid map.
std::map<HWND, TestHandler>& Handlers() {
    static auto* handlers = new std::map<HWND, TestHandler>;
    return *handlers;
}
std::map<HWND, std::vector<MessageSpy*>>& Spies() {
    static auto* spies = new std::map<HWND, std::vector<MessageSpy*>>;
    return *spies;
}

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TestHandler handler;
    {
        std::lock_guard guard(s_lock);
        // The first message of a new window claims the waiting handler. A window that already has
        // one is passed over, so messages reaching it while another is being created do not take
        // it.
        if (t_pendingHandler && !Handlers().count(hwnd)) {
            Handlers()[hwnd] = std::move(t_pendingHandler);
            t_pendingHandler = {};
        }
        auto it = Handlers().find(hwnd);
        // Copied, so that it can run outside the lock and survive the erase below.
        if (it != Handlers().end())
            handler = it->second;
        // This is a window's last message. The entry is dropped because the handle value may be
        // reused, while the copy still answers this message.
        if (message == WM_NCDESTROY)
            Handlers().erase(hwnd);
    }
    if (handler)
        if (auto result = handler(hwnd, message, wParam, lParam))
            return *result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

} // namespace

TestWindowSystem::TestWindowSystem(int width, int height) {
    Screen::Reset(width, height);
    Clock::Install(&m_clock);
    GetDesktopWindow(); // follows the new screen size
    PaintDesktopBackground(Region(RECT{0, 0, width, height}));
}

TestWindowSystem::~TestWindowSystem() {
    // Collected before any is destroyed, since destroying windows changes what is being
    // enumerated. Child windows are not listed and go with their parents.
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd : windows)
        DestroyWindow(hwnd);
    // Whatever else the test left in the thread's queue goes too: the next test starts clean.
    ThreadQueue& queue = CurrentQueue();
    std::vector<KeyboardHook> hooks;
    {
        std::lock_guard guard(queue.lock);
        queue.timers.clear();
        queue.posted.clear();
        queue.input.clear();
        queue.quitPosted = false;
        // Copied out so that unhooking happens after the queue's lock is released.
        hooks = queue.keyboardHooks;
    }
    for (const KeyboardHook& hook : hooks)
        UnhookWindowsHookEx(hook.handle);
    ReleaseCapture();
    MSG msg;
    // Takes the remaining messages off without dispatching them.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Must come before m_clock, the installed clock, is destroyed with this object.
    Clock::Install(nullptr);
}

int TestWindowSystem::PumpUntilIdle(int limit) {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The message that breaks the limit is counted but not dispatched: with a limit of 5, the
        // sixth ends the loop and 6 is returned.
        if (++count > limit) {
            ADD_FAILURE() << "the queue never went idle (last message " << std::hex << msg.message << ")";
            break;
        }
        if (msg.message == WM_QUIT) {
            // The break has to follow, or the loop would keep retrieving the quit message it has
            // just posted again.
            PostQuitMessage(static_cast<int>(msg.wParam)); // leave it for the test to see
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return count;
}

bool TestWindowSystem::PumpUntil(const std::function<bool()>& done) {
    for (;;) {
        PumpUntilIdle();
        // Tested before the check for WM_QUIT, so a condition that holds wins over a quit that
        // arrived in the same pass.
        if (done())
            return true;
        MSG quit;
        if (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
            return false;
        // Wakes only for something new in this thread's queue. A condition changed by another
        // thread without a post would go unnoticed.
        WaitMessage();
    }
}

// Work already waiting is handled at the old time first. The last step is cut to fit: 25 ms in
// steps of 10 advances by 10, 10 and 5. The step must be above zero for the loop to end.
void TestWindowSystem::AdvanceAndPump(DWORD milliseconds, DWORD stepMs) {
    PumpUntilIdle();
    for (DWORD done = 0; done < milliseconds;) {
        DWORD step = std::min(stepMs, milliseconds - done);
        Advance(step);
        done += step;
        PumpUntilIdle();
    }
}

bool TestWindowSystem::Screenshot(const std::string& path) const { return WriteScreenshot(path).HasValue(); }

// Returns -1 for a point outside the screen.
int TestWindowSystem::PixelAt(int x, int y) const {
    Surface surface = Screen::Instance().GetSurface();
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height)
        return -1;
    return surface.Row(y)[x];
}

LPCSTR TestWindowClass() {
    // A static initialiser runs once, even with several threads, so the class is registered a
    // single time.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = TestWindowProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(5 + 1)); // COLOR_WINDOW + 1
        wc.lpszClassName = "ZevTestWindow";
        RegisterClassA(&wc);
        return "ZevTestWindow";
    }();
    return name;
}

void SetTestHandler(HWND hwnd, TestHandler handler) {
    std::lock_guard guard(s_lock);
    Handlers()[hwnd] = std::move(handler);
}

HWND CreateTestWindow(DWORD style, RECT rect, HWND parent, TestHandler handler, DWORD exStyle, LPCSTR title) {
    LPCSTR className = TestWindowClass();
    // The handle is not known until creation returns, so the handler waits here for the window's
    // first message to claim it.
    t_pendingHandler = std::move(handler);
    HWND hwnd = CreateWindowExA(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
    // Drops a handler left unclaimed when creation failed before any message was sent, so the next
    // window does not inherit it.
    t_pendingHandler = {};
    return hwnd;
}

MessageSpy::MessageSpy(HWND hwnd) : m_hwnd(hwnd) {
    std::lock_guard guard(s_lock);
    Spies()[hwnd].push_back(this);
    m_original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    // A further spy on the same window finds Proc already installed and has no real procedure of
    // its own. The first spy in the list holds it, so that one must outlive those added later.
    if (m_original != Proc)
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
}

MessageSpy::~MessageSpy() {
    std::lock_guard guard(s_lock);
    auto& list = Spies()[m_hwnd];
    std::erase(list, this);
    if (list.empty()) {
        Spies().erase(m_hwnd);
        // The window may have been destroyed before its spy, and then there is nothing to restore.
        if (IsWindow(m_hwnd) && m_original != Proc)
            SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_original));
    }
}

LRESULT CALLBACK MessageSpy::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC original = nullptr;
    {
        std::lock_guard guard(s_lock);
        auto it = Spies().find(hwnd);
        if (it == Spies().end() || it->second.empty())
            return DefWindowProcA(hwnd, message, wParam, lParam);
        // Recorded before the window handles it, so messages sent from inside its handling come
        // later in the list.
        for (MessageSpy* spy : it->second)
            spy->m_messages.push_back({hwnd, message, wParam, lParam});
        original = it->second.front()->m_original;
    }
    return CallWindowProcA(original, hwnd, message, wParam, lParam);
}

std::vector<SpiedMessage> MessageSpy::Messages() const {
    std::lock_guard guard(s_lock);
    return m_messages;
}

std::vector<UINT> MessageSpy::Ids(const std::vector<UINT>& only) const {
    std::vector<UINT> ids;
    // Walks a copy taken by Messages, which does the locking.
    for (const auto& m : Messages())
        if (only.empty() || std::find(only.begin(), only.end(), m.message) != only.end())
            ids.push_back(m.message);
    return ids;
}

int MessageSpy::Count(UINT message) const {
    auto ids = Ids({message});
    return static_cast<int>(ids.size());
}

void MessageSpy::Clear() {
    std::lock_guard guard(s_lock);
    m_messages.clear();
}
