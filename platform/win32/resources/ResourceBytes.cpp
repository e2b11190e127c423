/*
 * Encodes and decodes the primitive fields that resource layouts are made of. The writer appends
 * to one growing buffer; the reader walks a borrowed span, with Take as the bounds check behind
 * its field reads. After a failed read the later ones fail too, so callers may read several fields
 * and check once.
 */
#include "platform/win32/resources/ResourceBytes.h"

// Bytes are split by hand, low byte first, so the result does not depend on the host: 0x1234
// becomes 34 12.
void ResourceWriter::Word(WORD value) {
    m_bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ResourceWriter::Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
}

void ResourceWriter::WideText(std::string_view text) {
    // The cast through an unsigned byte stops sign extension: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (char c : text)
        Word(static_cast<std::uint8_t>(c));
    Word(0);
}

void ResourceWriter::OrdinalOrText(const ResourceOrdinalOrText& value) {
    if (value.ordinal) {
        Word(0xFFFF);
        Word(*value.ordinal);
    } else {
        WideText(value.text);
    }
}

// Alignment counts from the start of the buffer, and the boundary must not be zero.
void ResourceWriter::AlignTo(std::size_t boundary) {
    while (m_bytes.size() % boundary)
        m_bytes.push_back(0);
}

// The offset must lie within bytes already written; otherwise at() throws.
void ResourceWriter::PatchWord(std::size_t offset, WORD value) {
    m_bytes.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    m_bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

bool ResourceReader::Take(std::size_t count, const std::uint8_t*& at) {
    // Comparing with what remains, rather than adding to the offset, cannot overflow for a huge
    // count. A refused read leaves the offset where it was.
    if (m_failed || count > Remaining()) {
        m_failed = true;
        return false;
    }
    at = m_bytes.data() + m_offset;
    m_offset += count;
    return true;
}

bool ResourceReader::Word(WORD& value) {
    const std::uint8_t* at = nullptr;
    if (!Take(2, at))
        return false;
    value = static_cast<WORD>(at[0] | (at[1] << 8));
    return true;
}

bool ResourceReader::Dword(DWORD& value) {
    WORD low = 0, high = 0;
    if (!Word(low) || !Word(high))
        return false;
    value = low | (static_cast<DWORD>(high) << 16);
    return true;
}

bool ResourceReader::Short(short& value) {
    WORD word = 0;
    if (!Word(word))
        return false;
    value = static_cast<short>(word);
    return true;
}

bool ResourceReader::Byte(std::uint8_t& value) {
    const std::uint8_t* at = nullptr;
    if (!Take(1, at))
        return false;
    value = *at;
    return true;
}

// On failure the text keeps the characters read before the end.
bool ResourceReader::WideText(std::string& text) {
    text.clear();
    for (;;) {
        WORD c = 0;
        if (!Word(c))
            return false;
        if (c == 0)
            return true;
        text.push_back(c < 256 ? static_cast<char>(c) : '?');
    }
}

bool ResourceReader::OrdinalOrText(ResourceOrdinalOrText& value) {
    value = {};
    WORD first = 0;
    if (!Word(first))
        return false;
    if (first == 0)
        return true;
    if (first == 0xFFFF) {
        WORD ordinal = 0;
        if (!Word(ordinal))
            return false;
        value.ordinal = ordinal;
        return true;
    }
    // The first word was already a character, so the reader steps back for WideText to read it
    // again.
    m_offset -= 2;
    return WideText(value.text);
}

bool ResourceReader::Skip(std::size_t count) {
    const std::uint8_t* at = nullptr;
    return Take(count, at);
}

bool ResourceReader::AlignTo(std::size_t boundary) {
    // The outer modulo makes an aligned offset need no padding: with boundary 4, offset 6 gives 2
    // and offset 8 gives 0.
    std::size_t pad = (boundary - m_offset % boundary) % boundary;
    // Padding may be missing at the very end of a resource.
    if (pad > Remaining()) {
        m_offset = m_bytes.size();
        return true;
    }
    return Skip(pad);
}

std::u16string WidenText(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(c)));
    return wide;
}

std::string NarrowText(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text)
        narrow.push_back(c < 256 ? static_cast<char>(c) : '?');
    return narrow;
}
