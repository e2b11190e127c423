// A replay of a recorded NMEA file, paced by a pause after each queued sentence. At its end
// the channel reports once and then stays idle until it is stopped.
#pragma once

#include "src/navigation/NmeaChannel.h"

#include <condition_variable>
#include <mutex>

namespace NVS {

class TNmeaReplayChannel final : public TNmeaChannel {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<TNmeaReplayChannel> Open(const std::string& path, DWORD pauseMs);
    ~TNmeaReplayChannel() override;

    TRead ReadByte(BYTE& byte) override;
    void Cancel() override;
    TQueueFull WhenQueueFull() const override { return TQueueFull::Wait; }
    bool PauseAfterSentence() override;
    void WaitForCancel() override;

private:
    TNmeaReplayChannel(HANDLE file, DWORD pauseMs) : m_file(file), m_pauseMs(pauseMs) {}

    HANDLE m_file;
    BYTE m_buffer[4096];
    DWORD m_length = 0;
    DWORD m_at = 0;
    DWORD m_pauseMs;
    std::mutex m_lock;
    std::condition_variable m_cancelled;
    bool m_cancel = false;
};

// Splits "COMF:file,pause" (already uppercased by the caller only where the settings say so)
// into the file name and the pause in milliseconds; blanks after the colon are skipped.
void ParseReplaySpec(const std::string& spec, std::string& path, DWORD& pauseMs);

} // namespace NVS
