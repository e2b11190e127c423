/*
 * Checks that coordinates written by _crd2str and read by _str2crd keep their value, and that bad
 * texts and formats are refused. The four small helpers fix the letters, range and limits for
 * latitude or longitude, so the tests vary just the value, text, format and divisor. Values are
 * signed 32-bit angles with 0x40000000 for 90 degrees. One unit is thus about 0.000005 minute,
 * which six decimals of a minute can tell from its neighbours.
 */
#include "engine/geo/Angles.h"
#include "engine/geo/CoordText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

std::string latText(std::int32_t value, const char* format = _apszgpFormat[0], long divisor = 100) {
    char buffer[kCoordTextMax + 1];
    // A refusal becomes a text that no expected string equals, so the comparison fails and shows
    // it.
    if (!_crd2str(value, buffer, format, kLatitudeLetters, kLatitudeRange, 3, 90, 60, divisor))
        return "(failed)";
    return buffer;
}

std::string lonText(std::int32_t value, const char* format = _apszgpFormat[0], long divisor = 100) {
    char buffer[kCoordTextMax + 1];
    if (!_crd2str(value, buffer, format, kLongitudeLetters, kLongitudeRange, 3, 90, 60, divisor))
        return "(failed)";
    return buffer;
}

bool readLat(const char* text, std::int32_t& value) {
    return _str2crd(&value, text, _apszgpFormat[0], kLatitudeLetters, kLatitudeRange, 3, 90, 60, 100) != 0;
}

bool readLon(const char* text, std::int32_t& value) {
    return _str2crd(&value, text, _apszgpFormat[0], kLongitudeLetters, kLongitudeRange, 3, 90, 60, 100) != 0;
}

// One unit less than a whole number of minutes: the text must not round it up to the next minute
// when it is read back.
std::int32_t justBelowMinutes(double minutes) { return min2nrm(minutes) - 1; }

TEST(CoordTextTest, StoredFormReadsBackExactly) {
    struct Case {
        const char* name;
        std::int32_t value;
        const char* lat;
        const char* lon;
    } const cases[] = {
        {"zero", 0, "00 00.000000 N", "000 00.000000 E"},
        {"one unit south-west", -1, "00 00.000005 S", "000 00.000005 W"},
        {"north pole", 0x40000000, "90 00.000000 N", "090 00.000000 E"},
        {"south pole", -0x40000000, "90 00.000000 S", "090 00.000000 W"},
        {"180 degrees", INT32_MIN, "180 00.000000 S", "180 00.000000 W"},
        {"just west of 180 east", INT32_MAX, "179 59.999995 N", "179 59.999995 E"},
        {"no-position mark", 0x41000000, "91 24.375000 N", "091 24.375000 E"},
        {"a minute", min2nrm(1.0), "00 01.000000 N", "000 01.000000 E"},
        {"below 17 minutes", justBelowMinutes(53 * 60 + 17), "53 16.999995 N", "053 16.999995 E"},
        {"below a degree", -justBelowMinutes(2 * 60), "01 59.999993 S", "001 59.999993 W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(latText(c.value), c.lat);
        EXPECT_EQ(lonText(c.value), c.lon);
        // The start value occurs in no case, so a reader that reported success without storing a
        // result would be noticed.
        std::int32_t lat = 12345, lon = 12345;
        ASSERT_TRUE(readLat(c.lat, lat));
        ASSERT_TRUE(readLon(c.lon, lon));
        EXPECT_EQ(lat, c.value);
        EXPECT_EQ(lon, c.value);
    }
}

TEST(CoordTextTest, EveryValueReadsBackExactly) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t value = any(random);
        std::int32_t back;
        const std::string text = lonText(value);
        ASSERT_TRUE(readLon(text.c_str(), back)) << text;
        ASSERT_EQ(back, value) << text;
        ASSERT_LE(text.size(), static_cast<std::size_t>(kCoordTextMax));
    }
}

// The divisor has to suit the third field of the format: 100 for two decimals of a minute, 1000
// for three, 60 for seconds. The backslash stands where the hemisphere letter goes. With 60, the
// 0.364 minute left over is 21.84 seconds and is shown as 22.
TEST(CoordTextTest, DisplayFormats) {
    const std::int32_t lat = deg2nrm(53.0 + 17.364 / 60.0), lon = -deg2nrm(2.0 + 34.345 / 60.0);
    EXPECT_EQ(latText(lat, "%3lu\xB0%02lu.%02lu'\\", 100), " 53\xB0" "17.36'N");
    EXPECT_EQ(lonText(lon, "%3lu\xB0%02lu.%03lu'\\", 1000), "  2\xB0" "34.345'W");
    EXPECT_EQ(lonText(lon, "%3lu\xB0%02lu.%04lu'\\", 10000), "  2\xB0" "34.3450'W");
    EXPECT_EQ(latText(lat, "%3lu\xB0%02lu'%02lu\"\\", 60), " 53\xB0" "17'22\"N");
    // Rounding carries into the minutes and degrees.
    EXPECT_EQ(latText(justBelowMinutes(60), "%3lu\xB0%02lu.%02lu'\\", 100), "  1\xB0" "00.00'N");
    // 59.996 minutes round to 60.00 at two decimals, so the text must move on to 11 degrees 00.00.
    EXPECT_EQ(latText(deg2nrm(10.0 + 59.996 / 60.0), "%3lu\xB0%02lu.%02lu'\\", 100), " 11\xB0" "00.00'N");
    // The template form, three decimals.
    EXPECT_EQ(latText(lat, "%02lu %02lu.%03lu \\", 1000), "53 17.364 N");
    // The star leaves the width of the degrees to the writer, which gives longitude three digits
    // here.
    EXPECT_EQ(lonText(lon, "%0*lu %02lu.%03lu \\", 1000), "002 34.345 W");
    // Each display text reads back to within its resolution.
    std::int32_t back;
    ASSERT_TRUE(readLat(latText(lat, "%3lu\xB0%02lu'%02lu\"\\", 60).c_str(), back));
    // The limit is half a second, 1657 units. Showing 21.84 seconds as 22 moves the value by about
    // 530.
    EXPECT_LE(std::abs(back - lat), min2nrm(1.0 / 120.0));
}

TEST(CoordTextTest, TypedForms) {
    // 17.5 minutes equal 17 minutes 30 seconds, so the forms with two and three numbers share this
    // value.
    const std::int32_t expected = deg2nrm(53.0 + 17.5 / 60.0);
    struct Case {
        const char* text;
        std::int32_t value;
    } const cases[] = {
        {"53 17.5 N", expected},
        {"53 17.5N", expected},
        {"  53\xB0" "17.5'N  ", expected},
        {"53\xC2\xB0" "17.5' n", expected},
        {"N 53 17.5", expected},
        {"53 17 30", expected},
        {"53\xB0" "17'30\"N", expected},
        {"53.291666666666667", deg2nrm(53.291666666666667)},
        {"-53 17.5", -expected},
        {"53 17.5 S", -expected},
        {"+53 17.5", expected},
        {"53", deg2nrm(53.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t value = 0;
        ASSERT_TRUE(readLat(c.text, value));
        // One unit is allowed because text and expected value are converted and rounded
        // separately.
        EXPECT_LE(std::abs(value - c.value), 1);
    }
    std::int32_t lon = 0;
    ASSERT_TRUE(readLon("180 00 E", lon));
    // Plus 180 degrees would be 2^31, one more than an int32 holds, so east reads to the same
    // value as west.
    EXPECT_EQ(lon, INT32_MIN);
}

TEST(CoordTextTest, RefusesBadText) {
    // Among the reasons to refuse: minutes or seconds of 60, a fraction before the last number, a
    // point without digits after it, a letter of the other axis, and a sign together with a
    // letter. 180 N is refused although 180 E is read, as latitude has no wrap to the other side.
    const char* const bad[] = {
        "",            "   ",           "N",          "53 60 N",       "53 17 60",      "53.5 17 N",
        "53 17.5 E",   "53 17.5 NS",    "-53 17.5 S", "181 00 N",      "180 00.1 N",    "180 00 N",
        "53 17.5 N x", "53,17.5 N",     "5 3 1 7",    "53 17. N",      "abc",           "53 17.5 N 1",
        "53 17.5 N    padding beyond 31",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::int32_t value = 777;
        EXPECT_FALSE(readLat(text, value));
        // Callers can keep their old value on failure, since a refused text leaves the target
        // untouched.
        EXPECT_EQ(value, 777);
    }
    std::int32_t value;
    EXPECT_FALSE(readLon("181 00 W", value));
    EXPECT_EQ(_str2crd(&value, nullptr, _apszgpFormat[0], kLatitudeLetters, kLatitudeRange, 3, 90, 60, 100), 0);
    EXPECT_EQ(_str2crd(&value, "53 N", _apszgpFormat[0], kLatitudeLetters, kLatitudeRange, 3, 90, 59, 100), 0);
}

TEST(CoordTextTest, RefusesBadFormats) {
    char buffer[kCoordTextMax + 1];
    for (const char* format : {"", "%s", "%lu %lu %lu %lu", "%lu %lu.%lu", "%25lu \\"}) {
        SCOPED_TRACE(format);
        // "%lu %lu.%lu" has no decimals of its own and a divisor that is no power of ten.
        EXPECT_EQ(_crd2str(1, buffer, format, kLatitudeLetters, kLatitudeRange, 3, 90, 60, 7), 0);
        // Even a refused format must leave an empty string rather than a half-written text.
        EXPECT_STREQ(buffer, "");
    }
    EXPECT_EQ(_crd2str(1, nullptr, _apszgpFormat[0], kLatitudeLetters, kLatitudeRange, 3, 90, 60, 100), 0);
}

} // namespace
