/*
 * A shared atomic counter supplies the numbers; a thread-local copy, 0 until first asked, keeps
 * each thread's own.
 */
#include "platform/win32/kernel/ThreadId.h"

#include <atomic>

namespace {
std::atomic<DWORD> s_nextThreadId{1};
thread_local DWORD t_threadId = 0;
} // namespace

DWORD GetCurrentThreadId() {
    if (t_threadId == 0)
        t_threadId = s_nextThreadId.fetch_add(1, std::memory_order_relaxed);
    return t_threadId;
}
