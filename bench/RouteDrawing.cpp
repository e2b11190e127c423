// The route layer of a painter frame: a 200-way-point route with its channels drawn into an
// 800 x 600 frame at 1:50,000 (names and borders shown), normally and in XOR for editing. The
// route comes from its file once; every iteration walks it under its read lock and draws it.
#include "engine/map/Map.h"
#include "engine/pres/MapContext.h"
#include "src/rps/RouteDrawing.h"
#include "src/zev/MapDrawingContexts.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace RouteDrawingFixture;

namespace {

void RouteLayer(benchmark::State& state) {
    const bool editing = state.range(0) != 0;
    TestWindowSystem system{800, 600};
    TRoutePalette palette;
    TRouteWorld world;
    world.WriteRoute("Long", LongZigZag(), 100);
    const std::vector<TRouteContext> contexts = {TRouteContext("Long", editing)};
    // Held for the whole run, so that the file is read once.
    TRouteHandle* held = world.Db().GetRoute("Long");

    const GeoPoint centre = Deg(38.98, -76.395);
    TMapWindowCore core(50000, centre, 4, 0.0f, GeoPoint{}, nullptr);
    core.Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), 50000, centre, 106, 80, 3780, 3780,
                           &core);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 800, 600);
    ReleaseDC(nullptr, screen);
    {
        TMapWindow::TMemoryDC dc(TScreenDC(), bitmap);
        SelectPalette(dc, GetApplicationPalette(), FALSE);
        RealizePalette(dc);
        TMapContext context(dc, core.Map.get(), core.Map->extent(), MapZoom(50000, 50000), 0, kPresNormal);
        for (auto _ : state)
            DrawRouteLayer(world.Db(), context, core.Map->extent(), 4, contexts, [] { return false; });
    }
    state.SetItemsProcessed(state.iterations());
    DeleteObject(bitmap);
    if (held)
        world.Db().ReleaseRoute("Long");
}
BENCHMARK(RouteLayer)->Arg(0)->Arg(1)->ArgName("xor")->Unit(benchmark::kMicrosecond);

} // namespace
