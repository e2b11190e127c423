// The RIFF WAVE files PlaySound accepts: PCM "fmt " and "data" chunks, checked before any byte
// reaches the audio device.
#pragma once

#include "platform/base/ErrorOr.h"

#include <cstdint>
#include <span>

struct WaveFormat {
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0;     // 8 or 16
    std::size_t dataOffset = 0; // of the samples in the file
    std::size_t dataBytes = 0;
};

ErrorOr<WaveFormat> ReadWaveFormat(std::span<const std::uint8_t> bytes);
