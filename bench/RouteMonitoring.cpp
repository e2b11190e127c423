// Route monitoring steps per second on a 200-way-point route: the whole step of the monitoring
// window (wheel-over point, perpendicular watch, alarms registered on a recording sink, gadgets
// repainted in a controls zone) with the vessel in the middle of the route.
#include "platform/win32/kernel/Clock.h"
#include "src/apilot/AutoPilot.h"
#include "src/framework/PVControlsZone.h"
#include "src/rps/NavRMWin.h"
#include "src/rps/VoyageAlarms.h"
#include "src/rps/VoyagePlan.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/rps/RouteFixtures.h"
#include "tests/support/FakeMessageSink.h"

#include <benchmark/benchmark.h>

using namespace RouteFixtures;

namespace {

// The vessel stays fixed halfway along the leg from way point 100 to 101 and only the manual clock
// moves, so each iteration repeats the same monitoring step at a later time. The clock, the
// autopilot and the steering are process-wide pointers to locals of this function.
void MonitoringStep(benchmark::State& state) {
    FakeMessageSink sink;
    LayoutFixture fixture;
    ManualClock clock;
    Clock::Install(&clock);
    TempDirectory dir;
    dir.Write("NMEA.INI", "[AutoPilot]\nPresent=0\nLeftBoard=5.0\nStarBoard=6.5\nShipConstant=36\n");
    TAutoPilot pilot((dir / "NMEA.INI").c_str());
    g_autoPilot = &pilot;
    TVoyagePlan::SetSteering(&pilot);
    RegisterVoyageAlarms();

    // Longitude zigzags while latitude climbs: point 100 lies at 59.00N 11.00E and point 101 at
    // 59.05N 11.06E.
    std::vector<GeoPoint> points;
    for (int i = 0; i < 200; ++i)
        points.push_back(Deg(54 + i * 0.05, 10 + (i % 2) * 0.05 + i * 0.01));
    auto route = RouteThrough(points, Template(), "Long");
    route->m_state = TRoute::StateCompleted;
    TVoyagePlan plan(route.get(), TTime(), 0, route->WayPointAt(101), nullptr);
    // Leg 100 joins way points 100 and 101, the same pair the fix is computed from, so plan and
    // fix agree.
    plan.m_currentLeg = route->Legs()[100];
    const GeoPoint a = route->WayPointAt(100)->m_position, b = route->WayPointAt(101)->m_position;
    const RouteGeo::Vector leg = RouteGeo::Inverse(a, b);
    const TVesselFix fix{true,          true, true, RouteGeo::Direct(a, leg.courseRad, leg.distNm / 2),
                         leg.courseRad, 12.0};

    auto* zone = new TPVControlsZone(fixture.layout, 0, 100);
    zone->Create();
    fixture.layout->AddZone(zone, 0);
    TFont large("Arial", -16), normal("Arial", -12);
    auto* window = new TNavRMWin(zone, fixture.frame, large, normal, {});
    // Drains the work queued by creating the windows, which keeps it out of the timing.
    fixture.system.PumpUntilIdle();
    for (auto _ : state) {
        clock.Advance(2000);
        window->UpdateMonitoring(fix, plan);
        // Pumped inside the loop so that the repaints are counted with the step that caused them.
        fixture.system.PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
    // The global pointers are cleared while the objects they point to still exist; the locals are
    // destroyed only on return.
    UnregisterVoyageAlarms();
    TVoyagePlan::SetSteering(nullptr);
    g_autoPilot = nullptr;
    Clock::Install(nullptr);
}
BENCHMARK(MonitoringStep);

} // namespace
