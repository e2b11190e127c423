// Where a channel's bytes come from: a serial port or a replay file. Reads block for at most
// the channel's time-out, and Cancel makes a blocked read return at once, so that the port
// threads stop promptly.
#pragma once

#include "platform/win32/WinTypes.h"
#include "src/navigation/NmeaSentenceQueue.h"

#include <memory>
#include <string>

namespace NVS {

class TNmeaChannel {
public:
    enum class TRead { Byte, Timeout, End, Cancelled };

    virtual ~TNmeaChannel() = default;
    virtual TRead ReadByte(BYTE& byte) = 0;
    virtual void Cancel() = 0;
    // Serial bytes keep coming and cannot wait; a replay can.
    virtual TQueueFull WhenQueueFull() const = 0;
    // After each queued sentence (a replay's pacing); false when cancelled meanwhile.
    virtual bool PauseAfterSentence() { return true; }
    // Waits until Cancel (at the end of a replay: the channel stays idle without spinning).
    virtual void WaitForCancel() = 0;

    // Opens the channel of a [CHANNELS] value (uppercased, blanks skipped): "COMF:file,pause"
    // or a "COMn..." device-control string. Failures show their message box and give null;
    // a value that is neither gives null without a box.
    static std::unique_ptr<TNmeaChannel> Open(const std::string& spec);
};

} // namespace NVS
