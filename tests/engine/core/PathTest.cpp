/*
 * Checks that newPath writes forward slashes, merges repeated separators and ends the path with
 * exactly one, and that it returns null when the result does not fit.
 */
#include "engine/core/Path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(PathTest, NormalisesAndEndsWithOneSeparator) {
    struct Case {
        const char* source;
        const char* expected;
    } const cases[] = {
        {"/home/zev", "/home/zev/"},      {"/home/zev/", "/home/zev/"}, {"/home//zev///", "/home/zev/"},
        {"C:\\ZEV\\Routes", "C:/ZEV/Routes/"}, {"", "./"},             {"/", "/"},
        {"routes\\\\", "routes/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        char buffer[64];
        std::strcpy(buffer, c.source);
        // Source and destination are the same buffer, so the conversion must work in place.
        ASSERT_EQ(newPath(buffer, buffer, sizeof buffer), buffer);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(PathTest, RefusesWhatDoesNotFit) {
    // The text and its terminator fill all 6 bytes; the added separator needs 7.
    char buffer[6] = "abcde";
    EXPECT_EQ(newPath(buffer, buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "abcde");
    char fits[7];
    EXPECT_STREQ(newPath(fits, "abcde", sizeof fits), "abcde/");
}

} // namespace
