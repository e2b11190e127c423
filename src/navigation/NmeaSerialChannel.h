// An NMEA channel on a serial port, read one byte at a time with a total time-out per read
// (15 s in the program), cancellable at once.
#pragma once

#include "src/navigation/NmeaChannel.h"

#include <condition_variable>
#include <mutex>

namespace NVS {

class TNmeaSerialChannel final : public TNmeaChannel {
public:
    // Takes an open port whose state is set; applies the read time-out.
    TNmeaSerialChannel(HANDLE port, DWORD readTimeoutMs);
    ~TNmeaSerialChannel() override;

    TRead ReadByte(BYTE& byte) override;
    void Cancel() override;
    TQueueFull WhenQueueFull() const override { return TQueueFull::DropOldest; }
    void WaitForCancel() override;

    static constexpr DWORD kReadTimeoutMs = 15000;

private:
    HANDLE m_port;
    std::mutex m_lock;
    std::condition_variable m_cancelled;
    bool m_cancel = false;
};

} // namespace NVS
