#include "src/DemoChartView.h"

#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/pres/ColorsMap.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"

#include <cmath>

namespace {

constexpr long kPixelsPerMetre = 3780; // 96 dpi
constexpr int kMarkRadius = 7;         // pixels
constexpr int kCourseLength = 60;      // pixels
// The painter's depth limits of the approach and harbour levels (metres).
constexpr double kDepthLimits[4] = {5, 10, 20, 30};

} // namespace

TDemoChartView::~TDemoChartView() { FreeFrame(); }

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
    m_map.reset();
    m_width = m_height = 0;
}

bool TDemoChartView::PixelOf(const GeoPoint& p, int& column, int& row) const {
    POINT plane;
    if (!m_map || !m_map->geoToPlane(&p, &plane, 1))
        return false;
    column = plane.x + (m_width + 1) / 2;
    row = (m_height + 1) / 2 - plane.y;
    return true;
}

bool TDemoChartView::Follow(const GeoPoint& vessel, int width, int height) {
    int column = 0, row = 0;
    if (m_map && width == m_width && height == m_height && PixelOf(vessel, column, row) && column >= width / 4 &&
        column < width * 3 / 4 && row >= height / 4 && row < height * 3 / 4)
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
    const long halfXmm = width * 1000 / kPixelsPerMetre / 2 + 1, halfYmm = height * 1000 / kPixelsPerMetre / 2 + 1;
    m_map.reset(Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), kScale, centre, halfXmm, halfYmm,
                            kPixelsPerMetre, kPixelsPerMetre, nullptr));
    if (!m_map)
        return false;
    const int hx = (width + 1) / 2, hy = (height + 1) / 2;
    HGDIOBJ oldPen = SelectObject(m_dc, GetStockObject(NULL_PEN));
    HBRUSH background = CreateSolidBrush(Sp57Color(16));
    HGDIOBJ oldBrush = SelectObject(m_dc, background);
    Rectangle(m_dc, -hx - 1, -hy - 1, hx + 2, hy + 2);
    SelectObject(m_dc, oldBrush);
    SelectObject(m_dc, oldPen);
    DeleteObject(background);

    const int level = m_db->getLevel(kScale);
    const RECT v{-hx, -(height - hy), width - hx, hy};
    const RECT grown{v.left - 10, v.top - 10, v.right + 10, v.bottom + 10};
    GeoRect g = GeoRect::wholeWorld(), a = GeoRect::wholeWorld();
    m_map->planeRectsToGeo(&v, &g, 1);
    m_map->planeRectsToGeo(&grown, &a, 1);
    int exponent = 0;
    std::frexp(static_cast<double>(m_db->getScale(level)) / static_cast<double>(kScale), &exponent);
    TMapContext context(m_dc, m_map.get(), a, exponent - 1, 0, kPresNormal);
    context.setDepthTable(4, kDepthLimits);
    TChartQueryFormula formula;
    formula.Contents = 3; // Standard
    TGdbQuery query(*m_db);
    query.open(g, level, &formula);
    while (TGdbObject* object = query.next())
        context.Draw(object);
    query.close();
    context.drawLabels();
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
