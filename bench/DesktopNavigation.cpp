// One own-vessel update through the desktop on the demo chart with two map windows and 50 ARPA
// targets about the vessel: the desktop's handling (fix, sensors window, sector feeds, course of
// the sectors window) and each map window's own-vessel update, as the client list posts them.
#include "bench/DemoDesktopBench.h"
#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/framework/PVLayout.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Target.h"
#include "src/zev/MapWindow.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Each iteration moves the shared own vessel a little east, marks its data as changed, and sends
// the server's message to the desktop and then to both maps. The windows and targets are built
// once, before the timing. The vessel and the target list are reached through static calls, so
// they are not tied to the desktop's lifetime.
constexpr int kTargets = 50;
const GeoPoint kDemo{deg2nrm(-30.03), deg2nrm(44.98)};

void SetMaster(double eastDeg, DWORD tick) {
    TOwnVessel* master = TOwnVessel::Master();
    master->position.value = GeoPoint{kDemo.lon + deg2nrm(eastDeg), kDemo.lat};
    master->course.value = 1.5f;
    master->speed.value = 12.0f;
    master->position.tick = master->course.tick = master->speed.tick = tick;
    constexpr DWORD items = OV_POSITION | OV_COURSE | OV_SPEED;
    // For each of the three items the lost bit goes off, and the valid and changed bits go on;
    // flags of other items are kept.
    master->flags = (master->flags & ~(items << OV_LOST_SHIFT)) | items | (items << OV_CHANGED_SHIFT);
}

void BM_OwnVesselUpdateThroughTheDesktopAndTwoMaps(benchmark::State& state) {
    TDemoDesktopBench bench;
    if (!bench.Ready(state))
        return;
    TestWindowSystem& windows = bench.windows;
    TZevApplication& application = bench.application;
    SetMaster(0.0, GetTickCount());
    auto* desktop = new TECSDesktop;
    application.SetMainWindow(desktop);
    desktop->Create();
    TMapWindow* main = desktop->GetFirstMapWindow();
    auto* second = new TMapWindow(desktop->GetLayout()->GetClientZone(), 20000, &kDemo);
    second->Create();
    desktop->GetLayout()->AddClientWindow(second);
    for (DWORD id = 1; id <= kTargets; ++id) {
        NVS::TTargetParams target;
        target.id = id;
        target.SetSource("ARPA");
        // Ids fill a grid ten columns wide: id 37 lies 0.014 - 0.01 = 0.004 degrees east and 0.006
        // - 0.005 = 0.001 degrees north of kDemo.
        target.position = GeoPoint{kDemo.lon + deg2nrm(0.002 * (id % 10) - 0.01), kDemo.lat + deg2nrm(0.002 * (id / 10) - 0.005)};
        target.vector = 1;
        target.courseRad = 0.1f * float(id);
        target.speedKn = 8.0f;
        target.tick = GetTickCount();
        TTarget::TList::Apply(target);
    }
    // Messages left by the set-up are handled here, so the first iteration does not pay for them.
    windows.PumpUntilIdle();
    const UINT message = NVS::NavigationServerMessage();
    double east = 0.0;
    for (auto _ : state) {
        east += 0.0001;
        windows.Advance(1000);
        SetMaster(east, GetTickCount());
        // SendMessage returns only after the window has handled the message, so all three updates
        // fall within the iteration.
        desktop->SendMessage(message, 1, 0);
        main->SendMessage(message, 1, 0);
        second->SendMessage(message, 1, 0);
    }
    state.SetLabel("50 targets, two map windows");
    // The second map leaves the layout before it is destroyed, so the layout does not keep a dead
    // window.
    desktop->GetLayout()->RemoveClientWindow(second);
    second->Destroy();
    delete second;
    application.SetMainWindow(nullptr);
    delete desktop;
    TTarget::TList::Clear();
}
BENCHMARK(BM_OwnVesselUpdateThroughTheDesktopAndTwoMaps)->Unit(benchmark::kMicrosecond);

} // namespace
