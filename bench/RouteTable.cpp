// The route table on a 200-way-point route in a headless dialog zone: a fill of its grid in
// way-point and in leg mode, and one refresh of rows and summary during a voyage (the own-vessel
// update path, at most every 10 s).
#include "src/rps/RouteTableDlg.h"
#include "tests/src/rps/RouteDialogFixtures.h"

#include <benchmark/benchmark.h>

using namespace RouteFixtures;

namespace {

struct TableBench : RouteDialogFixture {
    explicit TableBench(bool voyage) {
        TRouteHandle* handle = db->CreateRoute("Long");
        for (int i = 0; i < 200; ++i)
            handle->route->AppendWayPoint(
                new TWayPoint(Deg(54 + i * 0.05, 10 + (i % 2) * 0.05 + i * 0.01), 0, "WP"), &Template(),
                nullptr, true);
        db->SaveRoute("Long");
        TVoyagePlan* plan = nullptr;
        if (voyage) {
            vessel.position = Deg(54, 10);
            plan = new TVoyagePlan(handle->route, TTime(1767225600), 0, nullptr, nullptr);
            db->SetVoyage(plan);
        }
        table = new TRouteTableDialog("Long", plan, layout, *font, &owner, 1054);
        table->Create();
        system.PumpUntilIdle();
    }
    ~TableBench() {
        delete table;
        db->ReleaseRoute("Long");
    }
    TRouteTableDlg& Dlg() { return *table->GetHostedDialog(); }
    TRouteTableDialog* table = nullptr;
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
