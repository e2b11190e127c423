/*
 * Keeps a chain of keyboard hooks in each thread's message queue and runs it for a key. Installing
 * a hook adds a handle table object and an entry at the head of the chain, and removing it takes
 * both away. A key goes to the first procedure only, which reaches the next by calling
 * CallNextHookEx with its own handle. The chain is copied under the queue's lock and run from the
 * copy, so a procedure can install or remove hooks without a deadlock.
 */
#include "platform/win32/window/Hooks.h"

#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/UserConstants.h"

#include <algorithm>

namespace {

// The thread id lets UnhookWindowsHookEx find the right queue whichever thread calls it.
class HookObject final : public HandleObject {
public:
    HookObject(DWORD thread, HOOKPROC hookProc) : HandleObject(HandleKind::Hook), threadId(thread), proc(hookProc) {}
    const DWORD threadId;
    const HOOKPROC proc;
};

std::vector<KeyboardHook> ChainOf(ThreadQueue& queue) {
    std::lock_guard guard(queue.lock);
    return queue.keyboardHooks;
}

// Calls one procedure, the first from index on whose handle is still valid, so a hook removed
// after the chain was copied is skipped. The end of the chain gives 0, which lets the key through.
LRESULT CallFrom(const std::vector<KeyboardHook>& chain, std::size_t index, int code, WPARAM wParam, LPARAM lParam) {
    for (; index < chain.size(); ++index)
        if (HandleTable::Lookup(chain[index].handle, HandleKind::Hook))
            return chain[index].proc(code, wParam, lParam);
    return 0;
}

} // namespace

HHOOK SetWindowsHookExA(int hookId, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    if (hookId != WH_KEYBOARD || !proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A hook without a thread is a hook of the calling thread: there are no other processes.
    auto queue = threadId == 0 || threadId == GetCurrentThreadId() ? CurrentQueuePtr() : QueueOfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return nullptr;
    }
    // The id comes from the queue because the parameter may be 0.
    auto object = std::make_shared<HookObject>(queue->threadId, proc);
    HHOOK hook = static_cast<HHOOK>(HandleTable::Insert(object));
    if (!hook) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard guard(queue->lock);
    queue->keyboardHooks.insert(queue->keyboardHooks.begin(), KeyboardHook{hook, proc});
    return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto object = HandleTable::LookupAs<HookObject>(hook, HandleKind::Hook);
    if (!object) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    // The handle goes before the chain entry, so copies of the chain already in use skip the hook
    // from here on.
    HandleTable::Remove(hook);
    if (auto queue = QueueOfThread(object->threadId)) {
        std::lock_guard guard(queue->lock);
        std::erase_if(queue->keyboardHooks, [hook](const KeyboardHook& h) { return h.handle == hook; });
    }
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto chain = ChainOf(CurrentQueue());
    auto it = std::find_if(chain.begin(), chain.end(), [hook](const KeyboardHook& h) { return h.handle == hook; });
    // A hook that removed itself during its own call has lost its place in the chain, so nothing
    // further is called.
    if (it == chain.end())
        return 0;
    return CallFrom(chain, static_cast<std::size_t>(it - chain.begin()) + 1, code, wParam, lParam);
}

bool CallKeyboardHooks(int code, WPARAM virtualKey, LPARAM keyData) {
    auto chain = ChainOf(CurrentQueue());
    if (chain.empty())
        return false;
    return CallFrom(chain, 0, code, virtualKey, keyData) != 0;
}
