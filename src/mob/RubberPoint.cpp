/*
 * Packs the non-null anchors to the front of the array, so a single neighbour is at index 0
 * whichever argument carried it.
 */
#include "src/mob/RubberPoint.h"

#include "engine/geo/GeoPolygone.h"

TRubberPoint::TRubberPoint(TSpriteOwner& owner, const GeoPoint& start, const TLGeoPoint* first,
                           const TLGeoPoint* second)
    : TRouteRubberObject(owner, start) {
    for (const TLGeoPoint* anchor : {first, second})
        if (anchor != nullptr)
            m_anchors[m_count++] = anchor->point;
}
