// The program's entry. Until the desktop and its map window exist it stands in for them: one
// full-screen window shows the chart of VIZARUDUZA.INI's chart root at 1:50,000 around the own
// vessel of the navigation server (the emulated ship of NAVI.INI in the run folder) and follows
// it. Closing the window (or, headless, ZEV_HEADLESS_SECONDS seconds on the clock, 4 unless set)
// ends the program.
#include "platform/classlib/StartupTable.h"
#include "platform/display/Display.h"
#include "platform/owl/ProgramEntry.h"
#include "platform/win32/windows.h"
#include "src/DemoChartView.h"
#include "src/MainSettings.h"
#include "src/PaletteManager.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/NaviStart.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/OwnVessel.h"
#include "src/safety/LegCheckingThread.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr UINT_PTR kHeadlessCloseTimer = 1;
constexpr int kDefaultHeadlessSeconds = 4;
constexpr WPARAM kOwnVesselPost = 1; // wParam of the navigation server's own-vessel posts

TDemoChartView* s_view = nullptr;
TOwnVessel* s_vessel = nullptr; // this window's copy of the master record

std::optional<GeoPoint> VesselPosition() {
    if (!s_vessel || (s_vessel->flags & (OV_POSITION << OV_LOST_SHIFT)) || !(s_vessel->flags & OV_POSITION))
        return std::nullopt;
    return s_vessel->position.value;
}

float VesselCourse() {
    if (!s_vessel || (s_vessel->flags & (OV_COURSE << OV_LOST_SHIFT)) || !(s_vessel->flags & OV_COURSE))
        return -1.0f;
    return s_vessel->course.value;
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HPALETTE oldPalette = SelectPalette(hdc, GetApplicationPalette(), FALSE);
    RealizePalette(hdc);
    RECT client;
    GetClientRect(hwnd, &client);
    const std::optional<GeoPoint> position = VesselPosition();
    if (position && s_view->Follow(*position, client.right, client.bottom)) {
        s_view->Paint(hdc, position, VesselCourse());
    } else {
        FillRect(hdc, &client, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1)));
        const char text[] = "Waiting for the own vessel's position";
        SetBkMode(hdc, TRANSPARENT);
        TextOutA(hdc, 20, 20, text, static_cast<int>(std::strlen(text)));
    }
    SelectPalette(hdc, oldPalette, FALSE);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == NVS::NavigationServerMessage() && message != 0) {
        if (wParam == kOwnVesselPost && s_vessel) {
            s_vessel->Update();
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1; // the chart covers the whole client area
    case WM_TIMER:
        if (wParam == kHeadlessCloseTimer)
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        Display::WriteExitScreenshot();
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        TOVClientsList::Unregister(hwnd);
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

int Fail(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "ZEV", MB_OK | MB_ICONERROR);
    return 1;
}

// Headless, nobody can answer a box: its text goes to the standard error stream, so the run's
// log says why it stopped, and its default button answers.
void AnswerBoxesHeadless() {
    SetMessageBoxHook([](const MessageBoxRecord& box) {
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
        return MessageBoxDefaultButton(box.style);
    });
}

int HeadlessSeconds() {
    const char* text = std::getenv("ZEV_HEADLESS_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : kDefaultHeadlessSeconds;
}

// Runs the window until it closes; the display, palette and chart are set up by the caller.
int RunWindow(Display::Kind kind) {
    WNDCLASSA main{};
    main.lpfnWndProc = MainProc;
    main.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    main.lpszClassName = "ZevDemoChart";
    if (!RegisterClassA(&main))
        return Fail("cannot register the window class");
    HWND window = CreateWindowExA(0, "ZevDemoChart", "ZEV", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                  GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return Fail("cannot create the main window");
    Display::SetMainWindow(window);

    TOwnVessel vessel;
    s_vessel = &vessel;
    TOVClientsList::Register(window);
    if (kind == Display::Kind::Headless)
        SetTimer(window, kHeadlessCloseTimer, static_cast<UINT>(HeadlessSeconds()) * 1000u, nullptr);
    MSG msg;
    int got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    s_vessel = nullptr;
    return got < 0 ? 1 : static_cast<int>(msg.wParam);
}

// Runs between the start-up table (the navigation server is up) and the exit table.
int OwlMain(int, char*[]) {
    InitMainSettings("VIZARUDUZA.INI");
    const TMainSettings& settings = GetMainSettings();
    try {
        InitPalette(".");
    } catch (const std::exception&) {
        return 1;
    }
    HDC screen = GetDC(nullptr);
    SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
    HPALETTE oldPalette = SelectPalette(screen, GetApplicationPalette(), FALSE);
    RealizePalette(screen);

    int result = 1;
    auto view = TDemoChartView::Open(settings.DictionaryFile, settings.Pv50Root, ".");
    if (view.IsError()) {
        Fail("cannot open the charts: " + view.ErrorMessage());
    } else {
        std::unique_ptr<TDemoChartView> chart = view.ReleaseValue();
        s_view = chart.get();
        result = RunWindow(Display::Current());
        s_view = nullptr;
    }

    SelectPalette(screen, oldPalette, FALSE);
    SetSystemPaletteUse(screen, SYSPAL_STATIC);
    ReleaseDC(nullptr, screen);
    DonePalette();
    return result;
}

} // namespace

int main(int argc, char* argv[]) {
    Display::Start();
    if (Display::Current() == Display::Kind::Headless)
        AnswerBoxesHeadless();
    StartupTable& table = StartupTable::Program();
    NVS::RegisterStartup(table);
    RegisterLegCheckModule(table);
    const int status = RunOwlProgram(table, OwlMain, argc, argv);
    Display::Stop();
    return status;
}
