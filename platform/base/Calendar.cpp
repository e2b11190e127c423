/*
 * Converts dates to day numbers and back in 400-year eras of 146097 days, with years that begin in
 * March so that the leap day comes last.
 */
#include "platform/base/Calendar.h"

namespace {
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
} // namespace

std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
    std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2);
    // Rounds down for negative years too: y = -1 gives era -1 and year 399 of that era.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    // March counts as month 0, and the formula gives the days before a month: for April (153 * 1 +
    // 2) / 5 = 31.
    unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto doe = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing. On the era's last day, 146096, this is (146096 -
    // 100 + 4 - 1) / 365 = 399, not 400.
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

const char* MonthName(unsigned month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }
