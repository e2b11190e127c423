// The text of an edit control with its selection, its length limit and its one level of
// undo. Positions are byte offsets into the text (Windows-1252, one byte a character); a line
// break is "\r\n" and counts as two characters, as callers of the control expect, but the
// caret never stands between its two bytes.
//
// Undo keeps one copy of the text and selection from before the last change; undoing swaps it
// with the current one, so a second undo redoes. Characters typed one after another at the
// caret make one change.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class EditBuffer {
public:
    enum class Insertion { Whole, Truncated }; // Truncated: the limit cut it short
    enum class Merge { NewChange, ContinueTyping };

    const std::string& Text() const { return m_text; }
    std::size_t Size() const { return m_text.size(); }

    std::size_t Anchor() const { return m_anchor; }
    std::size_t Caret() const { return m_caret; }
    std::size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::string_view SelectedText() const;

    // Replaces the whole text, puts the caret at 0 and forgets the undo copy; the limit does
    // not apply (it bounds what the user enters).
    void SetText(std::string_view text);
    // Both clamped to the text and moved off the middle of a line break.
    void Select(std::size_t anchor, std::size_t caret);

    std::size_t Limit() const { return m_limit; }
    void SetLimit(std::size_t limit) { m_limit = limit; }

    // Replaces the selection by as much of `text` as the limit leaves room for (never
    // splitting a line break); the caret ends after it. With `undoable` the text before is
    // kept for Undo.
    Insertion ReplaceSelection(std::string_view text, bool undoable, Merge merge = Merge::NewChange);
    // Removes the selection, or when there is none the character before (Backspace) or after
    // (Delete) the caret; false when nothing was removed.
    enum class Direction { Backward, Forward };
    bool Erase(Direction direction);

    bool CanUndo() const { return m_hasUndo; }
    bool Undo();
    void ForgetUndo();
    // The next typed character starts a new change.
    void EndTyping() { m_typing = false; }

    // Caret movement helpers: the neighbouring position, stepping over a line break whole.
    std::size_t PreviousPosition(std::size_t pos) const;
    std::size_t NextPosition(std::size_t pos) const;
    // Start of the word before `pos` and start of the next word after it (words are runs of
    // characters other than blanks, tabs and line breaks).
    std::size_t PreviousWordStart(std::size_t pos) const;
    std::size_t NextWordStart(std::size_t pos) const;
    // The run of word characters (or of blanks) around `pos`, for a double click.
    void WordAt(std::size_t pos, std::size_t& start, std::size_t& end) const;

private:
    std::size_t Clamped(std::size_t pos) const;
    void KeepForUndo();

    std::string m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    std::size_t m_limit = 30000;

    bool m_hasUndo = false;
    std::string m_undoText;
    std::size_t m_undoAnchor = 0;
    std::size_t m_undoCaret = 0;
    bool m_typing = false; // the last change was typing that ended at the caret
};
