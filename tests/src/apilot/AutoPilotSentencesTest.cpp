/*
 * Checks the functions that build the sentences sent to an autopilot: way point, route and
 * steering, with the helpers that split degrees and clean names. Each builder returns its complete
 * sentence as a string, so the tests compare text and need neither a device nor any order of
 * calls. The inputs lie mostly at the edges, where rounding, sign or length could spoil a field.
 */
#include "src/apilot/AutoPilotSentences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace AP = AutoPilotSentences;

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) {
    return deg * kPi / 180.0;
}

// Checksums computed independently (XOR of the body bytes, by a separate script).
TEST(AutoPilotSentencesTest, TextsWithChecksums) {
    // Degrees and minutes share one field: 59 degrees 30.5 minutes give 5930.500. Angles are
    // brought into the full circle, so -280 becomes 80.000.
    struct Case {
        const char* name;
        std::string sentence;
        const char* expected;
    } cases[] = {
        {"way point 3 south-west", AP::WayPoint(-(59 + 30.5 / 60), -(10 + 15.25 / 60), 3),
         "$INWPL,5930.500,S,01015.250,W,WP3*68\r\n"},
        {"minutes that round up to a whole degree", AP::WayPoint(59.99999999, 0.0, 1),
         "$INWPL,6000.000,N,00000.000,W,WP1*79\r\n"},
        {"route", AP::Route(2, 1, "Home", 3, 4), "$INRTE,2,1,w,Home,WP3,WP4*18\r\n"},
        {"steering, right of track", AP::AutoPilotBearing({-0.5, true, false, Rad(90), 2, Rad(45), Rad(-280)}),
         "$INAPB,A,A,0.500,L,N,A,V,90.000,T,WP2,45.000,T,80.000,T*15\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sentence, c.expected);
    }
}

TEST(AutoPilotSentencesTest, ZeroLatitudeIsSouthZeroLongitudeIsWest) {
    const std::string s = AP::WayPoint(0.0, 0.0, 7);
    // The 34 characters end with the asterisk, leaving out the checksum.
    EXPECT_EQ(s.substr(0, 34), "$INWPL,0000.000,S,00000.000,W,WP7*");
}

TEST(AutoPilotSentencesTest, SplitNeverGivesSixtyMinutes) {
    // 10.99999999 degrees hold 59.9999994 minutes, which three decimals would print as 60.000; the
    // split therefore gives 11 and 0.
    struct Case {
        double deg;
        int whole;
        double minutes;
    } cases[] = {{10.0, 10, 0.0},        {10.5, 10, 30.0},        {-10.25, 10, 15.0},
                 {10.99999999, 11, 0.0}, {10.9999833, 10, 59.999}, {179.999999999, 180, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deg);
        const AP::DegreesMinutes dm = AP::SplitDegrees(c.deg);
        EXPECT_EQ(dm.degrees, c.whole);
        EXPECT_NEAR(dm.minutes, c.minutes, 1e-9);
        EXPECT_LT(dm.minutes, 60.0);
    }
}

TEST(AutoPilotSentencesTest, RouteNameIsSanitisedAndTheSentenceBounded) {
    const std::string hostile = "A,B*C$D!E\\F^G~H\r\nI\x01J";
    EXPECT_EQ(AP::SanitizedField(hostile), "ABCDEFGHIJ");
    EXPECT_EQ(AP::Route(1, 1, hostile, 4, 5), AP::Finished("INRTE,1,1,w,ABCDEFGHIJ,WP4,WP5"));

    const std::string longName(200, 'x');
    const std::string s = AP::Route(12, 11, longName, 1234, 1235);
    // Only the name is shortened: both way points still follow it.
    EXPECT_EQ(s.size(), AP::MaxSentenceLength);
    EXPECT_NE(s.find(",WP1234,WP1235*"), std::string::npos);
}

TEST(AutoPilotSentencesTest, SteeringFieldsStayBounded) {
    // The tiny negative angle must not print as -0.000.
    const std::string far = AP::AutoPilotBearing({1e300, false, true, Rad(360), 123456, Rad(-0.0000001), NAN});
    EXPECT_LE(far.size(), AP::MaxSentenceLength);
    EXPECT_NE(far.find(",999.999,R,N,V,A,0.000,T,WP123456,"), std::string::npos) << far;
    EXPECT_EQ(far.find('-'), std::string::npos);
}

TEST(AutoPilotSentencesTest, PositiveAndZeroCrossTrackSteerRight) {
    for (double xte : {0.0, 0.25}) {
        const std::string s = AP::AutoPilotBearing({xte, false, false, 0, 1, 0, 0});
        EXPECT_NE(s.find(",R,N,"), std::string::npos) << s;
    }
}

} // namespace
