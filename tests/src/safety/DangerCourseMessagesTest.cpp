/*
 * Takes the danger course message through its life against a fake message server: register, post,
 * remove, unregister. A FakeMessageSink has to exist before registration, as without a server
 * registering gives 0. The second test fills a danger list for each case, posts from it and
 * compares the text, then removes the message and unregisters so that the next case can register
 * afresh.
 */
#include "src/safety/DangerCourseMessages.h"

#include "src/safety/DangerObject.h"
#include "tests/src/safety/FakeChartObject.h"
#include "tests/support/FakeMessageSink.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(DangerCourseMessages, RegistersOneAlarmKindWithAnIndicatorAndUnregistersItAgain) {
    // Has to run before the sink below is made, since it checks the behaviour with no server
    // present.
    EXPECT_EQ(RegisterDangerCourseMessages(), 0u) << "no message server";
    TDangerObjectList none;
    EXPECT_FALSE(PostDangerCourseMessage(none));

    FakeMessageSink sink;
    const DWORD id = RegisterDangerCourseMessages();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(sink.GroupName(id), "DngCrs");
    // A second registration gives 0 and not the known id, so a caller must keep the first one. The
    // single kind counted below shows that it added nothing.
    EXPECT_EQ(RegisterDangerCourseMessages(), 0u) << "registered already";
    const std::vector<FakeMessageSink::Kind> kinds = sink.Kinds();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].group, id);
    EXPECT_EQ(kinds[0].name, "DngCrs");
    EXPECT_EQ(kinds[0].text, "Danger object");
    EXPECT_EQ(kinds[0].flags, 0x110u) << "alarm level, expires, beeps";
    EXPECT_EQ(kinds[0].timeoutSec, 30u);
    EXPECT_EQ(kinds[0].sound, 0x30u);
    EXPECT_GE(sink.IndicatorOf("DngCrs"), 0);

    UnregisterDangerCourseMessages();
    EXPECT_EQ(sink.Registered(), 0u);
    EXPECT_EQ(sink.IndicatorOf("DngCrs"), -1);
    const std::vector<std::string> log = sink.Log();
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "unkind DngCrs") << "the kind goes before its class";
    EXPECT_EQ(log.back(), "ungroup DngCrs");
    UnregisterDangerCourseMessages(); // nothing left to do
    // An unchanged log length shows that the repeated call sent nothing to the server.
    EXPECT_EQ(sink.Log().size(), log.size());
}

// Describes one danger to be built; leaving out a field means leaving out the matching step in the
// loop below.
struct Found {
    std::optional<double> distNm; // none: an area holding the vessel
    const char* name;             // null: a mariner object
};

struct PostCase {
    const char* what;
    std::vector<Found> dangers;
    const char* text; // null: nothing posted
};

// In the first case the area has no distance and the danger at 0.3 has an empty name, so both are
// passed over and the wreck at 0.46 is posted, rounded to 0.5. The obstruction behind it gets no
// message of its own. In the second case the danger has no chart object, so a fixed name is used
// and 0.74 becomes 0.7.
TEST(DangerCourseMessages, PostsTheNearestNamedDangerAheadOnce) {
    const PostCase cases[] = {
        {"the nearest with a distance and a name",
         {{std::nullopt, "Depth area"}, {0.3, ""}, {0.46, "Wreck"}, {0.7, "Obstruction"}},
         "Wreck Distance: 0.5 nm "},
        {"a mariner object, two blanks between its parts", {{0.74, nullptr}, {0.9, "Wreck"}},
         "Mariner's Danger  Distance: 0.7 nm "},
        {"only an area holding the vessel", {{std::nullopt, "Depth area"}}, nullptr},
        {"nothing found", {}, nullptr},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMessageSink sink;
        RegisterDangerCourseMessages();
        TDangerObjectList list;
        for (const Found& found : c.dangers) {
            auto* danger = new TDangerObject;
            if (found.name != nullptr)
                danger->object = new FakeChartObject(0xb0, found.name);
            // Without this call Nearest() stays null, which is how an area holding the vessel is
            // recognized.
            if (found.distNm)
                danger->AddDistance(*found.distNm, 0.0);
            // Each case lists its dangers in list order already, so the insertion leaves them as
            // written.
            list.InsertOrdered(danger, true);
        }
        EXPECT_EQ(PostDangerCourseMessage(list), c.text != nullptr);
        const std::vector<FakeMessageSink::Message> posts = sink.Posts();
        if (c.text == nullptr) {
            EXPECT_TRUE(posts.empty());
        } else {
            ASSERT_EQ(posts.size(), 1u) << "one message per call";
            EXPECT_EQ(posts[0].kindText, "Danger object");
            EXPECT_EQ(posts[0].text, c.text);
            EXPECT_EQ(posts[0].time, 0u) << "now";
        }
        // Removal is checked while the kind is still registered, so the empty list is its doing
        // and not that of unregistering.
        RemoveDangerCourseMessages();
        EXPECT_TRUE(sink.Posts().empty());
        UnregisterDangerCourseMessages();
    }
}

} // namespace
