// What the NMEA input needs of the message server: its "INPUT" group with four kinds of
// message per talker, an indicator, and posts from the navigation thread. The message server
// installs itself here while it exists; without it nothing is posted (the input itself goes on).
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>

namespace NVS {

class TNmeaMessageSink {
public:
    virtual ~TNmeaMessageSink() = default;
    // Ids are nonzero; 0 means the registration failed.
    virtual DWORD RegisterGroup(const char* name, const char* text, DWORD flags) = 0;
    virtual void UnregisterGroup(DWORD group) = 0;
    virtual DWORD RegisterKind(DWORD group, const char* name, const char* text, DWORD flags,
                               DWORD timeoutSec) = 0;
    virtual void UnregisterKind(DWORD kind) = 0;
    virtual void AttachIndicator(DWORD group, DWORD flags, int preferredIndex) = 0;
    virtual void DetachIndicator(DWORD group) = 0;
    // Removes the group's earlier messages of one kind.
    virtual void RemoveMessages(DWORD group, DWORD kind) = 0;
    virtual void Post(DWORD kind, DWORD param, DWORD time, const std::string& text) = 0;
};

// Null uninstalls; the call waits until no post is running through the old sink.
void SetNmeaMessageSink(TNmeaMessageSink* sink);

// Runs `use` with the installed sink under a shared lock, so the sink cannot go meanwhile;
// false when there is none.
template <typename F> bool WithNmeaMessageSink(F use);

namespace detail {
bool LockNmeaSink(TNmeaMessageSink*& sink);
void UnlockNmeaSink();
} // namespace detail

template <typename F> bool WithNmeaMessageSink(F use) {
    TNmeaMessageSink* sink;
    if (!detail::LockNmeaSink(sink))
        return false;
    struct Unlock {
        ~Unlock() { detail::UnlockNmeaSink(); }
    } unlock;
    use(*sink);
    return true;
}

} // namespace NVS
