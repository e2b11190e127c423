/*
 * Supplies time to the window system from the installed clock, or from the host's clocks when none
 * is installed.
 */
#include "platform/win32/kernel/Clock.h"

#include <chrono>
#include <ctime>

namespace {
std::atomic<Clock*> s_installed{nullptr};

RealClock& TheRealClock() {
    static RealClock clock;
    return clock;
}

// Taken from the steady clock, so setting the system time does not make the tick count jump.
const std::chrono::steady_clock::time_point s_start = std::chrono::steady_clock::now();
} // namespace

Clock& Clock::Current() {
    // Acquire pairs with the release in Install, so a thread that sees the new pointer also sees
    // the finished clock behind it.
    Clock* clock = s_installed.load(std::memory_order_acquire);
    return clock ? *clock : TheRealClock();
}

void Clock::Install(Clock* clock) { s_installed.store(clock, std::memory_order_release); }

DWORD RealClock::TickCount() const {
    auto elapsed = std::chrono::steady_clock::now() - s_start;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Keeps the low 32 bits: 4294967297 ms gives 1.
    return static_cast<DWORD>(static_cast<std::uint64_t>(ms));
}

std::int64_t RealClock::UtcMicroseconds() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

int RealClock::UtcOffsetSeconds(std::int64_t utcSeconds) const {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

DWORD GetTickCount() { return Clock::Current().TickCount(); }
