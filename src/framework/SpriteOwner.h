// What the map sprites (rubber objects, tracks) need of the window they are drawn on: whether it
// holds a chart map, that map's geographic rectangle, and its transform of geographic points to
// the coordinates of its sprite stack's device context, and its projection of lines. The map window
// implements it.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

#include <vector>

class TSpriteOwner {
public:
    virtual bool HasChartMap() const = 0;
    // True when the point lies inside the chart map's current geographic rectangle.
    virtual bool MapContains(const GeoPoint& point) const = 0;
    virtual POINT GeoToWindow(const GeoPoint& point) const = 0;
    // The geographic line from `from` to `to` as the map shows it: the window points of each visible
    // part, one after the other, and the number of points of each part (both cleared first; no
    // part when the line is off the map or cannot be projected).
    virtual void ProjectLine(const GeoPoint& from, const GeoPoint& to, std::vector<POINT>& points,
                             std::vector<int>& partSizes) const = 0;

protected:
    ~TSpriteOwner() = default;
};
