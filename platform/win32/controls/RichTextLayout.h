// Lays a read rich-text document out in lines for a window of a given width: indents, tab
// stops, line breaks and word wrap, each piece in its own character format. Measuring is left
// to the caller, so the same layout serves the screen and the tests.
#pragma once

#include "platform/win32/controls/RtfReader.h"

#include <string>
#include <vector>

// What the layout needs to know of the fonts, in device pixels.
class RichTextMeasure {
public:
    virtual ~RichTextMeasure() = default;
    virtual int TextWidth(const RtfCharFormat& format, std::string_view text) = 0;
    virtual int Ascent(const RtfCharFormat& format) = 0;
    virtual int Descent(const RtfCharFormat& format) = 0;
};

struct RichTextPiece {
    int x = 0; // left edge, from the left of the text area
    std::string text;
    RtfCharFormat format;
};

struct RichTextLine {
    int top = 0; // from the top of the document
    int height = 0;
    int baseline = 0; // from the line's top
    int width = 0;    // right edge of the last piece
    std::vector<RichTextPiece> pieces;
};

struct RichTextLayout {
    std::vector<RichTextLine> lines;
    int height = 0; // of the whole document
    int width = 0;  // of the widest line
};

// `wrapWidth` <= 0 lays every line out at full length (no word wrap). Twips are turned into
// pixels at `pixelsPerInch`.
RichTextLayout LayOutRichText(const RtfDocument& document, RichTextMeasure& measure, int wrapWidth,
                              int pixelsPerInch);
