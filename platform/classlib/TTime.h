// A moment, in whole seconds since 1970-01-01 00:00 UTC in 32 bits unsigned, as the system's
// files and records store it. Hour, minute, second and the date are local, through the
// installed Clock's offset; now is the installed Clock's.
//
// The system reserves the top of the range: 0xFFFFFFFF "passed", 0xEFFFFFFF "skipped", and
// every value from 0xDFFFFFFF up an unreachable or undefined time. 0xDFFFFFFF seconds after 1970
// is 2089-02-01, so every real time up to then stays below the reserved values. (Counted from
// 1901, as some class libraries do, every time after early 2020 would fall among them.)
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class TDate;

class TTime {
public:
    using ClockTy = std::uint32_t;
    static constexpr ClockTy Passed = 0xFFFFFFFF;
    static constexpr ClockTy Skipped = 0xEFFFFFFF;
    static constexpr ClockTy Unreachable = 0xDFFFFFFF;

    // Now.
    TTime();
    TTime(ClockTy secondsSince1970) : m_seconds(secondsSince1970) {}
    // A local date and time of day.
    TTime(const TDate& date, unsigned hour = 0, unsigned minute = 0, unsigned second = 0);

    ClockTy Seconds() const { return m_seconds; }
    // Not one of the reserved values.
    bool IsTime() const { return m_seconds < Unreachable; }

    unsigned Hour() const;
    unsigned Minute() const;
    unsigned Second() const;
    unsigned HourGMT() const { return m_seconds / 3600 % 24; }
    unsigned MinuteGMT() const { return m_seconds / 60 % 60; }
    // Seconds since 1970 of the local wall clock at this moment.
    std::int64_t LocalSeconds() const;

    // Whether texts of times carry the date first (process-wide); returns the previous flag.
    static int PrintDate(int flag);
    // "HH:MM:SS", 24-hour, local; after the date (TDate::AsString) and a blank with PrintDate(1).
    std::string AsString() const;

    TTime& operator+=(std::int64_t seconds) {
        m_seconds = static_cast<ClockTy>(m_seconds + seconds);
        return *this;
    }
    TTime& operator-=(std::int64_t seconds) {
        m_seconds = static_cast<ClockTy>(m_seconds - seconds);
        return *this;
    }
    friend TTime operator+(TTime time, std::int64_t seconds) { return time += seconds; }
    friend TTime operator-(TTime time, std::int64_t seconds) { return time -= seconds; }
    friend bool operator==(const TTime& a, const TTime& b) { return a.m_seconds == b.m_seconds; }
    friend auto operator<=>(const TTime& a, const TTime& b) { return a.m_seconds <=> b.m_seconds; }

private:
    ClockTy m_seconds;
};

std::ostream& operator<<(std::ostream& out, const TTime& time);
