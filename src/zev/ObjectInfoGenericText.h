// The generic description of a chart object: its printed name as a bold underlined header,
// then one "label : value" line per attribute, values word-wrapped.
#pragma once

#include <string>

class TGdbObject;

// Labels shorter than this keep their value on their own line (wrapped to the shorter first
// line); longer ones put the value on the next line.
constexpr size_t SameLineLabelLimit = 30;

// Appends the object's text to attributes, after a paragraph break when asked; a damaged
// object (no printed description) gets "Sorry, but the object is wrong". Returns whether
// attributes holds text.
bool FillGenericInfo(const TGdbObject& object, bool startWithParagraph, std::string& attributes);
