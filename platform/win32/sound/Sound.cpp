#include "platform/win32/sound/Sound.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/sound/WaveFile.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

struct SoundState {
    std::mutex lock;
    std::deque<SoundRecord> records; // the newest kRecordedSoundsKept
    SDL_AudioDeviceID device = 0;
    bool audioTried = false;
    bool audioReady = false;
};

// Callers hold the state's lock.
void Record(SoundState& state, const SoundRecord& record) {
    state.records.push_back(record);
    if (state.records.size() > kRecordedSoundsKept)
        state.records.pop_front();
}

SoundState& State() {
    static auto* state = new SoundState;
    return *state;
}

bool Headless() {
    const char* display = std::getenv("ZEV_DISPLAY");
    return display && std::strcmp(display, "headless") == 0;
}

// Sound stops for the rest of the run, and the log says so once.
void SoundOff(SoundState& state, const char* why) {
    state.audioReady = false;
    std::fprintf(stderr, "zev: sound is off: %s\n", why);
}

// Callers hold the state's lock. Without an output device the audio library's back ends write
// their own failures to the standard error stream, a dozen lines for each attempt to open one:
// a machine that lists no device is not asked to open one.
bool AudioReady(SoundState& state) {
    if (state.audioTried)
        return state.audioReady;
    state.audioTried = true;
    if (Headless())
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SoundOff(state, SDL_GetError());
        return false;
    }
    state.audioReady = true;
    if (SDL_GetNumAudioDevices(0) == 0) // -1: the back end cannot list them, and may still open one
        SoundOff(state, "no audio output device");
    return state.audioReady;
}

void StopDevice(SoundState& state) {
    if (state.device) {
        SDL_CloseAudioDevice(state.device);
        state.device = 0;
    }
}

// Queues the samples on a device opened for their format; waits for the end when `sync`.
void Play(SoundState& state, std::span<const std::uint8_t> bytes, const WaveFormat& format, bool sync) {
    if (!AudioReady(state))
        return;
    StopDevice(state);
    SDL_AudioSpec want{};
    want.freq = format.samplesPerSecond;
    want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 4096;
    state.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!state.device) {
        SoundOff(state, SDL_GetError());
        return;
    }
    SDL_QueueAudio(state.device, bytes.data() + format.dataOffset, static_cast<Uint32>(format.dataBytes));
    SDL_PauseAudioDevice(state.device, 0);
    if (sync)
        while (SDL_GetQueuedAudioSize(state.device) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A short tone for the beeps: 880 Hz, 150 ms, 8-bit mono at 22,050 samples per second.
std::vector<std::uint8_t> BeepWave() {
    constexpr int kRate = 22050, kSamples = kRate * 150 / 1000, kPeriod = kRate / 880;
    std::vector<std::uint8_t> wave(44 + kSamples);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wave[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::memcpy(wave.data(), "RIFF", 4);
    put32(4, static_cast<std::uint32_t>(wave.size() - 8));
    std::memcpy(wave.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put32(20, 1 | (1u << 16));
    put32(24, kRate);
    put32(28, kRate);
    put32(32, 1 | (8u << 16));
    std::memcpy(wave.data() + 36, "data", 4);
    put32(40, kSamples);
    for (int i = 0; i < kSamples; ++i)
        wave[44 + i] = (i % kPeriod) < kPeriod / 2 ? 0xA0 : 0x60;
    return wave;
}

void Beep(SoundState& state, bool sync) {
    static const std::vector<std::uint8_t> wave = BeepWave();
    auto format = ReadWaveFormat(wave);
    if (format)
        Play(state, wave, *format, sync);
}

} // namespace

BOOL MessageBeep(UINT type) {
    SoundState& state = State();
    std::lock_guard guard(state.lock);
    SoundRecord record;
    record.kind = SoundRecord::Kind::Beep;
    record.beepType = type;
    record.played = true;
    Record(state, record);
    Beep(state, false);
    return TRUE;
}

BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags) {
    SoundState& state = State();
    std::lock_guard guard(state.lock);
    SoundRecord record;
    record.flags = flags;
    if (!sound || (flags & SND_PURGE)) {
        record.kind = SoundRecord::Kind::Stop;
        Record(state, record);
        StopDevice(state);
        return TRUE;
    }
    record.kind = SoundRecord::Kind::Play;
    std::vector<std::uint8_t> file;
    std::span<const std::uint8_t> bytes;
    if (flags & SND_MEMORY) {
        // The WAVE data gives its own size in its RIFF header.
        auto* data = reinterpret_cast<const std::uint8_t*>(sound);
        std::uint32_t riffBytes = data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::uint32_t>(data[7]) << 24);
        bytes = std::span(data, std::memcmp(data, "RIFF", 4) == 0 ? riffBytes + 8u : 8u);
        record.memoryBytes = bytes.size();
    } else {
        record.file = sound;
        std::ifstream in(HostPath(sound), std::ios::binary);
        if (in)
            file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes = file;
    }
    auto format = ReadWaveFormat(bytes);
    record.played = format.HasValue();
    if (!record.played && !(flags & SND_NODEFAULT))
        record.defaultBeep = true;
    Record(state, record);
    bool sync = !(flags & SND_ASYNC);
    if (record.played) {
        Play(state, bytes, *format, sync);
        return TRUE;
    }
    if (!(flags & SND_NODEFAULT))
        Beep(state, sync);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}

std::vector<SoundRecord> RecordedSounds() {
    SoundState& state = State();
    std::lock_guard guard(state.lock);
    return {state.records.begin(), state.records.end()};
}

void ClearRecordedSounds() {
    SoundState& state = State();
    std::lock_guard guard(state.lock);
    state.records.clear();
}
