// The reader of the rich text the system writes: \rtf1 \ansi \deff \deftab, the font and colour
// tables, \pard \plain \par \line \tab, \b \i \ul (with a 0 to end them), \f \fs \cf, \tx tab
// stops, \li and \fi indents, \'hh escapes and the escaped \\ \{ \}. Unknown control words are
// skipped, and so are groups starting \* and the destinations that hold no text. The reader
// never fails: broken input gives what could be read of it.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

struct RtfCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = 0;          // number in the font table
    int sizeHalfPoints = 24;
    int colour = 0;        // index in the colour table; 0 is the default (automatic) colour
    bool operator==(const RtfCharFormat&) const = default;
};

struct RtfRun {
    std::string text; // '\t' for tabs, '\n' for line breaks inside the paragraph
    RtfCharFormat format;
};

struct RtfParagraph {
    int leftIndentTwips = 0;
    int firstIndentTwips = 0; // relative to the left indent; may be negative
    std::vector<int> tabStopsTwips;
    std::vector<RtfRun> runs;
};

struct RtfFont {
    int number = 0;
    std::string name;
};

struct RtfDocument {
    std::vector<RtfFont> fonts;
    std::vector<COLORREF> colours; // entry 0 is the automatic colour
    int defaultFont = 0;
    int defaultTabTwips = 720;
    std::vector<RtfParagraph> paragraphs;

    // The face of a font number, or empty.
    std::string FontName(int number) const;
};

RtfDocument ReadRtf(std::string_view text);
