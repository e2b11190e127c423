// TRubberPoint: the point of a mariner object being placed, moved or inserted, drawn on the map
// window's sprite stack in XOR: a small circle at the cursor with the segments to the points it
// will be joined to (none, one or two), in the pen of the chart's editing sprites.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/rps/RubberObjects.h"

#include <span>

struct TLGeoPoint;

class TRubberPoint : public TRouteRubberObject {
public:
    static constexpr int kRadiusPx = 3;

    // The anchors are the elements' positions (a null element adds none); the moving end starts
    // at start.
    TRubberPoint(TSpriteOwner& owner, const GeoPoint& start, const TLGeoPoint* first,
                 const TLGeoPoint* second);

    std::span<const GeoPoint> Anchors() const override {
        return {m_anchors, static_cast<std::size_t>(m_count)};
    }
    int CircleRadius() const override { return kRadiusPx; }
    int AnchorCount() const { return m_count; }

private:
    GeoPoint m_anchors[2] = {};
    int m_count = 0;
};
