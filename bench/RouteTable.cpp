// The route table on a 200-way-point route in a headless dialog zone: a fill of its grid in
// way-point and in leg mode, and one refresh of rows and summary during a voyage (the own-vessel
// update path, at most every 10 s).
#include "bench/LongRouteDialog.h"
#include "src/rps/RouteTableDlg.h"

#include <benchmark/benchmark.h>

using namespace RouteFixtures;

namespace {

struct TableBench : TLongRouteDialog<TRouteTableDialog> {
    explicit TableBench(bool voyage)
        : TLongRouteDialog([voyage](RouteDialogFixture& f, TRoute* route) {
              TVoyagePlan* plan = nullptr;
              if (voyage) {
                  f.vessel.position = Deg(54, 10);
                  plan = new TVoyagePlan(route, TTime(1767225600), 0, nullptr, nullptr);
                  f.db->SetVoyage(plan);
              }
              return new TRouteTableDialog("Long", plan, f.layout, *f.font, &f.owner, 1054);
          }) {}
};

void BM_FillWayPointRows(benchmark::State& state) {
    TableBench bench(false);
    for (auto _ : state)
        bench.Dlg().Grid().Fill(nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FillWayPointRows)->Unit(benchmark::kMillisecond);

void BM_FillLegRows(benchmark::State& state) {
    TableBench bench(false);
    bench.Dlg().Grid().SetMode(TPVRouteGrid::LegRows);
    for (auto _ : state)
        bench.Dlg().Grid().Fill(nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * 199);
}
BENCHMARK(BM_FillLegRows)->Unit(benchmark::kMillisecond);

void BM_RefreshDuringAVoyage(benchmark::State& state) {
    TableBench bench(true);
    for (auto _ : state)
        bench.Dlg().Refresh();
}
BENCHMARK(BM_RefreshDuringAVoyage)->Unit(benchmark::kMillisecond);

} // namespace
