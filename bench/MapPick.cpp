// The map window's right click and its navigation handler on a 1280 x 1024 screen: the whole
// pick at a lighted buoy of the NOAA harbour cell at 1:12,000 with 100 mariner objects in view
// (the mariner query over all of them, the chart query, the desktop's list and its panel with
// the first object's description), and one own-vessel fix handled with 50 targets shown.
#include "bench/ChartBenchRoot.h"
#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoObject.h"
#include "src/mob/MarinerClasses.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Target.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "tests/src/app/DemoWorkspace.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Runs two interactions against a real map window. The pick benchmark opens the harbour cell,
// centres the window on a buoy found by a query, scatters mariner objects over the view and then
// picks at the window's centre. The navigation benchmark uses a held chart instead, publishes
// fixes from a simulated GPS source and lets the window handle them. Both pump messages until the
// first frame is shown before they time anything, since frames arrive asynchronously.
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// Alternates between draining the message queue and yielding to other threads until the condition
// holds or 120 seconds have passed. The condition is evaluated once more at the end, so one that
// came true during the last round still counts. It is called repeatedly and should have no side
// effects.
bool PumpUntil(TestWindowSystem& windows, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        windows.PumpUntilIdle();
        std::this_thread::yield();
    }
    return done();
}

// Returns the first point of the first matching object whose first child yields any geometry;
// objects without such a child are passed over. On false, position is left as it was.
bool FirstLightedBuoy(TPv50Db& db, GeoPoint& position) {
    const std::uint32_t classCode = 187;
    TChartQueryFormula formula;
    formula.ClassCount = 1;
    // The formula holds a pointer to the local class code, which therefore has to live as long as
    // the query that uses it.
    formula.Classes = &classCode;
    TGdbQuery query(db);
    query.open(std::vector<std::string>{"US5MD1MC"}, &formula);
    while (const TGdbObject* object = query.next()) {
        const TGdbObject* part = object->FirstChild();
        TGeoPolygone points;
        if (part && part->GetMetrics(points) != 0 && points.head()) {
            position = points.head()->point;
            return true;
        }
    }
    return false;
}

void BM_RightClickAtALightedBuoy(benchmark::State& state) {
    const std::string& chartRoot = BenchChartRoot();
    TestWindowSystem windows(kWidth, kHeight);
    DemoWorkspace workspace;
    if (!workspace.Ready() || chartRoot.empty()) {
        state.SkipWithError("the demo workspace or the NOAA cells are missing");
        return;
    }
    InstallZevResources();
    TZevApplication application;
    // The desktop is deleted by hand, so both ways out after this point first detach it from the
    // application and then delete it.
    auto* desktop = new TECSDesktop;
    application.SetMainWindow(desktop);
    desktop->Create();
    auto opened = TPv50Db::Create(*g_pv50Dictionary, chartRoot, 0);
    GeoPoint buoy{};
    // The error test comes first; the value is used only if opening succeeded.
    if (opened.IsError() || !FirstLightedBuoy(*opened.Value(), buoy)) {
        state.SkipWithError("the harbour cell cannot be opened");
        application.SetMainWindow(nullptr);
        delete desktop;
        return;
    }
    // Ownership moves to this scope, outside the window's block, so the window is destroyed before
    // the database it draws from.
    std::unique_ptr<TPv50Db> db = opened.ReleaseValue();
    {
        TMapWindow window(desktop, 12000ul, &buoy, db.get());
        window.Attr.Style = WS_POPUP | WS_VISIBLE;
        window.Attr.W = kWidth;
        window.Attr.H = kHeight;
        window.Create();
        // The caption's best scale reads the application's catalogue (the demo chart): keep to
        // the harbour cell's level.
        bool shown = PumpUntil(windows, [&] { return window.FrontIndex == 1; });
        window.ClearModeBits(MapMode::Follow | MapMode::BestScale);
        const int level = db->getLevel(12000);
        window.SetScaleLevel(12000, level);
        // The new scale is waited for as well, because the window may not have it yet when the
        // call returns. If the first frame never came, the short circuit saves a second wait of up
        // to 120 seconds.
        shown = shown && PumpUntil(windows, [&] { return window.Level == level; });
        if (!shown) {
            state.SkipWithError("the first chart frame was not shown");
        } else {
            // 50 points and 50 three-point lines over the view, none within 20 pixels of the click.
            g_marinerDb->CreateDataSet("bench");
            TGeoDataSet* marks = g_marinerDb->GetDataSet("bench");
            {
                // The bracket refers to the data set, so its block ends before the set is released
                // below.
                TGeoDataSet::TEditBracket edit(*marks);
                for (int i = 0; i < 100; ++i) {
                    // Steps of 211 and 137 pixels, wrapped at 1240 and 984, spread the marks and
                    // keep their start points 20 pixels off the edges. For i = 7 the point is
                    // (257, 979).
                    const POINT at{20 + (i * 211) % (kWidth - 40), 20 + (i * 137) % (kHeight - 40)};
                    const bool line = i % 2 == 1;
                    TGeoObject* mark = TGeoObject::Create(
                        marks, 1, line ? MarinerClasses::GeometryLine : MarinerClasses::GeometryPoint);
                    for (int k = 0; k < (line ? 3 : 1); ++k) {
                        GeoPoint geo{};
                        // A line climbs 40 pixels per point and is clamped at the top edge: for i
                        // = 29 it runs (1179, 57), (1194, 17), (1209, 0).
                        window.ClientToGeo(POINT{at.x + 15 * k, std::max<LONG>(0, at.y - 40 * k)}, geo);
                        mark->AppendPoint(geo);
                    }
                    marks->AddObject(mark);
                }
            }
            g_marinerDb->ReleaseDataSet(marks);
            for (auto _ : state) {
                // The window was created with the buoy as its centre, so the middle pixel is where
                // the buoy lies.
                TPoint click(kWidth / 2, kHeight / 2);
                window.PickObjects(click);
            }
            state.SetLabel("picks; " + std::to_string(desktop->GetPickedObjects().Count()) + " chart objects");
        }
    }
    application.SetMainWindow(nullptr);
    delete desktop;
}
BENCHMARK(BM_RightClickAtALightedBuoy)->Unit(benchmark::kMillisecond);

void BM_OwnVesselMessageWithFiftyTargets(benchmark::State& state) {
    using namespace NVS;
    TestWindowSystem windows(kWidth, kHeight);
    HeldChartDb db;
    const GeoPoint centre{deg2nrm(-76.4), deg2nrm(38.9)};
    // The target list is static, so targets left by earlier code would upset the count of 50
    // tested below.
    TTarget::TList::Clear();
    StartDistribution();
    {
        TNaviSource gps{TalkerCode("GP"), "GPS", true};
        SetPrimaryAidByName("GPS");
        TMapWindow window(nullptr, 12000ul, &centre, &db);
        window.Attr.Style = WS_POPUP | WS_VISIBLE;
        window.Attr.W = kWidth;
        window.Attr.H = kHeight;
        window.Create();
        PumpUntil(windows, [&] { return window.FrontIndex == 1; });
        {
            // The source's parameters are written under its lock, which is released before the
            // source is published.
            std::lock_guard guard(gps.Locker());
            gps.params.valid = NP_POSITION | NP_COURSE | NP_SPEED;
            gps.params.position = centre;
            gps.params.courseRad = 1.0f;
            gps.params.speedKn = 7.0f;
        }
        PublishSource(&gps);
        for (DWORD id = 1; id <= 50; ++id) {
            TTargetParams p;
            p.id = id;
            p.SetSource("TGT");
            p.vector = 1;
            p.speedKn = 5;
            // The targets form a row east of the vessel, 3,000 position units apart; number 50
            // lies 150,000 units away.
            p.position = GeoPoint{centre.lon + static_cast<std::int32_t>(id) * 3000, centre.lat};
            p.tick = id;
            // SendMessage returns after the window has handled the message, so the targets are
            // entered one after another.
            window.SendMessage(TMapWindow::NavigationServerMessage(), 2,
                               static_cast<LPARAM>(TTarget::TList::Apply(p)));
        }
        windows.PumpUntilIdle();
        // Without the vessel or with fewer targets the loop would time less work than its label
        // claims.
        if (window.Vessel == nullptr || window.Targets.Count() != 50) {
            state.SkipWithError("the vessel or the targets were not made");
        } else {
            // Each fix moves the vessel a little: the server's post and the window's update
            // with the vessel's redraw among the 50 targets.
            std::int32_t step = 0;
            for (auto _ : state) {
                {
                    std::lock_guard guard(gps.Locker());
                    // The offset cycles through 64 values, 20 to 1,260 and then 0. Consecutive
                    // fixes thus always differ, yet the vessel stays near the centre however many
                    // iterations run.
                    gps.params.position = GeoPoint{centre.lon + (++step % 64) * 20, centre.lat};
                }
                PublishSource(&gps);
                // Draining the queue inside the loop charges the handling of a fix to the
                // iteration that published it and keeps messages from piling up.
                windows.PumpUntilIdle();
            }
            state.SetLabel("fixes published and handled, 50 targets shown");
        }
    }
    // The window and the source are already gone here, as their block has ended. The shared target
    // list and the cached device contexts are then cleared so that nothing carries over into a
    // later benchmark.
    StopDistribution();
    TTarget::TList::Clear();
    TSpriteStack::ReleaseAllCachedDCs();
}
BENCHMARK(BM_OwnVesselMessageWithFiftyTargets)->Unit(benchmark::kMicrosecond);

} // namespace
