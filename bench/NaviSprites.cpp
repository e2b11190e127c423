// The own vessel's and the targets' sprites on a 1280 x 1024 map window at 1:10,000: one own-vessel
// update with its redraw (true-scale outline, heading line, ARPA rings and two radar sectors), and
// 200 targets moved in the target list, each updated and redrawn with its track.
#include "engine/geo/Angles.h"
#include "engine/map/Map.h"
#include "src/navigation/AniTarget.h"
#include "src/navigation/Target.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times sprite updates in a real map window, from changed navigation data to the redraw through
// the window's SpriteStack. Both benchmarks build a Scene, add their sprites once and then, per
// iteration, write new values, let the sprite take them over and call UpdateSprite. The order
// matters, as the redraw is to show the values just written. The sprites are released before the
// Scene and its window go.
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
const GeoPoint kCentre{deg2nrm(-76.4), deg2nrm(38.9)};

struct Scene {
    Scene() {
        window.Attr.Style = WS_POPUP | WS_VISIBLE;
        window.Attr.W = kWidth;
        window.Attr.H = kHeight;
        window.Create();
        window.Map = Geo::newMap(TMapWindow::Projection(), 10000, kCentre, 169, 135, 3780, 3780, &window);
    }
    // Runs before the members are destroyed, so the cached DCs are given back while the window and
    // the window system still exist.
    ~Scene() { TSpriteStack::ReleaseAllCachedDCs(); }
    // One nautical mile is one minute of latitude, but a minute of longitude shrinks with the
    // cosine of the latitude: at 38.9 degrees one mile east is about 1.285 minutes.
    GeoPoint Offset(double northNm, double eastNm) const {
        return {kCentre.lon + min2nrm(eastNm / std::cos(38.9 * 3.14159265358979 / 180.0)),
                kCentre.lat + min2nrm(northNm)};
    }

    // The window comes last because it needs the system and the resources, and so it is destroyed
    // before them.
    TestWindowSystem system{kWidth, kHeight};
    TInstalledZevResources resources; // the map window's caption menu
    TMapWindow window{nullptr, 10000.0, kCentre, 5};
};

void OwnVesselUpdateAndRedraw(benchmark::State& state) {
    Scene scene;
    auto* vessel = new TVessel(scene.window, scene.window, &scene.window);
    vessel->flags = OV_POSITION | OV_COURSE | OV_SPEED | OV_HEADING;
    vessel->position.value = kCentre;
    vessel->speed.value = 12.0f;
    // The shift binds tighter than the bar, so the last term is the bit after RP_SECTOR0, for the
    // second sector.
    vessel->radarFlags =
        NVS::RP_RANGE | NVS::RP_RING2 | NVS::RP_RING3 | NVS::RP_SECTOR0 | NVS::RP_SECTOR0 << 1;
    vessel->range.value = 0.3f;
    vessel->ring2.value = 0.1f;
    vessel->ring3.value = 0.2f;
    vessel->sectors[0] = {0.2f, 0.9f};
    vessel->sectors[1] = {2.0f, 2.5f};
    vessel->SetArpaCircles(true);
    vessel->UpdateFromOwnVessel();
    scene.window.SpriteStack->Add(vessel);
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Course runs from 0 to 0.999 radians and starts over (step 1500 gives 0.5), with the
        // heading a constant 0.2 ahead, so the outline turns at each step.
        vessel->course.value = 0.001f * float(step % 1000);
        vessel->heading.value = vessel->course.value + 0.2f;
        // At most 0.0099 miles, some 18 metres, north of the centre before it jumps back, which
        // keeps the vessel in view however long the run.
        vessel->position.value = scene.Offset(0.0001 * (step % 100), 0);
        vessel->UpdateFromOwnVessel();
        scene.window.SpriteStack->UpdateSprite(vessel);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("outline, heading line, 3 rings, 2 sectors");
    vessel->Release();
}
BENCHMARK(OwnVesselUpdateAndRedraw);

void TwoHundredTargetsUpdateAndRedraw(benchmark::State& state) {
    Scene scene;
    // The target list is static and outlives the Scene, so it is emptied before and after, or
    // targets of an earlier run would remain under the same ids.
    TTarget::TList::Clear();
    std::vector<TAniTarget*> sprites;
    auto put = [&](DWORD id, DWORD tick) {
        NVS::TTargetParams p;
        p.id = id;
        p.SetSource("ARPA");
        // The id sets the place in a grid, with id % 20 going north and id / 20 going east: at
        // tick 0, id 45 lies 0.01 miles south and 0.009 west of the centre.
        p.position = scene.Offset(0.002 * (id % 20) - 0.02 + 1e-5 * (tick % 100), 0.003 * (id / 20) - 0.015);
        p.vector = 1;
        p.courseRad = 0.03f * float(id);
        p.speedKn = 8.0f;
        p.tick = tick;
        return TTarget::TList::Apply(p);
    };
    for (DWORD id = 1; id <= 200; ++id) {
        TAniTarget* sprite = TAniTarget::Create(scene.window, scene.window, put(id, 0));
        scene.window.SpriteStack->Add(sprite);
        // The track is a sprite of its own on the stack, which is why the loop below updates it
        // separately.
        scene.window.SpriteStack->Add(&sprite->Track());
        sprites.push_back(sprite);
    }
    DWORD tick = 0;
    for (auto _ : state) {
        tick += 1000;
        // The whole list is brought up to date first; only then does each sprite read its target
        // and redraw.
        for (DWORD id = 1; id <= 200; ++id)
            put(id, tick);
        for (TAniTarget* sprite : sprites) {
            sprite->UpdateFromTarget();
            scene.window.SpriteStack->UpdateSprite(sprite);
            scene.window.SpriteStack->UpdateSprite(&sprite->Track());
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
    state.SetLabel("items: target updates with redraw");
    for (TAniTarget* sprite : sprites)
        sprite->Release();
    TTarget::TList::Clear();
}
BENCHMARK(TwoHundredTargetsUpdateAndRedraw);

} // namespace
