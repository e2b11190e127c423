/*
 * Plain functions without shared state that read chart strings and map light codes to words.
 * Character tests are limited to ASCII, so accented bytes count as neither letters nor white
 * space. ParseListNumber reports through its return value and two outputs, which the caller has to
 * initialise.
 */
#include "src/zev/ObjectInfoTextHelpers.h"

#include "src/zev/ObjectInfoRtf.h"

#include <cctype>
#include <cstring>

namespace {

// Character classes of the C locale on the unsigned byte: bytes from 0x80 are none of these.
bool IsLetter(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && std::isalpha(byte);
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && std::isspace(byte);
}

// Indexed by code minus one, so code 25 gives "Q+LFl". Seven bytes hold the longest entries of six
// characters and their terminator.
constexpr char LightCharacteristics[27][7] = {
    "F",     "Fl",     "LFl",    "Q",     "VQ",     "UQ",  "Iso", "Oc", "IQ",
    "IVQ",   "IUQ",    "M0(K)",  "FFl",   "Fl/LFl", "Oc/Fl", "F/LFl", "Oc/Al", "LFl/Al",
    "Fl/Al", "Al",     "F",      "F",     "F",      "F",   "Q+LFl", "VQ+LFl", "UQ+LFl",
};

}  // namespace

const char* ParseListNumber(const char* text, char (&number)[ListNumberBufferSize], int& prefixLength) {
    if (!text || !*text)
        return nullptr;
    const char* marker = std::strstr(text, "LL#");
    if (!marker)
        return text;
    // Set before the number is examined, so the caller can still use the text in front of the
    // marker when the number proves unusable.
    prefixLength = static_cast<int>(marker - text);
    const char* p = marker + 3;
    while (*p && !IsLetter(*p))
        ++p;
    if (!*p)
        return nullptr;
    const char* first = p;
    while (*p && !IsDigit(*p))
        ++p;
    if (!*p)
        return nullptr;
    // Punctuation does not end the number: "LL# A 1234.5b Racon" gives "A 1234.5b" and returns
    // "Racon".
    while (*p && !IsLetter(*p) && !IsSpace(*p))
        ++p;
    // Bounds the copy below: 16 characters, one closing letter and the terminator fill the 18
    // bytes of the buffer.
    if (p - first > ListNumberMax)
        return nullptr;
    if (IsLetter(*p))
        ++p;
    auto length = static_cast<size_t>(p - first);
    std::memcpy(number, first, length);
    number[length] = '\0';
    while (IsSpace(*p))
        ++p;
    return *p ? p : nullptr;
}

void ReplaceLineBreaks(const char* source, std::string& out) {
    for (const char* p = source; *p; ++p) {
        if (p[0] == '\n' || (p[0] == '\r' && p[1] == '\n')) {
            out += " - ";
            p += p[0] == '\r';
        } else {
            out += *p;
        }
    }
}

// The words index the colour table of the document header: code 3 gives \cf1, which is red there,
// and an unlisted code gives black.
const char* LightColourToken(unsigned colourCode) {
    switch (colourCode) {
    case 1:
    case 6:
    case 9:
        return RtfTokens[RtfColour3];
    case 3:
    case 10:
        return RtfTokens[RtfColour1];
    case 4:
        return RtfTokens[RtfColour2];
    case 5:
        return RtfTokens[RtfColour4];
    default:
        return RtfTokens[RtfColour0];
    }
}

const char* LightCharacteristicText(int code) {
    if (code < 1 || code > 27)
        return nullptr;
    return LightCharacteristics[code - 1];
}
