/*
 * Converts between stored UTC seconds and local wall-clock values by asking the installed Clock
 * for the offset at the moment concerned. Hour, Minute, Second and AsString all go through
 * LocalSeconds, so they follow that offset; whether texts carry the date is one atomic flag for
 * the process.
 */
#include "platform/classlib/TTime.h"

#include "platform/classlib/TDate.h"
#include "platform/win32/kernel/Clock.h"

#include <atomic>
#include <cstdio>
#include <ostream>

namespace {
std::atomic<int> s_printDate{0};

// Near 1970 a zone west of UTC gives a negative local time, and % keeps the sign: -3600 becomes
// 82800, which is 23:00 of the day before.
unsigned LocalSecondOfDay(const TTime& time) {
    std::int64_t local = time.LocalSeconds() % 86400;
    return static_cast<unsigned>(local < 0 ? local + 86400 : local);
}
} // namespace

TTime::TTime() : m_seconds(static_cast<ClockTy>(Clock::Current().UtcMicroseconds() / 1000000)) {}

TTime::TTime(const TDate& date, unsigned hour, unsigned minute, unsigned second) {
    std::int64_t local = static_cast<std::int64_t>(date.DaysSince1970()) * 86400 + hour * 3600 + minute * 60 + second;
    // The offset belongs to the UTC moment; one correction step finds it except within the hour
    // of a daylight-saving change, where the earlier moment is taken.
    const Clock& clock = Clock::Current();
    // Reads the local time as if it were UTC, which gives an offset close enough for the second
    // step to ask at nearly the right moment.
    std::int64_t utc = local - clock.UtcOffsetSeconds(local);
    utc = local - clock.UtcOffsetSeconds(utc);
    m_seconds = static_cast<ClockTy>(utc);
}

std::int64_t TTime::LocalSeconds() const {
    return static_cast<std::int64_t>(m_seconds) + Clock::Current().UtcOffsetSeconds(m_seconds);
}

unsigned TTime::Hour() const { return LocalSecondOfDay(*this) / 3600; }
unsigned TTime::Minute() const { return LocalSecondOfDay(*this) / 60 % 60; }
unsigned TTime::Second() const { return LocalSecondOfDay(*this) % 60; }

int TTime::PrintDate(int flag) { return s_printDate.exchange(flag); }

std::string TTime::AsString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", Hour(), Minute(), Second());
    if (s_printDate.load())
        return TDate(*this).AsString() + " " + text;
    return text;
}

std::ostream& operator<<(std::ostream& out, const TTime& time) { return out << time.AsString(); }
