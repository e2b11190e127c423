/*
 * Plays a recorded file as if it were a live channel. ReadByte serves bytes from a 4096-byte
 * buffer, while the pause and the idle wait at the end sleep on a condition variable that Cancel,
 * called from another thread, wakes.
 */
#include "src/navigation/NmeaReplayChannel.h"

#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"

#include <chrono>
#include <cstdlib>

namespace NVS {

// "COMF: log.txt,200" gives "log.txt" and 200. Without a colon, or with only blanks after it, the
// path stays empty.
void ParseReplaySpec(const std::string& spec, std::string& path, DWORD& pauseMs) {
    path.clear();
    pauseMs = 0;
    std::size_t colon = spec.find(':');
    if (colon == std::string::npos)
        return;
    std::size_t at = spec.find_first_not_of(" \t", colon + 1);
    if (at == std::string::npos)
        return;
    std::size_t comma = spec.find(',', at);
    path = spec.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (comma != std::string::npos) {
        long pause = std::strtol(spec.c_str() + comma + 1, nullptr, 10);
        // A negative or unreadable number means no pause.
        pauseMs = pause > 0 ? static_cast<DWORD>(pause) : 0;
    }
}

std::unique_ptr<TNmeaReplayChannel> TNmeaReplayChannel::Open(const std::string& path, DWORD pauseMs) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::unique_ptr<TNmeaReplayChannel>(new TNmeaReplayChannel(file, pauseMs));
}

TNmeaReplayChannel::~TNmeaReplayChannel() {
    CloseHandle(m_file);
}

TNmeaChannel::TRead TNmeaReplayChannel::ReadByte(BYTE& byte) {
    {
        std::lock_guard guard(m_lock);
        // Tested for each byte, so a cancel also leaves the rest of the buffer unread.
        if (m_cancel)
            return TRead::Cancelled;
    }
    if (m_at == m_length) {
        DWORD read = 0;
        if (!ReadFile(m_file, m_buffer, sizeof m_buffer, &read, nullptr) || read == 0)
            return TRead::End; // a read error ends the replay like its end does
        m_length = read;
        m_at = 0;
    }
    byte = m_buffer[m_at++];
    return TRead::Byte;
}

void TNmeaReplayChannel::Cancel() {
    {
        std::lock_guard guard(m_lock);
        m_cancel = true;
    }
    m_cancelled.notify_all();
}

bool TNmeaReplayChannel::PauseAfterSentence() {
    std::unique_lock lock(m_lock);
    // The predicate ends the pause as soon as Cancel sets the flag, and skips it when the flag was
    // set before.
    if (m_pauseMs)
        m_cancelled.wait_for(lock, std::chrono::milliseconds(m_pauseMs), [&] { return m_cancel; });
    return !m_cancel;
}

void TNmeaReplayChannel::WaitForCancel() {
    std::unique_lock lock(m_lock);
    m_cancelled.wait(lock, [&] { return m_cancel; });
}

} // namespace NVS
