/*
 * Checks the functions that turn typed text into an angle and an angle into text, with no window
 * involved. ReadGeoCoordinate gives a coordinate or a message saying what is wrong,
 * ParseGeoCoordinate a coordinate or nothing, and FormatGeoCoordinate the shown form, empty if the
 * angle does not fit the axis. Tables fix exact results first; after that a sweep over angles and
 * randomly altered texts check that reading and writing agree. An angle counts 2^31 units for 180
 * degrees, so it wraps at the antimeridian and differences are taken modulo 2^32.
 */
#include "platform/win32/controls/PositionText.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Short names for the tables; they are values of GeoAxis, the axis a result has, and not of
// GeoAxisChoice, the one a caller allows.
constexpr auto Lat = GeoAxis::Latitude;
constexpr auto Lon = GeoAxis::Longitude;

} // namespace

TEST(PositionText, ReadsTypedFormsAndRefusesTheRest) {
    // The comparison covers the axis as well as the angle, which matters for Either, where the
    // letter decides it. Both 180 E and 180 W become INT32_MIN, as +2^31 does not fit in 32 bits.
    // The case just inside 180 is half a thousandth of a minute short, 99.4 units, and 2147483648
    // - 99.4 rounds to 2147483549. A sign and a letter together are refused even where, as in "-53
    // 17 N", each could be read alone.
    struct Case {
        const char* name;
        const char* text;
        GeoAxisChoice choice;
        std::optional<GeoCoordinate> expected;
    } cases[] = {
        {"shown form north", "53 17.364 N", GeoAxisChoice::Latitude, GeoCoordinate{635767306, Lat}},
        {"shown form west", "002 34.345 W", GeoAxisChoice::Longitude, GeoCoordinate{-30690126, Lon}},
        {"south", "53 17.364 S", GeoAxisChoice::Latitude, GeoCoordinate{-635767306, Lat}},
        {"east", "002 34.345 E", GeoAxisChoice::Longitude, GeoCoordinate{30690126, Lon}},
        {"letter first, lower case", "s53 17.364", GeoAxisChoice::Latitude, GeoCoordinate{-635767306, Lat}},
        {"degree and minute marks",
         "53\xB0"
         "17.364'N",
         GeoAxisChoice::Latitude, GeoCoordinate{635767306, Lat}},
        {"UTF-8 degree sign", "53\xC2\xB0 17.364' N", GeoAxisChoice::Latitude, GeoCoordinate{635767306, Lat}},
        {"seconds", "53 17 21.84 N", GeoAxisChoice::Latitude, GeoCoordinate{635767306, Lat}},
        {"degrees and seconds marks", "53\xB0 17' 21.84\" N", GeoAxisChoice::Latitude,
         GeoCoordinate{635767306, Lat}},
        {"decimal degrees", "30.5N", GeoAxisChoice::Latitude, GeoCoordinate{363879174, Lat}},
        {"decimal comma", "30,5 N", GeoAxisChoice::Latitude, GeoCoordinate{363879174, Lat}},
        {"no letter is north", "30 30", GeoAxisChoice::Latitude, GeoCoordinate{363879174, Lat}},
        {"minus is west", "-002 34.345", GeoAxisChoice::Longitude, GeoCoordinate{-30690126, Lon}},
        {"blanks around", "  45 15 E  ", GeoAxisChoice::Longitude, GeoCoordinate{539853528, Lon}},
        {"the letter tells the axis", "45 15 E", GeoAxisChoice::Either, GeoCoordinate{539853528, Lon}},
        {"zero", "0 00.000 N", GeoAxisChoice::Latitude, GeoCoordinate{0, Lat}},
        {"zero south is zero", "0 S", GeoAxisChoice::Latitude, GeoCoordinate{0, Lat}},
        {"north pole", "90 00.000 N", GeoAxisChoice::Latitude, GeoCoordinate{0x40000000, Lat}},
        {"south pole", "90 S", GeoAxisChoice::Latitude, GeoCoordinate{-0x40000000, Lat}},
        {"180 east is the antimeridian", "180 E", GeoAxisChoice::Longitude, GeoCoordinate{INT32_MIN, Lon}},
        {"180 west is the antimeridian", "180 00.000 W", GeoAxisChoice::Longitude,
         GeoCoordinate{INT32_MIN, Lon}},
        {"just inside 180", "179 59.9995 E", GeoAxisChoice::Longitude, GeoCoordinate{2147483549, Lon}},

        {"empty", "", GeoAxisChoice::Latitude, std::nullopt},
        {"blanks only", "   ", GeoAxisChoice::Latitude, std::nullopt},
        {"letter only", "N", GeoAxisChoice::Latitude, std::nullopt},
        {"past the pole", "90 00.001 N", GeoAxisChoice::Latitude, std::nullopt},
        {"latitude of 91", "91 N", GeoAxisChoice::Latitude, std::nullopt},
        {"longitude past 180", "180 00.001 W", GeoAxisChoice::Longitude, std::nullopt},
        {"60 minutes", "53 60.000 N", GeoAxisChoice::Latitude, std::nullopt},
        {"60 seconds", "53 17 60 N", GeoAxisChoice::Latitude, std::nullopt},
        {"longitude letter in a latitude", "53 17.364 E", GeoAxisChoice::Latitude, std::nullopt},
        {"latitude letter in a longitude", "002 34.345 N", GeoAxisChoice::Longitude, std::nullopt},
        {"either needs a letter", "45 15", GeoAxisChoice::Either, std::nullopt},
        {"minus with a letter", "-53 17 N", GeoAxisChoice::Latitude, std::nullopt},
        {"two letters", "N 53 17 S", GeoAxisChoice::Latitude, std::nullopt},
        {"unknown letter", "53 17 X", GeoAxisChoice::Latitude, std::nullopt},
        {"decimals before the last number", "53.5 17 N", GeoAxisChoice::Latitude, std::nullopt},
        {"four numbers", "53 17 21 5 N", GeoAxisChoice::Latitude, std::nullopt},
        {"letter in the middle", "53 N 17", GeoAxisChoice::Latitude, std::nullopt},
        {"bare decimal point", "53 17. N", GeoAxisChoice::Latitude, std::nullopt},
        {"garbage", "53 17.3x4 N", GeoAxisChoice::Latitude, std::nullopt},
        {"huge degrees", "9999999999999 N", GeoAxisChoice::Latitude, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseGeoCoordinate(c.text, c.choice), c.expected) << c.name;
}

// What a refused text is told for, worded to follow the field's name in a box: every part out of
// range at once, the letter of the axis, or the form to type with an example. The first row is a
// tester's latitude, which once placed a way point on the previous one instead of being refused.
TEST(PositionText, RefusedTextsSayWhatIsWrong) {
    constexpr auto Latitude = GeoAxisChoice::Latitude;
    constexpr auto Longitude = GeoAxisChoice::Longitude;
    // Expected wherever a latitude text cannot be split into numbers and a letter at all; range
    // messages need numbers that were understood.
    constexpr const char* kLatitudeForm = "type degrees and minutes with N or S, as in 53 17.364 N";
    // Each part is judged as typed, with no carrying: "90 60 N" and "89 70.000 N" blame the
    // minutes alone, while "181 60 E" names both because 181 is too large by itself. In "90 00.001
    // N" each number is in range and the whole is not, so the axis limit is reported. An absurdly
    // long number counts as a wrong form, not as too many degrees.
    struct Case {
        const char* text;
        GeoAxisChoice choice;
        const char* problem;
    } cases[] = {
        {"95 70.000 N", Latitude, "minutes must be below 60 and a latitude is at most 90 degrees"},
        {"89 70.000 N", Latitude, "minutes must be below 60"},
        {"90 60 N", Latitude, "minutes must be below 60"},
        {"53 17 60 N", Latitude, "seconds must be below 60"},
        {"53 60 60.5 S", Latitude, "minutes must be below 60 and seconds must be below 60"},
        {"90 00.001 N", Latitude, "a latitude is at most 90 degrees"},
        {"-91", Latitude, "a latitude is at most 90 degrees"},
        {"180 00.001 W", Longitude, "a longitude is at most 180 degrees"},
        {"181 60 E", Longitude, "minutes must be below 60 and a longitude is at most 180 degrees"},
        {"53 17.364 E", Latitude, "a latitude takes N or S"},
        {"002 34.345 S", Longitude, "a longitude takes E or W"},
        {"45 15", GeoAxisChoice::Either, "the letter N, S, E or W is missing"},
        {"", Latitude, "nothing is typed"},
        {"  ", Longitude, "nothing is typed"},
        {"N", Latitude, kLatitudeForm},
        {"53 17.3x4 N", Latitude, kLatitudeForm},
        {"53 17 X", Latitude, kLatitudeForm},
        {"53.5 17 N", Latitude, kLatitudeForm},
        {"53 17. N", Latitude, kLatitudeForm},
        {"9999999999999 N", Latitude, kLatitudeForm},
        {"002 34,345 WW", Longitude, "type degrees and minutes with E or W, as in 002 34.345 W"},
        {"45 15 Q", GeoAxisChoice::Either, "type degrees and minutes with N, S, E or W, as in 53 17.364 N"},
    };
    for (const Case& c : cases) {
        ErrorOr<GeoCoordinate> read = ReadGeoCoordinate(c.text, c.choice);
        // Must stop here if the text was accepted, since there would be no error message to ask
        // for.
        ASSERT_FALSE(read) << '"' << c.text << '"';
        EXPECT_EQ(read.ErrorMessage(), c.problem) << '"' << c.text << '"';
    }
}

TEST(PositionText, WritesDegreesMinutesAndLetter) {
    // Latitudes have two degree digits and longitudes three. INT32_MAX is one unit short of 180
    // degrees and rounds up to "180 00.000 E", whereas INT32_MIN is written as west. The limit of
    // a latitude is checked on the angle and not on the rounded text: 0x40000001 would also round
    // to 90 00.000, yet gives an empty string.
    struct Case {
        std::int32_t angle;
        GeoAxis axis;
        const char* text;
    } cases[] = {
        {635767306, Lat, "53 17.364 N"},
        {-635767306, Lat, "53 17.364 S"},
        {-30690126, Lon, "002 34.345 W"},
        {0, Lat, "00 00.000 N"},
        {0, Lon, "000 00.000 E"},
        {-1, Lat, "00 00.000 N"}, // rounds to zero: no southern zero
        {0x40000000, Lat, "90 00.000 N"},
        {-0x40000000, Lat, "90 00.000 S"},
        {INT32_MIN, Lon, "180 00.000 W"},
        {INT32_MAX, Lon, "180 00.000 E"},
        {0x3FFFFFFF, Lat, "90 00.000 N"}, // a thousandth of a minute carries into the degrees
        {0x40000001, Lat, ""},            // past the pole
        {0x41000000, Lat, ""},            // the no-position mark
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGeoCoordinate(c.angle, c.axis), c.text) << c.angle;
}

TEST(PositionText, WrittenTextReadsBackWithinHalfAThousandthOfAMinute) {
    // Half a thousandth of a minute is 99.4 units.
    for (std::int64_t angle = INT32_MIN; angle <= INT32_MAX; angle += 104'729'837) {
        for (GeoAxis axis : {Lat, Lon}) {
            const std::string text = FormatGeoCoordinate(static_cast<std::int32_t>(angle), axis);
            // Angles beyond 90 degrees have no latitude text; the same angle is still tested as a
            // longitude.
            if (text.empty())
                continue;
            const auto choice = axis == Lat ? GeoAxisChoice::Latitude : GeoAxisChoice::Longitude;
            std::optional<GeoCoordinate> back = ParseGeoCoordinate(text, choice);
            ASSERT_TRUE(back) << text;
            // Wrapped difference: 180 E reads back as the same meridian, -2^31.
            const auto error = static_cast<std::int32_t>(static_cast<std::uint32_t>(back->angleNrm) -
                                                         static_cast<std::uint32_t>(angle));
            // Rounding the text costs up to 99.4 units and rounding to a whole unit up to half of
            // one more, which stays below 100.
            EXPECT_LE(std::abs(error), 100) << text;
            // Writing what was read must give the same text again, so repeated saving and loading
            // cannot make a position drift.
            EXPECT_EQ(FormatGeoCoordinate(back->angleNrm, axis), text);
        }
    }
}

// Mutations of typed forms: nothing crashes, and whatever is accepted is within its axis and
// reads back from its shown text within half a thousandth of a minute.
TEST(PositionText, MutatedTextsAreReadOrRefusedSafely) {
    // The seeds differ in form: letter last, letter first, a sign, a decimal comma, and marks with
    // seconds. Small edits to them stay close to valid text and so reach deeper into the reader
    // than random characters would.
    const std::string seeds[] = {"53 17.364 N", "002 34.345 W", "53\xC2\xB0 17' 21.84\" S",
                                 "-180",        "N 90",         "0,5 e"};
    // The two bytes of the UTF-8 degree sign are listed separately, so edits also produce broken
    // halves and lone \xB0 marks.
    const char alphabet[] = "0123456789 .,-'\"NSEWnsewX\xB0\xC2";
    std::mt19937 random(1852); // fixed: a failure repeats
    for (const std::string& seed : seeds) {
        for (int round = 0; round < 4000; ++round) {
            std::string text = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                // The position may equal the length, which is right for inserting at the end.
                // Erasing and overwriting need an existing character, so they check for it and
                // otherwise leave the text as it is.
                const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
                // One less than the array size keeps the terminating zero out of the draw.
                const char c = alphabet[random() % (sizeof alphabet - 1)];
                switch (random() % 3) {
                case 0:
                    text.insert(at, 1, c);
                    break;
                case 1:
                    if (at < text.size())
                        text.erase(at, 1);
                    break;
                default:
                    if (at < text.size())
                        text[at] = c;
                    break;
                }
            }
            // The same text is read for each choice, as one that is refused as a latitude may be a
            // good longitude.
            for (GeoAxisChoice choice :
                 {GeoAxisChoice::Latitude, GeoAxisChoice::Longitude, GeoAxisChoice::Either}) {
                std::optional<GeoCoordinate> read = ParseGeoCoordinate(text, choice);
                if (!read)
                    continue;
                if (read->axis == Lat) {
                    // Widened before taking the absolute value, which for INT32_MIN would not fit
                    // in 32 bits. Longitudes need no such check, since each 32-bit angle is a
                    // valid one.
                    ASSERT_LE(std::abs(static_cast<std::int64_t>(read->angleNrm)), 0x40000000) << text;
                }
                const std::string shown = FormatGeoCoordinate(read->angleNrm, read->axis);
                // The shown text ends with its letter, so it can be read under Either as well.
                std::optional<GeoCoordinate> back = ParseGeoCoordinate(shown, choice);
                ASSERT_TRUE(back) << text << " shown as " << shown;
                const auto error = static_cast<std::int32_t>(static_cast<std::uint32_t>(back->angleNrm) -
                                                             static_cast<std::uint32_t>(read->angleNrm));
                // The same bound as in the sweep over angles; here the first angle comes from
                // typed digits, which may be finer than the text shown.
                ASSERT_LE(std::abs(error), 100) << text << " shown as " << shown;
            }
        }
    }
}
