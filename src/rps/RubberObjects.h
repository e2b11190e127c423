// The sprites of route editing that follow the cursor: the way point being placed, drawn as a
// circle at the cursor with lines to the way points it will be joined to, in XOR on the map
// window's sprite stack.
//  - TWayPointRO: the first way point of an empty route, the circle alone;
//  - TRubberLeg: the next way point appended to a route, with the line from the route's end;
//  - TRubberNode: a way point being moved, with the lines to all its neighbours (the far ends of
//    its incoming legs, then of its outgoing legs), or a way point being inserted into a leg,
//    with the lines to the leg's two ends.
// They only draw: the UI object of the command makes them, adds them to the map window (which
// moves them with the cursor), takes their drawn point when the user clicks, and removes and
// deletes them when the command ends or is suspended.
//
// Each starts drawn and new at the position it is given, the cursor's when it is made, so that
// a click before any movement places the way point under the cursor.
#pragma once

#include "src/framework/RubberBand.h"
#include "src/framework/XorFigure.h"

#include <span>

class TLeg;
class TWayPoint;

class TRouteRubberObject : public TRubberObject {
public:
    static constexpr int kCircleRadiusPx = 7;
    static constexpr int kPenWidthPx = 2;
    static constexpr int kChartColour = 22; // the route XOR colour

    TRouteRubberObject(TSpriteOwner& owner, const GeoPoint& start) : TRubberObject(owner, &start), m_figure(owner) {}

    // The lines to the anchors as the map draws a leg, in one polyline call, then the circle.
    void Draw() override;
    // The way points the drawn point is joined to.
    virtual std::span<const GeoPoint> Anchors() const = 0;
    // The radius of the circle at the drawn point.
    virtual int CircleRadius() const { return kCircleRadiusPx; }

private:
    TXorFigure m_figure;
};

class TWayPointRO : public TRouteRubberObject {
public:
    TWayPointRO(TSpriteOwner& owner, const GeoPoint& start) : TRouteRubberObject(owner, start) {}
    std::span<const GeoPoint> Anchors() const override { return {}; }
};

class TRubberLeg : public TRouteRubberObject {
public:
    // anchor: the position of the route's end way point.
    TRubberLeg(TSpriteOwner& owner, const GeoPoint& start, const GeoPoint& anchor)
        : TRouteRubberObject(owner, start), m_anchor(anchor) {}
    std::span<const GeoPoint> Anchors() const override { return {&m_anchor, 1}; }

private:
    GeoPoint m_anchor;
};

class TRubberNode : public TRouteRubberObject {
public:
    static constexpr int kMaxAnchors = 32;

    // The far ends of the way point's legs: incoming legs first, then outgoing, in list order,
    // the first kMaxAnchors of them.
    TRubberNode(TSpriteOwner& owner, const GeoPoint& start, const TWayPoint& wayPoint);
    // The leg's two ends.
    TRubberNode(TSpriteOwner& owner, const GeoPoint& start, const TLeg& leg);
    std::span<const GeoPoint> Anchors() const override { return {m_anchors, static_cast<std::size_t>(m_count)}; }

private:
    void AddAnchor(const TWayPoint* wayPoint);

    GeoPoint m_anchors[kMaxAnchors] = {};
    int m_count = 0;
};
