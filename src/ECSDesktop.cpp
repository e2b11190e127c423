#include "src/ECSDesktop.h"

#include "platform/display/Display.h"
#include "platform/owl/Application.h"
#include "platform/owl/DC.h"
#include "platform/win32/windows.h"
#include "src/AboutDialog.h"
#include "src/AppGlobals.h"
#include "src/DemoChartView.h"
#include "src/PaletteManager.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/OwnVessel.h"

#include <cstring>

namespace {

constexpr WPARAM kOwnVesselPost = 1; // wParam of the navigation server's own-vessel posts
constexpr UINT CM_ABOUT = 999;

} // namespace

DEFINE_RESPONSE_TABLE1(TECSDesktop, TFrameWindow)
EV_REGISTERED("NAVIGATION SERVER MESSAGE", EvNavigationServerMessage),
EV_MESSAGE(WM_QUERYNEWPALETTE, EvQueryNewPalette),
EV_MESSAGE(WM_PALETTECHANGED, EvPaletteChanged),
EV_MESSAGE(WM_ERASEBKGND, EvEraseBackground),
EV_WM_CLOSE,
EV_COMMAND(CM_ABOUT, CmAbout),
END_RESPONSE_TABLE;

TECSDesktop::TECSDesktop() : TFrameWindow(nullptr, "ZEV") {
    Attr.Style = WS_POPUP;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = GetSystemMetrics(SM_CXSCREEN);
    Attr.H = GetSystemMetrics(SM_CYSCREEN);
    if (g_pv50Db)
        m_chart = std::make_unique<TDemoChartView>(*g_pv50Db);
}

TECSDesktop::~TECSDesktop() = default;

const char* TECSDesktop::GetClassName() { return "TECSDesktop"; }

void TECSDesktop::SetupWindow() {
    TFrameWindow::SetupWindow();
    m_vessel = std::make_unique<TOwnVessel>();
    TOVClientsList::Register(GetHandle());
    Display::SetMainWindow(GetHandle());
}

void TECSDesktop::CleanupWindow() {
    TOVClientsList::Unregister(GetHandle());
    m_vessel.reset();
    TFrameWindow::CleanupWindow();
}

std::optional<GeoPoint> TECSDesktop::VesselPosition() const {
    const TOwnVessel* v = m_vessel.get();
    if (!v || (v->flags & (OV_POSITION << OV_LOST_SHIFT)) || !(v->flags & OV_POSITION))
        return std::nullopt;
    return v->position.value;
}

float TECSDesktop::VesselCourse() const {
    const TOwnVessel* v = m_vessel.get();
    if (!v || (v->flags & (OV_COURSE << OV_LOST_SHIFT)) || !(v->flags & OV_COURSE))
        return -1.0f;
    return v->course.value;
}

void TECSDesktop::Paint(TDC& dc, bool, TRect&) {
    HPALETTE oldPalette = SelectPalette(dc, GetApplicationPalette(), FALSE);
    RealizePalette(dc);
    const TRect client = GetClientRect();
    const std::optional<GeoPoint> position = VesselPosition();
    if (position && m_chart && m_chart->Follow(*position, client.Width(), client.Height())) {
        m_chart->Paint(dc, position, VesselCourse());
    } else {
        RECT all = client;
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1)));
        const char text[] = "Waiting for the own vessel's position";
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 20, 20, text, static_cast<int>(std::strlen(text)));
    }
    SelectPalette(dc, oldPalette, FALSE);
}

LRESULT TECSDesktop::EvNavigationServerMessage(WPARAM wParam, LPARAM) {
    if (wParam == kOwnVesselPost && m_vessel) {
        m_vessel->Update();
        Invalidate(false);
    }
    return 0;
}

bool TECSDesktop::RealizeApplicationPalette() {
    HPALETTE palette = GetApplicationPalette();
    if (!palette)
        return false;
    HDC dc = GetDC(GetHandle());
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    const UINT changed = RealizePalette(dc);
    SelectPalette(dc, old, FALSE);
    ReleaseDC(GetHandle(), dc);
    return changed != 0;
}

LRESULT TECSDesktop::EvQueryNewPalette(WPARAM, LPARAM) {
    const bool changed = RealizeApplicationPalette();
    if (changed)
        Invalidate(false);
    return changed ? TRUE : FALSE;
}

LRESULT TECSDesktop::EvPaletteChanged(WPARAM wParam, LPARAM) {
    if (reinterpret_cast<HWND>(wParam) != GetHandle())
        RealizeApplicationPalette();
    return 0;
}

LRESULT TECSDesktop::EvEraseBackground(WPARAM, LPARAM) { return 1; } // the chart covers the client area

void TECSDesktop::EvClose() {
    Display::WriteExitScreenshot();
    TFrameWindow::EvClose();
}

void TECSDesktop::CmAbout() { TAboutDialog(this, GetApplication()).Execute(); }
