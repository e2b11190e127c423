// The target emulator: any number of targets sailing circles, republished every second.
#pragma once

#include "src/navigation/NaviThread.h"

#include <vector>

namespace NVS {

class TTargetEmulThread final : public TPacedNaviThread {
public:
    struct TEmulTarget {
        DWORD id = 0;
        GeoPoint position{}; // the start position as read; the circle centre after construction
        double speedKn = 0;
        double headingRad = 0;
        double radiusNm = 1.0;
        double startArcNm = 0;
        double circumferenceNm = 0;
    };

    // Targets with a radius of 0 or less must have been refused by the caller.
    explicit TTargetEmulThread(std::vector<TEmulTarget> targets, TThreadStart start = TThreadStart::Running);
    ~TTargetEmulThread() override;

    void Step(DWORD now) override;
    const std::vector<TEmulTarget>& Targets() const { return m_targets; }

private:
    std::vector<TEmulTarget> m_targets;
    DWORD m_lastTick;
    double m_elapsedHours = 0;
};

} // namespace NVS
