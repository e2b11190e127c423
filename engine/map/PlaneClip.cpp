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

bool inside(const PlanePoint& point, Side side, const PlaneBox& box) {
    switch (side) {
    case Side::Left:
        return point.x >= box.left;
    case Side::Right:
        return point.x <= box.right;
    case Side::Bottom:
        return point.y >= box.bottom;
    case Side::Top:
        return point.y <= box.top;
    }
    return false;
}

PlanePoint crossing(const PlanePoint& a, const PlanePoint& b, Side side, const PlaneBox& box) {
    if (side == Side::Left || side == Side::Right) {
        const double x = side == Side::Left ? box.left : box.right;
        const double t = (x - a.x) / (b.x - a.x);
        return {x, std::clamp(a.y + t * (b.y - a.y), std::min(a.y, b.y), std::max(a.y, b.y))};
    }
    const double y = side == Side::Bottom ? box.bottom : box.top;
    const double t = (y - a.y) / (b.y - a.y);
    return {std::clamp(a.x + t * (b.x - a.x), std::min(a.x, b.x), std::max(a.x, b.x)), y};
}

} // namespace

void clipRing(const std::vector<PlanePoint>& ring, const PlaneBox& box, std::vector<PlanePoint>& out,
              std::vector<PlanePoint>& work) {
    out.clear();
    if (box.isEmpty() || ring.size() < 3)
        return;
    std::size_t count = ring.size();
    if (ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        --count;
    // Every vertex a side makes lies within the ring's bounding box (crossings are clamped to
    // their edge's ends), so a side the box of the ring lies within leaves the ring as it is,
    // and a side it lies wholly outside leaves nothing.
    PlaneBox bounds{ring[0].x, ring[0].y, ring[0].x, ring[0].y};
    for (std::size_t i = 1; i < count; ++i) {
        bounds.left = std::min(bounds.left, ring[i].x);
        bounds.right = std::max(bounds.right, ring[i].x);
        bounds.bottom = std::min(bounds.bottom, ring[i].y);
        bounds.top = std::max(bounds.top, ring[i].y);
    }
    if (bounds.right < box.left || bounds.left > box.right || bounds.top < box.bottom || bounds.bottom > box.top)
        return;
    const bool keeps[4] = {bounds.left >= box.left, bounds.right <= box.right, bounds.bottom >= box.bottom,
                           bounds.top <= box.top};
    if (keeps[0] && keeps[1] && keeps[2] && keeps[3]) {
        out.assign(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(count));
        if (out.size() < 3)
            out.clear();
        return;
    }
    std::vector<PlanePoint>& input = work;
    input.assign(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(count));
    int sideIndex = 0;
    for (Side side : {Side::Left, Side::Right, Side::Bottom, Side::Top}) {
        if (keeps[sideIndex++]) {
            if (input.size() < 3) {
                out.clear();
                return;
            }
            continue;
        }
        out.clear();
        const std::size_t n = input.size();
        if (n == 0)
            return;
        bool previousIn = inside(input[n - 1], side, box);
        for (std::size_t i = 0; i < n; ++i) {
            const PlanePoint& current = input[i];
            const PlanePoint& previous = input[i == 0 ? n - 1 : i - 1];
            const bool currentIn = inside(current, side, box);
            if (currentIn != previousIn)
                out.push_back(crossing(previous, current, side, box));
            if (currentIn)
                out.push_back(current);
            previousIn = currentIn;
        }
        if (out.size() < 3) {
            out.clear();
            return;
        }
        input.swap(out);
    }
    out.swap(input);
}

bool isBoxEdge(const PlanePoint& a, const PlanePoint& b, const PlaneBox& box) {
    return (a.x == box.left && b.x == box.left) || (a.x == box.right && b.x == box.right) ||
           (a.y == box.bottom && b.y == box.bottom) || (a.y == box.top && b.y == box.top);
}

} // namespace Geo
