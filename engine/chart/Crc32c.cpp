/*
 * Computes CRC-32C over a byte range. Both ways of doing it, the processor instruction and eight
 * lookup tables built at compile time, take eight bytes a step, finish the last zero to seven
 * bytes singly and give the same result. The public function inverts the state on entry and again
 * on exit, and the helper works on the inverted state.
 */
#include "engine/chart/Crc32c.h"

#include <array>
#include <cstring>

namespace {

using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
        t[0][i] = c;
    }
    // Entry t[s][i] is the state of byte i after s further zero bytes, so t[0] must be complete
    // first.
    for (uint32_t i = 0; i < 256; ++i)
        for (int s = 1; s < 8; ++s)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}

constexpr Tables kTables = MakeTables();

#if defined(__x86_64__)
// The processor's own CRC-32C instruction, eight bytes a step: several times the tables' speed.
__attribute__((target("sse4.2"))) uint32_t Crc32cByInstruction(const uint8_t* p, size_t size, uint32_t crc) {
    uint64_t state = crc;
    while (size >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        state = __builtin_ia32_crc32di(state, word);
        p += 8;
        size -= 8;
    }
    crc = static_cast<uint32_t>(state);
    while (size--)
        crc = __builtin_ia32_crc32qi(crc, *p++);
    return crc;
}

bool HasCrcInstruction() {
    // The processor is asked once; initialising a static local is thread-safe.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.2") != 0;
    }();
    return has;
}
#endif

}  // namespace

uint32_t Crc32c(const void* data, size_t size, uint32_t crc) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Undoes the final inversion of an earlier call, so a result passed back as crc continues the
    // same checksum.
    crc = ~crc;
#if defined(__x86_64__)
    if (HasCrcInstruction())
        return ~Crc32cByInstruction(p, size, crc);
#endif
    while (size >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);   // little-endian hosts only, as the cell format
        // The state meets the four lowest bytes; the first has seven bytes after it, hence table
        // 7.
        word ^= crc;
        crc = kTables[7][word & 0xFF] ^ kTables[6][(word >> 8) & 0xFF] ^ kTables[5][(word >> 16) & 0xFF] ^
              kTables[4][(word >> 24) & 0xFF] ^ kTables[3][(word >> 32) & 0xFF] ^ kTables[2][(word >> 40) & 0xFF] ^
              kTables[1][(word >> 48) & 0xFF] ^ kTables[0][word >> 56];
        p += 8;
        size -= 8;
    }
    while (size--)
        crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFF];
    return ~crc;
}
