/*
 * Converts between calendar fields and a signed count of days from 1970-01-01, the only form in
 * which a date is stored. Constructors turn their input into that count through the Calendar
 * functions, and the accessors work the fields out again on each call. Text output also depends on
 * a print option shared by the whole process.
 */
#include "platform/classlib/TDate.h"

#include "platform/classlib/TTime.h"

#include <atomic>
#include <cstdio>
#include <ostream>

namespace {
std::atomic<TDate::HowToPrint> s_printOption{TDate::Normal};
} // namespace

TDate::TDate() : TDate(TTime()) {}

TDate::TDate(unsigned dayOfMonth, unsigned month, unsigned year) {
    // The month is checked first, so DaysInMonth is called only with 1 to 12. For 30 February the
    // count stays 0, so the accessors would give 1 January 1970; IsValid tells the two apart.
    m_valid = month >= 1 && month <= 12 && dayOfMonth >= 1 && dayOfMonth <= DaysInMonth(static_cast<int>(year), month);
    if (m_valid)
        m_days = static_cast<std::int32_t>(DaysFromCivil(static_cast<int>(year), month, dayOfMonth));
}

TDate::TDate(unsigned dayOfYear, unsigned year) {
    unsigned length = IsLeapYear(static_cast<int>(year)) ? 366 : 365;
    m_valid = dayOfYear >= 1 && dayOfYear <= length;
    // Day 1 is 1 January itself, hence the minus 1. Day 60 of 2023 is 59 days later, 1 March.
    if (m_valid)
        m_days = static_cast<std::int32_t>(DaysFromCivil(static_cast<int>(year), 1, 1) + dayOfYear - 1);
}

TDate::TDate(const TTime& time) {
    std::int64_t local = time.LocalSeconds();
    // Division truncates towards zero, so negative times are shifted to round down: -1 second
    // gives -86400 / 86400 = -1, which is 31 December 1969, not day 0.
    m_days = static_cast<std::int32_t>((local >= 0 ? local : local - 86399) / 86400);
}

TDate TDate::FromDaysSince1970(std::int32_t days) {
    // Any possible date would do here: it sets the valid flag, and the count is replaced at once.
    TDate date(1, 1, 1970);
    date.m_days = days;
    return date;
}

unsigned TDate::DayOfMonth() const { return CivilFromDays(m_days).day; }
unsigned TDate::Month() const { return CivilFromDays(m_days).month; }
unsigned TDate::Year() const { return static_cast<unsigned>(CivilFromDays(m_days).year); }

unsigned TDate::Day() const {
    return static_cast<unsigned>(m_days - DaysFromCivil(CivilFromDays(m_days).year, 1, 1) + 1);
}

unsigned TDate::WeekDay() const {
    // 1970-01-01 was a Thursday (4).
    std::int64_t index = (static_cast<std::int64_t>(m_days) + 3) % 7; // 0 Monday
    // The remainder is negative for dates before 29 December 1969: day -4 gives -1, corrected to
    // 6, so the result is 7, a Sunday.
    if (index < 0)
        index += 7;
    return static_cast<unsigned>(index) + 1;
}

// The leading :: selects the Calendar function; without it the method would call itself.
const char* TDate::MonthName(unsigned month) { return ::MonthName(month); }

TDate::HowToPrint TDate::SetPrintOption(HowToPrint option) { return s_printOption.exchange(option); }
TDate::HowToPrint TDate::GetPrintOption() { return s_printOption.load(); }

std::string TDate::AsString() const {
    CivilDate date = CivilFromDays(m_days);
    char text[48];
    switch (s_printOption.load()) {
    case Terse:
        // %.3s cuts the month name to its first three letters.
        std::snprintf(text, sizeof text, "%02u-%.3s-%04d", date.day, MonthName(date.month), date.year);
        break;
    case Numbers:
        std::snprintf(text, sizeof text, "%02u/%02u/%04d", date.day, date.month, date.year);
        break;
    case EuropeanNumbers:
        std::snprintf(text, sizeof text, "%02u.%02u.%04d", date.day, date.month, date.year);
        break;
    case Normal:
    case European:
    default:
        std::snprintf(text, sizeof text, "%u %s %04d", date.day, MonthName(date.month), date.year);
        break;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const TDate& date) { return out << date.AsString(); }
