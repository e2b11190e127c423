// The channel of a leg and its join with the previous leg at the turn. A leg shorter than
// TLeg::kMinLengthNm has no channel; the leg after it is computed as a first leg.
//
// The four corners lie abeam the two way points at the half-width, on the ellipsoid. The join
// is computed in a local plane centred on the turn way point, in nautical miles, where each
// border is a straight line through its corner in the leg's direction at the turn: crossings
// then come out right across the 180-degree meridian and at any latitude.
//
// Turns of more than 45 degrees cut both borders at their crossing (a mitre). A crossing that
// lies more than kMitreLimit half-widths from the turn, or beyond the far end of either leg
// (hairpins, short legs), is not taken: that side keeps its corners abeam the way point (a
// bevel), so the channel polygon never folds over or reaches out of sight. Turns of 45 degrees
// or less move one leg's end onto the other's cross line at the turn. All corners are computed
// before any is changed.
#include "src/rps/Leg.h"

#include "src/rps/WayPoint.h"

#include <cmath>
#include <optional>

namespace {

using RouteGeo::kPi;
using Plane = RouteGeo::TLocalPlane;
using PlanePoint = RouteGeo::TLocalPlane::Point;

// A mitre up to four half-widths long: turns up to about 151 degrees are cut, sharper ones are
// bevelled. The same limit keeps drawing and the leg check inside a sensible band.
constexpr double kMitreLimit = 4.0;

struct Line {
    PlanePoint point;
    PlanePoint direction; // unit vector
};

PlanePoint Unit(double courseRad) {
    return {std::sin(courseRad), std::cos(courseRad)};
}

double Dot(const PlanePoint& a, const PlanePoint& b) {
    return a.x * b.x + a.y * b.y;
}

// Crossing of two infinite lines; none when they are parallel.
std::optional<PlanePoint> Crossing(const Line& l1, const Line& l2) {
    const double det = l1.direction.x * l2.direction.y - l1.direction.y * l2.direction.x;
    if (std::fabs(det) < 1e-12)
        return std::nullopt;
    const double dx = l2.point.x - l1.point.x, dy = l2.point.y - l1.point.y;
    const double t = (dx * l2.direction.y - dy * l2.direction.x) / det;
    return PlanePoint{l1.point.x + t * l1.direction.x, l1.point.y + t * l1.direction.y};
}

Line Through(const PlanePoint& a, const PlanePoint& b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length == 0.0)
        return {a, {0.0, 0.0}};
    return {a, {(b.x - a.x) / length, (b.y - a.y) / length}};
}

} // namespace

bool TLeg::CalcChannelLimits(bool reversed) {
    if (m_halfWidthM == 0 || !m_from || !m_to) {
        m_channelComputed = false;
        return false;
    }
    const double widthNm = std::fabs(double(m_halfWidthM)) * RouteGeo::kNmPerMetre;
    const RouteGeo::Vector out = RouteGeo::Inverse(m_from->m_position, m_to->m_position);
    // Without a length the course is whatever the inverse makes of one point, and the borders
    // would cross the chart in a zig-zag: no channel.
    if (out.distNm < kMinLengthNm) {
        m_channelComputed = false;
        return false;
    }
    // Direction of travel at the far end: the reverse of the course back to "from".
    const double arrival = RouteGeo::Inverse(m_to->m_position, m_from->m_position).courseRad + kPi;
    GeoPoint corners[4];
    corners[StartRight] = RouteGeo::Direct(m_from->m_position, out.courseRad + kPi / 2, widthNm);
    corners[StartLeft] = RouteGeo::Direct(m_from->m_position, out.courseRad - kPi / 2, widthNm);
    corners[EndRight] = RouteGeo::Direct(m_to->m_position, arrival + kPi / 2, widthNm);
    corners[EndLeft] = RouteGeo::Direct(m_to->m_position, arrival - kPi / 2, widthNm);

    TLeg* previous = m_from->FirstIncoming();
    if (!previous || previous == this || !previous->m_channelComputed || !previous->m_from) {
        for (int i = 0; i < 4; ++i)
            m_corners[i] = corners[i];
        m_channelComputed = true;
        return true;
    }

    const Plane plane(m_from->m_position);
    // Directions at the turn: this leg onward, the previous leg back towards its start.
    const PlanePoint onward = Unit(out.courseRad);
    const RouteGeo::Vector back = RouteGeo::Inverse(m_from->m_position, previous->m_from->m_position);
    const PlanePoint backward = Unit(back.courseRad);
    const double turn = std::fabs(RouteGeo::ReducedDifference(out.courseRad, back.courseRad + kPi));

    const PlanePoint startRight = plane.ToPlane(corners[StartRight]);
    const PlanePoint startLeft = plane.ToPlane(corners[StartLeft]);
    const PlanePoint prevEndRight = plane.ToPlane(previous->m_corners[EndRight]);
    const PlanePoint prevEndLeft = plane.ToPlane(previous->m_corners[EndLeft]);
    const Line right{startRight, onward}, left{startLeft, onward};
    const Line prevRight{prevEndRight, backward}, prevLeft{prevEndLeft, backward};

    GeoPoint prevEnd[2] = {previous->m_corners[EndRight], previous->m_corners[EndLeft]};
    if (turn > kPi / 4) {
        // A mitre on each side where it stays within bounds; a bevel elsewhere.
        const double thisLength = out.distNm, prevLength = back.distNm;
        auto mitre = [&](const Line& mine, const Line& theirs) -> std::optional<PlanePoint> {
            const std::optional<PlanePoint> x = Crossing(mine, theirs);
            if (!x || std::hypot(x->x, x->y) > kMitreLimit * widthNm)
                return std::nullopt;
            // The inner crossing lies along both legs; beyond the far end of either it would fold
            // the polygon over.
            if (Dot(*x, onward) >= thisLength || Dot(*x, backward) >= prevLength)
                return std::nullopt;
            return x;
        };
        if (const auto x = mitre(right, prevRight)) {
            corners[StartRight] = plane.FromPlane(*x);
            prevEnd[0] = corners[StartRight];
        }
        if (const auto x = mitre(left, prevLeft)) {
            corners[StartLeft] = plane.FromPlane(*x);
            prevEnd[1] = corners[StartLeft];
        }
    } else if (!reversed) {
        // This leg's start moves onto the previous leg's end cross line.
        const Line crossLine = Through(prevEndRight, prevEndLeft);
        const std::optional<PlanePoint> r = Crossing(right, crossLine);
        const std::optional<PlanePoint> l = Crossing(left, crossLine);
        if (!r || !l) {
            m_channelComputed = false;
            return false;
        }
        corners[StartRight] = plane.FromPlane(*r);
        corners[StartLeft] = plane.FromPlane(*l);
    } else {
        // The previous leg's end moves onto this leg's start cross line.
        const Line crossLine = Through(startRight, startLeft);
        const std::optional<PlanePoint> r = Crossing(prevRight, crossLine);
        const std::optional<PlanePoint> l = Crossing(prevLeft, crossLine);
        if (!r || !l) {
            m_channelComputed = false;
            return false;
        }
        prevEnd[0] = plane.FromPlane(*r);
        prevEnd[1] = plane.FromPlane(*l);
    }
    for (int i = 0; i < 4; ++i)
        m_corners[i] = corners[i];
    previous->m_corners[EndRight] = prevEnd[0];
    previous->m_corners[EndLeft] = prevEnd[1];
    m_channelComputed = true;
    return true;
}
