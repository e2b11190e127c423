/*
 * Checks how parsed rich text is broken into lines and placed pieces, without fonts or a window.
 * Lay parses an RTF string and lays it out with FixedMeasure, whose widths are simple multiples,
 * so each expected position can be worked out by hand. Pieces then flattens the lines into a list
 * that the table of cases is compared with.
 */
#include "platform/win32/controls/RichTextLayout.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide (12 in bold); ascent and descent from the size.
class FixedMeasure : public RichTextMeasure {
public:
    int TextWidth(const RtfCharFormat& format, std::string_view text) override {
        return static_cast<int>(text.size()) * (format.bold ? 12 : 10);
    }
    // Integer division: \fs20 gives ascent 10 and descent 2, \fs40 gives 20 and 5.
    int Ascent(const RtfCharFormat& format) override { return format.sizeHalfPoints / 2; }
    int Descent(const RtfCharFormat& format) override { return format.sizeHalfPoints / 8; }
};

struct Placed {
    int line;
    int x;
    std::string text;
};

std::vector<Placed> Pieces(const RichTextLayout& layout) {
    std::vector<Placed> out;
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        for (const auto& piece : layout.lines[i].pieces)
            out.push_back({static_cast<int>(i), piece.x, piece.text});
    return out;
}

RichTextLayout Lay(const char* rtf, int width) {
    FixedMeasure measure;
    // At 96 pixels to the inch, 1440 twips are 96 pixels, 720 are 48 and 360 are 24. A width of 0
    // means no wrapping.
    return LayOutRichText(ReadRtf(rtf), measure, width, 96);
}

} // namespace

TEST(RichTextLayout, PlacesWordsTabsIndentsAndBreaks) {
    // In the first case "aaa bbb" is 70 pixels and fits in 75, and the blank after it hangs over
    // the edge. In the indent case the first line starts at 48 - 24 = 24, "aaa " ends at 64 and
    // "bbb" would end at 94, past 90, so it moves to the left indent at 48. A tab leaves no piece
    // of its own, it just moves the next one.
    struct Case {
        const char* name;
        const char* rtf;
        int width;
        std::vector<Placed> expected;
    } cases[] = {
        {"words wrap whole, blanks hang", R"({\rtf1 aaa bbb ccc})", 75, {{0, 0, "aaa bbb "}, {1, 0, "ccc"}}},
        {"no wrap width keeps one line", R"({\rtf1 aaa bbb ccc})", 0, {{0, 0, "aaa bbb ccc"}}},
        {"a word wider than the line is cut", R"({\rtf1 abcdefghij})", 35,
         {{0, 0, "abc"}, {1, 0, "def"}, {2, 0, "ghi"}, {3, 0, "j"}}},
        {"tab stops in twips", R"({\rtf1 \pard\tx1440\tx2880 a\tab b\tab c})", 0,
         {{0, 0, "a"}, {0, 96, "b"}, {0, 192, "c"}}},
        {"default tabs past the last stop", R"({\rtf1\deftab720 \pard\tx1440 a\tab b\tab c})", 0,
         {{0, 0, "a"}, {0, 96, "b"}, {0, 144, "c"}}},
        {"first-line and left indents", R"({\rtf1 \pard\li720\fi-360 aaa bbb})", 90,
         {{0, 24, "aaa "}, {1, 48, "bbb"}}},
        {"line break returns to the left indent", R"({\rtf1 \pard\li1440 a\line b\par\pard c})", 0,
         {{0, 96, "a"}, {1, 96, "b"}, {2, 0, "c"}}},
        {"format changes split pieces", R"({\rtf1 ab{\b cd}ef})", 0, {{0, 0, "ab"}, {0, 20, "cd"}, {0, 44, "ef"}}},
    };
    for (const auto& c : cases) {
        auto pieces = Pieces(Lay(c.rtf, c.width));
        // Has to stop the test on a mismatch, as the loop indexes both lists by the same number.
        ASSERT_EQ(pieces.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].line, c.expected[i].line) << c.name << " piece " << i;
            EXPECT_EQ(pieces[i].x, c.expected[i].x) << c.name << " piece " << i;
            EXPECT_EQ(pieces[i].text, c.expected[i].text) << c.name << " piece " << i;
        }
    }
}

TEST(RichTextLayout, LinesShareTheBaselineOfTheirTallestPiece) {
    auto layout = Lay(R"({\rtf1 \fs20 small {\fs40 big}\par \fs20 next\par\par})", 0);
    // The paragraph a closing \par opens and leaves empty is not a line.
    ASSERT_EQ(layout.lines.size(), 3u);
    // "big" sets both values: ascent 20, and 20 + 5 = 25 for the height. "small " with 10 and 2
    // fits inside and adds nothing.
    EXPECT_EQ(layout.lines[0].baseline, 20);
    EXPECT_EQ(layout.lines[0].height, 25);
    EXPECT_EQ(layout.lines[1].top, 25);
    EXPECT_EQ(layout.lines[1].height, 12);
    // Empty paragraphs keep the height of their format, so blank lines show.
    EXPECT_EQ(layout.lines[2].height, 12);
    EXPECT_EQ(layout.height, 25 + 12 + 12);
    EXPECT_EQ(layout.width, 90); // "small " and "big"
}
