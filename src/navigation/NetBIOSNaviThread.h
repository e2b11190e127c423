// The navigation network: an integrated bridge system sends the own ship's sensors, its radar
// targets and its radar picture in 512-byte NetBIOS datagrams; this thread, "NETBIOS",
// publishes them as the sources "GPS", "Gyro" and "Log", the targets and the radar picture.
#pragma once

#include "src/navigation/NaviThread.h"

#include <atomic>
#include <memory>
#include <string>

struct NCB;

namespace NVS {

class TNetBIOSNaviThread final : public TNaviThread {
public:
    struct TSpec {
        std::string localName;
        bool group = false;
        char mode = 'D'; // D datagram, B broadcast, S session
        std::string remoteName = "*";
    };
    // "NBIO:mode,local[/G][,remote]"; false for a malformed description.
    static bool ParseSpec(const std::string& text, TSpec& spec);

    explicit TNetBIOSNaviThread(const TSpec& spec, TThreadStart start = TThreadStart::Running);
    ~TNetBIOSNaviThread() override;

    // Handles one received message (the body calls it for each; tests call it directly).
    // False when the message is refused: too short for its type, or with values that are not
    // numbers or out of their range.
    bool HandleMessage(const BYTE* message, std::size_t length, DWORD tick);

    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    TNaviSource gyro{TalkerCode("HE"), "Gyro", true};
    TNaviSource log{TalkerCode("VM"), "Log", true};

    static constexpr int kArpaTargets = 26;
    static constexpr int kOtherTargets = 27;
    static constexpr std::size_t kMessageSize = 512;
    static constexpr std::size_t kType1Size = 462; // through the other targets' longitudes
    static constexpr std::size_t kType2Size = 389; // through the sector end bearings

private:
    int Run() override;
    void Wake() override;
    bool HandleType1(const BYTE* message, DWORD tick);
    bool HandleType2(const BYTE* message, DWORD tick);

    TSpec m_spec;
    HANDLE m_event; // this thread's own completion event
    std::unique_ptr<NCB> m_ncb;
    std::atomic<UCHAR> m_lana{0}; // read by the destructor's cancel
    UCHAR m_nameNumber = 0xFF;

    // Message state of the body.
    BYTE m_lastSequence = 0xFF;
    bool m_haveCycle = false;
    bool m_haveType1 = false;
    WORD m_lastCycle = 0;
    int m_arpaCount = 0;
    int m_otherCount = 0;
    struct TTargetState {
        GeoPoint position{};
        float bearingRad = 0;
    };
    TTargetState m_arpa[kArpaTargets] = {};
    TTargetState m_other[kOtherTargets] = {};
};

} // namespace NVS
