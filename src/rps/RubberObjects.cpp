#include "src/rps/RubberObjects.h"

#include "engine/pres/ColorsMap.h"
#include "platform/win32/windows.h"
#include "src/framework/SpriteOwner.h"
#include "src/rps/Leg.h"
#include "src/rps/WayPoint.h"

void TRouteRubberObject::Draw() {
    HDC dc = BeginDraw();
    if (dc == nullptr)
        return;
    HPEN pen = CreatePen(PS_SOLID, kPenWidthPx, Sp57Color(kChartColour));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_XORPEN);

    m_points.clear();
    m_counts.clear();
    for (const GeoPoint& anchor : Anchors()) {
        m_owner.ProjectLine(m_drawnPoint, anchor, m_linePoints, m_linePartSizes);
        m_points.insert(m_points.end(), m_linePoints.begin(), m_linePoints.end());
        m_counts.insert(m_counts.end(), m_linePartSizes.begin(), m_linePartSizes.end());
    }
    if (!m_counts.empty())
        PolyPolyline(dc, m_points.data(), m_counts.data(), static_cast<DWORD>(m_counts.size()));
    const POINT centre = m_owner.GeoToWindow(m_drawnPoint);
    const int radius = CircleRadius();
    Ellipse(dc, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);

    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

TRubberNode::TRubberNode(TSpriteOwner& owner, const GeoPoint& start, const TWayPoint& wayPoint)
    : TRouteRubberObject(owner, start) {
    for (const TLeg* leg : wayPoint.Incoming())
        AddAnchor(leg->m_from);
    for (const TLeg* leg : wayPoint.Outgoing())
        AddAnchor(leg->m_to);
}

TRubberNode::TRubberNode(TSpriteOwner& owner, const GeoPoint& start, const TLeg& leg)
    : TRouteRubberObject(owner, start) {
    AddAnchor(leg.m_from);
    AddAnchor(leg.m_to);
}

void TRubberNode::AddAnchor(const TWayPoint* wayPoint) {
    if (wayPoint != nullptr && m_count < kMaxAnchors)
        m_anchors[m_count++] = wayPoint->m_position;
}
