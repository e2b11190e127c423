/*
 * Feeds the input of the NMEA ports to the talkers named in the settings. Port threads are given
 * the queue; Run takes sentences and error records from it, Dispatch finds the handler by channel,
 * talker and formatter, and ReportError turns timeouts, checksum errors and overflows into lost
 * sources and messages. The talker entries are built in the constructor, before the thread starts.
 * Message ids are registered separately and counted; they are atomics, with 0 meaning not
 * registered, so posting needs no registration lock.
 */
#include "src/navigation/NmeaNaviThread.h"

#include "platform/classlib/TTime.h"
#include "platform/win32/kernel/Profile.h"
#include "src/framework/MessageSink.h"
#include "src/navigation/NaviData.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace NVS {

namespace {
// The first thread object constructed holds this place until it is destroyed; a further one leaves
// it alone.
std::atomic<TNmeaNaviThread*> s_instance{nullptr};

// The message registration: its count and the group id.
std::mutex s_registrationLock;
// Only the step from 0 to 1 registers and only the step back to 0 unregisters; calls in between
// just count.
int s_registrations = 0;
std::atomic<DWORD> s_group{0};
// -1 means no indicator, since 0 is a usable index. Touched only under s_registrationLock.
int s_indicator = -1;

struct KindDescriptor {
    const char* name;
    const char* text;
    DWORD flags;
};
// Indexed by TKind, as are an entry's ids, so the order here must follow that enum.
constexpr KindDescriptor kKinds[TNmeaNaviThread::KIND_COUNT] = {
    {"TIMEOUT", nullptr, 0x110},          // alarm level, beep, own lifetime
    {"CHECKSUM", "CHECKSUM", 0x40000010}, // warning level, own lifetime
    {"OVERFLOW", "OVERFLOW", 0x40000010},
    {"BADSENT", nullptr, 0x40000010},
};
// Goes to the kinds above only; the fix states are registered with 0 instead.
constexpr DWORD kKindTimeoutSec = 10;
constexpr DWORD kBeepSound = 0x30; // MB_ICONEXCLAMATION, for the kinds that beep

// The fix states stand while their item is lost: they never expire (0x20).
constexpr KindDescriptor kFixStates[kFixStateCount] = {
    {"NOPOS", "Position lost", 0x120},                     // alarm level, beep
    {"KOMPOS", "Position by keep-on-moving", 0x40000020}, // warning level
    {"NOHDG", "Heading lost", 0x120},
};
// One id per state for the whole input, unlike the kinds above, which each talker entry registers
// for itself.
std::atomic<DWORD> s_fixStateKinds[kFixStateCount] = {};

// Runs of separators count as one and no token is ever empty: "3, RMC,,GLL" split at commas and
// blanks gives "3", "RMC" and "GLL".
std::vector<std::string> Tokens(const std::string& text, const char* separators) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = text.find_first_not_of(separators, at);
        if (start == std::string::npos)
            break;
        std::size_t end = text.find_first_of(separators, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        at = end == std::string::npos ? text.size() : end;
    }
    return tokens;
}

// Once a first non-blank is found, a last one must exist too, so the second search needs no check.
std::string Trimmed(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Posts one message of an entry's kind, when the kind is registered and the server exists.
void PostKind(const TNmeaNaviThread::TTalkerEntry& entry, TNmeaNaviThread::TKind kind,
              const std::string& text, bool removeEarlier) {
    // Loaded once, so the removal and the post use the same id even if the kinds are unregistered
    // meanwhile.
    DWORD id = entry.kinds[kind].load();
    if (id == 0)
        return;
    WithMessageSink([&](TMessageSink& sink) {
        if (removeEarlier)
            sink.RemoveMessages(s_group.load(), id);
        sink.Post(id, 0, TTime().Seconds(), text);
    });
}

// The sentence goes in as length and pointer for "%.*s", because a string_view need not end in a
// zero. A format without that part ignores the two extra arguments. Text beyond 199 characters is
// cut off.
std::string Format(const char* format, DWORD channel, const char* talker, std::string_view sentence = {}) {
    char text[200];
    std::snprintf(text, sizeof text, format, static_cast<int>(channel), talker,
                  static_cast<int>(sentence.size()), sentence.data());
    return text;
}
} // namespace

// Key "GP1" with value "NA,P|2,RMC,GLL" gives talker GP on channel 1, a source named "GP1" that is
// made primary, and two handlers. Without a "NA" part before the bar there is no source, and the
// handlers are created with a null one. Gives null when the key is too short or its channel is not
// usable.
std::unique_ptr<TNmeaNaviThread::TTalkerEntry> ParseTalkerEntry(const char* key, const char* value,
                                                                 TMagneticVariation* variation) {
    if (!key || std::strlen(key) < 2)
        return nullptr;
    auto entry = std::make_unique<TNmeaNaviThread::TTalkerEntry>();
    for (int i = 0; i < 2; ++i)
        entry->talker[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[i])));
    const char* digits = key + 2;
    if (*digits) {
        char* end = nullptr;
        unsigned long channel = std::strtoul(digits, &end, 10);
        // Anything after the digits rejects the key, as does a channel outside the port table. A
        // key of two letters alone keeps the entry's default channel.
        if (*end || channel >= TNmeaNaviThread::kMaxPorts)
            return nullptr;
        entry->channel = static_cast<DWORD>(channel);
    }
    std::string text = value ? value : "";
    std::size_t bar = text.find('|');
    if (bar != std::string::npos) {
        std::vector<std::string> aid = Tokens(text.substr(0, bar), ",");
        if (!aid.empty() && Trimmed(aid[0]).rfind("NA", 0) == 0) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%X", entry->talker, static_cast<unsigned>(entry->channel));
            // Made before the handlers, which are given a plain pointer to it; the entry owns
            // both. The name carries the channel in hexadecimal, while the key is read as decimal.
            entry->source = std::make_unique<TNaviSource>(TalkerCode(entry->talker), name, true);
            std::string second = aid.size() > 1 ? Trimmed(aid[1]) : "";
            if (!second.empty() && (second[0] == 'P' || second[0] == 'p'))
                SetPrimaryAidByName(name);
        }
        text = text.substr(bar + 1);
    }
    std::vector<std::string> tokens = Tokens(text, ", \t");
    // The first token limits the number of handlers, and text that is no number counts as 0.
    // Unknown names use up no slot: "2,XYZ,RMC,GLL,HDT" yields RMC and GLL.
    unsigned long slots = tokens.empty() ? 0 : std::strtoul(tokens[0].c_str(), nullptr, 10);
    for (std::size_t i = 1; i < tokens.size() && entry->handlers.size() < slots; ++i)
        if (auto handler = CreateNmeaHandler(tokens[i], entry->source.get(), variation))
            entry->handlers.push_back(std::move(handler));
    return entry;
}

// The order matters: the entries must be complete before Instance can hand this object out and
// before Run walks them without a lock.
TNmeaNaviThread::TNmeaNaviThread(const char* settingsFile, TThreadStart start) : TNaviThread("NMEA") {
    ReadTalkers(settingsFile);
    TNmeaNaviThread* none = nullptr;
    s_instance.compare_exchange_strong(none, this);
    if (start == TThreadStart::Running)
        Start();
}

// The ports go first, as they were given a reference to m_queue and must not outlive it. The
// instance pointer is cleared only if it is this object's.
TNmeaNaviThread::~TNmeaNaviThread() {
    for (auto& port : m_ports)
        port.reset();
    StopThread();
    TNmeaNaviThread* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

TNmeaNaviThread* TNmeaNaviThread::Instance() {
    return s_instance.load();
}

void TNmeaNaviThread::ReadTalkers(const char* settingsFile) {
    char keys[256];
    // A null key asks for the names of all keys in the section, each ended by a zero, with one
    // more zero after the last.
    DWORD length = GetPrivateProfileString("TALKERS", nullptr, "", keys, sizeof keys, settingsFile);
    for (DWORD at = 0; at < length && keys[at];) {
        const char* key = keys + at;
        char value[256];
        GetPrivateProfileString("TALKERS", key, "", value, sizeof value, settingsFile);
        // All entries get the same variation object, so one talker's RMC can make another talker's
        // HDM heading true. Keys that give no entry are skipped.
        if (auto entry = ParseTalkerEntry(key, value, &m_variation))
            m_entries.push_back(std::move(entry));
        // Steps over the name and its zero: with "GP1" and "HE", at goes from 0 to 4 to 7, where
        // the list ends.
        at += static_cast<DWORD>(std::strlen(key)) + 1;
    }
}

// Checks the channel before opening, so a taken or impossible one never touches the device. Gives
// 0 on success and -1 otherwise.
int TNmeaNaviThread::AddPort(const std::string& spec, DWORD channel) {
    if (m_portCount >= kMaxPorts || channel >= kMaxPorts || m_ports[channel])
        return -1;
    std::unique_ptr<TNmeaChannel> reader = TNmeaChannel::Open(spec);
    if (!reader)
        return -1;
    return AddPort(std::move(reader), channel);
}

int TNmeaNaviThread::AddPort(std::unique_ptr<TNmeaChannel> reader, DWORD channel) {
    // The range test must stand before m_ports[channel], which it protects. The checks are
    // repeated here because this overload can be called directly.
    if (m_portCount >= kMaxPorts || channel >= kMaxPorts || m_ports[channel] || !reader)
        return -1;
    m_ports[channel] = std::make_unique<TNmeaPortThread>(m_queue, channel, std::move(reader));
    ++m_portCount;
    return 0;
}

// Ends when Pop gives false or termination is asked for; a sentence popped after that request is
// dropped unhandled.
int TNmeaNaviThread::Run() {
    TNmeaSentence sentence;
    while (m_queue.Pop(sentence)) {
        if (ShouldTerminate())
            break;
        Handle(sentence);
    }
    return 0;
}

void TNmeaNaviThread::Handle(const TNmeaSentence& sentence) {
    if (sentence.kind == TNmeaInputKind::Sentence)
        Dispatch(sentence);
    else
        ReportError(sentence);
}

// In "$GPRMC" the talker is at 1 and 2 and the formatter at 3 to 5, hence the minimum of six
// characters. The first matching handler takes the sentence and ends the search; an entry without
// that formatter lets it go on to the next.
void TNmeaNaviThread::Dispatch(const TNmeaSentence& sentence) {
    std::string_view text = sentence.Text();
    if (text.size() < 6)
        return;
    DWORD formatter = TalkerCode(std::string(text.substr(3, 3)).c_str());
    for (auto& entry : m_entries) {
        if (entry->channel != sentence.channel || text[1] != entry->talker[0] || text[2] != entry->talker[1])
            continue;
        for (auto& handler : entry->handlers) {
            if (handler->formatter != formatter)
                continue;
            // Set before Parse, because the items are stored from within it.
            handler->tick = sentence.tick;
            if (handler->Parse(text) == NMEA_BAD)
                PostKind(*entry, BADSENT,
                         Format("Channel:%i Talker:%s Sentence: %.*s", sentence.channel, entry->talker, text),
                         true);
            return;
        }
    }
}

// A timeout concerns the whole channel and so each entry on it; the other errors reach only the
// entries whose talker letters match the text.
void TNmeaNaviThread::ReportError(const TNmeaSentence& sentence) {
    std::string_view detail = sentence.Text(); // "$GPRMC,2A,3F" or "$GPRMC"
    for (auto& entry : m_entries) {
        if (entry->channel != sentence.channel)
            continue;
        if (sentence.kind == TNmeaInputKind::Timeout) {
            // The sources go lost whether or not anyone is told.
            if (TNaviSource* source = entry->source.get()) {
                {
                    // What was valid becomes lost and is marked updated. The inner block releases
                    // the lock before PublishSource is called.
                    std::lock_guard guard(source->Locker());
                    source->params.lost = source->params.valid;
                    source->params.updated = source->params.valid;
                }
                PublishSource(source);
            }
            PostKind(*entry, TIMEOUT, Format("Channel:%i Talker:%s", sentence.channel, entry->talker), false);
            continue;
        }
        if (detail.size() < 3 || detail[1] != entry->talker[0] || detail[2] != entry->talker[1])
            continue;
        // Checksum messages add up, while an overflow message replaces the entry's earlier ones.
        if (sentence.kind == TNmeaInputKind::ChecksumError)
            PostKind(*entry, CHECKSUM,
                     Format("Channel:%i Talker:%s Sentence:%.*s", sentence.channel, entry->talker, detail),
                     false);
        else
            PostKind(*entry, OVERFLOW,
                     Format("Channel:%i Talker:%s Sentence:%.*s", sentence.channel, entry->talker, detail),
                     true);
    }
}

// The thread object must exist by the first call, since the entries get their ids here and later
// calls only count.
void RegisterNmeaMessages() {
    std::lock_guard guard(s_registrationLock);
    if (s_registrations++ != 0)
        return;
    TNmeaNaviThread* thread = TNmeaNaviThread::Instance();
    if (!thread)
        return;
    WithMessageSink([&](TMessageSink& sink) {
        DWORD group = sink.RegisterGroup("INPUT", "INPUT", 0);
        if (!group)
            return;
        // Stored before the kinds, so a poster that finds a new id also finds its group.
        s_group.store(group);
        s_indicator = sink.AttachIndicator(group, true, 7);
        for (auto& entry : thread->Entries())
            for (int k = 0; k < TNmeaNaviThread::KIND_COUNT; ++k)
                entry->kinds[k].store(sink.RegisterKind(group, kKinds[k].name, kKinds[k].text,
                                                        kKinds[k].flags, kKindTimeoutSec, kBeepSound));
        for (int k = 0; k < kFixStateCount; ++k)
            s_fixStateKinds[k].store(
                sink.RegisterKind(group, kFixStates[k].name, kFixStates[k].text, kFixStates[k].flags, 0, kBeepSound));
    });
}

void UnregisterNmeaMessages() {
    std::lock_guard guard(s_registrationLock);
    if (s_registrations == 0 || --s_registrations != 0)
        return;
    // Zero when the registration never got its group; then there is nothing to undo. Taking the
    // group first makes ShowFixState stop posting at once.
    DWORD group = s_group.exchange(0);
    if (!group)
        return;
    TNmeaNaviThread* thread = TNmeaNaviThread::Instance();
    WithMessageSink([&](TMessageSink& sink) {
        if (s_indicator >= 0)
            sink.DetachIndicator(s_indicator);
        s_indicator = -1;
        // Each id is swapped for 0 before it is unregistered, so later posts skip it and none is
        // unregistered twice. The kinds go before their group.
        if (thread)
            for (auto& entry : thread->Entries())
                for (auto& kind : entry->kinds)
                    if (DWORD id = kind.exchange(0))
                        sink.UnregisterKind(id);
        for (auto& kind : s_fixStateKinds)
            if (DWORD id = kind.exchange(0))
                sink.UnregisterKind(id);
        sink.UnregisterGroup(group);
    });
}

// Removes the state's earlier message before posting, so repeated calls do not pile up; with
// standing false it only clears. The state is the index into kFixStates, whose order must follow
// TFixState.
void ShowFixState(TFixState state, bool standing) {
    const DWORD group = s_group.load();
    const DWORD kind = s_fixStateKinds[static_cast<int>(state)].load();
    if (group == 0 || kind == 0)
        return;
    WithMessageSink([&](TMessageSink& sink) {
        sink.RemoveMessages(group, kind);
        if (standing)
            sink.Post(kind, 0, TTime().Seconds(), std::string());
    });
}

} // namespace NVS
