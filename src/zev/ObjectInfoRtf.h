// The rich text pieces the chart object descriptions are made of, and the helpers that put a
// run of formatting and text together. Every text that comes from the chart goes through
// EscapeRtfText (WrapRtfText escapes the lines it makes), so that a backslash or brace in a
// cell's name or note can never add control words or groups to a description.
#pragma once

#include <string>
#include <string_view>

// Indexes into RtfTokens.
enum ERtfToken : int {
    RtfHeader,
    RtfFontTable,
    RtfColourTable,
    RtfPard,
    RtfPar,
    RtfPlain,
    RtfBold,
    RtfItalic,
    RtfUnderline,
    RtfArial,
    RtfSize10,
    RtfTab,
    RtfStructureTabs,
    RtfLightTabs,
    RtfStructureHeadingTabs,
    RtfIndent,
    RtfColour0,
    RtfColour1,
    RtfColour2,
    RtfColour3,
    RtfColour4,
    RtfTokenCount
};

extern const char* const RtfTokens[RtfTokenCount];

// What AppendRtfRun writes before the font words and after them.
enum ERtfRunFlags : unsigned {
    RunNone = 0,
    RunPar = 1u << 0,
    RunPard = 1u << 1,
    RunPlain = 1u << 2,
    RunBold = 1u << 3,
    RunUnderline = 1u << 4,
};

// Appends "\par ", "\pard " (as flagged), the prefix, the token (when not null), "\plain "
// (as flagged), "\f<font> \fs<2*points> ", "\b ", "\ul " (as flagged) and the text. Prefix,
// token and text are copied as they are: chart texts must be escaped by the caller.
void AppendRtfRun(std::string& out, unsigned flags, std::string_view prefix, const char* token, int font,
                  int points, std::string_view text);

// Appends the text with "\", "{" and "}" escaped and every byte from 0x80 written as \'hh. A
// line break (the engine separates a list's texts by line feeds) becomes " - ", which rich
// text would otherwise drop, running the list's words together.
void EscapeRtfText(std::string_view text, std::string& out);
[[nodiscard]] std::string EscapedRtfText(std::string_view text);

// The wrap width of value texts, in characters; a first line that follows a label is shorter.
constexpr int WrapWidth = 70;
constexpr int ShortFirstLineWidth = 60;

// Word-wraps a chart text: a text of at most the first line's width stays one line; otherwise
// each line runs to the first blank at or after the width (a word is never split), white space
// between lines is dropped and the lines are joined by "\par ", with none at the end. Each
// line is escaped.
void WrapRtfText(std::string& text, bool shortFirstLine);
