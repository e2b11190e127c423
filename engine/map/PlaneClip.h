// Clipping in the map plane, in double precision, before rounding to device points.
#pragma once

#include <span>
#include <vector>

namespace Geo {

struct PlanePoint {
    double x;
    double y;
};

struct PlaneBox {
    double left;
    double bottom;
    double right;
    double top;

    bool isEmpty() const { return !(left <= right && bottom <= top); }
    PlaneBox intersected(const PlaneBox& other) const;
};

// Clips the segment a-b to the box (Liang and Barsky, "A new concept and method for line
// clipping", ACM TOG 3(1), 1984). Returns false when nothing of it lies inside; a and b become the
// ends of the inside part otherwise. Clipped ends lie exactly on the box's edge.
bool clipSegment(PlanePoint& a, PlanePoint& b, const PlaneBox& box);

// Scratch space of clipRing, grown to the largest ring clipped and kept.
struct RingClipBuffers {
    std::vector<PlanePoint> first;
    std::vector<PlanePoint> second;
};

// Clips a closed ring (the last point need not repeat the first) whose bounding box (the least and
// greatest x and y of its points) is bounds to the box (Sutherland and Hodgman, "Reentrant polygon
// clipping", CACM 17(1), 1974). Returns the vertices of the clipped ring without the closing
// repeat, in the ring itself or in buffers; fewer than 3 means nothing is inside. Vertices made by
// the clip lie exactly on the box's edge, so an edge along the box has both ends on the same side.
std::span<const PlanePoint> clipRing(std::span<const PlanePoint> ring, const PlaneBox& bounds, const PlaneBox& box,
                                     RingClipBuffers& buffers);

// True when the edge a-b runs along one side of the box (both ends on that side).
inline bool isBoxEdge(const PlanePoint& a, const PlanePoint& b, const PlaneBox& box) {
    return (a.x == box.left && b.x == box.left) || (a.x == box.right && b.x == box.right) ||
           (a.y == box.bottom && b.y == box.bottom) || (a.y == box.top && b.y == box.top);
}

} // namespace Geo
