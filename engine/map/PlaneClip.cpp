#include "engine/map/PlaneClip.h"

#include <algorithm>
#include <initializer_list>

namespace Geo {

PlaneBox PlaneBox::intersected(const PlaneBox& other) const {
    return {std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
            std::min(top, other.top)};
}

bool clipSegment(PlanePoint& a, PlanePoint& b, const PlaneBox& box) {
    if (box.isEmpty())
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    // For each side: p t <= q keeps the point inside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.bottom, box.top - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    const PlanePoint start = a;
    if (t1 < 1.0)
        b = {start.x + t1 * dx, start.y + t1 * dy};
    if (t0 > 0.0)
        a = {start.x + t0 * dx, start.y + t0 * dy};
    // Land clipped ends exactly on the box, against rounding in t.
    auto snap = [&](PlanePoint& point) {
        point.x = std::clamp(point.x, box.left, box.right);
        point.y = std::clamp(point.y, box.bottom, box.top);
    };
    snap(a);
    snap(b);
    return true;
}

namespace {

enum class Side { Left, Right, Bottom, Top };

template <Side side> bool inside(const PlanePoint& point, const PlaneBox& box) {
    if constexpr (side == Side::Left)
        return point.x >= box.left;
    else if constexpr (side == Side::Right)
        return point.x <= box.right;
    else if constexpr (side == Side::Bottom)
        return point.y >= box.bottom;
    else
        return point.y <= box.top;
}

template <Side side> PlanePoint crossing(const PlanePoint& a, const PlanePoint& b, const PlaneBox& box) {
    if constexpr (side == Side::Left || side == Side::Right) {
        const double x = side == Side::Left ? box.left : box.right;
        const double t = (x - a.x) / (b.x - a.x);
        return {x, std::clamp(a.y + t * (b.y - a.y), std::min(a.y, b.y), std::max(a.y, b.y))};
    } else {
        const double y = side == Side::Bottom ? box.bottom : box.top;
        const double t = (y - a.y) / (b.y - a.y);
        return {std::clamp(a.x + t * (b.x - a.x), std::min(a.x, b.x), std::max(a.x, b.x)), y};
    }
}

// One side of the clip: the n points of input, a closed ring, into out, which has room for 2 n
// points (each point gives at most a crossing and itself); returns the count written.
template <Side side> std::size_t clipSide(const PlanePoint* input, std::size_t n, const PlaneBox& clip, PlanePoint* out) {
    if (n == 0)
        return 0;
    const PlaneBox box = clip; // a local, which the stores of points cannot alias
    std::size_t written = 0;
    bool previousIn = inside<side>(input[n - 1], box);
    for (std::size_t i = 0; i < n; ++i) {
        const PlanePoint& current = input[i];
        const bool currentIn = inside<side>(current, box);
        if (currentIn != previousIn)
            out[written++] = crossing<side>(input[i == 0 ? n - 1 : i - 1], current, box);
        if (currentIn)
            out[written++] = current;
        previousIn = currentIn;
    }
    return written;
}

} // namespace

std::span<const PlanePoint> clipRing(std::span<const PlanePoint> ring, const PlaneBox& bounds, const PlaneBox& box,
                                     RingClipBuffers& buffers) {
    if (box.isEmpty() || ring.size() < 3)
        return {};
    std::size_t count = ring.size();
    if (ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        --count; // the closing repeat, which changes nothing of the bounds
    // Every vertex a side makes lies within the ring's bounding box (crossings are clamped to
    // their edge's ends), so a side the box of the ring lies within leaves the ring as it is,
    // and a side it lies wholly outside leaves nothing.
    if (bounds.right < box.left || bounds.left > box.right || bounds.top < box.bottom || bounds.bottom > box.top)
        return {};
    const bool keeps[4] = {bounds.left >= box.left, bounds.right <= box.right, bounds.bottom >= box.bottom,
                           bounds.top <= box.top};
    if (keeps[0] && keeps[1] && keeps[2] && keeps[3])
        return count < 3 ? std::span<const PlanePoint>() : ring.first(count);
    // Each side that cuts reads the previous side's ring (the input itself at first) and writes
    // the other buffer. The buffers only grow: each pass at most doubles the ring.
    using Pass = std::size_t (*)(const PlanePoint*, std::size_t, const PlaneBox&, PlanePoint*);
    static constexpr Pass kPasses[4] = {clipSide<Side::Left>, clipSide<Side::Right>, clipSide<Side::Bottom>,
                                        clipSide<Side::Top>};
    const PlanePoint* input = ring.data();
    std::size_t n = count;
    std::vector<PlanePoint>* targets[2] = {&buffers.first, &buffers.second};
    int written = -1; // the buffer holding the ring so far, -1 for the input
    for (int side = 0; side < 4; ++side) {
        if (keeps[side]) {
            if (n < 3) // a closed ring of two points: nothing to keep
                return {};
            continue;
        }
        const int target = written == 0 ? 1 : 0;
        std::vector<PlanePoint>& buffer = *targets[target];
        if (buffer.size() < 2 * n)
            buffer.resize(2 * n);
        n = kPasses[side](input, n, box, buffer.data());
        written = target;
        input = buffer.data();
        if (n < 3)
            return {};
    }
    return {input, n};
}

} // namespace Geo
