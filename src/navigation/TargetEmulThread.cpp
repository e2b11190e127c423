#include "src/navigation/TargetEmulThread.h"

#include "engine/geo/Geodesy.h"
#include "platform/win32/kernel/Clock.h"
#include "src/navigation/NaviData.h"

#include <cmath>
#include <numbers>

namespace NVS {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
}

TTargetEmulThread::TTargetEmulThread(std::vector<TEmulTarget> targets, TThreadStart start)
    : TPacedNaviThread("EMUTRGS"), m_targets(std::move(targets)) {
    for (TEmulTarget& t : m_targets) {
        t.circumferenceNm = kTwoPi * t.radiusNm;
        GeoPoint start = t.position;
        DPC(start, &t.position, t.headingRad + std::numbers::pi / 2, t.radiusNm);
        // The arc starts at the bearing from the centre back to the start (heading - pi/2 on a
        // plane; on the ellipsoid it differs by the meridians' convergence), so that the
        // circle passes through the start point.
        double back = 0;
        IPC(t.position, start, nullptr, &back);
        t.startArcNm = back * t.radiusNm;
    }
    m_lastTick = GetTickCount();
    if (start == TThreadStart::Running) {
        SetPeriod(1000);
        Start();
        Kick();
    }
}

TTargetEmulThread::~TTargetEmulThread() {
    StopThread();
}

void TTargetEmulThread::Step(DWORD now) {
    m_elapsedHours += static_cast<double>(now - m_lastTick) / 3600000.0;
    m_lastTick = now;
    for (const TEmulTarget& t : m_targets) {
        double arc = std::fmod(m_elapsedHours * t.speedKn + t.startArcNm, t.circumferenceNm);
        double angle = arc / t.radiusNm;
        double course = std::fmod(angle + std::numbers::pi / 2, kTwoPi);
        TTargetParams record;
        record.id = t.id;
        record.SetSource("EMUTRGS");
        record.vector = 1;
        DPC(t.position, &record.position, angle, t.radiusNm);
        record.courseRad = static_cast<float>(course < 0 ? course + kTwoPi : course);
        record.speedKn = static_cast<float>(t.speedKn);
        record.tick = now;
        PublishTarget(record);
    }
}

} // namespace NVS
