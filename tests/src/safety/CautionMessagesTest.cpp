/*
 * Checks how a danger on the chart becomes caution messages, from registering the message kinds to
 * the text of each posted message. A fake sink takes the place of the message server and records
 * kinds, posts and a log. Registration has to come before posting, and it needs a sink, so the
 * first test walks through the states in that order. The second test runs a table of object
 * classes and attributes through posting, once for a danger being crossed and once for one ahead,
 * and compares the recorded texts.
 */
#include "src/safety/CautionMessages.h"

#include "src/safety/DangerObject.h"
#include "tests/src/safety/FakeChartObject.h"
#include "tests/support/FakeMessageSink.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The space at the end belongs to the kind's text and is compared with it.
constexpr const char* kCrossing = "Vessel is crossing ";
constexpr const char* kApproaching = "Vessel is approaching to ";

TEST(CautionMessages, RegistersTwoSilentKindsWithAnIndicatorAndUnregistersThem) {
    // No sink exists yet, so registering gives 0, and posting answers that there is no server.
    // Creating the sink below changes the first result.
    EXPECT_EQ(RegisterCautionMessages(), 0u) << "no message server";
    TDangerObject danger;
    danger.object = new FakeChartObject(0x1d, "Caution area");
    EXPECT_EQ(PostCautionMessage(danger), kCautionNoServer);

    FakeMessageSink sink;
    // A server alone is not enough: until the kinds are registered, posting gives the same answer
    // as without a server.
    EXPECT_EQ(PostCautionMessage(danger), kCautionNoServer) << "no caution class yet";
    const DWORD id = RegisterCautionMessages();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(sink.GroupName(id), "Ctn");
    // A second registration returns 0 and not the existing id, so a caller has to keep the first
    // result.
    EXPECT_EQ(RegisterCautionMessages(), 0u) << "registered already";
    const std::vector<FakeMessageSink::Kind> kinds = sink.Kinds();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].text, kCrossing);
    EXPECT_EQ(kinds[1].text, kApproaching);
    for (const FakeMessageSink::Kind& kind : kinds) {
        EXPECT_EQ(kind.name, "Caution");
        EXPECT_EQ(kind.group, id);
        EXPECT_EQ(kind.flags, 0x80000010u) << "normal level, expires, no sound";
        EXPECT_EQ(kind.timeoutSec, 30u);
    }
    EXPECT_GE(sink.IndicatorOf("Ctn"), 0);

    UnregisterCautionMessages();
    EXPECT_EQ(sink.Registered(), 0u);
    EXPECT_EQ(sink.IndicatorOf("Ctn"), -1);
    // The group goes last, after the kinds that belong to it.
    EXPECT_EQ(sink.Log().back(), "ungroup Ctn");
}

// One row of the table: an object's class and attributes, and the texts expected in the order of
// posting. Several texts mean one message each.
struct CautionCase {
    const char* what;
    std::int32_t classCode;
    std::vector<FakeChartAttribute> attributes;
    std::vector<std::string> texts; // the messages' texts, before the distance; empty: no caution
};

// Built once, on the first call. The rows pair a match with a near miss: "IN2.1" gives a text but
// "IN2" none, and lower-case "in1.1" matches too. A list keeps just the categories that count, so
// 3, 4 and 9 give two messages.
const std::vector<CautionCase>& Cases() {
    static const std::vector<CautionCase> cases = {
        {"anchorage: one message per category 5 or 6",
         0x04,
         {ListAttribute(0x03, {1, 5, 6}, {"unrestricted anchorage", "quarantine anchorage", "sea-plane anchorage"})},
         {"quarantine anchorage", "sea-plane anchorage"}},
        {"anchorage without such a category", 0x04, {ListAttribute(0x03, {1}, {"unrestricted anchorage"})},
         {"Anchorage area"}},
        {"anchorage without categories", 0x04, {}, {"Anchorage area"}},
        {"dumping ground for explosives", 0x34, {CodeAttribute(0x0c, 4, "explosives dumping ground")},
         {"explosives dumping ground"}},
        {"other dumping ground", 0x34, {CodeAttribute(0x0c, 1, "chemical waste")}, {"Dumping ground"}},
        {"restricted area: categories 2, 3 and 9",
         0x80,
         {ListAttribute(0x2b, {3, 4, 9}, {"nature reserve", "bird sanctuary", "degaussing range"})},
         {"nature reserve", "degaussing range"}},
        {"restricted area of another category", 0x80, {ListAttribute(0x2b, {1}, {"offshore safety zone"})},
         {"Restricted area"}},
        {"wreck dangerous to navigation", 0xb0, {CodeAttribute(0x39, 3, "distributed remains of wreck")},
         {"distributed remains of wreck"}},
        {"other wreck", 0xb0, {CodeAttribute(0x39, 2, "dangerous wreck")}, {}},
        {"wreck without category", 0xb0, {}, {}},
        {"dredged area limit", 0xc1, {TextAttribute(0x81, "II20")}, {"Dredged Area Limit"}},
        {"danger line", 0xc1, {TextAttribute(0x81, "IK1")}, {"Danger line"}},
        {"maritime limit, in lower case", 0xc1, {TextAttribute(0x81, "in1.1")},
         {"Maritime limit (phisical obstruction)"}},
        {"limit of restricted area", 0xc1, {TextAttribute(0x81, "IN2.1")}, {"Limits of resrticted area"}},
        {"quarantine anchorage", 0xc1, {TextAttribute(0x81, "IN12.8")}, {"Quarantine anchorage area"}},
        {"economic zone", 0xc1, {TextAttribute(0x81, "IN47")}, {"Limits of Exclusive Economic Zone"}},
        {"other chart line", 0xc1, {TextAttribute(0x81, "IN2")}, {}},
        {"chart line without reference", 0xc1, {}, {}},
        {"unsurveyed area", 0xc2, {TextAttribute(0x81, "ii25")}, {"Unsurveyed or inadequately surveyed area"}},
        {"other unsurveyed symbol", 0xc2, {TextAttribute(0x81, "II26")}, {}},
        {"caution area by its name", 0x1d, {}, {"Caution area"}},
        {"traffic separation zone by its name", 0xa4, {}, {"Traffic Separation Zone"}},
        {"no caution class", 0x2c, {}, {}},
    };
    return cases;
}

// The printed names of the classes in the table.
std::string NameOf(std::int32_t classCode) {
    switch (classCode) {
    case 0x04:
        return "Anchorage area";
    case 0x34:
        return "Dumping ground";
    case 0x80:
        return "Restricted area";
    case 0x1d:
        return "Caution area";
    case 0xa4:
        return "Traffic Separation Zone";
    default:
        return "Object of class " + std::to_string(classCode);
    }
}

TEST(CautionMessages, TextsComeFromTheClassAndItsAttributes) {
    FakeMessageSink sink;
    RegisterCautionMessages();
    for (const CautionCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Each row runs twice, without a distance for the crossing kind and with one for the
        // approaching kind.
        for (bool ahead : {false, true}) {
            TDangerObject danger;
            danger.object = new FakeChartObject(c.classCode, NameOf(c.classCode), c.attributes);
            // The distance of 0.46 is rounded to one decimal in the text, so the message ends with
            // " Distance: 0.5 nm ".
            if (ahead)
                danger.AddDistance(0.46, 0.1);
            // Clears what the previous pass posted, so that the sink's list holds this pass's
            // messages alone.
            RemoveCautionMessages();
            const ECautionAnswer answer = PostCautionMessage(danger);
            const std::vector<FakeMessageSink::Message> posts = sink.Posts();
            if (c.texts.empty()) {
                EXPECT_EQ(answer, kCautionNone);
                EXPECT_TRUE(posts.empty());
                // Goes on with the other value of ahead, so a row without a caution must stay
                // silent in both situations.
                continue;
            }
            EXPECT_EQ(answer, kCautionPosted);
            // Stops here if the counts differ, because the loop below uses the index of a post to
            // read the expected texts.
            ASSERT_EQ(posts.size(), c.texts.size());
            for (std::size_t i = 0; i < posts.size(); ++i) {
                EXPECT_EQ(posts[i].kindText, ahead ? kApproaching : kCrossing);
                EXPECT_EQ(posts[i].text, ahead ? c.texts[i] + " Distance: 0.5 nm " : c.texts[i]);
            }
        }
    }
    TDangerObject mariner; // no chart object: collected, never posted
    EXPECT_EQ(PostCautionMessage(mariner), kCautionNone);
    // Registration outlives this function, and a later one would get 0 while it stands. It is
    // undone while the sink still exists.
    UnregisterCautionMessages();
}

} // namespace
