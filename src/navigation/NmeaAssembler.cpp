#include "src/navigation/NmeaAssembler.h"

#include <cassert>
#include <cstdio>

namespace NVS {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The first six characters ("$GPRMC") of the sentence in the buffer.
std::string_view Head(const char* buffer, int length) {
    return std::string_view(buffer, static_cast<std::size_t>(length < 6 ? length : 6));
}
} // namespace

void TNmeaAssembler::AssertState() const {
    assert(m_index >= 0 && m_index <= kMaxSentence);
    assert(!m_inSentence || (m_index >= 1 && m_buffer[0] == '$'));
    assert(m_starIndex < m_index);
}

TNmeaAssembler::Result TNmeaAssembler::PutChar(BYTE byte, TNmeaSentence& out) {
    char c = static_cast<char>(byte & 0x7F);
    if (!m_inSentence) {
        if (c != '$')
            return NONE;
        m_inSentence = true;
        m_buffer[0] = '$';
        m_index = 1;
        m_starIndex = -1;
        m_checksum = 0;
        AssertState();
        return NONE;
    }
    // A line feed inside a sentence ends it too: recordings saved with bare line feeds would
    // otherwise be nothing but overflows. With CR LF the CR has ended it already.
    if (c == '\r' || c == '\n')
        return Finish(out);
    if (m_index >= kMaxSentence) {
        m_inSentence = false;
        out.kind = TNmeaInputKind::Overflow;
        out.SetText(Head(m_buffer, m_index));
        m_index = 0;
        return OVERFLOW;
    }
    m_buffer[m_index] = c;
    if (c == '*' && m_starIndex < 0)
        m_starIndex = m_index;
    else if (m_starIndex < 0)
        m_checksum ^= static_cast<BYTE>(c);
    ++m_index;
    AssertState();
    return NONE;
}

TNmeaAssembler::Result TNmeaAssembler::Finish(TNmeaSentence& out) {
    int length = m_index;
    m_inSentence = false;
    m_index = 0;
    if (m_starIndex < 0) {
        out.kind = TNmeaInputKind::Sentence;
        out.SetText(std::string_view(m_buffer, static_cast<std::size_t>(length)));
        return COMPLETE;
    }
    int received = length - m_starIndex - 1;
    const char* digits = m_buffer + m_starIndex + 1;
    int high = received == 2 ? HexDigit(digits[0]) : -1;
    int low = received == 2 ? HexDigit(digits[1]) : -1;
    if (high >= 0 && low >= 0 && (high << 4 | low) == m_checksum) {
        out.kind = TNmeaInputKind::Sentence;
        out.SetText(std::string_view(m_buffer, static_cast<std::size_t>(m_starIndex)));
        return COMPLETE;
    }
    // No valid checksum after the "*": refused, with what was received for the report.
    char text[40];
    int shown = received < 0 ? 0 : received > 2 ? 2 : received;
    std::string_view head = Head(m_buffer, m_starIndex);
    std::snprintf(text, sizeof text, "%.*s,%.*s,%X", static_cast<int>(head.size()), head.data(), shown,
                  digits, static_cast<unsigned>(m_checksum));
    out.kind = TNmeaInputKind::ChecksumError;
    out.SetText(text);
    return CHECKSUM;
}

} // namespace NVS
