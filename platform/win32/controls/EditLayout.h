// The lines of an edit control's text: hard lines end at "\r\n"; with wrapping a line too
// wide for the format rectangle breaks after its last blank that fits (or, for one long
// word, after its last character that fits). Widths come from the caller, in pixels.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

struct EditLine {
    std::size_t start = 0;  // offset of its first character
    std::size_t length = 0; // characters shown, without the line break
    std::size_t next = 0;   // offset of the next line's first character
};

// Pixel width of a piece of a line.
using EditMeasure = std::function<int(std::string_view)>;

// Never empty: an empty text has one empty line. `wrapWidth` <= 0 turns wrapping off.
std::vector<EditLine> LayOutEditLines(std::string_view text, int wrapWidth, const EditMeasure& measure);

// The line holding `pos`; a position at a wrap point belongs to the line it starts.
std::size_t EditLineOf(const std::vector<EditLine>& lines, std::size_t pos);

// The position in `line` nearest to `x` pixels from the line's start.
std::size_t EditPositionAtX(std::string_view text, const EditLine& line, int x, const EditMeasure& measure);
