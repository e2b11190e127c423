// MessageBeep and PlaySound. Sounds play through SDL audio when the display is not headless
// and an audio device opens; without one the standard error stream says once that sound is off.
// The newest requests are also recorded, so that headless runs and tests can see which sounds
// the program made.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>
#include <vector>

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;

BOOL MessageBeep(UINT type);
// Plays a file (SND_FILENAME, a path of the system) or WAVE bytes in memory (SND_MEMORY).
// A null sound or SND_PURGE stops what plays. A sound that cannot be read plays the default
// beep unless SND_NODEFAULT is given; FALSE either way.
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);

#define PlaySoundA PlaySound

struct SoundRecord {
    enum class Kind { Beep, Play, Stop } kind = Kind::Beep;
    UINT beepType = 0;   // MessageBeep's type
    std::string file;    // SND_FILENAME
    std::size_t memoryBytes = 0; // SND_MEMORY: the WAVE data's size
    DWORD flags = 0;
    bool played = false; // the sound was valid (a device may still be absent)
    bool defaultBeep = false; // a sound that could not be read beeped instead
};

// The records kept: a program that beeps for days keeps no more than these.
constexpr std::size_t kRecordedSoundsKept = 256;

// The kept records, oldest first.
std::vector<SoundRecord> RecordedSounds();
void ClearRecordedSounds();
