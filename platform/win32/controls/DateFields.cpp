/*
 * Does the arithmetic behind the date entry without holding a date itself: callers pass a date by
 * value and get a new one back. A step is wrapped or clamped until it fits, whereas typed digits
 * are either taken whole or refused. Both rest on DaysInMonth for the length of the month.
 */
#include "platform/win32/controls/DateFields.h"

#include <algorithm>

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// x wrapped into first..last.
int Wrapped(int x, int first, int last) {
    const int span = last - first + 1;
    // The remainder keeps the sign of x - first, so span is added before the second one: 0 in
    // 1..31 gives -1, then 30, hence 31.
    return first + ((x - first) % span + span) % span;
}

} // namespace

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 has no days, so IsValidEntryDate finds no day to accept in it.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidEntryDate(int year, int month, int day) {
    return year >= kFirstEntryYear && year <= kLastEntryYear && day >= 1 && day <= DaysInMonth(year, month);
}

CalendarDate SteppedDate(CalendarDate date, DateField field, int delta) {
    switch (field) {
    case DateField::Day:
        date.day = Wrapped(date.day + delta, 1, DaysInMonth(date.year, date.month));
        break;
    case DateField::Month:
        date.month = Wrapped(date.month + delta, 1, 12);
        break;
    case DateField::Year:
        date.year = std::clamp(date.year + delta, kFirstEntryYear, kLastEntryYear);
        break;
    }
    date.day = std::min(date.day, DaysInMonth(date.year, date.month));
    return date;
}

std::optional<CalendarDate> DateWithField(CalendarDate date, DateField field, int value) {
    switch (field) {
    case DateField::Day:
        date.day = value;
        break;
    case DateField::Month:
        date.month = value;
        break;
    case DateField::Year:
        date.year = value;
        break;
    }
    if (!IsValidEntryDate(date.year, date.month, date.day))
        return std::nullopt;
    return date;
}

int FieldDigits(DateField field) {
    return field == DateField::Year ? 4 : 2;
}
