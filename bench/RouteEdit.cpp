// Route editing on a map window: one XOR edit of a way point of a 200-way-point route with its
// channels (erase the route from the picture on the screen, move the way point under the
// route's write lock, compute the channels, draw the route again), as a click of Move does it.
// The window shows an empty chart at 1:50,000, 800 x 600, with every way point in view.
#include "src/ZevResources.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/rps/RouteDb.h"
#include "src/zev/MapWindow.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace RouteDrawingFixture;

namespace {

void WayPointEdit(benchmark::State& state) {
    TestWindowSystem system{800, 600};
    InstallZevResources(); // the map caption's menu
    TRoutePalette palette;
    TRouteWorld world;
    world.WriteRoute("Long", LongZigZag(), 100);
    TRouteHandle* held = world.Db().GetRoute("Long");
    TRoute& route = *held->route;

    HeldChartDb chart;
    const GeoPoint centre = Deg(38.98, -76.395);
    TMapWindow window(nullptr, 50000ul, &centre, &chart);
    window.Attr.Style = WS_POPUP | WS_VISIBLE;
    window.Attr.W = 800;
    window.Attr.H = 600;
    window.Create();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window.FrontIndex != 1 && std::chrono::steady_clock::now() < deadline) {
        system.PumpUntilIdle();
        std::this_thread::yield();
    }
    window.ShowRoute("Long", TRouteContext("Long", true));
    system.PumpUntilIdle();

    TWayPoint* moved = route.WayPointAt(100);
    const GeoPoint home = moved->m_position;
    int step = 0;
    for (auto _ : state) {
        const GeoPoint to{home.lon + (++step % 2) * 2000, home.lat};
        TRouteEditDrawing(&window, &route).Edit([&] { moved->m_position = to; });
    }
    state.SetItemsProcessed(state.iterations());
    system.PumpUntilIdle();
    window.HideRoute("Long");
    window.Destroy();
    world.Db().ReleaseRoute("Long");
}
BENCHMARK(WayPointEdit)->Unit(benchmark::kMicrosecond);

} // namespace
