/*
 * Holds the table of rich text words and the functions that join them with text. AppendRtfRun
 * copies what it gets, while EscapeRtfText turns chart bytes into literal text and WrapRtfText
 * escapes line by line as it breaks. Wrapping has to see the unescaped text, since its widths
 * count chart characters and not the longer escapes.
 */
#include "src/zev/ObjectInfoRtf.h"

#include <cctype>

// The entries are found by position and must keep the order of ERtfToken. The blank that ends a
// control word is part of the syntax: without it, following letters or digits would be read as
// part of the word.
const char* const RtfTokens[RtfTokenCount] = {
    "{\\rtf1\\ansi\\deff4\\deftab720",
    "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern Courier New;}{\\f2\\fmodern MS LineDraw;}"
    "{\\f3\\fswiss\\fprq2 Arial;}}",
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red255\\green255\\blue0;"
    "\\red0\\green0\\blue255;}",
    "\\pard ",
    "\\par ",
    "\\plain ",
    "\\b ",
    "\\i ",
    "\\ul ",
    "\\f3 ",
    "\\fs20 ",
    "\\tab ",
    "\\tx852\\tx1704\\tx2840\\tx3976\\tx4828\\tx5680 ",
    "\\tx284\\tx1420\\tx2130 ",
    "\\tx568\\tx1846\\tx2982\\tx4260 ",
    "\\li284 ",
    "\\cf0 ",
    "\\cf1 ",
    "\\cf2 ",
    "\\cf3 ",
    "\\cf4 ",
};

void AppendRtfRun(std::string& out, unsigned flags, std::string_view prefix, const char* token, int font,
                  int points, std::string_view text) {
    if (flags & RunPar)
        out += RtfTokens[RtfPar];
    if (flags & RunPard)
        out += RtfTokens[RtfPard];
    // The prefix follows \pard, which would otherwise wipe out an indent or tab stops given in it.
    out += prefix;
    if (token)
        out += token;
    // \plain has to precede the font, size, bold and underline words because it resets them all.
    if (flags & RunPlain)
        out += RtfTokens[RtfPlain];
    out += "\\f" + std::to_string(font) + ' ';
    // \fs counts half points, so 10 points become \fs20.
    out += "\\fs" + std::to_string(2 * points) + ' ';
    if (flags & RunBold)
        out += RtfTokens[RtfBold];
    if (flags & RunUnderline)
        out += RtfTokens[RtfUnderline];
    out += text;
}

void EscapeRtfText(std::string_view text, std::string& out) {
    static constexpr char hex[] = "0123456789abcdef";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // Steps over the carriage return so that the pair yields one " - "; a carriage return
            // on its own is copied.
            i += c == '\r';
            out += " - ";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (byte >= 0x80) {
            out += "\\'";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
}

std::string EscapedRtfText(std::string_view text) {
    std::string out;
    EscapeRtfText(text, out);
    return out;
}

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void WrapRtfText(std::string& text, bool shortFirstLine) {
    size_t width = shortFirstLine ? ShortFirstLineWidth : WrapWidth;
    if (text.size() <= width) {
        text = EscapedRtfText(text);
        return;
    }
    std::string out;
    size_t start = 0;
    for (;;) {
        // Here more than width characters remain after start, so text[end] is inside the text.
        // With 100 characters, a first width of 60 and the next blank at 63, the first line takes
        // 0 to 62 and the other 36 form the last line.
        size_t end = start + width;
        if (text[end] != ' ') {
            end = text.find(' ', end);
            if (end == std::string::npos) {
                EscapeRtfText(std::string_view(text).substr(start), out);
                break;
            }
        }
        EscapeRtfText(std::string_view(text).substr(start, end - start), out);
        width = WrapWidth;
        while (end < text.size() && IsSpace(text[end]))
            ++end;
        if (end == text.size())
            break;
        out += RtfTokens[RtfPar];
        start = end;
        if (text.size() - start <= width) {
            EscapeRtfText(std::string_view(text).substr(start), out);
            break;
        }
    }
    text = std::move(out);
}
