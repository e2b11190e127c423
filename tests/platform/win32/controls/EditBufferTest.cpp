/*
 * Tests the text model of the edit control and its line layout, both without a window. The buffer
 * cases set text, limit and selection, then insert, move or undo and compare the text or
 * positions. The layout cases use a fixed character width, so each line's start and length can be
 * worked out by hand.
 */
#include "platform/win32/controls/EditBuffer.h"
#include "platform/win32/controls/EditLayout.h"

#include <gtest/gtest.h>

TEST(EditBuffer, TheLimitCutsInsertionsButNeverALineBreak) {
    struct Case {
        const char* name;
        const char* initial;
        // The selected characters count as room, since they are replaced: "abc" with all three
        // selected and a limit of 3 takes "xyz" whole. A line break needs room for both
        // characters: "a" with a limit of 2 has room for one, so nothing of "\r\nb" goes in.
        std::size_t selStart, selEnd, limit;
        const char* insert;
        const char* text;
        EditBuffer::Insertion result;
    } cases[] = {
        {"room enough", "ab", 2, 2, 5, "cd", "abcd", EditBuffer::Insertion::Whole},
        {"cut to the room", "ab", 2, 2, 3, "cd", "abc", EditBuffer::Insertion::Truncated},
        {"a selection makes room", "abc", 0, 3, 3, "xyz", "xyz", EditBuffer::Insertion::Whole},
        {"full already", "abc", 3, 3, 3, "d", "abc", EditBuffer::Insertion::Truncated},
        {"half a line break is dropped", "a", 1, 1, 2, "\r\nb", "a", EditBuffer::Insertion::Truncated},
        {"over the limit from the program", "abcdef", 6, 6, 3, "g", "abcdef", EditBuffer::Insertion::Truncated},
    };
    for (const auto& c : cases) {
        EditBuffer buffer;
        buffer.SetText(c.initial);
        // Setting a limit below the present length does not shorten the text; "abcdef" stays under
        // a limit of 3 but takes nothing more.
        buffer.SetLimit(c.limit);
        buffer.Select(c.selStart, c.selEnd);
        EXPECT_EQ(buffer.ReplaceSelection(c.insert, true), c.result) << c.name;
        EXPECT_EQ(buffer.Text(), c.text) << c.name;
    }
}

TEST(EditBuffer, CaretStepsOverLineBreaksAndWords) {
    EditBuffer buffer;
    buffer.SetText("ab\r\ncd  ef");
    // The line break takes positions 2 and 3, "cd" starts at 4, the blanks are 6 and 7, and "ef"
    // is 8 to 10.
    EXPECT_EQ(buffer.NextPosition(2), 4u);
    EXPECT_EQ(buffer.PreviousPosition(4), 2u);
    buffer.Select(3, 3);
    EXPECT_EQ(buffer.Caret(), 2u) << "never between \\r and \\n";
    EXPECT_EQ(buffer.NextWordStart(4), 8u);
    EXPECT_EQ(buffer.PreviousWordStart(8), 4u);
    EXPECT_EQ(buffer.PreviousWordStart(4), 0u);
    std::size_t start = 0;
    std::size_t end = 0;
    // The end is one past the last character of the word.
    buffer.WordAt(9, start, end);
    EXPECT_EQ(start, 8u);
    EXPECT_EQ(end, 10u);
    buffer.WordAt(6, start, end);
    EXPECT_EQ(start, 6u) << "a double click on blanks takes the blanks";
    EXPECT_EQ(end, 8u);
}

TEST(EditBuffer, UndoIsOneLevelAndTypingIsOneChange) {
    EditBuffer buffer;
    buffer.SetText("x");
    // Text set by the program leaves nothing to undo.
    EXPECT_FALSE(buffer.CanUndo());
    buffer.Select(1, 1);
    for (char c : std::string("abc"))
        buffer.ReplaceSelection(std::string(1, c), true, EditBuffer::Merge::ContinueTyping);
    EXPECT_EQ(buffer.Text(), "xabc");
    // An erase is a change of its own, apart from the typed run before it.
    buffer.Erase(EditBuffer::Direction::Backward);
    EXPECT_EQ(buffer.Text(), "xab");
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.Text(), "xabc") << "only the last change is undone";
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.Text(), "xab") << "undoing the undo redoes";

    buffer.Select(0, 0);
    buffer.ReplaceSelection("1", true, EditBuffer::Merge::ContinueTyping);
    // Had the two insertions merged, the undo below would take both and leave "xab".
    buffer.Select(buffer.Size(), buffer.Size());
    buffer.ReplaceSelection("2", true, EditBuffer::Merge::ContinueTyping);
    buffer.Undo();
    EXPECT_EQ(buffer.Text(), "1xab") << "a caret move ends the typed run";
}

TEST(EditLayout, HardBreaksAndWrapsAtBlanks) {
    // Every character 10 pixels wide.
    EditMeasure measure = [](std::string_view piece) { return static_cast<int>(piece.size()) * 10; };
    struct Case {
        const char* name;
        const char* text;
        // With width 0 the cases break at "\r\n" alone, and those two characters belong to no
        // line. A blank at a wrap stays on the upper line even past the width: "aaaa   bb" at 40
        // pixels gives a first line of 7 characters.
        int width;
        std::vector<std::pair<std::size_t, std::size_t>> lines; // start, length
    } cases[] = {
        {"empty", "", 100, {{0, 0}}},
        {"hard breaks", "ab\r\n\r\ncd", 0, {{0, 2}, {4, 0}, {6, 2}}},
        {"trailing break", "ab\r\n", 0, {{0, 2}, {4, 0}}},
        {"wrap at the blank", "aaa bbb", 50, {{0, 4}, {4, 3}}},
        {"blanks hang at the break", "aaaa   bb", 40, {{0, 7}, {7, 2}}},
        {"a long word breaks where it must", "abcdefgh", 30, {{0, 3}, {3, 3}, {6, 2}}},
        {"wrap then hard break", "aa bb\r\ncc", 30, {{0, 3}, {3, 2}, {7, 2}}},
    };
    for (const auto& c : cases) {
        auto lines = LayOutEditLines(c.text, c.width, measure);
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const auto& line : lines)
            got.emplace_back(line.start, line.length);
        EXPECT_EQ(got, c.lines) << c.name;
    }
    auto lines = LayOutEditLines("aaa bbb", 50, measure);
    EXPECT_EQ(EditLineOf(lines, 3), 0u);
    EXPECT_EQ(EditLineOf(lines, 4), 1u) << "the wrap point starts the lower line";
    EXPECT_EQ(EditPositionAtX("aaa bbb", lines[1], 14, measure), 5u);
    EXPECT_EQ(EditPositionAtX("aaa bbb", lines[1], 16, measure), 6u);
    EXPECT_EQ(EditPositionAtX("aaa bbb", lines[1], 500, measure), 7u);
}
