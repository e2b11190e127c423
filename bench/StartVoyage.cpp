// The start-voyage dialog on a 200-way-point route in a headless dialog zone: its update on an
// own-vessel fix between two refreshes (the common case, at most one refresh in 5 s) and with
// the refresh of the planned times (the ETA over the whole route and both texts).
#include "bench/LongRouteDialog.h"
#include "src/rps/StartVoyageDlg.h"

#include <benchmark/benchmark.h>

namespace {

struct StartVoyageBench : TLongRouteDialog<TStartVoyageDialog> {
    StartVoyageBench()
        : TLongRouteDialog([](RouteDialogFixture& f, TRoute* route) {
              f.vessel.position = RouteFixtures::Deg(54, 10);
              auto* plan = new TVoyagePlan(route, TTime(), 0, nullptr, nullptr);
              return new TStartVoyageDialog(f.layout, plan, *f.font, &f.owner, 1031);
          }) {}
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
