// Dead reckoning: a position computed from heading, log speed and drift, taken from the
// sensors (the items of the mode mask) or entered in the dead-reckoning dialog, published as
// the registered source "DRK" that the user may make primary. It publishes nothing before it
// has had a real position.
#pragma once

#include "src/navigation/NaviThread.h"

#include <atomic>

namespace NVS {

struct TData;

// Mode mask bits: the items taken automatically from the sensors.
constexpr DWORD DR_AUTO_DEFAULT = NP_POSITION | NP_HEADING | NP_LOGSPEED | NP_DRIFTSET | NP_DRIFTRATE; // 0x79

class TDeadReckoningThread final : public TPacedNaviThread {
public:
    explicit TDeadReckoningThread(UINT periodMs, TThreadStart start = TThreadStart::Running);
    ~TDeadReckoningThread() override;

    void Step(DWORD now) override;
    // Navigation-server callback for key 1.
    void OnNaviData(DWORD key, TData* record);

    // The first dead-reckoning thread, for the dialog; null once it is gone.
    static TDeadReckoningThread* First();

    TNaviSource output{TALKER_DRK, "DRK", true};
    // Guarded by its own lock, which the dialog takes to write the items that are not automatic.
    TNaviSource base{TALKER_DRK, "DRK", false};
    std::atomic<DWORD> modeMask{DR_AUTO_DEFAULT};

protected:
    bool Paused() const override { return output.IsDisabled(); }
};

} // namespace NVS
