/*
 * Checks the conversions between SYSTEMTIME and FILETIME, then the functions that read the current
 * time. The first test uses fixed dates and needs no clock. The second installs a ManualClock with
 * a set offset from UTC, so the hours it expects do not depend on the machine.
 */
#include "platform/win32/kernel/SystemTime.h"

#include "platform/win32/kernel/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemTime, FileTimesCountFrom1601) {
    SYSTEMTIME epoch{1970, 1, 0, 1, 0, 0, 0, 0};
    FILETIME file;
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &file));
    // The two halves join into one count of 100-nanosecond ticks: 11644473600 seconds from 1601 to
    // 1970, times 10000000.
    EXPECT_EQ((static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime, 116444736000000000ULL);
    // The weekday goes in as 0 and comes back as 4, so it is worked out from the date.
    SYSTEMTIME when{2026, 12, 0, 17, 10, 5, 3, 250};
    ASSERT_TRUE(SystemTimeToFileTime(&when, &file));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
    EXPECT_EQ(back.wYear, 2026);
    EXPECT_EQ(back.wMonth, 12);
    EXPECT_EQ(back.wDay, 17);
    EXPECT_EQ(back.wDayOfWeek, 4); // Thursday
    EXPECT_EQ(back.wHour, 10);
    EXPECT_EQ(back.wMinute, 5);
    EXPECT_EQ(back.wSecond, 3);
    EXPECT_EQ(back.wMilliseconds, 250);
    // 2026 is no leap year, month 13 and hour 24 are out of range, and 1600 lies before the first
    // FILETIME.
    for (SYSTEMTIME bad : {SYSTEMTIME{2026, 2, 0, 29, 0, 0, 0, 0}, SYSTEMTIME{2026, 13, 0, 1, 0, 0, 0, 0},
                           SYSTEMTIME{2026, 1, 0, 1, 24, 0, 0, 0}, SYSTEMTIME{1600, 1, 0, 1, 0, 0, 0, 0}})
        EXPECT_FALSE(SystemTimeToFileTime(&bad, &file)) << bad.wYear << "-" << bad.wMonth << "-" << bad.wDay;
    SYSTEMTIME leap{2024, 2, 0, 29, 23, 59, 59, 999};
    EXPECT_TRUE(SystemTimeToFileTime(&leap, &file));
    FILETIME later = file;
    later.dwLowDateTime += 1;
    EXPECT_EQ(CompareFileTime(&file, &later), -1);
    EXPECT_EQ(CompareFileTime(&later, &file), 1);
    EXPECT_EQ(CompareFileTime(&file, &file), 0);
}

TEST(SystemTime, NowComesFromTheInstalledClock) {
    ManualClock clock(1797501900LL * 1000000 + 123000); // 2026-12-17 10:05:00.123 UTC
    clock.SetUtcOffsetSeconds(-3 * 3600);
    Clock::Install(&clock);
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    // The clock is a local object, so it must not stay installed after the test returns.
    Clock::Install(nullptr);
    EXPECT_EQ(utc.wHour, 10);
    EXPECT_EQ(utc.wMilliseconds, 123);
    EXPECT_EQ(local.wHour, 7);
    EXPECT_EQ(local.wDay, 17);
    FILETIME file, localFile, again;
    SystemTimeToFileTime(&utc, &file);
    Clock::Install(&clock);
    // Three hours behind UTC, 10:05 becomes 07:05; the way back must restore the same tick count.
    FileTimeToLocalFileTime(&file, &localFile);
    LocalFileTimeToFileTime(&localFile, &again);
    Clock::Install(nullptr);
    EXPECT_EQ(CompareFileTime(&file, &again), 0);
    SYSTEMTIME shown;
    FileTimeToSystemTime(&localFile, &shown);
    EXPECT_EQ(shown.wHour, 7);
}

} // namespace
