// The pieces the expected descriptions are written in, named after the runs they are.
#pragma once

#include "src/zev/ObjectInfoRtf.h"

#include <string>

namespace infotext {

inline std::string Frame() {
    return std::string(RtfTokens[RtfHeader]) + RtfTokens[RtfFontTable] + RtfTokens[RtfColourTable];
}
// A plain label starting a paragraph, and a bold value on its line or on a new one.
inline std::string Label(const std::string& text) { return "\\par \\pard \\plain \\f3 \\fs20 " + text; }
inline std::string Value(const std::string& text) { return "\\plain \\f3 \\fs20 \\b " + text; }
inline std::string ParValue(const std::string& text) { return "\\par \\plain \\f3 \\fs20 \\b " + text; }
inline std::string Line(const std::string& label, const std::string& value) { return Label(label) + Value(value); }
inline std::string Header(const std::string& name) { return "\\pard \\f3 \\fs20 \\b \\ul " + name + " : "; }
inline std::string Title(const std::string& indent, const std::string& title) {
    return "\\pard " + indent + "\\f3 \\fs20 \\b \\ul " + title;
}

}  // namespace infotext
