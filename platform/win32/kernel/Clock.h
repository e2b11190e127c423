// The one clock of the window system: tick counts, system time and local time. The real clock
// reads the operating system; the manual clock stands still until a test steps it, and the
// window system's timers and time-outs follow whichever clock is installed.
#pragma once

#include "platform/win32/WinTypes.h"

#include <atomic>
#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since start; wraps at 2^32 like the original, so compare differences only.
    virtual DWORD TickCount() const = 0;
    // Microseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UtcMicroseconds() const = 0;
    // Seconds east of UTC of local time at the given UTC time.
    virtual int UtcOffsetSeconds(std::int64_t utcSeconds) const = 0;

    // The installed clock (the real one unless a test installed another).
    static Clock& Current();
    // Installs a clock; null reinstalls the real clock. The clock must outlive its use.
    static void Install(Clock* clock);
};

class RealClock final : public Clock {
public:
    DWORD TickCount() const override;
    std::int64_t UtcMicroseconds() const override;
    int UtcOffsetSeconds(std::int64_t utcSeconds) const override;
};

// A clock for tests: time moves only by Advance. Local time is UTC plus a fixed offset.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t utcMicroseconds = 1767225600LL * 1000000, DWORD tickCount = 1000)
        : m_utcMicroseconds(utcMicroseconds), m_tickCount(tickCount) {}

    DWORD TickCount() const override { return m_tickCount.load(); }
    std::int64_t UtcMicroseconds() const override { return m_utcMicroseconds.load(); }
    int UtcOffsetSeconds(std::int64_t) const override { return m_utcOffsetSeconds.load(); }

    void Advance(DWORD milliseconds) {
        m_tickCount.fetch_add(milliseconds);
        m_utcMicroseconds.fetch_add(static_cast<std::int64_t>(milliseconds) * 1000);
    }
    void SetUtcMicroseconds(std::int64_t value) { m_utcMicroseconds.store(value); }
    void SetTickCount(DWORD value) { m_tickCount.store(value); }
    void SetUtcOffsetSeconds(int value) { m_utcOffsetSeconds.store(value); }

private:
    std::atomic<std::int64_t> m_utcMicroseconds;
    std::atomic<DWORD> m_tickCount;
    std::atomic<int> m_utcOffsetSeconds{0};
};

DWORD GetTickCount();
