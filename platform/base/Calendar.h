// Calendar arithmetic of the proleptic Gregorian calendar, shared by the window system's time
// conversions and the class library's dates: days since 1970-01-01 and back, leap years,
// month lengths and month names.
#pragma once

#include <cstdint>

struct CivilDate {
    int year;
    unsigned month; // 1..12
    unsigned day;   // 1..31
};
// Days since 1970-01-01 of a date, and back (H. Hinnant, "chrono-Compatible Low-Level Date
// Algorithms", days_from_civil and civil_from_days).
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);
CivilDate CivilFromDays(std::int64_t days);
bool IsLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
unsigned DaysInMonth(int year, unsigned month);
// "January".."December"; "" for a month outside 1..12.
const char* MonthName(unsigned month);
