/*
 * Keeps a polygon's points as individually allocated nodes in a linked list that owns them. Points
 * enter through add or insert, which take a node from the shared pool, and leave through remove or
 * clear, which unlink it before deleting it. Node pointers handed out stay usable until their own
 * node is removed or the polygon is cleared, copied into or destroyed.
 */
#include "engine/geo/GeoPolygone.h"

#include <new>

// Polygons hold tens to thousands of points: blocks of 255.
constinit TNamedTinyAllocator TLGeoPoint::TOAllocator(sizeof(TLGeoPoint), 255);

void* TLGeoPoint::operator new(std::size_t size) {
    // A derived type inheriting this operator may have another size, which the fixed-size pool
    // cannot serve.
    if (size != sizeof(TLGeoPoint))
        return ::operator new(size);
    void* memory = newTinyObject(TOAllocator);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void TLGeoPoint::operator delete(void* memory, std::size_t size) {
    // Must mirror the size test in operator new, so that memory returns to the allocator it came
    // from.
    if (size != sizeof(TLGeoPoint))
        ::operator delete(memory);
    else
        delTinyObject(TOAllocator, memory);
}

TLGeoPoint* TGeoPolygone::add(const GeoPoint& point) {
    auto* node = new TLGeoPoint(point);
    addTail(node);
    return node;
}

void TGeoPolygone::add(std::span<const GeoPoint> points) {
    for (const GeoPoint& point : points)
        add(point);
}

TLGeoPoint* TGeoPolygone::insert(const GeoPoint& point, TLGeoPoint* after) {
    auto* node = new TLGeoPoint(point);
    insertAfter(after, node);
    return node;
}

void TGeoPolygone::remove(TLGeoPoint* node) {
    // The base class must be named, since an unqualified call would find this method again and
    // recurse.
    TGSDList<TLGeoPoint>::remove(node);
    delete node;
}

void TGeoPolygone::clear() {
    while (TLGeoPoint* node = delHead())
        delete node;
}

void TGeoPolygone::copy(const TGeoPolygone& source) {
    // Without this test, clear would destroy the points about to be copied.
    if (&source == this)
        return;
    clear();
    for (TLGeoPoint* node = source.head(); node; node = next(node))
        add(node->point);
}

GeoRect TGeoPolygone::calcCover() const {
    const TLGeoPoint* first = head();
    if (!first)
        return GeoRect::wholeWorld();
    // Unwrapped longitude offsets from the first point, in 64 bits.
    std::int64_t west = 0, east = 0, offset = 0;
    GeoRect rect = GeoRect::ofPoint(first->point);
    std::int32_t previous = first->point.lon;
    for (const TLGeoPoint* node = next(first); node; node = next(node)) {
        // Steps add up without wrapping: from 179 east to 179 west is +2 degrees, not -358, so
        // east becomes 2.
        offset += nrmDiff(node->point.lon, previous);
        previous = node->point.lon;
        west = offset < west ? offset : west;
        east = offset > east ? offset : east;
        rect.min.lat = node->point.lat < rect.min.lat ? node->point.lat : rect.min.lat;
        rect.max.lat = node->point.lat > rect.max.lat ? node->point.lat : rect.max.lat;
    }
    // A path this wide must be caught here, as its edges cut to 32 bits would look like a narrow
    // rectangle.
    if (east - west >= (std::int64_t{1} << 32) - 1) {
        rect.min.lon = GeoRect::wholeWorld().min.lon;
        rect.max.lon = GeoRect::wholeWorld().max.lon;
        return rect;
    }
    const auto base = static_cast<std::uint32_t>(first->point.lon);
    // Unsigned addition wraps back into range: 179 + 2 degrees becomes 179 west.
    rect.min.lon = static_cast<std::int32_t>(base + static_cast<std::uint32_t>(west));
    rect.max.lon = static_cast<std::int32_t>(base + static_cast<std::uint32_t>(east));
    return rect;
}

TLGeoPoint* TGeoPolygone::at(std::int32_t index) const {
    if (index < 0)
        return nullptr;
    TLGeoPoint* node = head();
    while (node && index-- > 0)
        node = next(node);
    return node;
}
