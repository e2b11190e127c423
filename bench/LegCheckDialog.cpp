// The leg-check dialog's walk over the chart levels: one leg in open water of the approach cell
// US4MD81M checked from level 5 through 7 by the dialog and the program's leg checking thread,
// from opening the dialog to "Finished", per leg.
#include "bench/ChartBenchRoot.h"
#include "src/AppGlobals.h"
#include "src/framework/SpriteOwner.h"
#include "src/rps/LegCheckDlg.h"
#include "src/rps/LegCheckView.h"
#include "tests/src/rps/RouteDialogFixtures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

// Times complete runs of one dialog over a single leg. The route and the map are made once. Each
// iteration then opens a new dialog on that leg, dispatches messages by hand until the dialog's
// status text reports the end, and deletes it. The map is a stub whose fixed answers spare the run
// a real chart window. The global chart database is set before the first dialog opens and cleared
// after the route is released.
GeoPoint LonLat(double lonDeg, double latDeg) {
    return {deg2nrm(lonDeg), deg2nrm(latDeg)};
}

// A map window at level 5 that shows nothing.
class TBlindMap : public TLegCheckView, public TSpriteOwner {
public:
    TBlindMap() { window = CreateTestWindow(WS_POPUP, RECT{0, 0, 10, 10}); }
    HWND GetMapHandle() const override { return window; }
    int GetMapLevel() const override { return 5; }
    void SetCentre(const GeoPoint&) override {}
    void SetScaleLevel(double, int) override {}
    int AddBlinkingSprite(TSprite*) override { return 0; }
    int RemoveBlinkingSprite(TSprite*) override { return 0; }
    TSpriteOwner& GetSpriteOwner() override { return *this; }
    bool HasChartMap() const override { return false; }
    bool MapContains(const GeoPoint&) const override { return false; }
    POINT GeoToWindow(const GeoPoint&) const override { return {0, 0}; }
    void ProjectLine(const GeoPoint&, const GeoPoint&, std::vector<POINT>& points,
                     std::vector<int>& partSizes) const override {
        // Both lists are emptied so that a caller reusing its vectors sees no line at all, not the
        // points of an earlier projection.
        points.clear();
        partSizes.clear();
    }
    HWND window;
};

void BM_LegCheckLevelsFiveToSeven(benchmark::State& state) {
    if (BenchChartDb() == nullptr) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    RouteDialogFixture f;
    g_pv50Db = BenchChartDb();
    TRouteHandle* handle = f.db->CreateRoute("Check");
    handle->route->AppendWayPoint(new TWayPoint(LonLat(-76.40, 38.95), 0, "From"), &RouteFixtures::Template(),
                                  nullptr, true);
    handle->route->AppendWayPoint(new TWayPoint(LonLat(-76.39, 38.96), 0, "To"), &RouteFixtures::Template(),
                                  nullptr, true);
    // Two way points make one leg. From 38.95 to 38.96 N and 76.40 to 76.39 W it runs 0.6 NM north
    // and about 0.47 NM east, roughly 0.76 NM.
    TLeg* leg = handle->route->Legs().front();
    TBlindMap map;
    for (auto _ : state) {
        auto* host = new TLegCheckDialog(f.layout, "Check", leg, &map, &f.owner, 6108, *f.font);
        host->Create();
        TLegCheckDlg& dialog = *host->GetHostedDialog();
        char text[128] = {};
        // With a start position of 0, rfind matches at the beginning of the text only, so anything
        // may follow the word. The empty initial text does not match, so the loop body runs at
        // least once.
        while (std::string(text).rfind("Finished", 0) != 0) {
            MSG msg;
            // PeekMessage returns at once when the queue is empty, where GetMessage would block.
            // The loop can therefore yield to the checking thread and still reread the text on
            // every turn.
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            else
                std::this_thread::yield();
            ::GetWindowTextA(dialog.GetDlgItem(102), text, sizeof text);
        }
        // Deleting the dialog is inside the timed loop, so an iteration includes its teardown.
        delete host;
    }
    // The dialogs were given a pointer to a leg of this route, so the route goes after the last of
    // them.
    f.db->ReleaseHandle(handle);
    g_pv50Db = nullptr;
}
BENCHMARK(BM_LegCheckLevelsFiveToSeven)->Unit(benchmark::kMillisecond);

} // namespace
