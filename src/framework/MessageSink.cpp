#include "src/framework/MessageSink.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace {
std::shared_mutex s_lock;
TMessageSink* s_sink = nullptr;
// While the sink changes, new uses see none: busy posting threads would otherwise keep the
// shared lock taken without a pause and the change would wait for as long as they post.
std::atomic<int> s_changing{0};
} // namespace

void SetMessageSink(TMessageSink* sink) {
    s_changing.fetch_add(1);
    {
        std::unique_lock guard(s_lock);
        s_sink = sink;
    }
    s_changing.fetch_sub(1);
}

namespace detail {
bool LockMessageSink(TMessageSink*& sink) {
    if (s_changing.load() != 0)
        return false;
    s_lock.lock_shared();
    sink = s_sink;
    if (!sink)
        s_lock.unlock_shared();
    return sink != nullptr;
}
void UnlockMessageSink() {
    s_lock.unlock_shared();
}
} // namespace detail

bool IsMessageSinkInstalled() {
    std::shared_lock guard(s_lock);
    return s_sink != nullptr;
}
