/*
 * Combines rows of brush, source and destination bytes by a ROP3 index. Constant fills, copies and
 * a set of listed codes have their own cases, and other indices go through Evaluate. Row runs the
 * chosen expression on eight bytes at a time, then on the remaining bytes singly; as the
 * operations are purely bitwise, byte order does not matter.
 */
#include "platform/win32/gdi/RasterOps.h"

#include <cstring>

namespace {

// Copying through memcpy lets rows start at any address, without alignment.
inline std::uint64_t Load(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void Store(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, 8); }

// The sum of minterms of a ternary index on 64-bit words.
inline std::uint64_t Evaluate(std::uint8_t index, std::uint64_t p, std::uint64_t s, std::uint64_t d) {
    // Index 0x88 has bits 3 and 7 set: the terms ~p & s & d and p & s & d add up to s & d.
    std::uint64_t r = 0;
    for (int m = 0; m < 8; ++m) {
        if (!((index >> m) & 1))
            continue;
        std::uint64_t term = (m & 4) ? p : ~p;
        term &= (m & 2) ? s : ~s;
        term &= (m & 1) ? d : ~d;
        r |= term;
    }
    return r;
}

template <typename Op> void Row(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* p, int n, Op op) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        Store(d + i, op(p ? Load(p + i) : 0, s ? Load(s + i) : 0, Load(d + i)));
    // The operation still works on 64-bit values, so the cast drops the high bits that ~ sets.
    // With n = 11, one word and three single bytes are done.
    for (; i < n; ++i)
        d[i] = static_cast<std::uint8_t>(op(p ? p[i] : 0, s ? s[i] : 0, d[i]));
}

} // namespace

void ApplyRop3Row(std::uint8_t index, std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* p, int n) {
    if (n <= 0)
        return;
    using U = std::uint64_t;
    switch (index) {
    case 0x00: std::memset(d, 0x00, static_cast<std::size_t>(n)); return;
    case 0xFF: std::memset(d, 0xFF, static_cast<std::size_t>(n)); return;
    case 0xAA: return; // D
    // memmove, unlike memcpy, allows the two rows to overlap.
    case 0xCC: std::memmove(d, s, static_cast<std::size_t>(n)); return;
    case 0xF0: std::memmove(d, p, static_cast<std::size_t>(n)); return;
    case 0x66: Row(d, s, nullptr, n, [](U, U s, U d) { return s ^ d; }); return;
    case 0x88: Row(d, s, nullptr, n, [](U, U s, U d) { return s & d; }); return;
    case 0xEE: Row(d, s, nullptr, n, [](U, U s, U d) { return s | d; }); return;
    case 0x33: Row(d, s, nullptr, n, [](U, U s, U) { return ~s; }); return;
    case 0x44: Row(d, s, nullptr, n, [](U, U s, U d) { return s & ~d; }); return;
    case 0x11: Row(d, s, nullptr, n, [](U, U s, U d) { return ~(s | d); }); return;
    case 0xBB: Row(d, s, nullptr, n, [](U, U s, U d) { return ~s | d; }); return;
    case 0x55: Row(d, nullptr, nullptr, n, [](U, U, U d) { return ~d; }); return;
    case 0x5A: Row(d, nullptr, p, n, [](U p, U, U d) { return p ^ d; }); return;
    case 0xC0: Row(d, s, p, n, [](U p, U s, U) { return p & s; }); return;
    case 0xFB: Row(d, s, p, n, [](U p, U s, U d) { return p | ~s | d; }); return;
    // Selects by source bit: the destination stays where s is 1 and the brush shows where s is 0.
    // Case 0xE2 is the reverse.
    case 0xB8: Row(d, s, p, n, [](U p, U s, U d) { return ((d ^ p) & s) ^ p; }); return;
    case 0xE2: Row(d, s, p, n, [](U p, U s, U d) { return ((p ^ d) & s) ^ d; }); return;
    default: Row(d, s, p, n, [index](U p, U s, U d) { return Evaluate(index, p, s, d); }); return;
    }
}
