/*
 * Draws an object from its own copy of the points, so that Erase repeats the image Draw put on
 * even when the object has gained a point since; after construction only Update, on a sprite
 * marked changed, renews the copy.
 */
#include "src/mob/GeoObjectSprite.h"

#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObject.h"

TGeoObjectSprite::TGeoObjectSprite(TSpriteOwner& window, TGeoObject* object)
    : m_object(object), m_figure(window) {
    if (m_object)
        m_object->AddRef();
    CopyPoints();
}

TGeoObjectSprite::~TGeoObjectSprite() {
    if (m_object)
        m_object->Release();
}

void TGeoObjectSprite::CopyPoints() {
    m_points.clear();
    if (!m_object)
        return;
    const TGeoPolygone& points = m_object->Metrics().GetPoints();
    for (const TLGeoPoint* node = points.head(); node; node = TGeoPolygone::next(node))
        m_points.push_back(node->point);
}

void TGeoObjectSprite::Draw() {
    HDC dc = BeginDraw();
    if (!dc)
        return;
    m_figure.Clear();
    // Starting at 1 gives n - 1 segments for n points: a single point gets its circle and no line.
    for (std::size_t i = 1; i < m_points.size(); ++i)
        m_figure.AddSegment(m_points[i - 1], m_points[i]);
    for (const GeoPoint& point : m_points)
        m_figure.AddCircle(point, kCircleRadiusPx);
    m_figure.Draw(dc, kColour, kPenWidthPx);
}

void TGeoObjectSprite::Update() {
    if (IsChanged())
        CopyPoints();
    Flags &= ~kChanged;
}
