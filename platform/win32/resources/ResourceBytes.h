// Little-endian writing and bounds-checked reading of the binary resource layouts (dialog and
// menu templates, accelerator tables, string tables, version blocks). Texts of the system are
// 8-bit; the layouts store them as 16-bit characters, one per byte (code points 0-255).
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A resource name or class slot: an ordinal or a text (the "sz_Or_Ord" field of templates).
struct ResourceOrdinalOrText {
    std::optional<WORD> ordinal;
    std::string text;
    bool IsEmpty() const { return !ordinal && text.empty(); }
};

class ResourceWriter {
public:
    void Byte(std::uint8_t value) { m_bytes.push_back(value); }
    void Word(WORD value);
    void Dword(DWORD value);
    void Short(short value) { Word(static_cast<WORD>(value)); }
    // The text as 16-bit characters with a terminating zero.
    void WideText(std::string_view text);
    // 0x0000 for none, 0xFFFF and the ordinal, or the text.
    void OrdinalOrText(const ResourceOrdinalOrText& value);
    void AlignTo(std::size_t boundary);
    std::size_t Size() const { return m_bytes.size(); }
    // Overwrites a word already written (lengths known only after their contents).
    void PatchWord(std::size_t offset, WORD value);
    std::vector<std::uint8_t> Release() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads stop at the end: every read past it fails and leaves the reader failed.
class ResourceReader {
public:
    explicit ResourceReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool Word(WORD& value);
    bool Dword(DWORD& value);
    bool Short(short& value);
    bool Byte(std::uint8_t& value);
    bool WideText(std::string& text);
    bool OrdinalOrText(ResourceOrdinalOrText& value);
    bool Skip(std::size_t count);
    bool AlignTo(std::size_t boundary);
    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_bytes.size() - m_offset; }
    bool Failed() const { return m_failed; }

private:
    bool Take(std::size_t count, const std::uint8_t*& at);
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
    bool m_failed = false;
};

// Texts of the system to and from 16-bit characters (code points above 255 read as '?').
std::u16string WidenText(std::string_view text);
std::string NarrowText(std::u16string_view text);
