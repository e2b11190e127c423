// The lists of the logbook selection over a temporary log archive of two routes: the route
// directories without hidden ones, and each voyage index as its line, the stamp of its first data
// file read as a date and time, a missing stamp as "unknown", an index without FileName left out.
#include "src/log/LogArchiveList.h"

#include "platform/classlib/TDate.h"
#include "platform/classlib/TTime.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/Profile.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

class LogArchiveListTest : public ::testing::Test {
protected:
    LogArchiveListTest() {
        // Created out of alphabetical order, so that the sorted result cannot just be the order of
        // creation.
        for (const char* name : {"Severn", "Annapolis", ".trash"})
            CreateDirectory((Root() + name).c_str(), nullptr);
        WriteIndex("Annapolis\\Voyage1.mf", "Harbour run", "12612171005");
        // An empty remark and no stamp at all: the line must show "None" and "unknown" in their
        // places.
        WriteIndex("Annapolis\\Voyage2.mf", "", nullptr);
        WriteIndex("Annapolis\\Voyage3.mf", "no file name", "12612171005", false);
        // Lies beside the route directories with an index's extension, so a listing that took
        // files for routes would show it.
        WriteIndex("Annapolis.mf", "a file, not a route", "12612171005");
    }
    std::string Root() const { return m_dir.Path() + "\\"; }
    // A null stamp and a false named leave their keys out. The test for null is needed because
    // WritePrivateProfileString deletes a key when given a null value.
    void WriteIndex(const std::string& relative, const char* remark, const char* stamp, bool named = true) {
        const std::string path = Root() + relative;
        WritePrivateProfileString("General", "Remark", remark, path.c_str());
        if (stamp)
            WritePrivateProfileString("General", "DateTime", stamp, path.c_str());
        if (named)
            WritePrivateProfileString("General", "FileName", path.c_str(), path.c_str());
    }

    TestWindowSystem m_system;
    TempDirectory m_dir;
};

TEST_F(LogArchiveListTest, RoutesAreTheVisibleDirectoriesSorted) {
    EXPECT_EQ(LogArchiveRoutes(Root()), (std::vector<std::string>{"Annapolis", "Severn"}));
    // A route without any index gives an empty list.
    EXPECT_TRUE(LogArchiveLogbooks(Root() + "Severn").empty());
}

TEST_F(LogArchiveListTest, EachNamedIndexIsOneLine) {
    std::vector<TLogArchiveEntry> logbooks = LogArchiveLogbooks(Root() + "Annapolis");
    // Sorted here because the test does not rely on the order in which the logbooks are returned.
    std::sort(logbooks.begin(), logbooks.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(logbooks.size(), 2u) << "the index without FileName is left out";
    const std::string date = TDate(17, 12, 2026).AsString();
    // With the flag at 0 a TTime prints its time without the date. The flag is static and shared
    // with other tests, so the old value is put back as soon as the text is made.
    const int oldFlag = TTime::PrintDate(0);
    const std::string time = TTime(TDate(17, 12, 2026), 10, 5).AsString();
    TTime::PrintDate(oldFlag);
    char expected[256];
    std::snprintf(expected, sizeof expected, "%-10s%s%-30s%s%-20s%s%-5s", "Voyage1", "Remark: ", "Harbour run",
                  "Date: ", date.c_str(), "Time: ", time.c_str());
    EXPECT_EQ(logbooks[0].text, expected);
    EXPECT_EQ(logbooks[0].indexPath, Root() + "Annapolis\\Voyage1.mf");
    // The expected line comes from the same date and time classes as the tested one, so this
    // literal pins down the hour and minute independently.
    EXPECT_NE(time.find("10:05"), std::string::npos) << time;
    std::snprintf(expected, sizeof expected, "%-10s%s%-30s%s%-20s%s%-5s", "Voyage2", "Remark: ", "None", "Date: ",
                  "unknown", "Time: ", "unknown");
    EXPECT_EQ(logbooks[1].text, expected);
}

TEST(LogStampTexts, StampsReadFromTheirEnd) {
    const int oldFlag = TTime::PrintDate(0);
    // From the end, two digits each give minute, hour, day and month, and the rest is the year
    // counted from 1900. "12612171005" splits into 126, 12, 17, 10 and 05, which is 2026, and
    // "9912312359" has only 99 left, which is 1999. Seven digits are too few to split, so that
    // stamp is shown unchanged in both texts.
    const struct {
        const char* stamp;
        std::string date, time;
    } cases[] = {
        {"12612171005", TDate(17, 12, 2026).AsString(), TTime(TDate(17, 12, 2026), 10, 5).AsString()},
        {"9912312359", TDate(31, 12, 1999).AsString(), TTime(TDate(31, 12, 1999), 23, 59).AsString()},
        {"unknown", "unknown", "unknown"},
        {"12613171005", "12613171005", "12613171005"}, // month 13: shown as it stands
        {"1261217", "1261217", "1261217"},
    };
    for (const auto& c : cases) {
        const TLogStampTexts texts = LogStampTexts(c.stamp);
        EXPECT_EQ(texts.date, c.date) << c.stamp;
        EXPECT_EQ(texts.time, c.time) << c.stamp;
    }
    TTime::PrintDate(oldFlag);
}

} // namespace
