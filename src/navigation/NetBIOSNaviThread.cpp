/*
 * Receives navigation datagrams through NetBIOS and publishes them as GPS, gyro and log data,
 * radar settings and targets. Run registers the local name, listens on the LANAs, keeps the first
 * that hears something and passes its messages to HandleMessage. A type 1 message stores values,
 * positions and target counts; the type 2 message with the same sequence number adds the status
 * bits and publishes them. Members carry this state between messages, while the LANA list is
 * shared by the threads under s_lanaLock.
 */
#include "src/navigation/NetBIOSNaviThread.h"

#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "platform/win32/comm/Netbios.h"
#include "platform/win32/kernel/Clock.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/navigation/NaviData.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace NVS {

namespace {
// The LANAs, enumerated and reset by the first network thread that needs them.
std::mutex s_lanaLock;
int s_lanaUsers = 0;
LANA_ENUM s_lanas{};

std::vector<UCHAR> AcquireLanas() {
    std::lock_guard guard(s_lanaLock);
    // The reset runs for the first user alone, because it clears an adapter's names and pending
    // commands and would cut off threads already listening. When the enumeration fails, the list
    // is empty.
    if (s_lanaUsers++ == 0) {
        NCB ncb{};
        ncb.ncb_command = NCBENUM;
        ncb.ncb_buffer = reinterpret_cast<UCHAR*>(&s_lanas);
        ncb.ncb_length = sizeof s_lanas;
        if (Netbios(&ncb) != NRC_GOODRET)
            s_lanas.length = 0;
        for (int i = 0; i < s_lanas.length; ++i) {
            NCB reset{};
            reset.ncb_command = NCBRESET;
            reset.ncb_lana_num = s_lanas.lana[i];
            Netbios(&reset);
        }
    }
    return std::vector<UCHAR>(s_lanas.lana, s_lanas.lana + s_lanas.length);
}

void ReleaseLanas() {
    std::lock_guard guard(s_lanaLock);
    if (s_lanaUsers > 0 && --s_lanaUsers == 0)
        s_lanas = LANA_ENUM{};
}

// A NetBIOS name: at most 15 characters padded with blanks, byte 16 zero.
void SetName(UCHAR (&name)[NCBNAMSZ], const std::string& text) {
    std::memset(name, ' ', NCBNAMSZ);
    // GPS becomes three letters, twelve blanks and the zero; a longer text is cut at 15
    // characters.
    std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), NCBNAMSZ - 1));
    name[NCBNAMSZ - 1] = 0;
}

float F32(const BYTE* message, std::size_t offset) {
    float value;
    // Copied as bytes, since offsets such as 357 are not aligned for a float.
    std::memcpy(&value, message + offset, sizeof value);
    return value;
}
WORD U16(const BYTE* message, std::size_t offset) {
    return static_cast<WORD>(message[offset] | message[offset + 1] << 8);
}

bool InRange(float value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}
constexpr double kMaxSpeedKn = 1000;

float Radians(float degrees) {
    return static_cast<float>(deg2rad(degrees));
}

// Sensor status: 0 not valid and lost, 1 valid, anything else valid and lost.
void ApplyStatus(TNaviSource& source, BYTE status, DWORD bits) {
    std::lock_guard guard(source.Locker());
    TNaviParams& p = source.params;
    if (status == 0) {
        p.valid &= ~bits;
        p.lost |= bits;
    } else if (status == 1) {
        p.valid |= bits;
        p.lost &= ~bits;
    } else {
        // With both bits set, HasValid accepts the item while HasGood refuses it.
        p.valid |= bits;
        p.lost |= bits;
    }
}
} // namespace

// Reads the mode, the local name, an optional /G and an optional remote name: NBIO: d , NAVI /G ,
// SERVER gives mode D, localName NAVI, group true and remoteName SERVER. The prefix must be in
// capitals. After false the caller must not use spec, which may be partly filled.
bool TNetBIOSNaviThread::ParseSpec(const std::string& fullText, TSpec& spec) {
    std::string text = fullText.substr(0, 127);
    if (text.compare(0, 5, "NBIO:") != 0)
        return false;
    std::size_t at = text.find_first_not_of(" \t", 5);
    if (at == std::string::npos)
        return false;
    char mode = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
    if (mode != 'D' && mode != 'B' && mode != 'S')
        return false;
    at = text.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || text[at] != ',')
        return false;
    at = text.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos)
        return false;
    std::size_t end = text.find_first_of("/,", at);
    std::string local = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // For NBIO:D,,X the name is empty: find_last_not_of returns npos, npos + 1 wraps to 0, and the
    // text is refused.
    local = local.substr(0, local.find_last_not_of(" \t") + 1);
    if (local.empty())
        return false;
    spec = TSpec{};
    spec.mode = mode;
    spec.localName = local;
    at = end;
    if (at != std::string::npos && text[at] == '/') {
        at = text.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || std::toupper(static_cast<unsigned char>(text[at])) != 'G')
            return false;
        spec.group = true;
        at = text.find_first_not_of(" \t", at + 1);
    }
    if (at != std::string::npos && text[at] == ',') {
        at = text.find_first_not_of(" \t", at + 1);
        if (at != std::string::npos) {
            std::string remote = text.substr(at);
            spec.remoteName = remote.substr(0, remote.find_last_not_of(" \t") + 1);
        }
    }
    return true;
}

// The event is manual-reset, so a completed command leaves it signalled until the next accepted
// asynchronous command or a ResetEvent clears it. TThreadStart::Manual leaves the body unstarted.
TNetBIOSNaviThread::TNetBIOSNaviThread(const TSpec& spec, TThreadStart start)
    : TNaviThread("NETBIOS"), m_spec(spec), m_event(CreateEvent(nullptr, TRUE, TRUE, nullptr)),
      m_ncb(std::make_unique<NCB>()) {
    SetPrimaryAidByName("GPS");
    if (start == TThreadStart::Running)
        Start();
}

TNetBIOSNaviThread::~TNetBIOSNaviThread() {
    StopThread();
    CloseHandle(m_event);
}

void TNetBIOSNaviThread::Wake() {
    // Terminate was asked before this: the body checks it after issuing each receive, so
    // neither the cancel nor the event can come too early to be seen.
    NCB cancel{};
    cancel.ncb_command = NCBCANCEL;
    // The cancel names the receive by the address of its control block, so Run has to receive
    // through m_ncb itself. While Run still waits on its probes, the event alone wakes it.
    cancel.ncb_lana_num = m_lana;
    cancel.ncb_buffer = reinterpret_cast<UCHAR*>(m_ncb.get());
    Netbios(&cancel);
    SetEvent(m_event);
}

int TNetBIOSNaviThread::Run() {
    std::vector<UCHAR> lanas = AcquireLanas();
    bool anyName = m_spec.localName[0] == '*';
    // 0xFF marks a LANA without an added name, whether the name begins with * or the add failed.
    // As ncb_num it asks NetBIOS for datagrams to any name, and at the end it prevents the
    // NCBDELNAME.
    std::vector<UCHAR> numbers(lanas.size(), 0xFF);
    UCHAR localName[NCBNAMSZ];
    SetName(localName, m_spec.localName);
    for (std::size_t i = 0; i < lanas.size() && !anyName && !ShouldTerminate(); ++i) {
        NCB add{};
        add.ncb_command = (m_spec.group ? NCBADDGRNAME : NCBADDNAME) | ASYNCH;
        add.ncb_lana_num = lanas[i];
        add.ncb_event = m_event;
        std::memcpy(add.ncb_name, localName, NCBNAMSZ);
        if (Netbios(&add) == NRC_GOODRET)
            WaitForSingleObject(m_event, INFINITE);
        numbers[i] = add.ncb_retcode == NRC_GOODRET ? add.ncb_num : 0xFF;
    }
    UCHAR receive = m_spec.mode == 'B' ? NCBDGRECVBC : NCBDGRECV;
    int chosen = -1;
    if (m_spec.mode != 'S' && !ShouldTerminate() && !lanas.empty()) {
        // The LANA that hears the network first.
        std::vector<NCB> probes(lanas.size());
        std::vector<HANDLE> events;
        // A probe only has to complete, so 4 bytes are enough; a longer datagram completes it too,
        // and its content is dropped.
        std::vector<BYTE> sink(4 * lanas.size());
        // The event may still be signalled from its creation or the name registration and would
        // end the wait below at once. A stop request wiped out here is still seen, since Terminate
        // precedes Wake and ShouldTerminate is asked again before the wait.
        ResetEvent(m_event);
        events.push_back(m_event);
        for (std::size_t i = 0; i < lanas.size(); ++i) {
            probes[i] = NCB{};
            probes[i].ncb_command = receive | ASYNCH;
            probes[i].ncb_lana_num = lanas[i];
            probes[i].ncb_num = numbers[i];
            probes[i].ncb_buffer = sink.data() + 4 * i;
            probes[i].ncb_length = 4;
            probes[i].ncb_event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
            events.push_back(probes[i].ncb_event);
            Netbios(&probes[i]);
        }
        // Event 0 is the stop event and probe i has event i + 1: WAIT_OBJECT_0 + 2 chooses probe
        // 1, while WAIT_OBJECT_0 leaves chosen at -1.
        DWORD which = ShouldTerminate() ? WAIT_OBJECT_0
                                        : WaitForMultipleObjects(static_cast<DWORD>(events.size()),
                                                                 events.data(), FALSE, INFINITE);
        for (std::size_t i = 0; i < lanas.size(); ++i) {
            if (which == WAIT_OBJECT_0 + 1 + i && probes[i].ncb_cmd_cplt != NRC_CMDCAN)
                chosen = static_cast<int>(i);
            else {
                // A pending receive still points into probes and sink, so it is cancelled before
                // they go out of scope.
                NCB cancel{};
                cancel.ncb_command = NCBCANCEL;
                cancel.ncb_lana_num = lanas[i];
                cancel.ncb_buffer = reinterpret_cast<UCHAR*>(&probes[i]);
                Netbios(&cancel);
            }
            CloseHandle(probes[i].ncb_event);
        }
    }
    // Session mode needs a session, which the network never calls; it is not supported.
    if (chosen >= 0) {
        m_lana = lanas[chosen];
        m_nameNumber = numbers[chosen];
        BYTE message[kMessageSize];
        while (!ShouldTerminate()) {
            NCB& ncb = *m_ncb;
            // The block is filled anew each time, because NetBIOS overwrites ncb_length with the
            // received count.
            ncb = NCB{};
            ncb.ncb_command = receive | ASYNCH;
            ncb.ncb_lana_num = m_lana;
            ncb.ncb_num = m_nameNumber;
            ncb.ncb_buffer = message;
            ncb.ncb_length = kMessageSize;
            ncb.ncb_event = m_event;
            if (Netbios(&ncb) != NRC_GOODRET)
                break;
            if (ShouldTerminate())
                break;
            WaitForSingleObject(m_event, INFINITE);
            if (ShouldTerminate())
                break;
            // A disabled thread keeps receiving and drops what comes. NRC_INCOMP means that the
            // datagram was longer than the buffer; its first kMessageSize bytes are used.
            if (IsDisabled() || (ncb.ncb_retcode != NRC_GOODRET && ncb.ncb_retcode != NRC_INCOMP))
                continue;
            HandleMessage(message, ncb.ncb_length, GetTickCount());
        }
    }
    for (std::size_t i = 0; i < lanas.size() && !anyName; ++i) {
        if (numbers[i] == 0xFF)
            continue;
        NCB remove{};
        remove.ncb_command = NCBDELNAME;
        remove.ncb_lana_num = lanas[i];
        std::memcpy(remove.ncb_name, localName, NCBNAMSZ);
        Netbios(&remove);
    }
    ReleaseLanas();
    return 0;
}

// False means too short or out of range. The length is compared before the handlers run, because
// they read at fixed offsets without a check of their own.
bool TNetBIOSNaviThread::HandleMessage(const BYTE* message, std::size_t length, DWORD tick) {
    if (length < 1)
        return false;
    if (message[0] == 1)
        return length >= kType1Size && HandleType1(message, tick);
    if (message[0] == 2)
        return length >= kType2Size && HandleType2(message, tick);
    return true; // other types are not ours
}

bool TNetBIOSNaviThread::HandleType1(const BYTE* m, DWORD tick) {
    float lat = F32(m, 12), lon = F32(m, 16), heading = F32(m, 20), logSpeed = F32(m, 24),
          course = F32(m, 28), speed = F32(m, 32);
    // The counts are limited before they steer the loops: between the offsets 38 and 142 there is
    // room for 26 floats, and a larger count would read into the next block.
    int arpa = std::min<int>(m[36], kArpaTargets), other = std::min<int>(m[37], kOtherTargets);
    // The values are checked before a member or source changes, so a refused message leaves the
    // previous state as it was.
    bool good = InRange(lat, -90, 90) && InRange(lon, -180, 180) && InRange(heading, 0, 360) &&
                InRange(logSpeed, -kMaxSpeedKn, kMaxSpeedKn) && InRange(course, 0, 360) &&
                InRange(speed, -kMaxSpeedKn, kMaxSpeedKn);
    for (int i = 0; good && i < arpa; ++i)
        good = InRange(F32(m, 38 + 4 * i), -90, 90) && InRange(F32(m, 250 + 4 * i), -180, 180);
    for (int i = 0; good && i < other; ++i)
        good = InRange(F32(m, 142 + 4 * i), -90, 90) && InRange(F32(m, 354 + 4 * i), -180, 180);
    if (!good)
        return false;

    BYTE sequence = m[1];
    WORD cycle = U16(m, 2);
    m_lastSequence = sequence;
    m_haveType1 = true;
    // The first message and each change of cycle publish NK_RESET. The stored sequence is then set
    // one back: sequence 7 leaves 6, so the type 2 message numbered 7 is ignored, and 0 wraps to
    // 255.
    if (!m_haveCycle || cycle != m_lastCycle) {
        m_haveCycle = true;
        m_lastCycle = cycle;
        PublishEvent(NK_RESET, 0);
        m_lastSequence = static_cast<BYTE>(sequence - 1); // the first pair of a cycle is not matched
    }
    GeoPoint own{deg2nrm(lon), deg2nrm(lat)};
    {
        // Only values and ticks are written here; the valid and lost bits wait for the type 2
        // message.
        std::lock_guard guard(gps.Locker());
        TNaviParams& p = gps.params;
        p.position = own;
        p.courseRad = Radians(course);
        p.speedKn = std::fabs(speed);
        p.positionTick = p.courseTick = p.speedTick = tick;
        p.time = p.timeTick = tick;
    }
    {
        std::lock_guard guard(gyro.Locker());
        gyro.params.headingRad = Radians(heading);
        gyro.params.headingTick = tick;
    }
    {
        std::lock_guard guard(log.Locker());
        log.params.logSpeedKn = std::fabs(logSpeed);
        log.params.logSpeedTick = tick;
    }
    // Kept for HandleType2, which reads no counts of its own and relies on the limits applied
    // above.
    m_arpaCount = arpa;
    m_otherCount = other;
    auto place = [&](TTargetState& target, float targetLat, float targetLon) {
        target.position = GeoPoint{deg2nrm(targetLon), deg2nrm(targetLat)};
        double bearing = 0;
        IPC(own, target.position, nullptr, &bearing);
        target.bearingRad = static_cast<float>(bearing);
    };
    for (int i = 0; i < arpa; ++i)
        place(m_arpa[i], F32(m, 38 + 4 * i), F32(m, 250 + 4 * i));
    for (int i = 0; i < other; ++i)
        place(m_other[i], F32(m, 142 + 4 * i), F32(m, 354 + 4 * i));
    return true;
}

// An unmatched message is ignored rather than refused, hence true.
bool TNetBIOSNaviThread::HandleType2(const BYTE* m, DWORD tick) {
    // Only the status of a navigation message received before it, of the same sequence.
    if (!m_haveType1 || m[1] != m_lastSequence)
        return true;
    BYTE exponent = m[347];
    float ring2 = F32(m, 348), ring3 = F32(m, 352);
    bool good = exponent <= 31 && InRange(ring2, 0, 1e4) && InRange(ring3, 0, 1e4);
    for (int i = 0; good && i < 4; ++i)
        good = InRange(F32(m, 357 + 4 * i), -720, 720) && InRange(F32(m, 373 + 4 * i), -720, 720);
    // Course and speed are checked just where the vector flag is set, since they are not used
    // otherwise.
    for (int i = 0; good && i < m_arpaCount; ++i)
        if (m[214 + i])
            good = InRange(F32(m, 6 + 4 * i), -360, 720) &&
                   InRange(F32(m, 110 + 4 * i), -kMaxSpeedKn, kMaxSpeedKn);
    if (!good)
        return false;

    PublishEvent(NK_NETSTATUS, m[346] == 0 ? 1 : 0);
    // The bits are set before PublishSource, so that they go out together with the values of the
    // type 1 message. The status bytes are 2 for GPS, 3 for the log and 4 for the gyro.
    ApplyStatus(gps, m[2], NP_POSITION | NP_COURSE | NP_SPEED | NP_TIME);
    ApplyStatus(gyro, m[4], NP_HEADING);
    ApplyStatus(log, m[3], NP_LOGSPEED);
    PublishSource(&gps);
    PublishSource(&gyro);
    PublishSource(&log);

    TRadarParams radar;
    radar.SetSource("ARPA");
    radar.valid = RP_RANGE | RP_RING2 | RP_RING3 | RP_SECTORS;
    // Each step of the exponent doubles the range: 0 gives 0.25, 3 gives 2 and 5 gives 8 nautical
    // miles.
    radar.rangeNm = static_cast<float>(0.25 * std::ldexp(1.0, exponent));
    radar.ring2Nm = ring2;
    radar.ring3Nm = ring3;
    radar.rangeTick = radar.ring2Tick = radar.ring3Tick = radar.tick = tick;
    if (m[356] == 0) {
        // The sectors stay zero and are flagged both valid and lost.
        radar.lost = RP_SECTORS;
    } else {
        for (int i = 0; i < 4; ++i)
            radar.sectors[i] = {Radians(F32(m, 357 + 4 * i)), Radians(F32(m, 373 + 4 * i))};
    }
    PublishRadar(radar);

    for (int i = 0; i < m_arpaCount; ++i) {
        TTargetParams target;
        // Ids start at 1 here and at 1000 for the second group; the count comes from a single
        // byte, so the two ranges cannot meet.
        target.id = static_cast<DWORD>(i + 1);
        target.SetSource("NETBIOS");
        target.vector = m[214 + i] != 0;
        if (target.vector) {
            target.courseRad = Radians(F32(m, 6 + 4 * i));
            target.speedKn = F32(m, 110 + 4 * i);
        }
        target.gone = m[267 + i] != 0;
        target.highlight = m[320 + i] != 0;
        target.position = m_arpa[i].position;
        target.bearingRad = m_arpa[i].bearingRad;
        target.tick = tick;
        PublishTarget(target);
    }
    for (int i = 0; i < m_otherCount; ++i) {
        TTargetParams target;
        target.id = static_cast<DWORD>(1000 + i);
        target.SetSource("NETBIOS");
        target.vector = m[240 + i] != 0;
        target.gone = m[293 + i] != 0;
        target.position = m_other[i].position;
        target.bearingRad = m_other[i].bearingRad;
        target.tick = tick;
        PublishTarget(target);
    }
    return true;
}

} // namespace NVS
