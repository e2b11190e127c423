/*
 * Checks the date arithmetic behind the entry without a window: which dates are valid, how a step
 * changes one field, and what happens when a field is given a value outright. A step always yields
 * a valid date in these cases, while a given value that does not fit is refused.
 */
#include "platform/win32/controls/DateFields.h"

#include <gtest/gtest.h>

TEST(DateFields, CalendarDatesAndTheEntryYears) {
    struct Case {
        int year, month, day;
        // The years run from 1901 to 2099, both included. 2000 is a leap year because 400 divides
        // it.
        bool valid;
    } cases[] = {
        {2026, 12, 18, true}, {2026, 2, 28, true},  {2026, 2, 29, false}, {2024, 2, 29, true},
        {2000, 2, 29, true},  {1999, 2, 29, false}, {2026, 2, 31, false}, {2026, 4, 31, false},
        {2026, 4, 30, true},  {2026, 1, 31, true},  {2026, 12, 31, true}, {2026, 13, 1, false},
        {2026, 0, 1, false},  {2026, 6, 0, false},  {1901, 1, 1, true},   {1900, 12, 31, false},
        {2099, 12, 31, true}, {2100, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidEntryDate(c.year, c.month, c.day), c.valid)
            << c.year << '-' << c.month << '-' << c.day;
}

TEST(DateFields, StepsWrapFieldsAndKeepTheDayInItsMonth) {
    struct Case {
        const char* name;
        CalendarDate from;
        DateField field;
        // Day and month wrap without carrying into the next field, so 5 December 2026 plus a month
        // is 5 January 2026. The year stops at either end instead.
        int delta;
        CalendarDate to;
    } cases[] = {
        {"day up", {2026, 12, 18}, DateField::Day, 1, {2026, 12, 19}},
        {"day wraps at the month's end", {2026, 2, 28}, DateField::Day, 1, {2026, 2, 1}},
        {"day wraps back", {2026, 3, 1}, DateField::Day, -1, {2026, 3, 31}},
        {"month wraps", {2026, 12, 5}, DateField::Month, 1, {2026, 1, 5}},
        {"month into a shorter one", {2026, 1, 31}, DateField::Month, 1, {2026, 2, 28}},
        {"month into a leap February", {2024, 3, 31}, DateField::Month, -1, {2024, 2, 29}},
        {"year off a leap day", {2024, 2, 29}, DateField::Year, 1, {2025, 2, 28}},
        {"year stops at the last", {2099, 6, 1}, DateField::Year, 1, {2099, 6, 1}},
        {"year stops at the first", {1901, 6, 1}, DateField::Year, -1, {1901, 6, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedDate(c.from, c.field, c.delta), c.to) << c.name;

    EXPECT_EQ(DateWithField({2026, 2, 10}, DateField::Day, 28), (CalendarDate{2026, 2, 28}));
    EXPECT_EQ(DateWithField({2026, 2, 10}, DateField::Day, 31), std::nullopt);
    // Unlike a step, this does not shorten the day: April has no 31st, so there is no result.
    EXPECT_EQ(DateWithField({2026, 1, 31}, DateField::Month, 4), std::nullopt);
    EXPECT_EQ(DateWithField({2024, 2, 29}, DateField::Year, 2023), std::nullopt);
    EXPECT_EQ(DateWithField({2026, 2, 10}, DateField::Year, 0), std::nullopt);
}
