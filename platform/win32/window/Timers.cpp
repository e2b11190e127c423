/*
 * Keeps timers in the message queue of the thread that owns them, identified by window handle and
 * id together. SetTimer adds or replaces an entry and wakes the queue's waiters so that they
 * notice it; KillTimer and KillWindowTimers take entries out. The list is read and changed under
 * the queue's lock.
 */
#include "platform/win32/window/Timers.h"

#include "platform/win32/kernel/Clock.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>

namespace {

// Ids of window-less timers: counted down from here so they never meet small window ids.
constexpr UINT_PTR kFirstThreadTimerId = 0x7FFF;

// A period of 0 becomes 10 ms.
UINT ClampPeriod(UINT elapseMs) {
    return std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
}

// Gives the highest free id, so ids of killed timers are used again; 0 when all 32767 are taken.
UINT_PTR NewThreadTimerId(const ThreadQueue& queue) {
    for (UINT_PTR id = kFirstThreadTimerId; id > 0; --id) {
        bool used = std::any_of(queue.timers.begin(), queue.timers.end(),
                                [id](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!used)
            return id;
    }
    return 0;
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    std::shared_ptr<ThreadQueue> queue;
    if (hwnd) {
        queue = QueueOfWindow(hwnd);
        if (!queue || !IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    } else {
        queue = CurrentQueuePtr();
    }
    UINT_PTR result;
    {
        std::lock_guard guard(queue->lock);
        auto it = std::find_if(queue->timers.begin(), queue->timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        // Without a window, an id counts only if it names a live timer, which is then replaced.
        // Otherwise a new one is chosen: asking for 5 with no timers set returns 32767.
        if (!hwnd && (id == 0 || it == queue->timers.end()))
            id = NewThreadTimerId(*queue);
        if (id == 0 && !hwnd) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        Timer timer{hwnd, id, ClampPeriod(elapseMs), proc, GetTickCount()};
        if (it != queue->timers.end())
            *it = timer;
        else
            queue->timers.push_back(timer);
        // A window's timer may have id 0; it is reported as 1 because 0 means failure, but is
        // stored, and must be killed, as 0.
        result = hwnd ? (id ? id : 1) : id;
        ++queue->sequence;
    }
    queue->changed.notify_all();
    return result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    std::shared_ptr<ThreadQueue> queue = hwnd ? QueueOfWindow(hwnd) : CurrentQueuePtr();
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(queue->lock);
    auto it = std::find_if(queue->timers.begin(), queue->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == queue->timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->timers.erase(it);
    return TRUE;
}

// A WM_TIMER can outlive its timer, so the procedure is given back only while a timer of the
// calling thread still holds it.
TIMERPROC ValidTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    ThreadQueue& queue = CurrentQueue();
    std::lock_guard guard(queue.lock);
    for (const Timer& t : queue.timers)
        if (t.hwnd == hwnd && t.id == id && t.proc == proc)
            return proc;
    return nullptr;
}

// The queue is found by thread id, so the window itself need not be found any more.
void KillWindowTimers(HWND hwnd, DWORD threadId) {
    auto queue = QueueOfThread(threadId);
    if (!queue)
        return;
    std::lock_guard guard(queue->lock);
    std::erase_if(queue->timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}
