// TGeoPolygone: an ordered list of geographic points (a route's corridor, a sector, a track, the
// points of a mariner's object). Each point is a TLGeoPoint node from the engine's point pool, so
// that editing one point in place (insert after, remove, move) is cheap and keeps the others.
#pragma once

#include "engine/core/DList.h"
#include "engine/core/TinyObjectAllocator.h"
#include "engine/geo/GeoPoint.h"
#include "engine/geo/GeoRect.h"

#include <cstdint>
#include <span>

struct TLGeoPoint : TGDLink<TLGeoPoint> {
    GeoPoint point;

    explicit TLGeoPoint(const GeoPoint& p) : point(p) {}

    // The pool every polygon point comes from.
    static TNamedTinyAllocator TOAllocator;
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
};

class TGeoPolygone : public TGSDList<TLGeoPoint> {
public:
    TGeoPolygone() = default;
    TGeoPolygone(const TGeoPolygone& other) { copy(other); }
    TGeoPolygone& operator=(const TGeoPolygone& other) {
        copy(other);
        return *this;
    }
    ~TGeoPolygone() { clear(); }

    // Appends a point at the tail; returns its node.
    TLGeoPoint* add(const GeoPoint& point);
    void add(std::span<const GeoPoint> points);
    // Inserts a point after the node; a null node puts it at the head.
    TLGeoPoint* insert(const GeoPoint& point, TLGeoPoint* after);
    // Unlinks the node and gives it back to the pool. The node must be one of this polygon's.
    void remove(TLGeoPoint* node);
    // Gives the node a new position.
    static void move(TLGeoPoint* node, const GeoPoint& point) { node->point = point; }
    // Removes every point.
    void clear();
    // Makes this polygon hold the same points as source, in order.
    void copy(const TGeoPolygone& source);

    // The bounding rectangle. Longitudes are followed from point to point the short way round, so a
    // line or ring across the 180-degree meridian gets a rectangle whose west edge lies east of its
    // east edge; a path that goes all round gets every longitude. Empty: the whole world.
    GeoRect calcCover() const;

    // The node at position index (a walk), or null.
    TLGeoPoint* at(std::int32_t index) const;
};
