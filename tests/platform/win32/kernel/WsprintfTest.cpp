/*
 * Checks that wsprintf cuts its output to the size of an array argument, and to 1024 characters
 * even when the array is larger.
 */
#include "platform/win32/kernel/Wsprintf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Wsprintf, ArraysAreNeverWrittenPastTheirEnd) {
    char small[8];
    // "COM-12345" has nine characters; seven fit beside the terminator, and the result counts
    // those stored.
    EXPECT_EQ(wsprintf(small, "%s-%d", "COM", 12345), 7);
    EXPECT_STREQ(small, "COM-123");
    char large[2048];
    std::string longText(3000, 'x');
    EXPECT_EQ(wsprintf(large, "%s", longText.c_str()), 1024); // the original's limit
    EXPECT_EQ(std::string(large).size(), 1024u);
    char* pointer = large;
    EXPECT_EQ(wsprintf(pointer, "%02X%s", 10, "ERR,TO"), 8);
    EXPECT_STREQ(large, "0AERR,TO");
    EXPECT_EQ(wsprintf(small, "100%%"), 4);
    EXPECT_STREQ(small, "100%");
}

} // namespace
