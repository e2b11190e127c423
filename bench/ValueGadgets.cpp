// The sensors window's repaint on an own-vessel update: six value gadgets of a vertical gadget
// window given new values, and the window painted.
#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/framework/PvGadgetWindow.h"
#include "src/framework/ValueGadgets.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Windows, fonts, bitmaps and gadgets are built once outside the timed loop, so an iteration costs
// six setter calls and one UpdateWindow. Every value derives from tick, which makes a run
// repeatable.
void RepaintSixValueGadgets(benchmark::State& state) {
    TestWindowSystem system(1280, 1024);
    TFont large("Arial", -16);
    TFont normal("Arial", -12);
    TScreenDC screen;
    std::vector<HBITMAP> bitmaps;
    for (int i = 0; i < 4; ++i)
        bitmaps.push_back(CreateCompatibleBitmap(screen, 13, 13));
    TWindow desktop(nullptr, "desktop");
    desktop.Attr.Style = WS_POPUP | WS_VISIBLE;
    desktop.Attr.W = 1280;
    desktop.Attr.H = 1024;
    desktop.Create();
    auto* window = new TPvGadgetWindow(&desktop, TGadgetWindow::Vertical, TRect(2, 2, 2, 2), 0, 0,
                                       TPvGadgetWindow::kNoFrame, TPvGadgetWindow::TEqualWidth::On);
    window->Attr.W = 200;
    window->Create();
    const auto flags = TPvGadget::HasStateBitmaps;
    auto* position = new TGeoCoordGadget(1, large, TGeoCoordGadget::TCoordForm::Minutes,
                                         TGeoCoordGadget::TLines::Two, TGadget::Recessed, flags, bitmaps);
    auto* cog = new TCourseGadget(3, large, "COG %5.1f\xB0", TGadget::Recessed, flags, bitmaps);
    auto* sog = new TSpeedGadget(2, large, "SOG %4.1f kn", TGadget::Recessed, flags, bitmaps);
    auto* heading = new TCourseGadget(4, large, "HDG %5.1f\xB0", TGadget::Recessed, flags, bitmaps);
    auto* log = new TSpeedGadget(5, large, "Log %4.1f kn", TGadget::Recessed, flags, bitmaps);
    auto* dlat = new TFloatGadget(6, normal, "DLAT %4.2f'", 0, TGadget::Recessed, flags, bitmaps);
    for (TPvGadget* gadget : std::vector<TPvGadget*>{position, cog, sog, heading, log, dlat}) {
        gadget->SetState(1);
        window->Insert(*gadget);
    }
    // Handles the messages left by creating the windows before timing starts, so the first
    // iteration does not carry them.
    system.PumpUntilIdle();
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        position->SetPosition({deg2nrm(-4.5 + tick * 1e-5), deg2nrm(53.2 + tick * 1e-5)});
        // The remainder keeps the angle between 0 and 5.999 radians, short of a full turn of about
        // 6.283; the heading's extra 0.1 still ends at 6.099.
        cog->SetCourse(0.001 * (tick % 6000), TCourseGadget::TAngleUnit::Radians);
        sog->SetSpeed(0.1f * static_cast<float>(tick % 300));
        heading->SetCourse(0.001 * (tick % 6000) + 0.1, TCourseGadget::TAngleUnit::Radians);
        log->SetSpeed(0.1f * static_cast<float>(tick % 300) + 0.2f);
        // Steps of 0.01 match the last digit of the %4.2f format, so the value differs from one
        // tick to the next.
        dlat->SetValue(0.01f * static_cast<float>(tick % 100));
        // UpdateWindow paints at once, without the message loop, which the timed part does not
        // run.
        window->UpdateWindow();
    }
    state.SetItemsProcessed(state.iterations());
    // The window goes before the bitmaps, whose handles its gadgets were given, and before its
    // parent desktop, a local destroyed on return.
    delete window;
    for (HBITMAP bitmap : bitmaps)
        DeleteObject(bitmap);
}
BENCHMARK(RepaintSixValueGadgets);

} // namespace
