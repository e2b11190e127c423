// A figure of the map sprites that follow the user's editing (the rubber objects, a mariner
// object being drawn): geographic segments as the map shows them and small circles, drawn in
// one pass with a solid pen of a chart colour in XOR and no fill, so that drawing it a second
// time takes it off again. It keeps its scratch from draw to draw.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

#include <vector>

class TSpriteOwner;

class TXorFigure {
public:
    explicit TXorFigure(const TSpriteOwner& owner) : m_owner(owner) {}

    void Clear();
    // The segment as the owner projects it (nothing of it when it is off the map).
    void AddSegment(const GeoPoint& from, const GeoPoint& to);
    void AddCircle(const GeoPoint& centre, int radiusPx);
    // The segments in one PolyPolyline call, then the circles, with a pen of penWidth pixels in
    // chart colour chartColour; the raster operation, brush and pen are restored.
    void Draw(HDC dc, int chartColour, int penWidth) const;

private:
    const TSpriteOwner& m_owner;
    std::vector<POINT> m_points;
    std::vector<DWORD> m_counts;
    std::vector<POINT> m_circles; // centre, then (radius, 0)
    std::vector<POINT> m_linePoints;
    std::vector<int> m_linePartSizes;
};
