// The day, month and year of the date entry and the changes its keys make, each of which keeps
// the date a real calendar date (Gregorian) within the years the entry takes.
#pragma once

#include <optional>

struct CalendarDate {
    int year;
    int month; // 1..12
    int day;   // 1..days of the month
    bool operator==(const CalendarDate&) const = default;
};

// The years the entry takes: tide predictions and voyage dates of the last and this century.
inline constexpr int kFirstEntryYear = 1901;
inline constexpr int kLastEntryYear = 2099;

enum class DateField { Day, Month, Year };

int DaysInMonth(int year, int month);
// A date of the calendar within the entry's years (31 February and 29 February 2027 are not).
bool IsValidEntryDate(int year, int month, int day);

// The date with one field moved by `delta`: the day and the month wrap round their range, the
// year stops at the entry's first and last; a day past the end of a shorter month becomes its
// last day (31 January, month up: 28 or 29 February).
[[nodiscard]] CalendarDate SteppedDate(CalendarDate date, DateField field, int delta);

// The digits typed into one field replace it: nullopt when the date they give is not valid.
[[nodiscard]] std::optional<CalendarDate> DateWithField(CalendarDate date, DateField field, int value);

// How many digits fill a field: 2 for the day and the month, 4 for the year.
int FieldDigits(DateField field);
