/*
 * Reads a serial port byte by byte with a limited wait, and lets another thread break that wait
 * through a flag and a cancelled read.
 */
#include "src/navigation/NmeaSerialChannel.h"

#include "platform/win32/comm/Comm.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/LastError.h"

namespace NVS {

TNmeaSerialChannel::TNmeaSerialChannel(HANDLE port, DWORD readTimeoutMs) : m_port(port) {
    COMMTIMEOUTS timeouts{};
    GetCommTimeouts(port, &timeouts);
    // With interval and multiplier zero, only the constant limits a read: 15000 waits up to 15 s
    // for the byte.
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = readTimeoutMs;
    SetCommTimeouts(port, &timeouts);
}

TNmeaSerialChannel::~TNmeaSerialChannel() {
    CloseHandle(m_port);
}

TNmeaChannel::TRead TNmeaSerialChannel::ReadByte(BYTE& byte) {
    {
        std::lock_guard guard(m_lock);
        if (m_cancel)
            return TRead::Cancelled;
    }
    DWORD read = 0;
    // Any failure other than an abort counts as silence.
    if (!ReadCommFile(m_port, &byte, 1, &read))
        return GetLastError() == ERROR_OPERATION_ABORTED ? TRead::Cancelled : TRead::Timeout;
    return read == 1 ? TRead::Byte : TRead::Timeout;
}

void TNmeaSerialChannel::Cancel() {
    {
        std::lock_guard guard(m_lock);
        // Set before the port call, so that later reads also return Cancelled.
        m_cancel = true;
    }
    CancelCommIo(m_port);
    m_cancelled.notify_all();
}

void TNmeaSerialChannel::WaitForCancel() {
    std::unique_lock lock(m_lock);
    m_cancelled.wait(lock, [&] { return m_cancel; });
}

} // namespace NVS
