/*
 * Checks the RTF parser on strings alone: ReadRtf turns the text into fonts, colours and
 * paragraphs, and a paragraph into runs of equally formatted text. One test reads a sample with
 * the supported constructs and compares the results field by field. The others feed it damaged
 * input and check that it still returns a usable document, since callers index the first paragraph
 * without asking.
 */
#include "platform/win32/controls/RtfReader.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The constructs the system writes into its object information.
const char* const kSample =
    "{\\rtf1\\ansi\\deff0\\deftab360"
    "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
    "{\\*\\generator Writer 1.0;}"
    "\\pard\\plain\\fs20 Buoy \\b BY 7\\b0  \\i lit\\i0\\par"
    "\\pard\\li360\\fi-180\\tx720\\tx1440 Depth:\\tab\\cf1 4.5 m\\cf0\\line next\\par"
    "\\plain\\f1\\fs28\\ul Caf\\'e9 \\{x\\} a\\\\b\\ulnone\\unknownword12 end\\par}";

TEST(RtfReader, ReadsEveryConstructOfTheSubset) {
    RtfDocument doc = ReadRtf(kSample);
    ASSERT_EQ(doc.fonts.size(), 2u);
    EXPECT_EQ(doc.FontName(0), "Arial");
    EXPECT_EQ(doc.FontName(1), "Courier New");
    // The semicolon right after \colortbl closes an empty entry 0, which stands for the default
    // colour, so the two written colours are 1 and 2. A COLORREF keeps red in its lowest byte.
    ASSERT_EQ(doc.colours.size(), 3u);
    EXPECT_EQ(doc.colours[1], 0x0000FFu); // RGB(255, 0, 0)
    EXPECT_EQ(doc.colours[2], 0x800000u); // RGB(0, 0, 128)
    EXPECT_EQ(doc.defaultTabTwips, 360);
    ASSERT_EQ(doc.paragraphs.size(), 3u);

    const RtfParagraph& first = doc.paragraphs[0];
    ASSERT_EQ(first.runs.size(), 4u);
    // The text starts here although the \* generator group comes earlier: an unknown group marked
    // this way is skipped with its contents.
    EXPECT_EQ(first.runs[0].text, "Buoy ");
    EXPECT_EQ(first.runs[0].format.sizeHalfPoints, 20);
    EXPECT_EQ(first.runs[1].text, "BY 7");
    EXPECT_TRUE(first.runs[1].format.bold);
    // Two blanks follow \b0. The first ends the control word and the second is text, in a run of
    // its own between bold and italic.
    EXPECT_EQ(first.runs[2].text, " ");
    EXPECT_EQ(first.runs[3].text, "lit");
    EXPECT_TRUE(first.runs[3].format.italic);

    const RtfParagraph& second = doc.paragraphs[1];
    EXPECT_EQ(second.leftIndentTwips, 360);
    EXPECT_EQ(second.firstIndentTwips, -180);
    EXPECT_EQ(second.tabStopsTwips, (std::vector<int>{720, 1440}));
    ASSERT_EQ(second.runs.size(), 3u);
    // \tab becomes a character in the current run, as it changes no format.
    EXPECT_EQ(second.runs[0].text, "Depth:\t");
    EXPECT_EQ(second.runs[1].text, "4.5 m");
    EXPECT_EQ(second.runs[1].format.colour, 1);
    // \line is a newline inside the paragraph, not a new paragraph. \cf0 before it ended the
    // coloured run.
    EXPECT_EQ(second.runs[2].text, "\nnext");

    const RtfParagraph& third = doc.paragraphs[2];
    EXPECT_EQ(third.leftIndentTwips, 360); // no \pard: the indent carries on
    ASSERT_EQ(third.runs.size(), 2u);
    // \'e9 gives the single byte 0xE9, and the escaped braces and backslash are plain text, so
    // none of them splits the run.
    EXPECT_EQ(third.runs[0].text, "Caf\xe9 {x} a\\b");
    EXPECT_TRUE(third.runs[0].format.underline);
    EXPECT_EQ(third.runs[0].format.font, 1);
    EXPECT_EQ(third.runs[0].format.sizeHalfPoints, 28);
    // The unknown control word is dropped together with its number and the blank that ends it.
    EXPECT_EQ(third.runs[1].text, "end");
    EXPECT_FALSE(third.runs[1].format.underline);
}

TEST(RtfReader, BrokenInputGivesWhatItCan) {
    struct Case {
        const char* what;
        const char* rtf;
        const char* firstText;
    } cases[] = {
        {"no closing brace", "{\\rtf1 abc", "abc"},
        {"extra closing braces", "{\\rtf1 a}}}b", "ab"},
        {"cut inside a hex escape", "{\\rtf1 x\\'4", "x"},
        {"cut after a backslash", "{\\rtf1 y\\", "y"},
        {"huge parameter", "{\\rtf1\\fs99999999999999 z}", "z"},
        {"formatting off in a closed group", "{\\rtf1{\\b a}b}", "a"},
        {"plain text without rtf", "hello", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocument doc = ReadRtf(c.rtf);
        // These two must stop the case, because the next line indexes the first paragraph and its
        // first run.
        ASSERT_FALSE(doc.paragraphs.empty());
        ASSERT_FALSE(doc.paragraphs[0].runs.empty());
        EXPECT_EQ(doc.paragraphs[0].runs[0].text, c.firstText);
    }
    // The closing brace restores the format from before the group, so "b" starts a second run that
    // is not bold.
    RtfDocument group = ReadRtf("{\\rtf1{\\b a}b}");
    ASSERT_EQ(group.paragraphs[0].runs.size(), 2u);
    EXPECT_FALSE(group.paragraphs[0].runs[1].format.bold);
}

// Truncations, unbalanced groups and random mutations of the sample, and random bytes: the
// reader returns and its output stays consistent (run under the address sanitizer).
TEST(RtfReader, FuzzNeverCrashes) {
    std::string sample = kSample;
    std::vector<std::string> inputs;
    // Runs from the empty string up to and including the whole sample, so the cut falls once at
    // each position.
    for (std::size_t size = 0; size <= sample.size(); ++size)
        inputs.push_back(sample.substr(0, size));
    // Very deep nesting, and then many closing braces with no group open.
    inputs.push_back(std::string(10000, '{') + "deep" + std::string(10000, '}'));
    inputs.push_back(std::string(5000, '}') + "x");
    std::mt19937 random(20261218);
    const std::string alphabet = "{}\\';*abcdefghijklmnopqrstuvwxyz0123456789- \n";
    for (int i = 0; i < 2000; ++i) {
        std::string mutated = sample;
        // One to eight edits on each copy: replace a character, erase one to five, or insert one.
        // An erase that reaches past the end is cut short by std::string.
        for (int edits = 1 + static_cast<int>(random() % 8); edits > 0; --edits) {
            std::size_t at = random() % mutated.size();
            switch (random() % 3) {
            case 0: mutated[at] = alphabet[random() % alphabet.size()]; break;
            case 1: mutated.erase(at, 1 + random() % 5); break;
            default: mutated.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            }
            // The next edit takes a remainder by the size, which must not be zero.
            if (mutated.empty())
                mutated = "{";
        }
        inputs.push_back(mutated);
    }
    for (int i = 0; i < 200; ++i) {
        // 0 to 299 bytes of any value, null bytes included.
        std::string bytes(random() % 300, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        inputs.push_back(bytes);
    }
    for (const std::string& input : inputs) {
        RtfDocument doc = ReadRtf(input);
        // Holds for empty input too: the document has at least one paragraph.
        ASSERT_FALSE(doc.paragraphs.empty());
        std::size_t textBytes = 0;
        for (const RtfParagraph& paragraph : doc.paragraphs)
            for (const RtfRun& run : paragraph.runs) {
                EXPECT_FALSE(run.text.empty());
                // A mutated \fs can carry zero or a negative number, which must not end up as a
                // font size.
                EXPECT_GT(run.format.sizeHalfPoints, 0);
                textBytes += run.text.size();
            }
        // A construct is never shorter than the text it gives, for example four bytes of \tab for
        // one character. More text than input would mean something was read twice or from outside
        // the input.
        EXPECT_LE(textBytes, input.size());
    }
}

} // namespace
