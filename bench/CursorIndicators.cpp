// The cursor indicators of a full-screen map window with the range and bearing line on and
// three fixed fix points: the readouts of one cursor move (range with its band, both bearings,
// the position) and their repaint, and the whole mouse move (the line's end redrawn in XOR on
// the chart, then the readouts).
#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/framework/RubberBand.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Vessel.h"
#include "src/zev/CursorIndicators.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <thread>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

using TIndicators = TMapWindow::TCursorIndicators;

// The map window with its own vessel in the middle, the line following the cursor from it and
// fix points 1 to 3 fixed around it.
class Scene {
public:
    Scene() {
        NVS::StartDistribution();
        NVS::SetPrimaryAidByName("GPS");
        window = std::make_unique<TMapWindow>(nullptr, 50000ul, &m_centre, &m_db);
        window->Attr.Style = WS_POPUP | WS_VISIBLE;
        window->Attr.W = kWidth;
        window->Attr.H = kHeight;
        window->Create();
        while (window->FrontIndex != 1) {
            m_system.PumpUntilIdle();
            std::this_thread::yield();
        }
        window->Mode = 0;
        m_gps.params.valid = NVS::NP_POSITION | NVS::NP_COURSE | NVS::NP_SPEED;
        m_gps.params.position = m_centre;
        m_gps.params.speedKn = 8;
        m_gps.params.positionTick = m_gps.params.courseTick = m_gps.params.speedTick = GetTickCount();
        NVS::PublishSource(&m_gps);
        m_system.PumpUntilIdle();
        const POINT fixes[] = {{300, 200}, {1000, 300}, {500, 900}};
        for (int n = 1; n <= 3; ++n) {
            Move(fixes[n - 1]);
            Indicators().SendMessage(WM_COMMAND, TIndicators::kFirstFixPointCommand + n - 1, 0);
            window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fixes[n - 1].x, fixes[n - 1].y));
        }
        Move({800, 700});
        Indicators().SendMessage(WM_COMMAND, TIndicators::kErblCommand, 0);
        // Shown as the idle processing does with the cursor over the map.
        Indicators().IdleAction(0);
        m_system.PumpUntilIdle();
    }
    ~Scene() {
        window.reset();
        NVS::StopDistribution();
    }
    bool Ready() const {
        return window->Vessel && window->Erbl && window->FixPoints[2] && IsWindowVisible(Indicators().GetHandle()) &&
               (Indicators().IndicatorFlags & TIndicators::kFixPointsFixed) == TIndicators::kFixPointsFixed;
    }
    TIndicators& Indicators() const { return *window->CursorIndicators; }
    void Move(POINT at) {
        SetCursorPos(at.x, at.y);
        window->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    }
    // A cursor path around the vessel that crosses the range bands.
    static POINT Along(int step) { return {640 + (step * 37) % 600 - 300, 512 + (step * 23) % 400 - 200}; }

    std::unique_ptr<TMapWindow> window;

private:
    NVS::TNaviSource m_gps{NVS::TalkerCode("GP"), "GPS", true};
    TestWindowSystem m_system{kWidth, kHeight};
    TInstalledZevResources m_resources; // the map window's caption menu
    HeldChartDb m_db;
    GeoPoint m_centre{deg2nrm(-76.4), deg2nrm(38.9)};
};

void CursorReadouts(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the line and the three fix points were not made");
        return;
    }
    TIndicators& indicators = scene.Indicators();
    const GeoPoint origin = scene.window->Erbl->Origin();
    int step = 0;
    for (auto _ : state) {
        GeoPoint cursor{};
        scene.window->ClientToGeo(Scene::Along(++step), cursor);
        indicators.UpdateReadouts(&cursor, &origin, 0);
        indicators.UpdateWindow();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("position, range, two bearings, repainted");
}
BENCHMARK(CursorReadouts);

void CursorMove(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the line and the three fix points were not made");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        scene.Move(Scene::Along(++step));
        scene.Indicators().UpdateWindow();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("WM_MOUSEMOVE: the line redrawn, the readouts repainted");
}
BENCHMARK(CursorMove);

} // namespace
