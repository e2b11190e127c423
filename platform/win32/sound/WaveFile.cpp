/*
 * Walks the chunks of a RIFF WAVE image and reports the sample format and where the samples lie,
 * without copying them. Each chunk's declared size is compared with the bytes left before its
 * contents are read, and the first data chunk after an accepted format ends the walk.
 */
#include "platform/win32/sound/WaveFile.h"

#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t kFormatPcm = 1;

std::uint32_t Dword(const std::uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

std::uint16_t Word(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

} // namespace

ErrorOr<WaveFormat> ReadWaveFormat(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Error("wave data: no RIFF WAVE header");
    WaveFormat format;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::size_t size = Dword(chunk + 4);
        // The loop condition guarantees at + 8 fits, so the subtraction cannot wrap, while adding
        // a huge size to the offset could.
        if (size > bytes.size() - at - 8)
            return Error("wave data: chunk at byte " + std::to_string(at) + " runs past the end");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at chunk byte 24, which is 8 header bytes plus 16. Longer
            // format chunks are accepted and their extra bytes ignored.
            if (size < 16)
                return Error("wave data: format chunk of " + std::to_string(size) + " bytes");
            if (Word(chunk + 8) != kFormatPcm)
                return Error("wave data: not PCM samples");
            format.channels = Word(chunk + 10);
            format.samplesPerSecond = static_cast<int>(Dword(chunk + 12));
            format.bitsPerSample = Word(chunk + 22);
            if (format.channels < 1 || format.channels > 2 || format.samplesPerSecond <= 0 ||
                format.samplesPerSecond > 192000 || (format.bitsPerSample != 8 && format.bitsPerSample != 16))
                return Error("wave data: unsupported channels, rate or sample size");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return Error("wave data: samples before the format chunk");
            format.dataOffset = at + 8;
            format.dataBytes = size;
            return format;
        }
        // Chunks are padded to an even size: 5 bytes of content advance by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return Error("wave data: no data chunk");
}
