// The voyage computations of a route monitoring step on a 200-way-point route: cross-track
// error and arrival, time to go to the route's end, and a whole voyage start (channels,
// numbering and locating the current leg from the vessel).
#include "src/rps/VoyagePlan.h"
#include "tests/src/rps/RouteFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace RouteFixtures;

namespace {

class FixedFix : public IVesselFixSource {
public:
    TVesselFix CurrentFix() const override { return fix; }
    TVesselFix fix;
};

// A zig-zag north-east from 54N 10E, legs of about 3 NM.
std::unique_ptr<TRoute> LongRoute() {
    std::vector<GeoPoint> points;
    for (int i = 0; i < 200; ++i)
        points.push_back(Deg(54 + i * 0.05, 10 + (i % 2) * 0.05 + i * 0.01));
    auto route = RouteThrough(points, Template(), "Long");
    route->m_state = TRoute::StateCompleted;
    return route;
}

struct Voyage {
    FixedFix vessel;
    std::unique_ptr<TRoute> route = LongRoute();
    std::unique_ptr<TVoyagePlan> plan;
    GeoPoint position;
    Voyage() {
        TVoyagePlan::SetFixSource(&vessel);
        const GeoPoint a = route->WayPointAt(100)->m_position, b = route->WayPointAt(101)->m_position;
        position = {a.lon + (b.lon - a.lon) / 2 + 2000, a.lat + (b.lat - a.lat) / 2};
        vessel.fix = {true, true, true, position, RouteGeo::Inverse(a, b).courseRad, 12.0};
        plan = std::make_unique<TVoyagePlan>(route.get(), TTime(), 0, nullptr, nullptr);
    }
    ~Voyage() { TVoyagePlan::SetFixSource(nullptr); }
};

void CrossTrack(benchmark::State& state) {
    Voyage voyage;
    double xte = 0, bearing = 0, distance = 0;
    bool arrived = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(voyage.plan->CheckPosition(voyage.position, xte, bearing, distance, arrived));
        benchmark::DoNotOptimize(xte);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CrossTrack);

void TimeToGoToTheEnd(benchmark::State& state) {
    Voyage voyage;
    for (auto _ : state)
        benchmark::DoNotOptimize(voyage.plan->GetTimeToGo(nullptr));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TimeToGoToTheEnd);

void StartVoyage(benchmark::State& state) {
    Voyage voyage;
    for (auto _ : state) {
        TVoyagePlan plan(voyage.route.get(), TTime(), 0, nullptr, nullptr);
        benchmark::DoNotOptimize(plan.m_currentLeg);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StartVoyage);

} // namespace
