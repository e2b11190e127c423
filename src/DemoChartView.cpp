#include "src/DemoChartView.h"

#include "engine/pres/ColorsMap.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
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
    if (!m_dc)
        return;
    if (m_oldPalette)
        SelectPalette(m_dc, m_oldPalette, TRUE);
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
    column = plane.x + (m_width + 1) / 2;
    row = (m_height + 1) / 2 - plane.y;
    return true;
}

bool TDemoChartView::Follow(const GeoPoint& vessel, int width, int height) {
    int column = 0, row = 0;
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
        SetViewportExtEx(m_dc, 1, -1, nullptr);
        SetViewportOrgEx(m_dc, (width + 1) / 2, (height + 1) / 2, nullptr);
        SetWindowExtEx(m_dc, 1, 1, nullptr);
        m_width = width;
        m_height = height;
    }
    const long halfXmm = width * 1000 / kPixelsPerMetre / 2 + 1,
               halfYmm = height * 1000 / kPixelsPerMetre / 2 + 1;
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
    Ellipse(dc, x - kMarkRadius, y - kMarkRadius, x + kMarkRadius + 1, y + kMarkRadius + 1);
    Ellipse(dc, x - 2, y - 2, x + 3, y + 3);
    if (courseRad >= 0) {
        MoveToEx(dc, x, y, nullptr);
        LineTo(dc, x + static_cast<int>(std::lround(std::sin(courseRad) * kCourseLength)),
               y - static_cast<int>(std::lround(std::cos(courseRad) * kCourseLength)));
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}
