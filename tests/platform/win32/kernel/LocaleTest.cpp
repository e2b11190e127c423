/*
 * Checks the texts that date and time formatting produce for default formats, flags and
 * caller-given pictures, and the sizes and errors reported for the caller's buffer. The Date and
 * Time helpers turn a call into a string, with "<failed>" for a zero result, so that cases can be
 * compared in one line. The current time is tested through a clock installed for that one call.
 */
#include "platform/win32/kernel/Locale.h"

#include "platform/win32/kernel/Clock.h"
#include "platform/win32/kernel/LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The third field, the day of the week, is 0 in both constants. The expected "Mon" and "Thursday"
// therefore have to be worked out from the date itself.
const SYSTEMTIME kMorning{2026, 12, 0, 7, 9, 5, 3, 0};  // Monday 7 December 2026, 09:05:03
const SYSTEMTIME kEvening{2026, 12, 0, 17, 21, 0, 0, 0}; // Thursday

std::string Date(DWORD flags, const SYSTEMTIME& time, const char* picture = nullptr) {
    char buffer[64];
    int written = GetDateFormat(LOCALE_USER_DEFAULT, flags, &time, picture, buffer, sizeof buffer);
    // The returned count includes the terminating zero, so one is taken off; zero means failure.
    return written > 0 ? std::string(buffer, static_cast<std::size_t>(written - 1)) : "<failed>";
}

std::string Time(DWORD flags, const SYSTEMTIME& time, const char* picture = nullptr) {
    char buffer[64];
    int written = GetTimeFormat(LOCALE_USER_DEFAULT, flags, &time, picture, buffer, sizeof buffer);
    return written > 0 ? std::string(buffer, static_cast<std::size_t>(written - 1)) : "<failed>";
}

TEST(Locale, DateTexts) {
    EXPECT_EQ(Date(DATE_SHORTDATE, kMorning), "07/12/2026");
    EXPECT_EQ(Date(DATE_LONGDATE, kMorning), "7 December 2026");
    EXPECT_EQ(Date(0, kMorning, "ddd d MMM yy"), "Mon 7 Dec 26");
    // The era picture gg yields no text, but the blank before it stays.
    EXPECT_EQ(Date(0, kEvening, "dddd, dd.MM.yyyy gg"), "Thursday, 17.12.2026 ");
    EXPECT_EQ(Date(0, kEvening, "'day' d 'of' MMMM, y"), "day 17 of December, 26");
    EXPECT_EQ(Date(0, kEvening, "'It''s' d"), "It's 17");
    SYSTEMTIME bad = kMorning;
    bad.wDay = 32;
    EXPECT_EQ(Date(DATE_SHORTDATE, bad), "<failed>");
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Date(DATE_SHORTDATE, kMorning, "dd"), "<failed>"); // flags beside a picture
}

TEST(Locale, TimeTexts) {
    EXPECT_EQ(Time(0, kMorning), "09:05:03");
    EXPECT_EQ(Time(0, kMorning, "HH':'mm"), "09:05");
    EXPECT_EQ(Time(TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT, kEvening, "HH:mm"), "21:00");
    EXPECT_EQ(Time(TIME_NOSECONDS, kMorning), "09:05");
    EXPECT_EQ(Time(TIME_NOMINUTESORSECONDS, kMorning), "09");
    EXPECT_EQ(Time(0, kEvening, "h:mm tt"), "9:00 PM");
    EXPECT_EQ(Time(0, kMorning, "hh:mm:ss t"), "09:05:03 A");
    // Suppressing the marker also drops the blank before it, whereas forcing 24 hours in the next
    // case leaves that blank.
    EXPECT_EQ(Time(TIME_NOTIMEMARKER, kEvening, "h:mm tt"), "9:00");
    EXPECT_EQ(Time(TIME_FORCE24HOURFORMAT, kEvening, "h:mm tt"), "21:00 ");
    SYSTEMTIME midnight{2026, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(Time(0, midnight, "h tt"), "12 AM");
}

TEST(Locale, BufferSizesAndNow) {
    char buffer[8];
    // Without a buffer the call returns the size needed: ten characters and the terminating zero.
    EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &kMorning, nullptr, nullptr, 0), 11);
    EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &kMorning, nullptr, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetTimeFormat(LOCALE_USER_DEFAULT, 0, &kMorning, "HH:mm", buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "09:05");
    ManualClock clock(1797501900LL * 1000000); // 2026-12-17 10:05:00 UTC
    clock.SetUtcOffsetSeconds(3600);
    Clock::Install(&clock);
    char now[32];
    GetTimeFormat(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, now, sizeof now);
    // Taken out before the checks because the clock is a local object.
    Clock::Install(nullptr);
    EXPECT_STREQ(now, "11:05");
}

TEST(OemToChar, CopiesInPlaceAndBetweenBuffers) {
    char text[] = "59\xb0 N";
    EXPECT_TRUE(OemToChar(text, text));
    EXPECT_STREQ(text, "59\xb0 N");
    char copy[8];
    EXPECT_TRUE(CharToOem(text, copy));
    EXPECT_STREQ(copy, text);
}

} // namespace
