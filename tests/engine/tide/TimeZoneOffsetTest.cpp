/*
 * Checks how the standard UTC offset of a zone, in minutes east, is read: first from a bare POSIX
 * rule, then from a named zone file under a folder, which ends in such a rule. Both functions
 * return either a value or an error, so an unusable rule or name is not taken for offset 0.
 */
#include "engine/tide/TimeZoneOffset.h"

#include "tests/engine/tide/TideTestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeZoneOffset, StandardOffsetOfPosixRules) {
    struct Case {
        const char* rule;
        int minutesEast;
    };
    // A POSIX rule counts hours west of Greenwich, so the sign turns over: NST3:30 is -(3 * 60 +
    // 30) = -210, and IST-5:30 is 330. The daylight part after it does not matter.
    const Case cases[] = {
        {"PST8PDT,M3.2.0,M11.1.0", -480},
        {"HST10", -600},
        {"<+12>-12", 720},
        {"ChST-10", 600},
        {"IST-5:30", 330},
        {"NST3:30NDT,M3.2.0,M11.1.0", -210},
        {"<+0545>-5:45", 345},
        {"UTC0", 0},
        {"<-03>3", -180},
        {"AST+4", -240},
    };
    for (const Case& c : cases) {
        auto offset = tide::posixRuleStandardOffsetMinutes(c.rule);
        ASSERT_TRUE(offset.HasValue()) << c.rule << ": " << offset.ErrorMessage();
        EXPECT_EQ(offset.Value(), c.minutesEast) << c.rule;
    }
    // Too short a name, no offset, an open bracket, and hours or minutes out of range are errors.
    for (const char* bad : {"", "PS8", "PST", "<+05", "PST99", "IST-5:99"})
        EXPECT_FALSE(tide::posixRuleStandardOffsetMinutes(bad).HasValue()) << bad;
}

TEST(TimeZoneOffset, ZoneFilesOfTheSystemAndRefusedNames) {
    tide::testing::TempFolder folder;
    const std::string dir = folder.path().string();
    // A compiled zone file as zic writes it: header, data, then the rule between newlines.
    folder.write("Test/Half", std::string("TZif2") + std::string(40, '\0') + "\n<+0530>-5:30\n");
    // Refused although a rule follows: the version byte 2 is missing after TZif.
    folder.write("Test/Old", std::string("TZif") + std::string(40, '\0') + "\nIST-5:30\n");
    folder.write("Test/Text", "IST-5:30\n");
    auto half = tide::standardUtcOffsetMinutes(":Test/Half", dir);
    ASSERT_TRUE(half.HasValue()) << half.ErrorMessage();
    EXPECT_EQ(half.Value(), 330);
    for (const char* refused :
         {"Test/Old", "Test/Text", "Test/Absent", "../etc/passwd", "/etc/passwd", "Test/a b", ""})
        EXPECT_FALSE(tide::standardUtcOffsetMinutes(refused, dir).HasValue()) << refused;

    if (!std::filesystem::exists("/usr/share/zoneinfo/America/Los_Angeles"))
        GTEST_SKIP() << "no tz database in /usr/share/zoneinfo (Debian package tzdata)";
    auto pacific = tide::standardUtcOffsetMinutes(":America/Los_Angeles");
    ASSERT_TRUE(pacific.HasValue()) << pacific.ErrorMessage();
    EXPECT_EQ(pacific.Value(), -480); // standard time, also in summer
    auto kolkata = tide::standardUtcOffsetMinutes("Asia/Kolkata");
    ASSERT_TRUE(kolkata.HasValue()) << kolkata.ErrorMessage();
    EXPECT_EQ(kolkata.Value(), 330);
}

} // namespace
