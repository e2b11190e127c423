/*
 * Holds one process-wide sink pointer under a shared lock: users share it, installing takes it
 * alone.
 */
#include "src/navigation/NmeaMessageSink.h"

#include <mutex>
#include <shared_mutex>

namespace NVS {

namespace {
std::shared_mutex s_lock;
TNmeaMessageSink* s_sink = nullptr;
} // namespace

void SetNmeaMessageSink(TNmeaMessageSink* sink) {
    std::unique_lock guard(s_lock);
    s_sink = sink;
}

namespace detail {
// On true the shared lock stays held until UnlockNmeaSink; without a sink it is released here.
bool LockNmeaSink(TNmeaMessageSink*& sink) {
    s_lock.lock_shared();
    sink = s_sink;
    if (!sink)
        s_lock.unlock_shared();
    return sink != nullptr;
}
void UnlockNmeaSink() {
    s_lock.unlock_shared();
}
} // namespace detail

} // namespace NVS
