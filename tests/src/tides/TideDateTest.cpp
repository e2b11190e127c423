// The dates of the tide dialog: a typed date brought into its month, and today at a station.
#include "src/tides/TideDate.h"

#include "platform/base/Calendar.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

// The month is settled before the day, because the day's limit depends on it: day 32 of month 13
// becomes December first, then day 31. Values below 1 rise to 1.
TEST(TideDate, ValidateBringsTheDateIntoItsMonth) {
    struct Case {
        const char* name;
        t_date given, expected;
        bool changed;
    } cases[] = {
        {"31 April", {31, 4, 2026}, {30, 4, 2026}, true},
        {"31 June", {31, 6, 2026}, {30, 6, 2026}, true},
        {"31 December stays", {31, 12, 2026}, {31, 12, 2026}, false},
        {"30 February 2000 (leap)", {30, 2, 2000}, {29, 2, 2000}, true},
        {"29 February 1900 stays: 1900 % 4 == 0", {29, 2, 1900}, {29, 2, 1900}, false},
        {"29 February 2001", {29, 2, 2001}, {28, 2, 2001}, true},
        {"month 13", {15, 13, 2026}, {15, 12, 2026}, true},
        {"month 13, day 32", {32, 13, 2026}, {31, 12, 2026}, true},
        {"day 0: would reach the prediction", {0, 7, 2026}, {1, 7, 2026}, true},
        {"month 0: would reach the prediction", {15, 0, 2026}, {15, 1, 2026}, true},
        {"day and month below 0", {-3, -1, 2026}, {1, 1, 2026}, true},
        {"a plain date", {15, 7, 2026}, {15, 7, 2026}, false},
    };
    for (const Case& c : cases) {
        // A copy, since ValidateTideDate corrects its argument in place and returns whether it
        // changed anything.
        t_date date = c.given;
        EXPECT_EQ(ValidateTideDate(date), c.changed) << c.name;
        EXPECT_EQ(date.day, c.expected.day) << c.name;
        EXPECT_EQ(date.month, c.expected.month) << c.name;
        EXPECT_EQ(date.year, c.expected.year) << c.name;
    }
}

// The zone's hours are added to UTC before the date is taken: 03:00 at UTC-8 is 19:00 of the day
// before, and 20:00 at UTC+10 is 06:00 of the next day. The cases one minute apart pin the change
// of date to the station's midnight.
TEST(TideDate, TodayIsTheStationsDateNotTheUtcDate) {
    struct Case {
        const char* name;
        int hour, minute, zone;
        t_date expected;
    } cases[] = {
        {"03:00 UTC of 16 July at UTC-8", 3, 0, -8, {15, 7, 2026}},
        {"08:00 UTC of 16 July at UTC-8: midnight there", 8, 0, -8, {16, 7, 2026}},
        {"07:59 UTC of 16 July at UTC-8", 7, 59, -8, {15, 7, 2026}},
        {"20:00 UTC of 16 July at UTC+10", 20, 0, 10, {17, 7, 2026}},
        {"13:59 UTC of 16 July at UTC+10", 13, 59, 10, {16, 7, 2026}},
        {"00:00 UTC of 16 July at UTC", 0, 0, 0, {16, 7, 2026}},
    };
    for (const Case& c : cases) {
        TestWindowSystem system;
        // The clock must be set before StationToday reads it. The sum is in seconds; the LL factor
        // makes the product in microseconds 64 bits wide, which it needs.
        system.Clock().SetUtcMicroseconds((DaysFromCivil(2026, 7, 16) * 86400 + c.hour * 3600 + c.minute * 60) *
                                         1000000LL);
        const t_date today = StationToday(c.zone);
        EXPECT_EQ(today.day, c.expected.day) << c.name;
        EXPECT_EQ(today.month, c.expected.month) << c.name;
        EXPECT_EQ(today.year, c.expected.year) << c.name;
    }
    // Across the year's end.
    TestWindowSystem system;
    // 02:00 UTC of 1 January at UTC-5 is 21:00 of 31 December, so day, month and year all step
    // back.
    system.Clock().SetUtcMicroseconds((DaysFromCivil(2027, 1, 1) * 86400 + 2 * 3600) * 1000000LL);
    const t_date newYearsEve = StationToday(-5);
    EXPECT_EQ(newYearsEve.day, 31);
    EXPECT_EQ(newYearsEve.month, 12);
    EXPECT_EQ(newYearsEve.year, 2026);
}

} // namespace
