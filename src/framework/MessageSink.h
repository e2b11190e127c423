// What the producers of alarms and states (the NMEA input, the danger and caution sectors) need
// of the message server: groups of messages with their kinds and an indicator, and posts from
// any thread. The message server installs itself here while it exists; without it nothing is
// posted and the producers go on with their work.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>

class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    // Ids are nonzero; 0 means the registration failed. Flags: bits 31-30 the level (0 alarm,
    // 1 warning, 2 normal), 0x10 the kind's messages expire after timeoutSec, 0x100 each post
    // beeps with sound (a MessageBeep type).
    virtual DWORD RegisterGroup(const char* name, const char* text, DWORD flags) = 0;
    virtual void UnregisterGroup(DWORD group) = 0;
    virtual DWORD RegisterKind(DWORD group, const char* name, const char* text, DWORD flags, DWORD timeoutSec,
                               DWORD sound) = 0;
    virtual void UnregisterKind(DWORD kind) = 0;
    // The index of the indicator bound to the group, -1 when none is free. showGroup shows the
    // group's colour on it.
    virtual int AttachIndicator(DWORD group, bool showGroup, int preferredIndex) = 0;
    virtual void DetachIndicator(int index) = 0;
    // Removes the group's earlier messages of one kind, or all of them for kind 0.
    virtual void RemoveMessages(DWORD group, DWORD kind) = 0;
    // time: seconds of TTime; 0 stands for now.
    virtual void Post(DWORD kind, DWORD param, DWORD time, const std::string& text) = 0;
};

// Null uninstalls; the call waits until no use of the old sink is running.
void SetMessageSink(TMessageSink* sink);

// Runs `use` with the installed sink under a shared lock, so the sink cannot go meanwhile;
// false when there is none.
template <typename F> bool WithMessageSink(F use);

namespace detail {
bool LockMessageSink(TMessageSink*& sink);
void UnlockMessageSink();
} // namespace detail

template <typename F> bool WithMessageSink(F use) {
    TMessageSink* sink;
    if (!detail::LockMessageSink(sink))
        return false;
    struct Unlock {
        ~Unlock() { detail::UnlockMessageSink(); }
    } unlock;
    use(*sink);
    return true;
}

// Whether a message server is installed now.
bool IsMessageSinkInstalled();
