// The own-ship emulator: sails a circle to starboard at constant speed, clockwise, and
// publishes GPS, gyro, log and a radar picture. Its motion depends only on the time since its
// construction, so missed wake-ups change the sampling, not the track.
#pragma once

#include "platform/base/ErrorOr.h"
#include "src/navigation/NaviThread.h"

#include <memory>

namespace NVS {

class TVesselEmulThread final : public TPacedNaviThread {
public:
    // Degrees, knots, nautical miles, degrees. A radius of 0 or less is refused.
    static ErrorOr<std::unique_ptr<TVesselEmulThread>> Create(double latDeg, double lonDeg, double speedKn,
                                                              double radiusNm, double headingDeg,
                                                              TThreadStart start = TThreadStart::Running);
    ~TVesselEmulThread() override;

    void Step(DWORD now) override;

    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    TNaviSource gyro{TalkerCode("HE"), "GYRO", true};
    TNaviSource log{TalkerCode("VM"), "LOG", true};
    GeoPoint Centre() const { return m_centre; }

private:
    TVesselEmulThread(double latDeg, double lonDeg, double speedKn, double radiusNm, double headingDeg);

    GeoPoint m_centre{};
    GeoPoint m_start{};
    double m_radiusNm;
    double m_startArcNm;
    double m_circumferenceNm;
    double m_elapsedHours = 0;
    DWORD m_lastTick;
    DWORD m_lastSwitchTick;
    bool m_sectorsShown = true;
    unsigned m_jitterState = 0x2545F491u;
};

} // namespace NVS
