// One unit of NMEA input as it travels from a channel's reader to the navigation thread: a
// received sentence, or one of the reader's own error reports. The kind travels beside the
// text, so that no received text can pass for an error report.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstring>
#include <string_view>

namespace NVS {

enum class TNmeaInputKind : BYTE {
    Sentence,      // text: the sentence from "$", without its checksum part
    Timeout,       // the channel delivered nothing for its read time-out; text empty
    ChecksumError, // text: the first six characters, the two received checksum characters, the computed
                   // checksum
    Overflow,      // text: the first six characters of a sentence without carriage return in time
};

struct TNmeaSentence {
    DWORD tick = 0;    // reception tick
    DWORD channel = 0; // 0..15
    TNmeaInputKind kind = TNmeaInputKind::Sentence;
    char text[84] = {}; // zero-terminated; the last byte is always 0

    void SetText(std::string_view value) {
        std::size_t n = value.size() < sizeof text - 1 ? value.size() : sizeof text - 1;
        std::memcpy(text, value.data(), n);
        std::memset(text + n, 0, sizeof text - n);
    }
    std::string_view Text() const { return std::string_view(text, strnlen(text, sizeof text)); }
};

} // namespace NVS
