/*
 * Checks the helpers that turn numbers and times into display text. The value tests feed a
 * grouping, a stripping and a formatting function texts and numbers that reach the edges of their
 * buffers. The time tests share a fixture that installs a manual clock one hour ahead of UTC, so
 * the local dates they expect do not depend on the machine.
 */
#include "platform/classlib/TTime.h"
#include "platform/win32/kernel/Clock.h"
#include "src/framework/TimeTexts.h"
#include "src/framework/ValueTexts.h"

#include <cstring>
#include <limits>
#include <gtest/gtest.h>
#include <string>

namespace {

// GroupDigits gets a writable copy in a buffer of the agreed size. The buffer starts zeroed and
// strncpy leaves its last byte alone, so even a text that fills it stays terminated.
std::string Grouped(const char* text, int minWidth) {
    char buffer[kGroupDigitsBufferSize] = {};
    std::strncpy(buffer, text, sizeof buffer - 1);
    return GroupDigits(buffer, minWidth);
}

} // namespace

TEST(ValueTexts, GroupDigitsPutsABlankBeforeEachGroupOfThreeFromTheRight) {
    struct Case {
        const char* text;
        int minWidth;
        const char* expected;
    };
    // The 24 digits form eight groups and need seven blanks: 31 characters and the terminating
    // zero. "50 000" has six characters, so a width of 9 puts three blanks before it, while an
    // empty text is not padded at all.
    const Case cases[] = {
        {"123", 0, "123"},
        {"1234", 0, "1 234"},
        {"12345", 0, "12 345"},
        {"1234567", 0, "1 234 567"},
        {"1234 56", 0, "1 234 56"}, // a blank just right of a group boundary stands for its blank
        {"50000", 9, "   50 000"},
        {"", 4, ""},
        // 24 characters is the longest text grouped: it fills the buffer exactly.
        {"123456789012345678901234", 0, "123 456 789 012 345 678 901 234"},
        // Over-long texts and widths are left alone rather than written past the buffer.
        {"1234567890123456789012345", 0, "1234567890123456789012345"},
        {"1234", 32, "1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grouped(c.text, c.minWidth), c.expected) << c.text << " width " << c.minWidth;
}

TEST(ValueTexts, StripBlanksClosesUpWhatIsLeftInItsOrder) {
    // A tab and a newline must go as well as the spaces, wherever they stand.
    char text[] = "  1 : 44\t444 \n";
    EXPECT_STREQ(StripBlanks(text), "1:44444");
}

TEST(ValueTexts, ValueTextsAreCutAtTheirBufferWhateverTheValue) {
    // The guard bytes lie directly around the text, so a write that leaves it on either side
    // changes one of them.
    struct Guarded {
        char before[8];
        char text[16];
        char after[8];
    } guarded;
    std::memset(&guarded, 0x5A, sizeof guarded);
    for (double value : {1e30, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        FormatValueText(guarded.text, "RNG %7.2fnm", value);
        EXPECT_LE(std::strlen(guarded.text), sizeof guarded.text - 1) << value;
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(guarded.before[i], 0x5A);
            EXPECT_EQ(guarded.after[i], 0x5A);
        }
    }
    // "RNG " takes 4 of the 15 usable characters, which leaves 11 for the first digits of 1e30.
    FormatValueText(guarded.text, "RNG %7.2fnm", 1e30);
    EXPECT_STREQ(guarded.text, "RNG 10000000000");
}

class TimeTexts : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.SetUtcOffsetSeconds(3600);
        Clock::Install(&m_clock);
    }
    // The clock is a member of the fixture, so it is taken out again before the fixture is
    // destroyed.
    void TearDown() override { Clock::Install(nullptr); }
    ManualClock m_clock;
};

TEST_F(TimeTexts, SpansShowTheirTwoLargestUnitsAndReservedValuesTheirWords) {
    struct Case {
        unsigned long seconds;
        const char* expected;
    };
    // Smaller units are dropped, not rounded: 3725 seconds are 1 hour, 2 minutes and 5 seconds,
    // and the 5 vanish. Below an hour the pair stays minutes and seconds, even when both are 0.
    const Case cases[] = {
        {3600 + 120 + 5, " 1h  2m"},
        {86400 + 3600 + 60 + 1, " 1d  1h"},
        {59, " 0m 59s"},
        {0, " 0m  0s"},
        {40 * 86400 + 23 * 3600, "40d 23h"},
        {0xFFFFFFFF, "passed"},
        {0xEFFFFFFF, "skipped"},
        {0xDFFFFFFF, "reachless"},
        {0xE0000000, "reachless"},
    };
    for (const Case& c : cases) {
        char buffer[kTimeTextSize];
        EXPECT_EQ(FormatTimeSpanText(c.seconds, buffer, sizeof buffer), static_cast<int>(std::strlen(c.expected)))
            << c.seconds;
        EXPECT_STREQ(buffer, c.expected) << c.seconds;
    }
    // The size decides, not the text: " 0m 59s" would fit into 31 bytes, yet the call must return
    // 0 and leave the buffer as it was.
    char small[31] = "untouched";
    const unsigned long any = 59;
    EXPECT_EQ(FormatTimeSpanText(any, small, sizeof small), 0);
    EXPECT_STREQ(small, "untouched");
}

TEST_F(TimeTexts, ArrivalsShowTheLocalShortDateAndTimeAndReturnTheirLength) {
    struct Case {
        TTime::ClockTy time;
        const char* expected;
    };
    const Case cases[] = {
        {1797501900, "17/12/2026  11:05"}, // 10:05 UTC, local time one hour ahead
        {1798761540, "01/01/2027  00:59"}, // the local date is already the next year's
        {TTime::Passed, "passed"},
        {TTime::Skipped, "skipped"},
        {0xE0000000, "reachless"},
    };
    for (const Case& c : cases) {
        char buffer[kTimeTextSize];
        EXPECT_EQ(FormatEtaText(TTime(c.time), buffer, sizeof buffer), static_cast<int>(std::strlen(c.expected)))
            << c.expected;
        EXPECT_STREQ(buffer, c.expected);
    }
    char small[31] = "untouched";
    EXPECT_EQ(FormatEtaText(TTime(1797501900), small, sizeof small), 0);
    // A reserved word is refused in the same way, although "passed" is far shorter than the
    // buffer.
    EXPECT_EQ(FormatEtaText(TTime(TTime::Passed), small, sizeof small), 0);
    EXPECT_STREQ(small, "untouched");
}
