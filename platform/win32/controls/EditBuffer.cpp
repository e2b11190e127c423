/*
 * Edits one text string with its anchor and caret, and holds one saved copy for undo. Positions
 * given by callers pass through Clamped before they index the text. An undoable change calls
 * KeepForUndo before it touches the text, then collapses the selection to one position. The
 * m_typing flag joins consecutive typed insertions; erasing, undoing and selecting clear it.
 */
#include "platform/win32/controls/EditBuffer.h"

#include <algorithm>

namespace {

bool IsWordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

} // namespace

std::string_view EditBuffer::SelectedText() const {
    return std::string_view(m_text).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

std::size_t EditBuffer::Clamped(std::size_t pos) const {
    pos = std::min(pos, m_text.size());
    // An offset between the two bytes of a line break moves back before it: in "a\r\nb", 2 becomes
    // 1.
    if (pos > 0 && pos < m_text.size() && m_text[pos - 1] == '\r' && m_text[pos] == '\n')
        --pos;
    return pos;
}

void EditBuffer::SetText(std::string_view text) {
    m_text.assign(text);
    m_anchor = m_caret = 0;
    ForgetUndo();
}

void EditBuffer::Select(std::size_t anchor, std::size_t caret) {
    m_anchor = Clamped(anchor);
    m_caret = Clamped(caret);
    m_typing = false;
}

void EditBuffer::KeepForUndo() {
    m_undoText = m_text;
    m_undoAnchor = m_anchor;
    m_undoCaret = m_caret;
    m_hasUndo = true;
}

EditBuffer::Insertion EditBuffer::ReplaceSelection(std::string_view text, bool undoable, Merge merge) {
    std::size_t start = SelectionStart();
    std::size_t end = SelectionEnd();
    std::size_t kept = m_text.size() - (end - start);
    // SetText may leave more text than the limit; the room is then 0, where a plain subtraction
    // would wrap round.
    std::size_t room = kept < m_limit ? m_limit - kept : 0;
    Insertion result = Insertion::Whole;
    if (text.size() > room) {
        text = text.substr(0, room);
        // The cut may fall inside a line break: with room for 3, "ab\r\ncd" becomes "ab\r", then
        // "ab".
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        result = Insertion::Truncated;
    }
    if (text.empty() && start == end)
        return result;
    // Typing over a selection starts a new change, because the undo copy must hold the text being
    // replaced. Later characters keep the copy taken before the first.
    bool continues = merge == Merge::ContinueTyping && m_typing && start == end;
    if (undoable && !continues)
        KeepForUndo();
    m_text.replace(start, end - start, text);
    m_anchor = m_caret = start + text.size();
    m_typing = merge == Merge::ContinueTyping;
    return result;
}

bool EditBuffer::Erase(Direction direction) {
    if (!HasSelection()) {
        std::size_t other = direction == Direction::Backward ? PreviousPosition(m_caret) : NextPosition(m_caret);
        if (other == m_caret)
            return false;
        // Selecting the neighbour lets both cases share the removal below. KeepForUndo records
        // that selection, so Undo brings the character back selected.
        m_anchor = other;
    }
    KeepForUndo();
    std::size_t start = SelectionStart();
    m_text.erase(start, SelectionEnd() - start);
    m_anchor = m_caret = start;
    m_typing = false;
    return true;
}

bool EditBuffer::Undo() {
    if (!m_hasUndo)
        return false;
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    m_typing = false;
    return true;
}

void EditBuffer::ForgetUndo() {
    m_hasUndo = false;
    m_undoText.clear();
    m_typing = false;
}

std::size_t EditBuffer::PreviousPosition(std::size_t pos) const {
    pos = Clamped(pos);
    if (pos == 0)
        return 0;
    if (pos >= 2 && m_text[pos - 2] == '\r' && m_text[pos - 1] == '\n')
        return pos - 2;
    return pos - 1;
}

std::size_t EditBuffer::NextPosition(std::size_t pos) const {
    pos = Clamped(pos);
    if (pos >= m_text.size())
        return m_text.size();
    if (m_text[pos] == '\r' && pos + 1 < m_text.size() && m_text[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

std::size_t EditBuffer::PreviousWordStart(std::size_t pos) const {
    pos = Clamped(pos);
    while (pos > 0 && !IsWordChar(m_text[pos - 1]))
        --pos;
    while (pos > 0 && IsWordChar(m_text[pos - 1]))
        --pos;
    return pos;
}

std::size_t EditBuffer::NextWordStart(std::size_t pos) const {
    pos = Clamped(pos);
    std::size_t size = m_text.size();
    // A line break is a stop of its own, and the blank loop below halts at one: "ab  \r\ncd" goes
    // from 0 to 4, then to 6.
    if (pos < size && (m_text[pos] == '\r' || m_text[pos] == '\n'))
        return NextPosition(pos);
    while (pos < size && IsWordChar(m_text[pos]))
        ++pos;
    while (pos < size && (m_text[pos] == ' ' || m_text[pos] == '\t'))
        ++pos;
    return pos;
}

void EditBuffer::WordAt(std::size_t pos, std::size_t& start, std::size_t& end) const {
    pos = Clamped(pos);
    std::size_t size = m_text.size();
    // At the end of the text there is no character to test, so the word ending there is taken: in
    // "ab cd", 5 gives 3 to 5.
    if (pos == size && pos > 0 && IsWordChar(m_text[pos - 1]))
        --pos;
    start = end = pos;
    if (pos >= size || m_text[pos] == '\r' || m_text[pos] == '\n')
        return;
    bool word = IsWordChar(m_text[pos]);
    auto same = [&](char c) { return word ? IsWordChar(c) : (c == ' ' || c == '\t'); };
    while (start > 0 && same(m_text[start - 1]))
        --start;
    while (end < size && same(m_text[end]))
        ++end;
}
