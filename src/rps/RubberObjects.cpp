/*
 * Draws each figure from the drawn point to its anchors. TRubberNode collects its anchors once,
 * when it is made, so later changes of the route do not show in it.
 */
#include "src/rps/RubberObjects.h"

#include "src/rps/Leg.h"
#include "src/rps/WayPoint.h"

void TRouteRubberObject::Draw() {
    HDC dc = BeginDraw();
    if (dc == nullptr)
        return;
    m_figure.Clear();
    for (const GeoPoint& anchor : Anchors())
        m_figure.AddSegment(m_drawnPoint, anchor);
    m_figure.AddCircle(m_drawnPoint, CircleRadius());
    m_figure.Draw(dc, kChartColour, kPenWidthPx);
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

// Copies the position; null way points and those beyond kMaxAnchors are left out, which keeps
// m_count within the array.
void TRubberNode::AddAnchor(const TWayPoint* wayPoint) {
    if (wayPoint != nullptr && m_count < kMaxAnchors)
        m_anchors[m_count++] = wayPoint->m_position;
}
