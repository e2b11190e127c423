// The rich text pieces of the object descriptions: the token table, the run appender, the word
// wrap, and the escaping that keeps chart texts from changing a document's structure.
#include "src/zev/ObjectInfoRtf.h"

#include "platform/win32/controls/RtfReader.h"
#include "platform/win32/gdi/Colors.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Checks the rich text building blocks from the fixed tokens up to whole documents. Tokens, runs
// and wrapped texts are compared as exact strings, while the colour table and the escaping are
// judged by what ReadRtf makes of a finished document. Other descriptions are assembled from these
// same pieces, so a changed blank or control word here changes their expected texts too.
TEST(ObjectInfoRtf, TokensAreTheDocumentsPieces) {
    EXPECT_STREQ(RtfTokens[RtfHeader], "{\\rtf1\\ansi\\deff4\\deftab720");
    EXPECT_STREQ(RtfTokens[RtfStructureTabs], "\\tx852\\tx1704\\tx2840\\tx3976\\tx4828\\tx5680 ");
    EXPECT_STREQ(RtfTokens[RtfLightTabs], "\\tx284\\tx1420\\tx2130 ");
    EXPECT_STREQ(RtfTokens[RtfStructureHeadingTabs], "\\tx568\\tx1846\\tx2982\\tx4260 ");
    EXPECT_STREQ(RtfTokens[RtfIndent], "\\li284 ");
    EXPECT_STREQ(RtfTokens[RtfColour4], "\\cf4 ");
    // The frame reads as font 3 Arial and the five colours black, red, green, yellow, blue.
    std::string frame = std::string(RtfTokens[RtfHeader]) + RtfTokens[RtfFontTable] + RtfTokens[RtfColourTable] + "}";
    // The added brace closes the group that the header token opens, so the three tokens alone
    // already form a complete document.
    RtfDocument document = ReadRtf(frame);
    EXPECT_EQ(document.FontName(3), "Arial");
    // A \cf number is an index into this table: \cf1 gives red and \cf3 yellow. Reordering the
    // table would recolour text without any run changing.
    ASSERT_EQ(document.colours.size(), 5u);
    EXPECT_EQ(document.colours[1], RGB(255, 0, 0));
    EXPECT_EQ(document.colours[3], RGB(255, 255, 0));
    EXPECT_EQ(document.colours[4], RGB(0, 0, 255));
}

// The paragraph words come first, then prefix and token, then font and size, then bold and
// underline, and the text last. A null token adds nothing, and the text is not escaped, so callers
// must escape chart texts beforehand.
TEST(ObjectInfoRtf, AppendRtfRunWritesThePiecesInOrder) {
    struct Case {
        const char* name;
        unsigned flags;
        const char* prefix;
        const char* token;
        const char* text;
        const char* expected;
    } cases[] = {
        {"label run", RunPar | RunPard | RunPlain, "", nullptr, "Name : ", "\\par \\pard \\plain \\f3 \\fs20 Name : "},
        {"value run", RunPlain | RunBold, "", nullptr, "x", "\\plain \\f3 \\fs20 \\b x"},
        {"title run", RunPard | RunBold | RunUnderline, "", "\\tab ", "T", "\\pard \\tab \\f3 \\fs20 \\b \\ul T"},
        {"prefix before token", RunPar, "\\tx1 ", "\\cf2 ", "", "\\par \\tx1 \\cf2 \\f3 \\fs20 "},
        {"text kept as it is", RunNone, "", nullptr, "a \\par b", "\\f3 \\fs20 a \\par b"},
    };
    for (const Case& c : cases) {
        // The leading "<" shows that a run is appended and what was there is kept.
        std::string out = "<";
        // The size is given in points but RTF counts half points, so 10 comes out as \fs20.
        AppendRtfRun(out, c.flags, c.prefix, c.token, 3, 10, c.text);
        EXPECT_EQ(out, std::string("<") + c.expected) << c.name;
    }
}

std::string Letters(size_t n) { return std::string(n, 'a'); }

// A line breaks at the first white space at or after its width, so words are not split and a line
// may run over. With 72 letters before the blank the break falls at 72. In the case with a short
// first line, the blank at 61 is past 60 and breaks, while the blank 69 characters into the second
// line is short of 70 and stays.
TEST(ObjectInfoRtf, WrapRtfText) {
    struct Case {
        const char* name;
        std::string text;
        bool shortFirst;
        std::string expected;
    } cases[] = {
        {"70 characters stay", Letters(70), false, Letters(70)},
        {"71 without blanks stay", Letters(71), false, Letters(71)},
        {"75 with a blank at 72", Letters(72) + " bb", false, Letters(72) + "\\par bb"},
        {"a blank at 70 breaks there", Letters(70) + " " + Letters(5), false, Letters(70) + "\\par " + Letters(5)},
        {"short first line breaks at 62", Letters(62) + " bb", true, Letters(62) + "\\par bb"},
        {"60 with a short first line stay", Letters(60), true, Letters(60)},
        {"later lines are 70 wide", Letters(61) + " " + Letters(69) + " " + Letters(3), true,
         Letters(61) + "\\par " + Letters(69) + " " + Letters(3)},
        {"three lines", Letters(70) + " " + Letters(71) + " cc", false,
         Letters(70) + "\\par " + Letters(71) + "\\par cc"},
        {"white space between lines dropped", Letters(72) + " \t\r\n bb", false, Letters(72) + "\\par bb"},
        {"trailing blanks leave no break", Letters(72) + "   ", false, Letters(72)},
        {"lines are escaped", Letters(70) + "{ \\" + Letters(3) + "}", false,
         Letters(70) + "\\{\\par \\\\" + Letters(3) + "\\}"},
        {"short text escaped", "N\xb0 {1}", false, "N\\'b0 \\{1\\}"},
        {"list texts joined", "black\nyellow\r\nred", false, "black - yellow - red"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // The text is changed in place, with escapes and "\par " breaks already in it, so it must
        // not be escaped a second time.
        WrapRtfText(text, c.shortFirst);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

// Random chart texts (printable bytes, with backslashes, braces, high bytes and blanks): inside a document they
// read back as exactly one paragraph holding exactly the text, however they are wrapped.
TEST(ObjectInfoRtf, EscapedTextsNeverChangeTheDocumentsStructure) {
    // The fixed seed gives the same texts on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(32);
    const std::string alphabet = "\\{}ab \x80\xb0\xff'*;";
    for (int round = 0; round < 500; ++round) {
        std::string text;
        // Lengths run from 0 to 119; an empty text must still leave its own empty paragraph before
        // "end".
        size_t length = random() % 120;
        for (size_t i = 0; i < length; ++i) {
            // One character in four comes from the whole range 0x20 to 0xff; the rest come from
            // the alphabet, which crowds braces, backslashes and high bytes together.
            if (random() % 4 == 0)
                text += static_cast<char>(0x20 + random() % 0xe0);
            else
                text += alphabet[random() % alphabet.size()];
        }
        std::string document = std::string(RtfTokens[RtfHeader]) + RtfTokens[RtfFontTable] + RtfTokens[RtfColourTable];
        // No RunPar here, so the text belongs to the first paragraph; the RunPar of the next run
        // is what ends it. An unescaped brace or control word would show up as a wrong paragraph
        // count or as altered text.
        AppendRtfRun(document, RunPard | RunPlain, "", nullptr, 3, 10, EscapedRtfText(text));
        AppendRtfRun(document, RunPar | RunPard | RunPlain | RunBold, "", nullptr, 3, 10, "end");
        document += "}";
        RtfDocument read = ReadRtf(document);
        // Stops the test on a wrong count, because the indexing below needs both paragraphs.
        ASSERT_EQ(read.paragraphs.size(), 2u) << "round " << round;
        std::string back;
        // The runs are joined first, since the comparison is about the text and not about how the
        // reader divides it.
        for (const RtfRun& run : read.paragraphs[0].runs)
            back += run.text;
        EXPECT_EQ(back, text) << "round " << round;
        ASSERT_FALSE(read.paragraphs[1].runs.empty());
        EXPECT_EQ(read.paragraphs[1].runs.back().text, "end") << "round " << round;
        EXPECT_TRUE(read.paragraphs[1].runs.back().format.bold);
    }
}

}  // namespace
