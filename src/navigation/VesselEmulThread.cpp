/*
 * Simulates an own ship without instruments. Create checks the radius, the constructor works out
 * the circle's centre and the arc at which the ship starts, and each Step turns elapsed time into
 * arc, arc into angle and angle into a position and course. Step fills each source under that
 * source's lock and publishes it after the lock is released, then sends a synthetic radar picture.
 */
#include "src/navigation/VesselEmulThread.h"

#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "platform/win32/kernel/Clock.h"
#include "src/navigation/NaviData.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

namespace NVS {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMsPerHour = 3600000.0;

// std::fmod keeps the sign of its first argument, so a negative remainder needs one more turn:
// -pi/2 becomes 3*pi/2.
double Normalised(double rad) {
    double r = std::fmod(rad, kTwoPi);
    return r < 0 ? r + kTwoPi : r;
}
} // namespace

ErrorOr<std::unique_ptr<TVesselEmulThread>> TVesselEmulThread::Create(double latDeg, double lonDeg,
                                                                      double speedKn, double radiusNm,
                                                                      double headingDeg, TThreadStart start) {
    // Written as a negated test so that a NaN radius is refused too; Step divides by the radius.
    if (!(radiusNm > 0))
        return Error("NAVI.INI [EMUL_VESSEL] 1: the radius " + std::to_string(radiusNm) +
                     " is not above 0 nautical miles; no own-ship emulator");
    std::unique_ptr<TVesselEmulThread> thread(
        new TVesselEmulThread(latDeg, lonDeg, speedKn, radiusNm, headingDeg));
    if (start == TThreadStart::Running) {
        thread->SetPeriod(3000);
        thread->Start();
        thread->Kick(); // the first update at once
    }
    return thread;
}

TVesselEmulThread::TVesselEmulThread(double latDeg, double lonDeg, double speedKn, double radiusNm,
                                     double headingDeg)
    : TPacedNaviThread("EMU"), m_radiusNm(radiusNm), m_lastTick(GetTickCount()) {
    m_start = GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)};
    double courseRad = deg2rad(headingDeg);
    gps.params.speedKn = static_cast<float>(speedKn);
    gps.params.courseRad = static_cast<float>(courseRad);
    m_circumferenceNm = kTwoPi * radiusNm;
    // The centre lies one radius away, at a right angle to starboard: heading 0 puts it due east
    // of the start.
    DPC(m_start, &m_centre, courseRad + std::numbers::pi / 2, radiusNm);
    // The arc starts at the bearing from the centre back to the start (course - pi/2 on a
    // plane; on the ellipsoid it differs by the meridians' convergence), so that the circle
    // passes through the start point.
    double back = 0;
    IPC(m_centre, m_start, nullptr, &back);
    m_startArcNm = back * radiusNm;
    m_lastSwitchTick = m_lastTick;
    SetPrimaryAidByName("GPS");
}

TVesselEmulThread::~TVesselEmulThread() {
    // The thread must stop here, while the sources that Step uses still exist; the base destructor
    // runs after they are gone.
    StopThread();
}

void TVesselEmulThread::Step(DWORD now) {
    // The unsigned difference stays right when the 32-bit tick count wraps: from 0xFFFFFFFB to 5
    // is 10 ms.
    m_elapsedHours += static_cast<double>(now - m_lastTick) / kMsPerHour;
    m_lastTick = now;
    DWORD time = CurrentTimeValue();
    float courseRad;
    float speedKn;
    {
        std::lock_guard guard(gps.Locker());
        TNaviParams& p = gps.params;
        speedKn = p.speedKn;
        // At 12 knots and a radius of 2 NM, half an hour adds 6 NM of arc, which is 3 radians. The
        // remainder keeps the angle within one turn.
        double arc = std::fmod(m_elapsedHours * speedKn + m_startArcNm, m_circumferenceNm);
        double angle = arc / m_radiusNm;
        // Sailing clockwise, the course is the bearing from the centre plus a right angle: due
        // south of the centre (pi) the ship heads west (3*pi/2).
        courseRad = static_cast<float>(Normalised(angle + std::numbers::pi / 2));
        DPC(m_centre, &p.position, angle, m_radiusNm);
        p.courseRad = courseRad;
        p.positionTick = p.courseTick = p.speedTick = now;
        p.time = time;
        p.timeTick = now;
        p.valid = NP_POSITION | NP_COURSE | NP_SPEED | NP_TIME;
    }
    // A disabled source is still updated; just its publication is held back.
    if (!gps.IsDisabled())
        PublishSource(&gps);
    {
        std::lock_guard guard(gyro.Locker());
        gyro.params.valid = NP_HEADING;
        gyro.params.headingRad = courseRad;
        gyro.params.headingTick = now;
    }
    if (!gyro.IsDisabled())
        PublishSource(&gyro);
    {
        // A log that reads within 10 percent of the speed over ground (xorshift, uniform enough).
        m_jitterState ^= m_jitterState << 13;
        m_jitterState ^= m_jitterState >> 17;
        m_jitterState ^= m_jitterState << 5;
        // Gives -1000 to 1000, so the factor below runs from 0.9 to 1.1.
        int r = static_cast<int>(m_jitterState % 2001) - 1000;
        std::lock_guard guard(log.Locker());
        log.params.valid = NP_LOGSPEED;
        log.params.logSpeedKn = static_cast<float>(speedKn * (1 + 0.0001 * r));
        log.params.logSpeedTick = now;
    }
    if (!log.IsDisabled())
        PublishSource(&log);

    TRadarParams radar;
    radar.SetSource("EMU");
    radar.valid = RP_RANGE | RP_RING2 | RP_RING3 | RP_SECTOR0 | (RP_SECTOR0 << 1);
    radar.rangeNm = 16.0f;
    radar.ring2Nm = 10.0f;
    radar.ring3Nm = 5.0f;
    radar.rangeTick = radar.ring2Tick = radar.ring3Tick = radar.tick = now;
    radar.sectors[0] = {static_cast<float>(deg2rad(-10)), static_cast<float>(deg2rad(10))};
    radar.sectors[1] = {static_cast<float>(deg2rad(170)), static_cast<float>(deg2rad(190))};
    // At the 3000 ms period one wake-up is too early, so the sectors normally toggle on every
    // second one, about 6 seconds apart.
    if (TickDelta(now, m_lastSwitchTick) > 4000) {
        m_sectorsShown = !m_sectorsShown;
        m_lastSwitchTick = now;
    }
    // The sectors stay flagged in valid while hidden; lost marks them in addition.
    if (!m_sectorsShown)
        radar.lost = RP_SECTOR0 | (RP_SECTOR0 << 1);
    PublishRadar(radar);
}

} // namespace NVS
