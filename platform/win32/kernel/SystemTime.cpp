/*
 * Converts between three forms of time: Unix microseconds, FILETIME and calendar fields.
 * Microseconds are the middle form that the conversions pass through, and a local time is the UTC
 * count shifted by the clock's offset. The current time and the offset both come from
 * Clock::Current().
 */
#include "platform/win32/kernel/SystemTime.h"

#include "platform/base/Calendar.h"
#include "platform/win32/kernel/Clock.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDifference = 116444736000000000LL;

std::uint64_t ToNumber(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FromNumber(std::uint64_t value) {
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

SYSTEMTIME FromUnixMicroseconds(std::int64_t microseconds) {
    // Both divisions round down, not towards zero, so times before 1970 keep a positive remainder.
    // For -1 microsecond, seconds is -1, rest 999999, days -1 and second 86399: 23:59:59.999 on
    // 1969-12-31.
    std::int64_t seconds = microseconds >= 0 ? microseconds / 1000000 : (microseconds - 999999) / 1000000;
    std::int64_t rest = microseconds - seconds * 1000000;
    std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    std::int64_t second = seconds - days * 86400;
    CivilDate date = CivilFromDays(days);
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.year);
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
    // days % 7 can be as low as -6; adding 11 keeps the sum positive and puts day 0 at 4.
    time.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday (4)
    time.wHour = static_cast<WORD>(second / 3600);
    time.wMinute = static_cast<WORD>(second / 60 % 60);
    time.wSecond = static_cast<WORD>(second % 60);
    time.wMilliseconds = static_cast<WORD>(rest / 1000);
    return time;
}

std::int64_t LocalOffsetMicroseconds(std::int64_t utcMicroseconds) {
    return static_cast<std::int64_t>(Clock::Current().UtcOffsetSeconds(utcMicroseconds / 1000000)) * 1000000;
}

} // namespace

FILETIME FileTimeFromUnixMicroseconds(std::int64_t microseconds) {
    return FromNumber(static_cast<std::uint64_t>(microseconds * 10 + kEpochDifference));
}

std::int64_t UnixMicrosecondsFromFileTime(const FILETIME& time) {
    // The division drops the last 100-ns digit, so a round trip through microseconds can lose it.
    return (static_cast<std::int64_t>(ToNumber(time)) - kEpochDifference) / 10;
}

void GetSystemTime(LPSYSTEMTIME time) { *time = FromUnixMicroseconds(Clock::Current().UtcMicroseconds()); }

void GetLocalTime(LPSYSTEMTIME time) {
    // The clock is read once, so the time and its offset belong to the same instant.
    std::int64_t utc = Clock::Current().UtcMicroseconds();
    *time = FromUnixMicroseconds(utc + LocalOffsetMicroseconds(utc));
}

void GetSystemTimeAsFileTime(LPFILETIME time) { *time = FileTimeFromUnixMicroseconds(Clock::Current().UtcMicroseconds()); }

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
    const SYSTEMTIME& t = *systemTime;
    // The month is checked before DaysInMonth uses it. On failure the output is left as it was.
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
        t.wMilliseconds > 999)
        return FALSE;
    std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    std::int64_t seconds = days * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
    *fileTime = FileTimeFromUnixMicroseconds(seconds * 1000000 + t.wMilliseconds * 1000);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
    // From this value on, the count would turn negative as a signed 64-bit number.
    if (ToNumber(*fileTime) >= 0x8000000000000000ULL)
        return FALSE;
    *systemTime = FromUnixMicroseconds(UnixMicrosecondsFromFileTime(*fileTime));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
    std::int64_t micro = UnixMicrosecondsFromFileTime(*utc);
    *local = FileTimeFromUnixMicroseconds(micro + LocalOffsetMicroseconds(micro));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc) {
    std::int64_t micro = UnixMicrosecondsFromFileTime(*local);
    // The offset depends on UTC, which is not known yet, so the local time stands in for it first
    // and the offset is then taken again at the guess. If +1 h becomes +2 h at 01:00 UTC, local
    // 01:30 first gives 23:30, where the offset is +1 h, and so 00:30 UTC.
    std::int64_t guess = micro - LocalOffsetMicroseconds(micro);
    *utc = FileTimeFromUnixMicroseconds(micro - LocalOffsetMicroseconds(guess));
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    std::uint64_t x = ToNumber(*a), y = ToNumber(*b);
    // Compared rather than subtracted, since a 64-bit difference need not fit a LONG.
    return x < y ? -1 : x > y ? 1 : 0;
}
