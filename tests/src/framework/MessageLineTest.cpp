// The viewer's message line: its parts, and a received text far longer than the line.
#include "src/framework/MessageLine.h"

#include "tests/src/framework/MessageServerFixture.h"

#include <gtest/gtest.h>

// A full line is the time, the kind's Name in brackets, its text, and the posted text after a
// colon. Parts that are null are left out with their punctuation, down to the bare time.
TEST(MessageLine, PartsAndALongReceivedTextCutAtTheBuffer) {
    MessageServerFixture f;
    // Set before posting and not moved again, so the three messages share one time. The hour is
    // padded with a space, not a zero.
    f.system.Clock().SetUtcMicroseconds((9 * 3600LL + 5 * 60 + 7) * 1000000); // 09:05:07 UTC
    const int cls = f.Class("INPUT");
    const auto named = MessageServerFixture::Desc("WPApp", "WP approached", 0);
    const auto bare = MessageServerFixture::Desc(nullptr, nullptr, 0);
    const int namedKind = f.server->RegisterMessage(&named, cls);
    const int bareKind = f.server->RegisterMessage(&bare, cls);
    const std::string longText(2000, 'x');
    f.server->Post(namedKind, 0, "WP 3", 0);
    f.server->Post(bareKind, 0, nullptr, 0);
    f.server->Post(bareKind, 0, longText.c_str(), 0);

    std::vector<TMessageServer::TMessage*> messages;
    TMessageServer::TClass* input = f.server->GetRoot()->FindClassRef(cls);
    input->GetMessages(messages, false, false);
    ASSERT_EQ(messages.size(), 3u);
    char line[kMessageLineSize];
    FormatMessageLine(*messages[0], line, sizeof line);
    EXPECT_STREQ(line, " 9:05:07 (WPApp) WP approached: WP 3");
    FormatMessageLine(*messages[1], line, sizeof line);
    EXPECT_STREQ(line, " 9:05:07");
    EXPECT_TRUE(MessageLineIsOnlyTime(*messages[1]));
    EXPECT_FALSE(MessageLineIsOnlyTime(*messages[0]));
    EXPECT_EQ(FormatMessageLine(*messages[2], line, sizeof line), kMessageLineSize - 1);
    // The time and the colon with its space take 10 characters, and one byte is kept for the
    // terminator; the rest is filled with x.
    EXPECT_EQ(std::string(line), " 9:05:07: " + longText.substr(0, kMessageLineSize - 1 - 10));
    char tiny[5];
    // Five bytes hold four characters and the terminator, and the result counts only the
    // characters.
    EXPECT_EQ(FormatMessageLine(*messages[0], tiny, sizeof tiny), 4u);
    EXPECT_STREQ(tiny, " 9:0");
    // GetMessages and FindClassRef hand out references, which must be given back here.
    for (TMessageServer::TMessage* message : messages)
        message->Release();
    input->Release();
}
