#include "src/framework/MessageSink.h"

#include <mutex>
#include <shared_mutex>

namespace {
std::shared_mutex s_lock;
TMessageSink* s_sink = nullptr;
} // namespace

void SetMessageSink(TMessageSink* sink) {
    std::unique_lock guard(s_lock);
    s_sink = sink;
}

namespace detail {
bool LockMessageSink(TMessageSink*& sink) {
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
