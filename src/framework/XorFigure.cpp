/*
 * Collects lines and circles as window points, then paints them by XOR. Points are projected when
 * added, so taking a drawn figure off needs the same contents, colour and pen width; Clear or a
 * further Add comes after that.
 */
#include "src/framework/XorFigure.h"

#include "engine/pres/ColorsMap.h"
#include "platform/win32/windows.h"
#include "src/framework/SpriteOwner.h"

void TXorFigure::Clear() {
    m_points.clear();
    m_counts.clear();
    m_circles.clear();
}

void TXorFigure::AddSegment(const GeoPoint& from, const GeoPoint& to) {
    // The scratch vectors are appended whole, so after this call they must hold this segment
    // alone.
    m_owner.ProjectLine(from, to, m_linePoints, m_linePartSizes);
    m_points.insert(m_points.end(), m_linePoints.begin(), m_linePoints.end());
    m_counts.insert(m_counts.end(), m_linePartSizes.begin(), m_linePartSizes.end());
}

void TXorFigure::AddCircle(const GeoPoint& centre, int radiusPx) {
    m_circles.push_back(m_owner.GeoToWindow(centre));
    m_circles.push_back({radiusPx, 0});
}

void TXorFigure::Draw(HDC dc, int chartColour, int penWidth) const {
    if (!dc)
        return;
    HPEN pen = CreatePen(PS_SOLID, penWidth, Sp57Color(chartColour));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    // With a filling brush, Ellipse would XOR its inside too.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    if (!m_counts.empty())
        PolyPolyline(dc, m_points.data(), m_counts.data(), static_cast<DWORD>(m_counts.size()));
    for (std::size_t i = 0; i + 1 < m_circles.size(); i += 2) {
        const POINT c = m_circles[i];
        const int r = m_circles[i + 1].x;
        // Centre (100, 50) with radius 4 gives the box (96, 46) to (104, 54).
        Ellipse(dc, c.x - r, c.y - r, c.x + r, c.y + r);
    }
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    // The pen must leave the DC before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}
