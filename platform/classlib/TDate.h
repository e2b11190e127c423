// A calendar date (proleptic Gregorian), kept as days since 1970-01-01. Dates of times are
// local dates, through the installed Clock's offset.
//
// Texts follow the one fixed locale of the system, day before month:
//   Normal, European   "17 December 2026"
//   Terse              "17-Dec-2026"
//   Numbers            "17/12/2026"
//   EuropeanNumbers    "17.12.2026"
#pragma once

#include "platform/base/Calendar.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class TTime;

class TDate {
public:
    enum HowToPrint { Normal, Terse, Numbers, EuropeanNumbers, European };

    // Today, local.
    TDate();
    // Day of the month 1..31, month 1..12, the full year; an impossible date is not valid.
    TDate(unsigned dayOfMonth, unsigned month, unsigned year);
    // Day of the year 1..366.
    TDate(unsigned dayOfYear, unsigned year);
    // The local date of a time.
    explicit TDate(const TTime& time);

    static TDate FromDaysSince1970(std::int32_t days);
    std::int32_t DaysSince1970() const { return m_days; }

    bool IsValid() const { return m_valid; }
    unsigned DayOfMonth() const;
    unsigned Month() const;
    unsigned Year() const;
    // The day of the year, 1..366.
    unsigned Day() const;
    // 1 Monday .. 7 Sunday (so that % 7 gives 0 for Sunday as SYSTEMTIME counts).
    unsigned WeekDay() const;

    static const char* MonthName(unsigned month);
    static HowToPrint SetPrintOption(HowToPrint option); // returns the previous option
    static HowToPrint GetPrintOption();
    std::string AsString() const;

    TDate& operator+=(std::int32_t days) {
        m_days += days;
        return *this;
    }
    TDate& operator-=(std::int32_t days) {
        m_days -= days;
        return *this;
    }
    friend TDate operator+(TDate date, std::int32_t days) { return date += days; }
    friend std::int32_t operator-(const TDate& a, const TDate& b) { return a.m_days - b.m_days; }
    friend bool operator==(const TDate& a, const TDate& b) { return a.m_days == b.m_days; }
    friend auto operator<=>(const TDate& a, const TDate& b) { return a.m_days <=> b.m_days; }

private:
    std::int32_t m_days = 0;
    bool m_valid = true;
};

std::ostream& operator<<(std::ostream& out, const TDate& date);
