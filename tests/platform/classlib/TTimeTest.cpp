/*
 * Tests TTime and TDate against a manual clock, so that the current time and the local offset are
 * fixed. The clock and the print options are global; TearDown puts them back so that no test
 * affects the next.
 */
#include "platform/classlib/TTime.h"

#include "platform/classlib/TDate.h"
#include "platform/win32/kernel/Clock.h"

#include <gtest/gtest.h>

namespace {

class TTimeTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Install(&m_clock); }
    void TearDown() override {
        Clock::Install(nullptr);
        TDate::SetPrintOption(TDate::Normal);
        TTime::PrintDate(0);
    }
    // The clock counts microseconds, hence the factor. Each test gets a new clock, so an offset
    // set in one does not carry over.
    ManualClock m_clock{1797501900LL * 1000000}; // 2026-12-17 10:05:00 UTC
};

TEST_F(TTimeTest, NowFieldsAndLocalOffset) {
    TTime now;
    EXPECT_EQ(now.Seconds(), 1797501900u);
    EXPECT_EQ(now.Hour(), 10u);
    EXPECT_EQ(now.Minute(), 5u);
    TDate today(now);
    EXPECT_EQ(today.DayOfMonth(), 17u);
    EXPECT_EQ(today.Month(), 12u);
    EXPECT_EQ(today.Year(), 2026u);
    // 17 December is 14 days before the end of a 365-day year: 365 - 14 = 351.
    EXPECT_EQ(today.Day(), 351u);
    EXPECT_EQ(today.WeekDay(), 4u); // Thursday
    m_clock.SetUtcOffsetSeconds(14 * 3600); // local time is already the next day
    // 10:05 plus 14 hours is 00:05 on the 18th. The offset applies when a field is read; the
    // stored seconds stay the same.
    EXPECT_EQ(now.Hour(), 0u);
    EXPECT_EQ(TDate(now).DayOfMonth(), 18u);
    EXPECT_EQ(now.HourGMT(), 10u);
    EXPECT_EQ(TTime(TDate(18, 12, 2026), 0, 5).Seconds(), now.Seconds()); // local to UTC and back
}

TEST_F(TTimeTest, DatesAndArithmetic) {
    struct {
        unsigned day, month, year, dayOfYear, weekDay;
    } cases[] = {
        {1, 1, 1970, 1, 4}, {29, 2, 2000, 60, 2}, {31, 12, 2024, 366, 2}, {1, 3, 2100, 60, 1}, {1, 2, 2089, 32, 2},
    };
    // 1 March 2100 is day 31 + 28 + 1 = 60, since 2100 is no leap year, while 2000 is one and has
    // 29 February as its day 60.
    for (auto& c : cases) {
        TDate date(c.day, c.month, c.year);
        ASSERT_TRUE(date.IsValid()) << c.year;
        EXPECT_EQ(date.Day(), c.dayOfYear) << c.year;
        EXPECT_EQ(date.WeekDay(), c.weekDay) << c.year;
        EXPECT_EQ(TDate(c.dayOfYear, c.year), date) << c.year;
        TDate back(TTime(date, 12));
        EXPECT_EQ(back.DayOfMonth(), c.day);
        EXPECT_EQ(back.Month(), c.month);
        EXPECT_EQ(back.Year(), c.year);
    }
    EXPECT_FALSE(TDate(29, 2, 2100).IsValid());
    EXPECT_FALSE(TDate(0, 1, 2000).IsValid());
    EXPECT_FALSE(TDate(367, 2024).IsValid());
    EXPECT_EQ(TDate(1, 3, 2024) - TDate(1, 2, 2024), 29);
    // 45 seconds after 23:59:30 is 00:00:15, which carries over day, month and year at once.
    TTime t(TDate(31, 12, 2026), 23, 59, 30);
    t += 45;
    EXPECT_EQ(TDate(t), TDate(1, 1, 2027));
    EXPECT_EQ(t.Second(), 15u);
}

TEST_F(TTimeTest, SpecialValuesStayAboveEveryTimeUntilFebruary2089) {
    const TTime specials[] = {TTime(TTime::Passed), TTime(TTime::Skipped), TTime(TTime::Unreachable)};
    const TTime first(TDate(1, 1, 1990)), last(TDate(31, 1, 2089), 23, 59, 59);
    for (const TTime& special : specials) {
        EXPECT_FALSE(special.IsTime());
        EXPECT_GT(special, last);
        EXPECT_GT(special, first);
    }
    EXPECT_TRUE(last.IsTime());
    EXPECT_TRUE(first.IsTime());
    // Midnight at the start of 1 February 2089 still lies below Unreachable; a day later the value
    // falls into the reserved range.
    EXPECT_EQ(TTime(TDate(1, 2, 2089), 0).Seconds() < TTime::Unreachable, true);
    EXPECT_FALSE(TTime(TDate(2, 2, 2089)).IsTime()); // the reserved range starts during 1 Feb 2089
    EXPECT_NE(TTime::Passed, TTime::Skipped);
}

TEST_F(TTimeTest, PrintOptions) {
    TTime t(TDate(17, 12, 2026), 10, 5, 3);
    EXPECT_EQ(t.AsString(), "10:05:03");
    EXPECT_EQ(TDate(t).AsString(), "17 December 2026");
    struct {
        TDate::HowToPrint option;
        const char* text;
    } cases[] = {{TDate::Terse, "17-Dec-2026"}, {TDate::Numbers, "17/12/2026"},
                 {TDate::EuropeanNumbers, "17.12.2026"}, {TDate::European, "17 December 2026"}};
    for (auto& c : cases) {
        TDate::SetPrintOption(c.option);
        EXPECT_EQ(TDate(t).AsString(), c.text);
    }
    // What the voyage plan sets: the date in numbers with the time.
    TDate::SetPrintOption(TDate::Numbers);
    // PrintDate returns the previous setting, here 0; from now on AsString puts the date, in the
    // current TDate format, before the time.
    EXPECT_EQ(TTime::PrintDate(1), 0);
    EXPECT_EQ(t.AsString(), "17/12/2026 10:05:03");
}

} // namespace
