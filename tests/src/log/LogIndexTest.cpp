/*
 * Checks the text index of a logbook and the naming of its data files against real files in a
 * temporary directory. Entries go in through the index functions, and the result is read back both
 * raw and through those functions. A manual clock supplies the offset from UTC, so the expected
 * stamps don't depend on the machine.
 */
#include "src/log/LogIndex.h"

#include "platform/win32/kernel/Clock.h"
#include "src/log/LogDataFile.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <gtest/gtest.h>

namespace {
// 17 December 2026 10:05:30 UTC.
constexpr TTime::ClockTy kDec17At1005 = 1797501930;

class LogIndexTest : public ::testing::Test {
protected:
    // The installed clock is a member of the fixture, so TearDown has to uninstall it before the
    // fixture is destroyed.
    void SetUp() override { Clock::Install(&m_clock); }
    void TearDown() override { Clock::Install(nullptr); }
    ManualClock m_clock;
    TempDirectory m_dir;
    std::string Dir() const { return m_dir.Path() + "\\"; }
};
} // namespace

// The year field is the year less 1900: 2026 gives 126, then month 12, day 17 and 10:05, with the
// seconds dropped. Fourteen hours ahead, 10:05 becomes 00:05 on the 18th.
TEST_F(LogIndexTest, StampHasThreeDigitYearsFrom2000AndIsLocal) {
    EXPECT_EQ(LogStamp(TTime(kDec17At1005)), "12612171005");
    m_clock.SetUtcOffsetSeconds(3600 * 14);
    EXPECT_EQ(LogStamp(TTime(kDec17At1005)), "12612180005");
}

// Byte-exact index: the [General] keys with the first file only, then each file key and count.
TEST_F(LogIndexTest, FilesAreAddedInOrderGeneralKeysOnce) {
    const std::string index = Dir() + LogIndexName(1);
    EXPECT_EQ(LogIndexFileCount(index), 0);
    int n = 0;
    ASSERT_TRUE(AddLogIndexFile(index, Dir() + "12612171005.lbk", "12612171005", "Kiel to Oslo", &n));
    EXPECT_EQ(n, 1);
    ASSERT_TRUE(AddLogIndexFile(index, Dir() + "12612180000.lbk", "12612180000", "ignored", &n));
    EXPECT_EQ(n, 2);
    const std::string d = Dir();
    // NumFiles stays where the first call put it, after File1, and only its value changes; File2
    // is appended behind it.
    EXPECT_EQ(m_dir.Read("Voyage1.mf"), "[General]\r\nRemark=Kiel to Oslo\r\nDateTime=12612171005\r\nFileName=" + index +
                                            "\r\n[Files]\r\nFile1=" + d + "12612171005.lbk\r\nNumFiles=2\r\nFile2=" +
                                            d + "12612180000.lbk\r\n");
    EXPECT_EQ(LogIndexFileCount(index), 2);
    EXPECT_EQ(LogIndexFile(index, 2), Dir() + "12612180000.lbk");
    EXPECT_EQ(LogIndexFile(index, 3), "");
    EXPECT_EQ(LogIndexRemark(index), "Kiel to Oslo");
}

TEST_F(LogIndexTest, FreeIndexNumberAndDistinctDataFileNames) {
    EXPECT_EQ(FreeLogIndexNumber(Dir()), 1);
    m_dir.Write("Voyage1.mf", "");
    m_dir.Write("Voyage2.mf", "");
    EXPECT_EQ(FreeLogIndexNumber(Dir()), 3);

    const std::string first = NewLogFilePath(Dir(), TTime(kDec17At1005));
    EXPECT_EQ(first, Dir() + "12612171005.lbk");
    CreateLogFile(first.c_str());
    // Twenty seconds later is still 10:05, so the stamp is the same and the file just created
    // forces the suffix.
    const std::string second = NewLogFilePath(Dir(), TTime(kDec17At1005 + 20));
    EXPECT_EQ(second, Dir() + "12612171005_2.lbk");
    CreateLogFile(second.c_str());
    EXPECT_EQ(m_dir.Read("12612171005.lbk"), "PVLOGBOOK");
}
