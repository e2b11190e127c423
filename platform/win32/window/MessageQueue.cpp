/*
 * Keeps one message queue per thread in a registry keyed by thread id, so that other threads can
 * find a queue from a thread id or a window handle. The first CurrentQueuePtr call on a thread
 * creates and registers its queue, and a thread-local holder takes it apart when the thread ends.
 * A waiter reads Sequence, looks through its lists, then passes that number to WaitForChange, so a
 * Wake in between ends the wait at once. No function here holds the registry lock together with a
 * queue's lock or WindowLock.
 */
#include "platform/win32/window/MessageQueue.h"

#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowLifecycle.h"

#include <chrono>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

Registry& TheRegistry() {
    // Never deleted, so a holder destroyed late in process exit still finds a usable registry.
    static auto* registry = new Registry;
    return *registry;
}

std::vector<HWND> WindowsOfThread(DWORD threadId);

// Unregisters the thread's queue when the thread ends; waiting senders get 0.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (!queue)
            return;
        // A thread's windows die with it, as they would on exit from its message loop.
        for (HWND hwnd : WindowsOfThread(queue->threadId))
            DestroyWindow(hwnd);
        {
            // Unregistering comes before draining: new lookups by thread id then get null, while a
            // thread that already holds the pointer can see `alive` turn false under the queue's
            // lock.
            Registry& registry = TheRegistry();
            std::lock_guard guard(registry.lock);
            registry.queues.erase(queue->threadId);
        }
        // The messages are moved out first so that each sender's lock is taken without this
        // queue's lock held; two queue locks never nest here.
        std::deque<std::shared_ptr<SentMessage>> pending;
        {
            std::lock_guard guard(queue->lock);
            queue->alive = false;
            pending.swap(queue->sent);
            queue->posted.clear();
            queue->input.clear();
            queue->timers.clear();
        }
        for (auto& message : pending) {
            if (!message->sender)
                continue;
            {
                // This lock must be released before Wake, which takes the same non-recursive
                // mutex.
                std::lock_guard guard(message->sender->lock);
                message->done = true;
                message->result = 0;
            }
            message->sender->Wake();
        }
    }
};

// The windows of a thread whose parents belong to another thread (or to none).
std::vector<HWND> WindowsOfThread(DWORD threadId) {
    std::vector<HWND> found;
    WindowGuard guard(WindowLock());
    std::vector<HWND> pending{DesktopHwnd()};
    while (!pending.empty()) {
        Window* w = LockedWindow(pending.back());
        pending.pop_back();
        if (!w)
            continue;
        for (HWND child : w->children) {
            Window* c = LockedWindow(child);
            // A match is listed without descending into it, because destroying it also destroys
            // its children. If the desktop belongs to thread 1 and thread 7 owns A with a child B,
            // only A is found.
            if (c && c->threadId == threadId && w->threadId != threadId)
                found.push_back(child);
            else
                pending.push_back(child);
        }
    }
    return found;
}

thread_local QueueHolder t_holder;

} // namespace

void ThreadQueue::Wake() {
    {
        std::lock_guard guard(lock);
        ++sequence;
    }
    changed.notify_all();
}

std::uint64_t ThreadQueue::Sequence() {
    std::lock_guard guard(lock);
    return sequence;
}

// The predicate absorbs spurious wake-ups and returns immediately when the sequence has already
// moved, say from 5 to 6 with `seen` at 5. The caller is not told whether a change or the timeout
// ended the wait.
void ThreadQueue::WaitForChange(std::uint64_t seen, long timeoutMs) {
    std::unique_lock guard(lock);
    auto ready = [&] { return sequence != seen; };
    if (timeoutMs < 0)
        changed.wait(guard, ready);
    else
        changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready);
}

std::shared_ptr<ThreadQueue> CurrentQueuePtr() {
    if (!t_holder.queue) {
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        Registry& registry = TheRegistry();
        std::lock_guard guard(registry.lock);
        registry.queues[queue->threadId] = queue;
        t_holder.queue = std::move(queue);
    }
    return t_holder.queue;
}

ThreadQueue& CurrentQueue() { return *CurrentQueuePtr(); }

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto it = registry.queues.find(threadId);
    return it == registry.queues.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ThreadQueue>> AllQueues() {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::vector<std::shared_ptr<ThreadQueue>> all;
    for (auto& [id, queue] : registry.queues)
        all.push_back(queue);
    return all;
}

std::shared_ptr<ThreadQueue> QueueOfWindow(HWND hwnd) {
    DWORD threadId;
    {
        // WindowLock is dropped before the registry is searched, so the window may be gone by the
        // time the caller uses the queue.
        WindowGuard guard(WindowLock());
        Window* window = LockedWindow(hwnd);
        if (!window)
            return nullptr;
        threadId = window->threadId;
    }
    return QueueOfThread(threadId);
}
