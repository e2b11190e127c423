// The start-voyage dialog on a 200-way-point route in a headless dialog zone: its update on an
// own-vessel fix between two refreshes (the common case, at most one refresh in 5 s) and with
// the refresh of the planned times (the ETA over the whole route and both texts).
#include "src/ZevResources.h"
#include "src/rps/StartVoyageDlg.h"
#include "tests/src/rps/RouteDialogFixtures.h"

#include <benchmark/benchmark.h>

using namespace RouteFixtures;

namespace {

struct StartVoyageBench : RouteDialogFixture {
    StartVoyageBench() {
        InstallZevResources();
        TRouteHandle* handle = db->CreateRoute("Long");
        for (int i = 0; i < 200; ++i)
            handle->route->AppendWayPoint(
                new TWayPoint(Deg(54 + i * 0.05, 10 + (i % 2) * 0.05 + i * 0.01), 0, "WP"), &Template(),
                nullptr, true);
        db->SaveRoute("Long");
        vessel.position = Deg(54, 10);
        auto* plan = new TVoyagePlan(handle->route, TTime(), 0, nullptr, nullptr);
        dialog = new TStartVoyageDialog(layout, plan, *font, &owner, 1031);
        dialog->Create();
        system.PumpUntilIdle();
    }
    ~StartVoyageBench() {
        delete dialog;
        db->ReleaseRoute("Long");
    }
    TStartVoyageDlg& Dlg() { return *dialog->GetHostedDialog(); }
    TStartVoyageDialog* dialog = nullptr;
};

void BM_UpdateTimesBetweenRefreshes(benchmark::State& state) {
    StartVoyageBench bench;
    bench.system.Advance(5000);
    bench.Dlg().UpdateTimes();
    for (auto _ : state)
        bench.Dlg().UpdateTimes();
}
BENCHMARK(BM_UpdateTimesBetweenRefreshes);

void BM_UpdateTimesRefreshing(benchmark::State& state) {
    StartVoyageBench bench;
    for (auto _ : state) {
        bench.system.Advance(5000);
        bench.Dlg().UpdateTimes();
    }
}
BENCHMARK(BM_UpdateTimesRefreshing)->Unit(benchmark::kMicrosecond);

} // namespace
