// The readers of chart texts for the object descriptions: list numbers, line breaks, and the
// colour and characteristic words of lights.
#include "src/zev/ObjectInfoTextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the small functions that turn raw chart texts and codes into words for the descriptions.
// ParseListNumber reports through a return value, a buffer and a prefix length, so its table
// records all three, including which of them stay untouched on failure. The other functions are
// plain mappings, tested at their known codes and just outside them.
TEST(ObjectInfoTextHelpers, ParseListNumber) {
    // The high-byte case is written as two literals because a hex escape swallows all hex digits
    // after it, and E12 would be taken into it.
    struct Case {
        const char* name;
        const char* text;
        const char* rest;        // null: none; "=": the text itself
        const char* number;      // "untouched": the buffer keeps its fill
        // Counts the characters before the marker, blank included: "Racon " gives 6. It is set
        // once a marker is found, even when the number after it is rejected.
        int prefixLength;        // -1: untouched
    } cases[] = {
        {"number between texts", "Racon LL#E1234 visible", "visible", "E1234", 6},
        {"number at the end", "LL#E1234", nullptr, "E1234", 0},
        {"number and trailing blanks", "LL#E1234  \t", nullptr, "E1234", 0},
        {"no marker", "Racon visible", "=", "untouched", -1},
        {"no letter after the marker", "LL#1234", nullptr, "untouched", 0},
        {"letter without digits", "x LL#ABC", nullptr, "untouched", 2},
        {"blank before the digits", "LL#A 1234.5 rest", "rest", "A 1234.5", 0},
        {"letter after the digits stays in the number", "LL#E1234A rest", "rest", "E1234A", 0},
        {"16 characters", "LL#A234567890123456 r", "r", "A234567890123456", 0},
        {"16 characters and a letter", "LL#A234567890123456Z r", "r", "A234567890123456Z", 0},
        {"17 characters", "LL#A2345678901234567 r", nullptr, "untouched", 0},
        {"high bytes are not letters", "LL#\xc9" "E12", nullptr, "E12", 0},
        {"empty", "", nullptr, "untouched", -1},
    };
    for (const Case& c : cases) {
        // The longest number accepted here is 16 characters and a closing letter, so the buffer
        // needs room for at least 18 with the terminator.
        char number[ListNumberBufferSize];
        std::memset(number, '#', sizeof number);
        // The fill is ended with a zero so that an untouched buffer can be compared as a string.
        number[ListNumberBufferSize - 1] = '\0';
        const std::string fill = number;
        int prefixLength = -1;
        const char* rest = ParseListNumber(c.text, number, prefixLength);
        // Null means nothing is left to show. A text without a marker comes back as the same
        // pointer, which is why "=" compares addresses and not contents.
        if (!c.rest)
            EXPECT_EQ(rest, nullptr) << c.name;
        else if (std::strcmp(c.rest, "=") == 0)
            EXPECT_EQ(rest, c.text) << c.name;
        else
            EXPECT_STREQ(rest, c.rest) << c.name;
        EXPECT_EQ(std::string(number), std::strcmp(c.number, "untouched") == 0 ? fill : c.number) << c.name;
        EXPECT_EQ(prefixLength, c.prefixLength) << c.name;
    }
    char number[ListNumberBufferSize] = "";
    int prefixLength = 7;
    // A null text gives null and leaves the prefix length at its earlier value, so callers must
    // set it beforehand.
    EXPECT_EQ(ParseListNumber(nullptr, number, prefixLength), nullptr);
    EXPECT_EQ(prefixLength, 7);
}

// Both "\r\n" and a bare "\n" become " - ", but a lone "\r" stays as it is. The result is added to
// the output, as the ">" in front shows.
TEST(ObjectInfoTextHelpers, ReplaceLineBreaks) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"white\r\nred", "white - red"},
        {"white\r\nred\r\ngreen", "white - red - green"},
        {"white\nred\r", "white - red\r"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out = ">";
        ReplaceLineBreaks(c.source, out);
        EXPECT_EQ(out, std::string(">") + c.expected) << c.source;
    }
}

TEST(ObjectInfoTextHelpers, LightColourToken) {
    // The position in the array is the colour code, 0 to 12. Codes without an entry of their own,
    // such as 255, fall back to \cf0, black.
    const char* expected[] = {"\\cf0 ", "\\cf3 ", "\\cf0 ", "\\cf1 ", "\\cf2 ", "\\cf4 ", "\\cf3 ",
                              "\\cf0 ", "\\cf0 ", "\\cf3 ", "\\cf1 ", "\\cf0 ", "\\cf0 "};
    for (unsigned code = 0; code < std::size(expected); ++code)
        EXPECT_STREQ(LightColourToken(code), expected[code]) << code;
    EXPECT_STREQ(LightColourToken(255), "\\cf0 ");
}

// Words exist from code 1 to 27; 0, 28 and -1 lie outside and give null, which callers must check
// for before using the text. Several codes may share a word, as 1, 21 and 24 do with "F".
TEST(ObjectInfoTextHelpers, LightCharacteristicText) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {{1, "F"}, {2, "Fl"}, {12, "M0(K)"}, {14, "Fl/LFl"}, {19, "Fl/Al"}, {20, "Al"},
                 {21, "F"}, {24, "F"}, {25, "Q+LFl"}, {27, "UQ+LFl"}, {0, nullptr}, {28, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        if (c.text)
            EXPECT_STREQ(LightCharacteristicText(c.code), c.text) << c.code;
        else
            EXPECT_EQ(LightCharacteristicText(c.code), nullptr) << c.code;
    }
}

}  // namespace
