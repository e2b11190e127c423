// What the map sprites (rubber objects, tracks) need of the window they are drawn on: whether it
// holds a chart map, that map's geographic rectangle, and its transform of geographic points to
// the coordinates of its sprite stack's device context. The map window implements it.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

class TSpriteOwner {
public:
    virtual bool HasChartMap() const = 0;
    // True when the point lies inside the chart map's current geographic rectangle.
    virtual bool MapContains(const GeoPoint& point) const = 0;
    virtual POINT GeoToWindow(const GeoPoint& point) const = 0;

protected:
    ~TSpriteOwner() = default;
};
