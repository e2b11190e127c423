/*
 * Retrieves, posts and dispatches messages for a thread's queue. PeekAny first serves sent
 * messages, then searches the sources in a fixed order: posted messages, quit, input, paint,
 * timers. GetMessageA repeats that search and sleeps in between, relying on the queue's sequence
 * number, which posting code raises under the queue's lock. WindowLock must be taken before a
 * queue's lock, so window filters and cursor positions are worked out beforehand, and code that
 * sends messages or calls procedures runs with no queue lock held.
 */
#include "platform/win32/kernel/Clock.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/Hooks.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Timers.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>

namespace {

// A window filter of -1 asks for thread messages only.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
// While timers run on the manual clock, a waiting loop looks at the clock this often.
constexpr long kClockPollMs = 20;

// Both bounds are inclusive, and a pair of zeros means no filter.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

// The windows a filter accepts, gathered before any queue lock is taken (the tree's lock
// always comes first).
class WindowFilter {
public:
    // Walks the tree with an explicit stack and collects the filter window and its descendants
    // with WS_CHILD. Null and the thread-only value need no list, because Matches decides those
    // directly.
    explicit WindowFilter(HWND filter) : m_filter(filter) {
        if (!filter || filter == kThreadMessagesOnly)
            return;
        WindowGuard guard(WindowLock());
        std::vector<HWND> pending{filter};
        while (!pending.empty()) {
            HWND hwnd = pending.back();
            pending.pop_back();
            m_accepted.push_back(hwnd);
            if (Window* w = LockedWindow(hwnd))
                for (HWND child : w->children)
                    if (Window* c = LockedWindow(child); c && (c->style & WS_CHILD))
                        pending.push_back(child);
        }
    }
    // Null accepts everything, thread messages included; the thread-only value accepts just
    // messages without a window; a real window accepts itself and the gathered descendants, but no
    // thread messages.
    bool Matches(HWND hwnd) const {
        if (!m_filter)
            return true;
        if (m_filter == kThreadMessagesOnly)
            return hwnd == nullptr;
        return hwnd && std::find(m_accepted.begin(), m_accepted.end(), hwnd) != m_accepted.end();
    }
    HWND Handle() const { return m_filter; }

private:
    HWND m_filter;
    std::vector<HWND> m_accepted;
};

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// Takes the oldest posted message that passes both filters. Messages that do not match stay in
// place and in order for a later call, and nothing is taken out on a match unless remove is set.
bool PeekPosted(ThreadQueue& queue, MSG& out, const WindowFilter& filter, UINT filterMin, UINT filterMax, bool remove) {
    std::lock_guard guard(queue.lock);
    for (auto it = queue.posted.begin(); it != queue.posted.end();) {
        if (it->hwnd && !IsWindow(it->hwnd)) {
            it = queue.posted.erase(it); // its window died after the post
            continue;
        }
        if (filter.Matches(it->hwnd) && InRange(it->message, filterMin, filterMax)) {
            out = *it;
            if (remove)
                queue.posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// Quit is a flag and not a queued entry, so it appears only after no posted message matches. A
// window filter does not hide it, but the message range does. A peek without removal leaves the
// flag set.
bool PeekQuit(ThreadQueue& queue, MSG& out, UINT filterMin, UINT filterMax, bool remove) {
    POINT cursor = CursorPosition(); // takes WindowLock: never under a queue lock
    std::lock_guard guard(queue.lock);
    if (!queue.quitPosted || !InRange(WM_QUIT, filterMin, filterMax))
        return false;
    out = {nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), cursor};
    if (remove)
        queue.quitPosted = false;
    return true;
}

// Converts raw input at the front of the queue into messages, in order, so that the filter
// sees real messages. Conversion may send messages (hit tests, cursor, activation), so it
// runs outside the queue lock.
void ConvertPendingInput(ThreadQueue& queue) {
    // Handles one entry per pass and searches from the front again each time, since the queue can
    // change while its lock is released.
    for (;;) {
        RawInput raw;
        std::size_t index = 0;
        {
            std::lock_guard guard(queue.lock);
            auto it = std::find_if(queue.input.begin(), queue.input.end(),
                                   [](const QueuedInput& q) { return !q.converted; });
            if (it == queue.input.end())
                return;
            // The position is kept as an index because other threads may append while the lock is
            // released, which could invalidate an iterator.
            index = static_cast<std::size_t>(it - queue.input.begin());
            raw = it->raw;
        }
        MSG msg{};
        bool made = ConvertInput(raw, msg);
        std::lock_guard guard(queue.lock);
        // A window procedure called during conversion can run a message loop of its own on this
        // thread and convert or remove entries, so the position is checked before it is written.
        if (index >= queue.input.size() || queue.input[index].converted)
            return; // the queue changed under us (cannot happen from another thread's conversion)
        if (made) {
            queue.input[index].converted = true;
            queue.input[index].msg = msg;
        } else {
            // Input that led to no message disappears here, for example a press swallowed by
            // WM_MOUSEACTIVATE.
            queue.input.erase(queue.input.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

// Returns the first converted input that passes the filters, after keyboard hooks have had their
// say. It needs out to be empty on entry, since a message of 0 is how the loop recognizes a pass
// that only dropped a dead window's entry.
bool PeekInput(ThreadQueue& queue, MSG& out, const WindowFilter& filter, UINT filterMin, UINT filterMax, bool remove) {
    ConvertPendingInput(queue);
    for (;;) {
        bool found = false;
        {
            std::lock_guard guard(queue.lock);
            for (auto it = queue.input.begin(); it != queue.input.end(); ++it) {
                // Input that arrived after the conversion above waits for the next call; skipping
                // over it would break the order.
                if (!it->converted)
                    break;
                if (it->msg.hwnd && !IsWindow(it->msg.hwnd)) {
                    queue.input.erase(it);
                    found = true; // look again
                    break;
                }
                if (filter.Matches(it->msg.hwnd) && InRange(it->msg.message, filterMin, filterMax)) {
                    out = it->msg;
                    if (remove)
                        queue.input.erase(it);
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            return false;
        if (out.message == 0)
            continue; // a stale entry was dropped above
        // Hooks run outside the queue lock and are told whether the key is being removed or only
        // looked at.
        if (IsKeyMessage(out.message) && CallKeyboardHooks(remove ? HC_ACTION : HC_NOREMOVE, out.wParam, out.lParam)) {
            // A key taken by a hook during a mere peek is still in the queue, and the loop would
            // find it again without end. The lock was released meanwhile, so the entry is found
            // anew by message, key data and time.
            if (!remove) {
                std::lock_guard guard(queue.lock);
                for (auto it = queue.input.begin(); it != queue.input.end(); ++it)
                    if (it->converted && it->msg.message == out.message && it->msg.lParam == out.lParam &&
                        it->msg.time == out.time) {
                        queue.input.erase(it);
                        break;
                    }
            }
            // Clearing restores the empty message that the stale-entry test relies on in the next
            // pass.
            out = {};
            continue; // a hook took the key
        }
        // A peek without removal leaves the key state alone, so the same key cannot flip a toggle
        // twice.
        if (remove)
            UpdateKeyState(queue, out);
        return true;
    }
}

// Paint messages are made on demand and not stored, which is why there is no remove parameter: the
// window is reported again for as long as FindWindowToPaint returns it. The count gives a quick
// exit when nothing is waiting.
bool PeekPaint(ThreadQueue& queue, MSG& out, const WindowFilter& filter, UINT filterMin, UINT filterMax) {
    if (queue.paintCount.load() <= 0 || !InRange(WM_PAINT, filterMin, filterMax) ||
        filter.Handle() == kThreadMessagesOnly)
        return false;
    for (;;) {
        HWND hwnd = FindWindowToPaint(queue.threadId, filter.Handle());
        if (!hwnd)
            return false;
        if (TakeFrameOnlyUpdate(hwnd)) {
            SendMessageA(hwnd, WM_NCPAINT, 1, 0); // only the frame was owed: no WM_PAINT
            continue;
        }
        out = {hwnd, WM_PAINT, 0, 0, GetTickCount(), CursorPosition()};
        return true;
    }
}

// Returns the first due timer in list order that passes the filter. The unsigned subtraction keeps
// working when the tick count wraps.
bool PeekTimer(ThreadQueue& queue, MSG& out, const WindowFilter& filter, UINT filterMin, UINT filterMax, bool remove) {
    if (!InRange(WM_TIMER, filterMin, filterMax))
        return false;
    DWORD now = GetTickCount();
    POINT cursor = CursorPosition();
    std::lock_guard guard(queue.lock);
    for (Timer& timer : queue.timers) {
        if (now - timer.lastTick < timer.periodMs || !filter.Matches(timer.hwnd))
            continue;
        out = {timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), now, cursor};
        // The next period starts at retrieval, so missed ticks merge: with a period of 100 and a
        // last tick at 1000, retrieval at 1350 gives one message and the next is due at 1450.
        if (remove)
            timer.lastTick = now;
        return true;
    }
    return false;
}

// Since the first source with a match wins, paint and timer messages come only when no posted
// message or input matches. The queue must be that of the calling thread.
bool PeekAny(ThreadQueue& queue, MSG& out, HWND filterWindow, UINT filterMin, UINT filterMax, bool remove) {
    ServeSentMessages();
    // PeekInput depends on this reset.
    out = {};
    WindowFilter filter(filterWindow);
    if (PeekPosted(queue, out, filter, filterMin, filterMax, remove) ||
        PeekQuit(queue, out, filterMin, filterMax, remove) ||
        PeekInput(queue, out, filter, filterMin, filterMax, remove) ||
        PeekPaint(queue, out, filter, filterMin, filterMax) ||
        PeekTimer(queue, out, filter, filterMin, filterMax, remove)) {
        if (remove) {
            // Only removed messages count for GetMessageTime and GetMessagePos.
            queue.lastMessageTime = out.time;
            queue.lastMessagePos = out.pt;
        }
        return true;
    }
    return false;
}

// How long a waiting loop may sleep before a timer falls due (-1: no timers).
long TimeToNextTimer(ThreadQueue& queue) {
    std::lock_guard guard(queue.lock);
    if (queue.timers.empty())
        return -1;
    DWORD now = GetTickCount();
    // Starts from the polling limit, so with timers present a wait lasts at most 20 ms: 500 ms
    // left gives 20, 7 ms left gives 7.
    long shortest = kClockPollMs;
    for (const Timer& timer : queue.timers) {
        DWORD elapsed = now - timer.lastTick;
        // An overdue timer gives 0; subtracting in that case would wrap to a huge unsigned value.
        long left = elapsed >= timer.periodMs ? 0 : static_cast<long>(timer.periodMs - elapsed);
        shortest = std::min(shortest, left);
    }
    return shortest;
}

// Null and the thread-only value are not windows but are valid filters, so they pass before
// IsWindow is asked.
bool ValidFilter(HWND filter) {
    if (!filter || filter == kThreadMessagesOnly)
        return true;
    return IsWindow(filter);
}

// Appends a message and wakes the queue's thread. Fails with a last error when the queue is no
// longer alive or already holds kMaxPostedMessages; the message is then lost and the caller has to
// deal with it. The wake-up comes after unlocking, so the woken thread does not run straight into
// the held lock.
bool PostTo(ThreadQueue& queue, const MSG& msg) {
    {
        std::lock_guard guard(queue.lock);
        if (!queue.alive) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return false;
        }
        if (queue.posted.size() >= kMaxPostedMessages) {
            SetLastError(ERROR_NOT_ENOUGH_QUOTA);
            return false;
        }
        queue.posted.push_back(msg);
        ++queue.sequence;
    }
    queue.changed.notify_all();
    return true;
}

} // namespace

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a window this becomes a message to the calling thread, which DispatchMessageA later
    // ignores.
    if (!hwnd)
        return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
    // A broadcast goes to top-level windows without an owner. Failures of single posts are not
    // reported; the result is TRUE regardless.
    if (hwnd == HWND_BROADCAST) {
        for (HWND target : TopLevelWindows())
            if (GetWindow(target, GW_OWNER) == nullptr)
                PostMessageA(target, message, wParam, lParam);
        return TRUE;
    }
    auto queue = QueueOfWindow(hwnd);
    if (!queue) {
        if (IsWindow(hwnd))
            return FALSE; // the desktop, or a window whose thread has ended
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The message, cursor position included, is complete before PostTo takes the queue lock, which
    // keeps the lock order.
    return PostTo(*queue, {hwnd, message, wParam, lParam, GetTickCount(), CursorPosition()});
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = threadId == GetCurrentThreadId() ? CurrentQueuePtr() : QueueOfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return PostTo(*queue, {nullptr, message, wParam, lParam, GetTickCount(), CursorPosition()});
}

// Only sets a flag, so messages already posted are still delivered first. Calling it again before
// the quit is retrieved replaces the exit code.
void PostQuitMessage(int exitCode) {
    ThreadQueue& queue = CurrentQueue();
    {
        std::lock_guard guard(queue.lock);
        queue.quitPosted = true;
        queue.quitCode = exitCode;
        ++queue.sequence;
    }
    queue.changed.notify_all();
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg || !ValidFilter(hwnd)) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return PeekAny(CurrentQueue(), *msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
}

// Blocks until a message matches. The result has three values: TRUE, FALSE for WM_QUIT and -1 for
// an error, so a loop that tests only for nonzero would keep running on errors.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg || !ValidFilter(hwnd)) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    ThreadQueue& queue = CurrentQueue();
    for (;;) {
        // Must be read before the search. A message posted between the search and the wait then
        // makes the number differ from seen, and the wait does not sleep through it.
        std::uint64_t seen = queue.Sequence();
        if (PeekAny(queue, *msg, hwnd, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (hwnd && !IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        queue.WaitForChange(seen, TimeToNextTimer(queue));
    }
}

// Returns at once if a message is available, without removing it. Otherwise it waits a single
// time, and because that wait may end for a timer limit, a return does not promise that a message
// is there.
BOOL WaitMessage() {
    ThreadQueue& queue = CurrentQueue();
    std::uint64_t seen = queue.Sequence();
    MSG msg;
    if (PeekAny(queue, msg, nullptr, 0, 0, false))
        return TRUE;
    queue.WaitForChange(seen, TimeToNextTimer(queue));
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A timer with a procedure goes to that procedure and never to the window, even when the
    // procedure is no longer valid.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a timer procedure this thread set is called: a posted WM_TIMER cannot name code.
        TIMERPROC proc = ValidTimerProc(msg->hwnd, msg->wParam, reinterpret_cast<TIMERPROC>(msg->lParam));
        if (proc)
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    WNDPROC proc = nullptr;
    {
        // The procedure is copied under the lock and called after its release, so it can send
        // messages or destroy windows without holding up other threads.
        WindowGuard guard(WindowLock());
        Window* window = LockedWindow(msg->hwnd);
        if (!window)
            return 0;
        // A window procedure runs only in the thread that owns the window.
        if (window->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
        proc = window->proc;
    }
    return CallProc(proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue().lastMessageTime); }

// Screen position of the last removed message, x in the low word and y in the high word.
DWORD GetMessagePos() {
    POINT pt = CurrentQueue().lastMessagePos;
    return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}
