// Styled lines: a base record drawn along the whole line, then element records laid along it
// one after the other, repeating. Each element record is 16 bytes:
//
//   byte 0      kind: 1 line, 3 text
//   byte 4      line: 1; text: the gap in pixels kept either side of the text
//   byte 5      chart colour
//   bytes 6-7   line: dash mask, bit i on = pixel i of a 16-pixel cycle drawn (0 = solid);
//               text: byte 6 the text's length, byte 7 = 1
//   bytes 8-9   line: length along the line in pixels (16-bit, little-endian)
//   bytes 10-11 line: width in pixels
//   bytes 8-15  text: the text's address (the text is not copied; it must outlive the call)
//
// Text elements are written upright in the remark font, centred on their place on the line.
#pragma once

#include "engine/pres/Forward.h"
#include "engine/map/Forward.h"

#include <array>
#include <cstdint>
#include <cstring>

struct TStyledLine {
    enum EKind : std::uint8_t { kLine = 1, kText = 3 };

    std::array<std::uint8_t, 16> bytes{};

    std::uint8_t kind() const { return bytes[0]; }
    std::uint8_t colour() const { return bytes[5]; }
    void setColour(std::uint8_t colour) { bytes[5] = colour; }
    std::uint16_t pattern() const { return static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8)); }
    std::uint16_t length() const { return static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8)); }
    void setLength(std::uint16_t length) {
        bytes[8] = static_cast<std::uint8_t>(length & 0xFF);
        bytes[9] = static_cast<std::uint8_t>(length >> 8);
    }
    std::uint16_t width() const { return static_cast<std::uint16_t>(bytes[10] | (bytes[11] << 8)); }
    std::uint8_t textGap() const { return bytes[4]; }
    std::uint8_t textLength() const { return bytes[6]; }
    const char* text() const {
        const char* text = nullptr;
        std::memcpy(&text, bytes.data() + 8, sizeof text);
        return text;
    }
    // Sets the text's address and its length byte.
    void setText(const char* text, std::uint8_t length) {
        std::memcpy(bytes.data() + 8, &text, sizeof text);
        bytes[6] = length;
    }
};
static_assert(sizeof(TStyledLine) == 16 && sizeof(const char*) <= 8);

struct TComplexLine {
    const TStyledLine* elements = nullptr;
    int count = 0;
    const TStyledLine* base = nullptr; // null: no base line
};

// Draws a line geometry (type 4; an area's parts when its type is set to 4 for the call) with
// the styled line. In XOR mode lines are drawn with the XOR pen and texts are left out.
void prComplexLine(TMapContext* context, const TComplexLine& line, Geo::MapObject* geometry);
