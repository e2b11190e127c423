/*
 * Delivers messages to window procedures and returns their results. A window of the calling
 * thread, or one with no thread, has its procedure called directly; for another thread's window a
 * shared record is put into that thread's sent list. The receiver takes records out in
 * ServeSentMessages, runs them, and Reply stores the result and wakes the sender. The sender
 * serves its own incoming records while it waits, so two threads sending to each other do not lock
 * up.
 */
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowTree.h"

namespace {

thread_local SentMessage* t_serving = nullptr; // the cross-thread message being served

struct Target {
    WNDPROC proc = nullptr;
    DWORD threadId = 0;
};

// Copies what the call needs while the window lock is held, so that the procedure itself runs
// without the lock.
bool FindTarget(HWND hwnd, Target& target) {
    WindowGuard guard(WindowLock());
    Window* window = LockedWindow(hwnd);
    if (!window)
        return false;
    target.proc = window->proc;
    target.threadId = window->threadId;
    return true;
}

// The first reply wins: after ReplyMessage has released the sender, the result that Serve passes
// in at the end is dropped.
void Reply(SentMessage& message, LRESULT result) {
    if (!message.sender)
        return;
    {
        // SendToOtherThread reads done and result under this same lock, the sender's own.
        std::lock_guard guard(message.sender->lock);
        if (message.done)
            return;
        message.result = result;
        message.done = true;
    }
    message.sender->Wake();
}

// If the window is gone by now the result stays 0, but the reply is still sent; without it the
// sender would keep waiting.
void Serve(SentMessage& message) {
    Target target;
    LRESULT result = 0;
    if (FindTarget(message.hwnd, target)) {
        ThreadQueue& queue = CurrentQueue();
        // Serving nests when the procedure sends to another thread and serves records while
        // waiting, so the outer record is put back afterwards.
        SentMessage* outer = t_serving;
        t_serving = &message;
        ++queue.sendDepth;
        result = CallProc(target.proc, message.hwnd, message.message, message.wParam, message.lParam);
        --queue.sendDepth;
        t_serving = outer;
    }
    Reply(message, result);
}

// Handles of the unowned top-level windows, collected first so that the procedures called later
// may create or destroy windows.
std::vector<HWND> BroadcastTargets() {
    std::vector<HWND> targets;
    WindowGuard guard(WindowLock());
    if (Window* desktop = LockedWindow(DesktopHwnd()))
        for (HWND child : desktop->children)
            if (Window* window = LockedWindow(child); window && !window->owner)
                targets.push_back(child);
    return targets;
}

LRESULT SendToOtherThread(HWND hwnd, DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = QueueOfThread(threadId);
    if (!queue)
        return 0;
    auto self = CurrentQueuePtr();
    auto record = std::make_shared<SentMessage>();
    *record = {hwnd, message, wParam, lParam, self, 0, false};
    {
        std::lock_guard guard(queue->lock);
        if (!queue->alive)
            return 0;
        queue->sent.push_back(record);
        ++queue->sequence;
    }
    queue->changed.notify_all();
    for (;;) {
        // Read before the done test, so that a change arriving after the test is not slept
        // through.
        std::uint64_t seen = self->Sequence();
        {
            std::lock_guard guard(self->lock);
            if (record->done)
                return record->result;
        }
        ServeSentMessages();
        self->WaitForChange(seen, -1);
    }
}

} // namespace

void ServeSentMessages() {
    ThreadQueue& queue = CurrentQueue();
    for (;;) {
        std::shared_ptr<SentMessage> message;
        {
            std::lock_guard guard(queue.lock);
            if (queue.sent.empty())
                return;
            // Taken off the list before it is served, so a nested call goes on with the next
            // record.
            message = std::move(queue.sent.front());
            queue.sent.pop_front();
        }
        Serve(*message);
    }
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND target : BroadcastTargets())
            SendMessageA(target, message, wParam, lParam);
        return 0;
    }
    Target target;
    if (!FindTarget(hwnd, target))
        return 0;
    if (target.threadId == 0 || target.threadId == GetCurrentThreadId())
        return CallProc(target.proc, hwnd, message, wParam, lParam);
    return SendToOtherThread(hwnd, target.threadId, message, wParam, lParam);
}

BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND target : BroadcastTargets())
            SendNotifyMessageA(target, message, wParam, lParam);
        return TRUE;
    }
    Target target;
    if (!FindTarget(hwnd, target))
        return FALSE;
    if (target.threadId == 0 || target.threadId == GetCurrentThreadId()) {
        CallProc(target.proc, hwnd, message, wParam, lParam);
        return TRUE;
    }
    auto queue = QueueOfThread(target.threadId);
    if (!queue)
        return FALSE;
    // With a null sender nobody waits: Reply returns at once and ReplyMessage gives FALSE.
    auto record = std::make_shared<SentMessage>();
    *record = {hwnd, message, wParam, lParam, nullptr, 0, false};
    {
        std::lock_guard guard(queue->lock);
        queue->sent.push_back(std::move(record));
        ++queue->sequence;
    }
    queue->changed.notify_all();
    return TRUE;
}

BOOL InSendMessage() { return t_serving != nullptr; }

BOOL ReplyMessage(LRESULT result) {
    if (!t_serving || !t_serving->sender)
        return FALSE;
    Reply(*t_serving, result);
    return TRUE;
}
