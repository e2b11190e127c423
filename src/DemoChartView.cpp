/*
 * Shows a chart that follows the own vessel. The view draws the chart into an off-screen 8-bit
 * bitmap, and painting copies that bitmap and adds the vessel mark on the window. A navigation
 * server message updates the vessel and invalidates the window; the chart itself is redrawn only
 * when the vessel leaves the middle of the frame, the size changes or no map exists. Without a
 * chart the window is filled with a plain colour.
 */
#include "src/DemoChartView.h"

#include "engine/pres/ColorsMap.h"
#include "platform/owl/DC.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/PaletteManager.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/OwnVessel.h"
#include "src/zev/MapFrame.h"

#include <cmath>

namespace {

constexpr long kPixelsPerMetre = 3780; // 96 dpi
constexpr int kMarkRadius = 7;         // pixels
constexpr int kCourseLength = 60;      // pixels
// The latitude/longitude grid (0x02) and the logbook track (0x20).
constexpr std::uint32_t kOptions = 0x22;

} // namespace

TDemoChartView::~TDemoChartView() {
    FreeFrame();
}

void TDemoChartView::FreeFrame() {
    // A null m_dc means there is no frame, so repeated calls do nothing.
    if (!m_dc)
        return;
    if (m_oldPalette)
        SelectPalette(m_dc, m_oldPalette, TRUE);
    // The bitmap must be out of the device context before it is deleted, as GDI does not delete a
    // selected one.
    SelectObject(m_dc, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_oldPalette = nullptr;
    m_core.Map = nullptr;
    m_width = m_height = 0;
}

bool TDemoChartView::PixelOf(const GeoPoint& p, int& column, int& row) const {
    POINT plane;
    if (!m_core.Map || !m_core.Map->geoToPlane(&p, &plane, 1))
        return false;
    // Map coordinates have their origin in the middle with y growing up. In an 801 by 600 frame
    // the middle is column 401, row 300, so plane point (10, 20) becomes column 411, row 280.
    column = plane.x + (m_width + 1) / 2;
    row = (m_height + 1) / 2 - plane.y;
    return true;
}

bool TDemoChartView::Follow(const GeoPoint& vessel, int width, int height) {
    int column = 0, row = 0;
    // The frame is kept while the vessel is in its middle half: for a width of 800, columns 200 to
    // 599. The size is compared first because PixelOf works with the size of the old frame.
    if (m_core.Map && width == m_width && height == m_height && PixelOf(vessel, column, row) &&
        column >= width / 4 && column < width * 3 / 4 && row >= height / 4 && row < height * 3 / 4)
        return true;
    return Draw(vessel, width, height);
}

bool TDemoChartView::Draw(const GeoPoint& centre, int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    if (width != m_width || height != m_height || !m_dc) {
        FreeFrame();
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, height, 1, 8, nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        if (HPALETTE palette = GetApplicationPalette())
            m_oldPalette = SelectPalette(m_dc, palette, TRUE);
        // The chart engine draws with the origin in the middle and y growing up.
        SetMapMode(m_dc, MM_ANISOTROPIC);
        // With these extents one unit is one pixel and y is flipped. Extents take effect only in a
        // mapping mode that allows them, so SetMapMode comes first.
        SetViewportExtEx(m_dc, 1, -1, nullptr);
        SetViewportOrgEx(m_dc, (width + 1) / 2, (height + 1) / 2, nullptr);
        SetWindowExtEx(m_dc, 1, 1, nullptr);
        m_width = width;
        m_height = height;
    }
    // Half the frame in millimetres, rounded up so that the map reaches the edges. A width of 800
    // gives 211, then 105, then 106; 105 mm would cover only 396 of the 400 pixels.
    const long halfXmm = width * 1000 / kPixelsPerMetre / 2 + 1,
               halfYmm = height * 1000 / kPixelsPerMetre / 2 + 1;
    // If no map can be made, Map stays null and the next Follow tries again.
    m_core.Map = nullptr;
    m_core.Scale = kScale;
    m_core.Centre = centre;
    m_core.Level = m_db->getLevel(kScale);
    m_core.NativeScale = static_cast<double>(m_db->getScale(m_core.Level));
    m_core.Options = kOptions;
    m_core.Contents = 3; // Standard
    m_core.Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), kScale, centre, halfXmm,
                             halfYmm, kPixelsPerMetre, kPixelsPerMetre, &m_core);
    if (!m_core.Map)
        return false;
    TMapFrameLayers noOverlays;
    TMapFrame frame(*m_db, noOverlays);
    const std::atomic<std::uint32_t> running{0};
    frame.Draw(m_core, m_dc,
               TMapFrameTarget{TRect(0, 0, width, height), POINT{(width + 1) / 2, (height + 1) / 2}},
               running);
    return true;
}

void TDemoChartView::Paint(HDC dc, const std::optional<GeoPoint>& vessel, float courseRad) const {
    if (!m_dc)
        return;
    // The copy needs pixel coordinates from the top left corner, so the centred mapping is lifted
    // for it. It must be put back afterwards, because Draw sets it only when it makes a new frame.
    SetMapMode(m_dc, MM_TEXT);
    SetViewportOrgEx(m_dc, 0, 0, nullptr);
    BitBlt(dc, 0, 0, m_width, m_height, m_dc, 0, 0, SRCCOPY);
    SetMapMode(m_dc, MM_ANISOTROPIC);
    SetViewportExtEx(m_dc, 1, -1, nullptr);
    SetViewportOrgEx(m_dc, (m_width + 1) / 2, (m_height + 1) / 2, nullptr);
    SetWindowExtEx(m_dc, 1, 1, nullptr);
    int x = 0, y = 0;
    if (!vessel || !PixelOf(*vessel, x, y))
        return;
    // Chart colour 0 (black by day) stands out on water and land alike.
    HPEN pen = CreatePen(PS_SOLID, 2, Sp57Color(0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Ellipse leaves out the right and bottom edges, so the extra 1 centres the circle: x = 100
    // covers columns 93 to 107.
    Ellipse(dc, x - kMarkRadius, y - kMarkRadius, x + kMarkRadius + 1, y + kMarkRadius + 1);
    Ellipse(dc, x - 2, y - 2, x + 3, y + 3);
    // A negative course means that none is known. The angle runs clockwise from north, and rows
    // grow downwards, hence the minus: a course of pi/2 ends at (x + 60, y).
    if (courseRad >= 0) {
        MoveToEx(dc, x, y, nullptr);
        LineTo(dc, x + static_cast<int>(std::lround(std::sin(courseRad) * kCourseLength)),
               y - static_cast<int>(std::lround(std::cos(courseRad) * kCourseLength)));
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

DEFINE_RESPONSE_TABLE1(TDemoChartWindow, TWindow)
EV_REGISTERED("NAVIGATION SERVER MESSAGE", EvNavigationServerMessage),
    EV_MESSAGE(WM_ERASEBKGND, EvEraseBackground), END_RESPONSE_TABLE;

TDemoChartWindow::TDemoChartWindow(TWindow* parent, const GeoPoint& centre)
    : TWindow(parent, "Map"), m_centre(centre) {
    Attr.Style |= WS_CLIPSIBLINGS;
    if (g_pv50Db)
        m_chart = std::make_unique<TDemoChartView>(*g_pv50Db);
}

TDemoChartWindow::~TDemoChartWindow() {
    // Destroyed here, while this class's overrides and members still exist.
    Destroy();
}

const char* TDemoChartWindow::GetClassName() {
    return "TDemoChartWindow";
}

void TDemoChartWindow::SetupWindow() {
    TWindow::SetupWindow();
    m_vessel = std::make_unique<TOwnVessel>();
    m_vessel->Update();
    // Registered last, so that a message finds the vessel already made. CleanupWindow goes the
    // opposite way and unregisters while the handle is still valid.
    TOVClientsList::Register(GetHandle());
}

void TDemoChartWindow::CleanupWindow() {
    TOVClientsList::Unregister(GetHandle());
    m_vessel.reset();
    TWindow::CleanupWindow();
}

std::optional<GeoPoint> TDemoChartWindow::VesselPosition() const {
    const TOwnVessel* v = m_vessel.get();
    // A position marked as lost counts as none, even if its own flag is still set.
    if (!v || (v->flags & (OV_POSITION << OV_LOST_SHIFT)) || !(v->flags & OV_POSITION))
        return std::nullopt;
    return v->position.value;
}

float TDemoChartWindow::VesselCourse() const {
    const TOwnVessel* v = m_vessel.get();
    if (!v || (v->flags & (OV_COURSE << OV_LOST_SHIFT)) || !(v->flags & OV_COURSE))
        return -1.0f;
    return v->course.value;
}

void TDemoChartWindow::Paint(TDC& dc, bool, TRect&) {
    // The palette has to be selected and realized before the 8-bit chart is copied.
    HPALETTE oldPalette = SelectPalette(dc, GetApplicationPalette(), FALSE);
    RealizePalette(dc);
    const TRect client = GetClientRect();
    const std::optional<GeoPoint> position = VesselPosition();
    // Without a vessel position the chart is drawn around the centre given to the constructor.
    if (m_chart && m_chart->Follow(position.value_or(m_centre), client.Width(), client.Height())) {
        m_chart->Paint(dc, position, VesselCourse());
    } else {
        RECT all = client;
        // FillRect accepts a system colour index plus 1 in place of a brush, and such a value is
        // not deleted.
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1)));
    }
    SelectPalette(dc, oldPalette, FALSE);
}

LRESULT TDemoChartWindow::EvNavigationServerMessage(WPARAM wParam, LPARAM) {
    constexpr WPARAM kOwnVesselPost = 1;
    if (wParam == kOwnVesselPost && m_vessel) {
        m_vessel->Update();
        Invalidate(false);
    }
    return 0;
}

LRESULT TDemoChartWindow::EvEraseBackground(WPARAM, LPARAM) {
    // A nonzero result tells the system that the background is done, which avoids a flash before
    // each paint.
    return 1;
} // the chart covers the client area
