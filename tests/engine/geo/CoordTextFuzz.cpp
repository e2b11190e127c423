/*
 * Feeds randomly altered coordinate texts and formats to _str2crd and _crd2str and checks rules
 * that must hold for whatever input comes. Each test passes a seed string through mutated and
 * hands the result to one of the two Fuzz functions, which hold the checks. The generators start
 * from fixed numbers and are passed by reference, so one random sequence runs on through all
 * rounds of a test.
 */
#include "engine/geo/CoordText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// Fuzz entry point of the coordinate text reader: any text is refused or read to a value whose
// stored form reads back to the same value.
void FuzzCoordText(const std::string& text) {
    for (auto [letters, range] : {std::pair{kLatitudeLetters, kLatitudeRange}, {kLongitudeLetters, kLongitudeRange}}) {
        std::int32_t value = 0;
        if (!_str2crd(&value, text.c_str(), _apszgpFormat[0], letters, range, 3, 90, 60, 100))
            continue;
        char stored[kCoordTextMax + 1];
        ASSERT_TRUE(_crd2str(value, stored, _apszgpFormat[0], letters, range, 3, 90, 60, 100)) << text;
        std::int32_t back = 0;
        ASSERT_TRUE(_str2crd(&back, stored, _apszgpFormat[0], letters, range, 3, 90, 60, 100)) << stored;
        // A failed ASSERT leaves only this function, so the caller's loop still goes on with the
        // next text.
        ASSERT_EQ(back, value) << text << " -> " << stored;
    }
}

// Fuzz entry point of the writer's formats: any format is refused or gives a text of at most 31
// characters.
void FuzzCoordFormat(const std::string& format, std::int32_t value, long divisor) {
    char buffer[kCoordTextMax + 1];
    // The fill leaves no terminator in the buffer, so the string checks below depend on the writer
    // ending the text itself, also when it refuses.
    std::memset(buffer, 'x', sizeof buffer);
    if (_crd2str(value, buffer, format.c_str(), kLongitudeLetters, kLongitudeRange, 3, 90, 60, divisor))
        EXPECT_LE(std::strlen(buffer), static_cast<std::size_t>(kCoordTextMax)) << format;
    else
        EXPECT_STREQ(buffer, "") << format;
}

std::string mutated(std::string text, std::mt19937& random) {
    static const char kAlphabet[] = "0123456789 .-+'\"NSEWnsew\xB0\xC2%*lu\\";
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < edits; ++i) {
        // The position may equal the length so that an insert can append: for "53" it is 0, 1 or
        // 2. Erase and replace do nothing at that last position.
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 3) {
        case 0:
            text.insert(at, 1, kAlphabet[random() % (sizeof kAlphabet - 1)]);
            break;
        case 1:
            if (at < text.size())
                text.erase(at, 1);
            break;
        default:
            if (at < text.size())
                text[at] = kAlphabet[random() % (sizeof kAlphabet - 1)];
            break;
        }
    }
    return text;
}

TEST(CoordTextFuzz, MutatedTextsAreRefusedOrReadConsistently) {
    // Literals are split after \xB0 because the hex escape would otherwise take the following
    // digits as its own.
    const std::string seeds[] = {"53 17.364000 N", "002 34.345000 W", "180 00.000000 W", "  53\xB0" "17.36'N",
                                 "53\xB0" "17'22\"N", "-53.5", "N 53 17.5", "91 24.375000 N"};
    std::mt19937 random(99);
    for (const std::string& seed : seeds) {
        FuzzCoordText(seed);
        for (int round = 0; round < 3000; ++round)
            FuzzCoordText(mutated(seed, random));
    }
}

TEST(CoordTextFuzz, MutatedFormatsAreRefusedOrFit) {
    const std::string seeds[] = {_apszgpFormat[0], _apszgpFormat[1], _apszgpFormat[2], "%02lu %02lu.%03lu \\"};
    std::mt19937 random(5);
    for (const std::string& seed : seeds) {
        for (int round = 0; round < 3000; ++round) {
            const long divisors[] = {60, 100, 1000, 10000, 7, 1};
            // The cast spreads the 32-bit random number over the whole signed range, negative
            // values included.
            FuzzCoordFormat(mutated(seed, random), static_cast<std::int32_t>(random()), divisors[random() % 6]);
        }
    }
}

} // namespace
