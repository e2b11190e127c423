// The NMEA navigation thread "NMEA": takes the sentences of every channel from one queue,
// hands each to the handler configured for its channel, talker and formatter, marks a silent
// channel's sources lost, and turns input errors into messages of the message server.
#pragma once

#include "src/navigation/NaviThread.h"
#include "src/navigation/NmeaData.h"
#include "src/navigation/NmeaPortThread.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace NVS {

class TNmeaNaviThread final : public TNaviThread {
public:
    // The message kinds of each talker entry.
    enum TKind { TIMEOUT, CHECKSUM, OVERFLOW, BADSENT, KIND_COUNT };

    struct TTalkerEntry {
        char talker[3] = {}; // two letters (or digits), zero-terminated
        DWORD channel = 0;
        std::unique_ptr<TNaviSource> source; // none: parsed but stored nowhere
        std::vector<std::unique_ptr<TNmeaData>> handlers;
        std::array<std::atomic<DWORD>, KIND_COUNT> kinds{}; // 0 while not registered
    };

    static constexpr int kMaxPorts = 16;

    // Reads [TALKERS] of the NMEA settings file and starts.
    explicit TNmeaNaviThread(const char* settingsFile, TThreadStart start = TThreadStart::Running);
    // Stops the port threads first, then itself.
    ~TNmeaNaviThread() override;

    // 0, or -1 when sixteen ports exist, the channel is 16 or more, the slot is taken, or the
    // channel could not be opened.
    int AddPort(const std::string& spec, DWORD channel);
    // Adds a port over a channel already open (tests use pipes and pseudo-terminals).
    int AddPort(std::unique_ptr<TNmeaChannel> channel, DWORD channel_number);

    // Handles one queued unit as the thread does (tests call it directly).
    void Handle(const TNmeaSentence& sentence);

    TNmeaSentenceQueue& Queue() { return m_queue; }
    std::vector<std::unique_ptr<TTalkerEntry>>& Entries() { return m_entries; }

    // The one NMEA thread, for the message registration.
    static TNmeaNaviThread* Instance();

private:
    int Run() override;
    void Wake() override { m_queue.Close(); }
    void Dispatch(const TNmeaSentence& sentence);
    void ReportError(const TNmeaSentence& sentence);
    void ReadTalkers(const char* settingsFile);

    TMagneticVariation m_variation; // before the entries, whose handlers point at it
    std::vector<std::unique_ptr<TTalkerEntry>> m_entries;
    std::array<std::unique_ptr<TNmeaPortThread>, kMaxPorts> m_ports;
    int m_portCount = 0;
    TNmeaSentenceQueue m_queue;
};

// Reference-counted registration of the "INPUT" group, its indicator and the kinds of every
// talker entry with the message server; nothing without the NMEA thread or the message server.
// The group also holds the states of the own vessel's fix, which never expire.
void RegisterNmeaMessages();
void UnregisterNmeaMessages();

enum class TFixState { PositionLost, PositionCarried, HeadingLost };
constexpr int kFixStateCount = 3;
// Sets (posts) or clears (removes) one fix state in the "INPUT" group; nothing while the group
// is not registered. GUI thread.
void ShowFixState(TFixState state, bool standing);

// Parses one [TALKERS] key and value into an entry (null for a key that names no talker).
// The handlers given one `variation` share it (the thread's).
std::unique_ptr<TNmeaNaviThread::TTalkerEntry> ParseTalkerEntry(const char* key, const char* value,
                                                                 TMagneticVariation* variation = nullptr);

} // namespace NVS
