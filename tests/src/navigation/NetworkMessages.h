// Network messages of the bridge's navigation server under construction: 512 bytes, the
// navigation message (type 1) and the status message (type 2) with every field set.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstddef>
#include <cstring>

namespace NetworkMessages {

// A 512-byte network message under construction.
struct Message {
    BYTE bytes[512] = {};
    explicit Message(BYTE type, BYTE sequence) {
        bytes[0] = type;
        bytes[1] = sequence;
    }
    // Copies the four bytes of the float in the machine's own order. memcpy is needed because
    // offsets such as 357 are not aligned. The offset is not checked, so it must be at most 508.
    Message& F32(std::size_t offset, float value) {
        std::memcpy(bytes + offset, &value, 4);
        return *this;
    }
    Message& U8(std::size_t offset, BYTE value) {
        bytes[offset] = value;
        return *this;
    }
    // Low byte first: 0x1234 at offset 2 puts 0x34 in byte 2 and 0x12 in byte 3.
    Message& U16(std::size_t offset, WORD value) {
        bytes[offset] = static_cast<BYTE>(value);
        bytes[offset + 1] = static_cast<BYTE>(value >> 8);
        return *this;
    }
};

inline Message Navigation(BYTE sequence, WORD cycle, BYTE arpa = 2, BYTE other = 1) {
    Message m(1, sequence);
    m.U16(2, cycle).F32(12, 59.5f).F32(16, 10.5f).F32(20, 45).F32(24, -6).F32(28, 50).F32(32, 7);
    m.U8(36, arpa).U8(37, other);
    // Four float arrays lie end to end: 26 values from byte 38, 27 from 142, 26 from 250 and 27
    // from 354, ending before byte 462.
    for (int i = 0; i < 26; ++i)
        m.F32(38 + 4 * i, 59.6f).F32(250 + 4 * i, 10.5f + 0.01f * i);
    for (int i = 0; i < 27; ++i)
        m.F32(142 + 4 * i, 59.4f).F32(354 + 4 * i, 10.5f);
    return m;
}

inline Message Status(BYTE sequence, BYTE gps = 1, BYTE log = 1, BYTE gyro = 1) {
    Message m(2, sequence);
    m.U8(2, gps).U8(3, log).U8(4, gyro);
    // Two arrays of 26 floats fill bytes 6 to 213 and 26 single bytes follow up to 239; bytes 240
    // to 345 stay zero.
    for (int i = 0; i < 26; ++i)
        m.F32(6 + 4 * i, 90).F32(110 + 4 * i, 12).U8(214 + i, 1);
    m.U8(346, 0).U8(347, 3).F32(348, 1.5f).F32(352, 0.75f).U8(356, 1);
    for (int i = 0; i < 4; ++i)
        m.F32(357 + 4 * i, 90.0f * i).F32(373 + 4 * i, 90.0f * i + 10);
    return m;
}

} // namespace NetworkMessages
