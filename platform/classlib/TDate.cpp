#include "platform/classlib/TDate.h"

#include "platform/classlib/TTime.h"

#include <atomic>
#include <cstdio>
#include <ostream>

namespace {
std::atomic<TDate::HowToPrint> s_printOption{TDate::Normal};

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
} // namespace

std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
    std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto doe = static_cast<unsigned>(days - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    unsigned d = doy - (153 * mp + 2) / 5 + 1;
    unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{static_cast<int>(y + (m <= 2)), m, d};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(int year, unsigned month) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

TDate::TDate() : TDate(TTime()) {}

TDate::TDate(unsigned dayOfMonth, unsigned month, unsigned year) {
    m_valid = month >= 1 && month <= 12 && dayOfMonth >= 1 && dayOfMonth <= DaysInMonth(static_cast<int>(year), month);
    if (m_valid)
        m_days = static_cast<std::int32_t>(DaysFromCivil(static_cast<int>(year), month, dayOfMonth));
}

TDate::TDate(unsigned dayOfYear, unsigned year) {
    unsigned length = IsLeapYear(static_cast<int>(year)) ? 366 : 365;
    m_valid = dayOfYear >= 1 && dayOfYear <= length;
    if (m_valid)
        m_days = static_cast<std::int32_t>(DaysFromCivil(static_cast<int>(year), 1, 1) + dayOfYear - 1);
}

TDate::TDate(const TTime& time) {
    std::int64_t local = time.LocalSeconds();
    m_days = static_cast<std::int32_t>((local >= 0 ? local : local - 86399) / 86400);
}

TDate TDate::FromDaysSince1970(std::int32_t days) {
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
    if (index < 0)
        index += 7;
    return static_cast<unsigned>(index) + 1;
}

const char* TDate::MonthName(unsigned month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

TDate::HowToPrint TDate::SetPrintOption(HowToPrint option) { return s_printOption.exchange(option); }
TDate::HowToPrint TDate::GetPrintOption() { return s_printOption.load(); }

std::string TDate::AsString() const {
    CivilDate date = CivilFromDays(m_days);
    char text[48];
    switch (s_printOption.load()) {
    case Terse:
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
