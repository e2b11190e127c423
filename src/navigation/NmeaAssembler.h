// Assembles NMEA 0183 sentences from a channel's bytes and checks their checksums.
//
// States: outside a sentence (only "$" matters, which starts one); inside before "*" (each
// character is XORed into the checksum); inside after "*". A carriage return (or a bare line
// feed, as in recordings saved on other systems) ends a sentence:
// with a "*" it is accepted only when exactly two hex digits follow the "*" and they equal the
// checksum, and it is handed on cut at the "*"; a sentence without "*" is handed on unchecked.
// A sentence holds at most 82 characters from "$" to the character before the carriage
// return; one more makes an overflow, and the rest of the line is ignored up to the next "$".
#pragma once

#include "src/navigation/NmeaSentence.h"

namespace NVS {

class TNmeaAssembler {
public:
    enum Result : int { NONE = 0, CHECKSUM = 1, OVERFLOW = 2, COMPLETE = 3 };

    // Feeds one byte. COMPLETE, CHECKSUM and OVERFLOW fill `out` (kind and text; tick and
    // channel are the caller's).
    Result PutChar(BYTE byte, TNmeaSentence& out);

    static constexpr int kMaxSentence = 82;

private:
    Result Finish(TNmeaSentence& out);
    void AssertState() const;

    char m_buffer[84] = {};
    int m_index = 0;
    int m_starIndex = -1;
    bool m_inSentence = false;
    BYTE m_checksum = 0;
};

} // namespace NVS
