/*
 * Sound requests go through MessageBeep and PlaySound, and the tests judge them by the list of
 * records the platform layer keeps, by what reaches stderr, and by how the wave header reader
 * treats damaged input. Wave files are built in memory, so no sound file is needed. The record
 * list is shared by the whole process, so tests that read it clear it before and after.
 */
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

// Builds a mono PCM file at 8000 samples a second: a 44-byte header followed by the samples. Bits
// must be a multiple of 8, since bits / 8 is used as the bytes per sample.
std::vector<std::uint8_t> Wave(int bits, std::size_t samples) {
    // Filling with 0x80 gives silence for 8-bit samples, whose middle value is 128. The header
    // bytes are overwritten below.
    std::vector<std::uint8_t> wave(44 + samples * (bits / 8), 0x80);
    // Writes the low byte first, as RIFF requires, whatever the byte order of the machine.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wave[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::memcpy(wave.data(), "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 80 samples of 16 bits make 204 bytes, so 196 is
    // stored.
    put32(4, static_cast<std::uint32_t>(wave.size() - 8));
    std::memcpy(wave.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    // Two 16-bit fields written at once: format 1 (PCM) in the low half, one channel in the high
    // half.
    put32(20, 1 | (1u << 16));
    put32(24, 8000);
    put32(28, 8000 * (bits / 8));
    // Bytes per sample frame in the low half, bits per sample in the high half: 16 bits gives 2
    // and 16.
    put32(32, static_cast<std::uint32_t>(bits / 8) | (static_cast<std::uint32_t>(bits) << 16));
    std::memcpy(wave.data() + 36, "data", 4);
    put32(40, static_cast<std::uint32_t>(samples * (bits / 8)));
    return wave;
}

TEST(Sound, RequestsAreRecorded) {
    ClearRecordedSounds();
    std::vector<std::uint8_t> wave = Wave(16, 80);
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(PlaySound(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_MEMORY | SND_ASYNC));
    // A failed request is recorded as well. The two calls differ in SND_NODEFAULT, which
    // suppresses the default beep that otherwise stands in for a missing file.
    EXPECT_FALSE(PlaySound("no/such/alarm.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(PlaySound("no/such/alarm.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
    EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));

    std::vector<SoundRecord> sounds = RecordedSounds();
    ASSERT_EQ(sounds.size(), 5u);
    EXPECT_EQ(sounds[0].kind, SoundRecord::Kind::Beep);
    EXPECT_EQ(sounds[0].beepType, MB_ICONEXCLAMATION);
    EXPECT_EQ(sounds[1].kind, SoundRecord::Kind::Play);
    EXPECT_EQ(sounds[1].memoryBytes, wave.size());
    EXPECT_TRUE(sounds[1].played);
    EXPECT_EQ(sounds[2].file, "no/such/alarm.wav");
    EXPECT_FALSE(sounds[2].played);
    EXPECT_TRUE(sounds[2].defaultBeep);
    EXPECT_FALSE(sounds[3].defaultBeep);
    EXPECT_EQ(sounds[4].kind, SoundRecord::Kind::Stop);
    ClearRecordedSounds();
    EXPECT_TRUE(RecordedSounds().empty());
}

// A program that beeps on every alarm for days keeps only the newest records.
TEST(Sound, OnlyTheNewestRequestsAreKept) {
    ClearRecordedSounds();
    // Types run from 0 to kept + 9, so the ten oldest, 0 to 9, fall out and the first record left
    // has type 10.
    const UINT beeps = static_cast<UINT>(kRecordedSoundsKept) + 10;
    for (UINT type = 0; type < beeps; ++type)
        MessageBeep(type);
    const std::vector<SoundRecord> sounds = RecordedSounds();
    ASSERT_EQ(sounds.size(), kRecordedSoundsKept);
    EXPECT_EQ(sounds.front().beepType, 10u);
    EXPECT_EQ(sounds.back().beepType, beeps - 1);
    ClearRecordedSounds();
}

// With a display, the audio library starts; on a machine without an audio output device (as the
// test machines are) its back ends wrote a dozen lines on every beep. At most one line is said.
TEST(Sound, AudioStartsQuietlyAndSaysOnceThatSoundIsOff) {
    const char* display = std::getenv("ZEV_DISPLAY");
    // Copied because setenv below may invalidate the pointer that getenv returned.
    const std::string saved = display ? display : "";
    setenv("ZEV_DISPLAY", "sdl", 1);
    std::vector<std::uint8_t> wave = Wave(8, 80);
    testing::internal::CaptureStderr();
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(MB_OK);
    PlaySound(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_MEMORY | SND_ASYNC);
    PlaySound(nullptr, nullptr, SND_PURGE);
    const std::string said = testing::internal::GetCapturedStderr();
    // The environment is put back before the checks, and a variable that was unset is removed
    // rather than set to an empty text.
    if (display)
        setenv("ZEV_DISPLAY", saved.c_str(), 1);
    else
        unsetenv("ZEV_DISPLAY");
    EXPECT_EQ(said.find("ALSA"), std::string::npos) << said;
    const auto lines = std::count(said.begin(), said.end(), '\n');
    EXPECT_LE(lines, 1) << said;
    if (lines == 1) {
        // rfind with position 0 matches at the very start, so this tests for a prefix.
        EXPECT_EQ(said.rfind("zev: sound is off: ", 0), 0u) << said;
    }
}

TEST(Sound, WaveFilesAreCheckedBeforePlaying) {
    char path[] = "/tmp/zev-wave-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // mkstemp is used just for a unique name; the stream below opens the file again by path.
    close(fd);
    std::vector<std::uint8_t> good = Wave(8, 100);
    {
        // The inner block closes the stream, which flushes the bytes before PlaySound reads the
        // file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    }
    EXPECT_TRUE(PlaySound(path, nullptr, SND_FILENAME | SND_SYNC));
    std::remove(path);

    // Each case overwrites one byte of a good file. Offset 43 is the top byte of the data size, so
    // 0x7F turns 100 into 0x7F000064, far beyond the 144 bytes present.
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        bool valid;
    } cases[] = {
        {"as made", 0, 'R', true},
        {"not RIFF", 0, 'X', false},
        {"compressed", 20, 2, false},
        {"three channels", 22, 3, false},
        {"12-bit samples", 34, 12, false},
        {"data chunk longer than the file", 43, 0x7F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        EXPECT_EQ(ReadWaveFormat(bytes).HasValue(), c.valid);
    }
    // Every cut of a valid file is refused or read within its bytes.
    for (std::size_t size = 0; size < good.size(); ++size) {
        auto format = ReadWaveFormat(std::span(good.data(), size));
        if (format) {
            // A shortened file may still be accepted, but the data range must then be cut to the
            // bytes given.
            EXPECT_LE(format->dataOffset + format->dataBytes, size);
        }
    }
}

} // namespace
