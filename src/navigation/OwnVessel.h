// The own-vessel record: one process-wide master fed by the navigation server from the primary
// and secondary aids and the radar picture, and the copies windows and modules refresh from it
// with Update. A staleness timer marks items lost that have not been refreshed for 10 s.
//
// Keep-on-moving (a virtual source) carries position, course and speed after the primary has
// fallen silent: such values are marked carried once the primary's own are older than the
// staleness limit or were reported lost, and a loss the primary reports while keep-on-moving is
// carrying them does not interrupt them; keep-on-moving ends the carry by reporting them lost.
#pragma once

#include "platform/win32/WinTypes.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviRecords.h"

#include <mutex>

namespace NVS {
struct TData;
}

// Item bits of TOwnVessel (not those of NVS::TNaviParams): valid at bit i, changed at i + 8,
// lost at i + 16.
constexpr DWORD OV_POSITION = 0x01;
constexpr DWORD OV_COURSE = 0x02;
constexpr DWORD OV_SPEED = 0x04;
constexpr DWORD OV_SPARE = 0x08; // never written: always lost in the master
constexpr DWORD OV_HEADING = 0x10;
constexpr DWORD OV_LOGSPEED = 0x20;
constexpr DWORD OV_TIME = 0x40;
constexpr DWORD OV_ITEMS = 0x7F;
constexpr int OV_CHANGED_SHIFT = 8;
constexpr int OV_LOST_SHIFT = 16;

// The state in bits 31..28 of the lParam of own-vessel posts.
constexpr LPARAM OV_STATE_DATA = 0;
constexpr LPARAM OV_STATE_LOST = 0x10000000;
constexpr LPARAM OV_STATE_STALE = 0x20000000;

template <typename T> struct TOwnVesselItem {
    T value{};
    char source[8] = {};
    DWORD tick = 0;
};

struct TOwnVesselRecord {
    DWORD flags = 0x7F0000;
    TOwnVesselItem<GeoPoint> position;
    TOwnVesselItem<float> course{-1.0f}; // radians, over ground
    TOwnVesselItem<float> speed{-1.0f};  // knots, over ground
    TOwnVesselItem<float> spare{-1.0f};
    TOwnVesselItem<float> heading{-1.0f}; // radians
    TOwnVesselItem<float> logSpeed;       // knots through the water
    TOwnVesselItem<DWORD> time;           // seconds since 1970 of the source

    DWORD radarFlags = 0x70000;  // NVS::RP_ bits; << 8 changed, << 16 lost
    TOwnVesselItem<float> range; // nautical miles
    TOwnVesselItem<float> ring2; // nautical miles
    TOwnVesselItem<float> ring3; // nautical miles
    NVS::TRadarSector sectors[4] = {};
    char sectorsSource[8] = {};
    DWORD sectorsTick = 0;

    NVS::TNaviAidID secondaryId; // code 0: no secondary
    NVS::TNaviParams secondary;

    // OV_ item bits (position, course, speed) whose value keep-on-moving carries because the
    // primary's own went stale or was reported lost: an estimate, not a sensor's value.
    DWORD carried = 0;
};

class TOwnVessel : public TOwnVesselRecord {
public:
    // A copy with every item lost.
    TOwnVessel();
    // The master (the argument has no effect); starts the staleness timer.
    explicit TOwnVessel(int);
    TOwnVessel(const TOwnVessel& other);
    ~TOwnVessel();
    // From the master: Update. Between copies: a plain copy.
    TOwnVessel& operator=(const TOwnVessel& other);

    // Refreshes this copy from the master; afterwards the changed bits name exactly the items
    // whose values changed since this copy's previous update.
    void Update();

    bool IsMaster() const { return m_master; }

    static NVS::TGeoDelta GetPositionCorrection();
    static void SetPositionCorrection(const NVS::TGeoDelta& correction);

    // The master, while the distribution is set up (null otherwise).
    static TOwnVessel* Master();
    // Guards the master's fields (and every copy's update from it) across threads: whoever
    // writes the master other than the navigation server holds it.
    static std::recursive_mutex& Lock();

private:
    friend class TOVClientsList;
    friend void OwnVesselTimerProc(HWND, UINT, UINT_PTR, DWORD);
    bool m_master = false;
    UINT_PTR m_timer = 0;
};

// The staleness timer, every 2000 ms in the GUI thread; `time` is the timer message's tick.
void OwnVesselTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

namespace NVS {
// Builds the master record, the position correction and the two client lists with the target
// list, registering their callbacks; and takes them down in the reverse order.
void StartDistribution();
void StopDistribution();
} // namespace NVS
