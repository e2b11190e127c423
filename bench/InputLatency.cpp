// From the mariner's key or click to the new chart frame on the screen: the whole program,
// headless, on every NOAA cell of the shared data (imported into a temporary chart root), with
// its start-up table, application, desktop and message loop, and a real clock. Input goes in
// through the queue the presenter feeds; each event's time runs from its injection until the
// main map window has adopted the frame of the new view. F4 (zoom in), F5 (zoom out) and a
// left click that re-centres take turns on the harbour view of US5MD1MC at 1:12,000, a pause
// after each frame as a hand would leave; p50 and p90 over kRounds events of each kind.
#include "bench/BenchWorkspace.h"
#include "bench/RealCellsRoot.h"
#include "engine/chart/Pv50Db.h"
#include "platform/classlib/StartupTable.h"
#include "platform/display/Display.h"
#include "platform/display/Inject.h"
#include "platform/owl/ProgramEntry.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/RichEditLibrary.h"
#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "src/navigation/NaviStart.h"
#include "src/safety/LegCheckingThread.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 60;
// The pause between a frame on the screen and the next event.
constexpr UINT kPauseMs = 40;
// A whole run gives up after this long (a frame that never comes).
constexpr auto kRunLimit = std::chrono::seconds(120);
constexpr const char* kHarbourCell = "US5MD1MC";

enum EEvent { kZoomIn, kZoomOut, kClick, kEventKinds };
constexpr const char* kEventNames[kEventKinds] = {"F4", "F5", "click"};

// The main map's view stored at the harbour: targets shown; neither following the vessel nor
// keeping the best scale, so that F4 and F5 step the scale.
std::string HarbourView(const GeoPoint& centre) {
    return "[MapWindow]\nLevel=6\nScale=12000.000000\nCentre=" + std::to_string(centre.lon) + "," +
           std::to_string(centre.lat) + "\nMode=512\n";
}

// The measurement, driven from the GUI thread: a window-less timer injects the next event a
// pause after the last frame; the application's idle processing, which runs as soon as the
// queue is empty again (so right after the paint that adopted a frame), looks for the frame.
struct LatencyRun {
    std::vector<double> ms[kEventKinds];
    int step = 0;
    bool waiting = false;
    EEvent event = kZoomIn;
    int frontIndex = 0;
    double scaleBefore = 0;
    GeoPoint centreBefore{};
    Clock::time_point injected;
    Clock::time_point deadline;
    int wrongFrames = 0;
    bool done = false;
    bool failed = false;
};
LatencyRun* s_run = nullptr;

TMapWindow* MainMap() {
    auto* desktop = TECSDesktop::Current();
    return desktop ? desktop->GetFirstMapWindow() : nullptr;
}

void CloseDesktop() {
    s_run->done = true;
    if (TApplication* application = TApplication::Current())
        if (TFrameWindow* desktop = application->GetMainWindow(); desktop && desktop->GetHandle())
            PostMessageA(desktop->GetHandle(), WM_CLOSE, 0, 0);
}

void CALLBACK InjectNext(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    LatencyRun& run = *s_run;
    TMapWindow* map = MainMap();
    if (!map || run.done)
        return;
    if (run.step == kRounds * 4) {
        CloseDesktop();
        return;
    }
    // F4, F5, a click right of the centre and one left of it: the view comes back each round.
    const int phase = run.step % 4;
    run.event = phase == 0 ? kZoomIn : phase == 1 ? kZoomOut : kClick;
    run.frontIndex = map->FrontIndex;
    run.scaleBefore = map->Scale;
    run.centreBefore = map->Centre;
    run.waiting = true;
    run.injected = Clock::now();
    if (run.event == kZoomIn) {
        Inject::KeyPress(VK_F4);
    } else if (run.event == kZoomOut) {
        Inject::KeyPress(VK_F5);
    } else {
        RECT client{};
        GetClientRect(map->GetHandle(), &client);
        POINT at{(client.left + client.right) / 2 + (phase == 2 ? 120 : -120),
                 (client.top + client.bottom) / 2 + (phase == 2 ? 60 : -60)};
        ClientToScreen(map->GetHandle(), &at);
        Inject::Click(at.x, at.y);
    }
}

class LatencyApplication : public TZevApplication {
public:
    bool IdleAction(long idleCount) override {
        LatencyRun& run = *s_run;
        TMapWindow* map = MainMap();
        if (!run.done && Clock::now() > run.deadline) {
            run.failed = true;
            CloseDesktop();
        } else if (map && !run.done && map->FrontIndex != 0 && run.step == 0 && !run.waiting && !m_started) {
            m_started = true; // the first frame is there
            SetFocus(map->GetHandle()); // F4 and F5 go to the map that holds the focus
            SetTimer(nullptr, 0, kPauseMs, InjectNext);
        } else if (map && run.waiting && map->FrontIndex != run.frontIndex) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - run.injected).count();
            run.waiting = false;
            const bool changed = run.event == kClick ? !(map->Centre == run.centreBefore)
                                                     : map->Scale != run.scaleBefore;
            if (!changed)
                ++run.wrongFrames;
            run.ms[run.event].push_back(ms);
            ++run.step;
            SetTimer(nullptr, 0, kPauseMs, InjectNext);
        }
        return TZevApplication::IdleAction(idleCount);
    }

private:
    bool m_started = false;
};

int LatencyOwlMain(int, char*[]) {
    g_application = new LatencyApplication;
    HDC screen = GetDC(nullptr);
    SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
    const int result = g_application->Run();
    SetSystemPaletteUse(screen, SYSPAL_STATIC);
    ReleaseDC(nullptr, screen);
    delete g_application;
    g_application = nullptr;
    return result;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
    return values[at];
}

void BM_InputToFrameOnScreen(benchmark::State& state) {
    const std::string& root = RealCellsRoot();
    if (root.empty()) {
        state.SkipWithError("the NOAA cells are not in ../shared/data/s57");
        return;
    }
    GeoPoint centre{};
    {
        auto db = TPv50Db::Create(const_cast<TPv50Dictionary&>(BenchDictionary()), root, 0);
        GeoCover cover;
        if (!db || !db.Value()->getCover(kHarbourCell, cover)) {
            state.SkipWithError("the harbour cell was not imported");
            return;
        }
        const GeoRect bounds = cover.bounds();
        centre = {static_cast<int32_t>((int64_t{bounds.min.lon} + bounds.max.lon) / 2),
                  static_cast<int32_t>((int64_t{bounds.min.lat} + bounds.max.lat) / 2)};
    }
    BenchWorkspace workspace(root, false, HarbourView(centre));
    Display::Start();
    InstallZevResources();
    SetMessageBoxHook([](const MessageBoxRecord& box) {
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
        return MessageBoxDefaultButton(box.style);
    });
    LatencyRun run;
    for (auto _ : state) {
        run = LatencyRun{};
        run.deadline = Clock::now() + kRunLimit;
        s_run = &run;
        StartupTable table;
        RegisterRichEditLibrary(table);
        NVS::RegisterStartup(table);
        RegisterLegCheckModule(table);
        char name[] = "zev";
        char* argv[] = {name, nullptr};
        RunOwlProgram(table, LatencyOwlMain, 1, argv);
        s_run = nullptr;
    }
    SetMessageBoxHook(nullptr);
    Display::Stop();
    if (run.failed || run.step < kRounds * 4) {
        state.SkipWithError("a frame did not come");
        return;
    }
    if (run.wrongFrames > 0) {
        state.SkipWithError("a frame adopted after an event did not show its view");
        return;
    }
    std::ostringstream label;
    for (int kind = 0; kind < kEventKinds; ++kind) {
        const std::string name = kEventNames[kind];
        state.counters[name + "_p50_ms"] = Percentile(run.ms[kind], 0.5);
        state.counters[name + "_p90_ms"] = Percentile(run.ms[kind], 0.9);
        label << (kind ? ", " : "") << run.ms[kind].size() << " " << name;
    }
    state.SetLabel(label.str());
}
BENCHMARK(BM_InputToFrameOnScreen)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
