/*
 * Converts between 32-bit angle units and plane pixels, with the map's centre at the plane's
 * origin and y growing north. The constructor reduces scale, resolution and centre latitude to two
 * factors and a centre ordinate, which the conversions then only read. Going forward, a latitude
 * becomes a mercatorY by table or formula and is then shifted and scaled; the way back reverses
 * these steps. Longitude is linear, and wraps at a full turn of 2^32 units on the way back.
 */
#include "engine/map/MercatorMap.h"

#include "engine/geo/Angles.h"

#include <cmath>

namespace Geo {

namespace {

constexpr double kPlaneLimit = 2147483647.0;

// A plane coordinate to int32; false (value clamped) when it does not fit.
bool toPlaneUnit(double value, LONG& out) {
    // The negated test also catches NaN, which comes out as the positive bound. Both bounds have
    // the same size, so negating a clamped value cannot overflow.
    if (!(std::fabs(value) < kPlaneLimit)) {
        out = value < 0.0 ? -0x7FFFFFFF : 0x7FFFFFFF;
        return false;
    }
    out = static_cast<LONG>(std::lrint(value));
    return true;
}

std::int32_t latToNrm(double latRad) {
    const double units = std::nearbyint(latRad * kNrmPerRad);
    if (units >= kNrm90Deg)
        return kNrm90Deg;
    if (units <= -kNrm90Deg)
        return -kNrm90Deg;
    return static_cast<std::int32_t>(units);
}

std::int32_t lonFromOffset(std::int32_t centreLon, double offsetUnits) {
    // Within half a turn of the centre (every map but the smallest scales) nothing needs reducing.
    const double reduced = std::fabs(offsetUnits) < 2147483648.0 ? offsetUnits : std::remainder(offsetUnits, 4294967296.0);
    const auto units = static_cast<std::int64_t>(std::nearbyint(reduced));
    // Unsigned addition wraps at a full turn: centre 0x70000000 (157.5 degrees) plus 0x20000000
    // (45 degrees) gives 0x90000000, which reads back as -157.5 degrees.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(centreLon) + static_cast<std::uint32_t>(units));
}

// mercatorY of a latitude in units by cubic Hermite interpolation between nodes every 2^18 units
// (0.022 degrees), with the exact derivative sec(lat) at the nodes: within 6e-12 R (0.04 mm) up to
// 85 degrees, where the table stops. Seven times faster than atanh(sin(lat)) on the hot path.
class MercatorTable {
public:
    static constexpr int kShift = 18;
    static constexpr std::int32_t kLimit = 0x3C71C71C; // 85 degrees

    MercatorTable() {
        for (int i = 0; i < kNodes; ++i) {
            const double latRad = nrm2rad(static_cast<std::int32_t>((std::int64_t{i} << kShift) - kNrm90Deg));
            // The end nodes are the poles, where sec(lat) has no bound, so their slope is set to
            // 0. Lookups within kLimit stay in nodes 227 to 7965 and never read them.
            m_nodes[i] = {mercatorY(latRad), i == 0 || i == kNodes - 1 ? 0.0 : kStepRad / std::cos(latRad)};
        }
    }

    // Only for |lat| <= kLimit.
    double y(std::int32_t lat) const {
        // Counted from the south pole, the high bits pick the interval and the low 18 bits the
        // place within it: latitude 0 gives node 4096 and t = 0.
        const auto offset = static_cast<std::uint32_t>(lat + kNrm90Deg);
        const Node& a = m_nodes[offset >> kShift];
        const Node& b = m_nodes[(offset >> kShift) + 1];
        const double t = static_cast<double>(offset & ((1u << kShift) - 1)) * (1.0 / (1u << kShift));
        const double t2 = t * t, t3 = t2 * t;
        // The slopes are already per node step, so t needs no rescaling; halfway, the four weights
        // are 0.5, 0.125, 0.5 and -0.125.
        return (2 * t3 - 3 * t2 + 1) * a.y + (t3 - 2 * t2 + t) * a.slope + (3 * t2 - 2 * t3) * b.y + (t3 - t2) * b.slope;
    }

private:
    static constexpr int kNodes = (1 << (31 - kShift)) + 1;
    static constexpr double kStepRad = (1u << kShift) / kNrmPerRad;
    struct Node {
        double y;
        double slope; // dy per node step
    };
    Node m_nodes[kNodes];
};

const MercatorTable& mercatorTable() {
    static const MercatorTable s_table;
    return s_table;
}

// The inverse: latitude in radians of a mercatorY, by cubic Hermite interpolation between 8192
// nodes evenly spread up to the ordinate of 85 degrees, with the exact derivative cos(lat): within
// 2e-15 rad (1e-6 units). Beyond, the formula itself.
class InverseMercatorTable {
public:
    InverseMercatorTable() : m_limit(mercatorY(85.0 * kPi / 180.0)), m_step(2.0 * m_limit / kIntervals) {
        for (int i = 0; i <= kIntervals; ++i) {
            const double lat = mercatorLat(-m_limit + i * m_step);
            m_nodes[i] = {lat, std::cos(lat) * m_step};
        }
    }

    double lat(double y) const {
        if (!(std::fabs(y) < m_limit))
            return mercatorLat(y);
        const double f = (y + m_limit) / m_step;
        int i = static_cast<int>(f);
        // For y just under m_limit, rounding can bring f to 8192. The last interval then serves
        // with t = 1, and i + 1 stays inside m_nodes.
        if (i >= kIntervals)
            i = kIntervals - 1;
        const double t = f - i, t2 = t * t, t3 = t2 * t;
        const Node& a = m_nodes[i];
        const Node& b = m_nodes[i + 1];
        return (2 * t3 - 3 * t2 + 1) * a.lat + (t3 - 2 * t2 + t) * a.slope + (3 * t2 - 2 * t3) * b.lat + (t3 - t2) * b.slope;
    }

private:
    static constexpr int kIntervals = 8192;
    struct Node {
        double lat;
        double slope; // dlat per node step
    };
    // Must stay declared before m_step, whose initialiser reads it.
    double m_limit;
    double m_step;
    Node m_nodes[kIntervals + 1];
};

const InverseMercatorTable& inverseMercatorTable() {
    static const InverseMercatorTable s_table;
    return s_table;
}

} // namespace

double mercatorY(double latRad) { return std::atanh(std::sin(latRad)); }
double mercatorLat(double yOverR) { return std::atan(std::sinh(yOverR)); }

// The half extents are millimetres on the device: 150 mm at 4000 pixels per metre gives 600 pixels
// each side of the centre. The scale must not be zero and the centre must lie off the poles, since
// the inverse conversions divide by both factors and m_centreY has no bound at a pole.
TMercatorMap::TMercatorMap(std::int32_t scale, const GeoPoint& centre, double halfXmm, double halfYmm,
                           double pixelsPerMetreX, double pixelsPerMetreY, TWin* win)
    : TMap(scale, centre, win) {
    const double centreLat = nrm2rad(centre.lat);
    const double metresAtCentre = kMercatorSphereRadiusM * std::cos(centreLat);
    m_xPerNrm = metresAtCentre * pixelsPerMetreX / scale / kNrmPerRad;
    m_yPerR = metresAtCentre * pixelsPerMetreY / scale;
    m_centreY = mercatorY(centreLat);
    const auto halfX = static_cast<LONG>(std::lrint(halfXmm * pixelsPerMetreX / 1000.0));
    const auto halfY = static_cast<LONG>(std::lrint(halfYmm * pixelsPerMetreY / 1000.0));
    setPlaneRect({-halfX, -halfY, halfX, halfY});
}

// Neither rounds nor checks the range, so a pole gives an infinite or huge y where geoToPlane
// would clamp and report false.
void TMercatorMap::geoToPlaneExact(const GeoPoint& point, double& x, double& y) const {
    x = nrmDiff(point.lon, centre().lon) * m_xPerNrm;
    const bool inTable = point.lat <= MercatorTable::kLimit && point.lat >= -MercatorTable::kLimit;
    y = ((inTable ? mercatorTable().y(point.lat) : mercatorY(nrm2rad(point.lat))) - m_centreY) * m_yPerR;
}

bool TMercatorMap::mercatorAffine(MercatorAffine& out) const {
    // The cells' y is mercatorY in angle units; this plane's y is (mercatorY - m_centreY) * m_yPerR.
    out = {m_xPerNrm, m_yPerR / kNrmPerRad, -m_centreY * m_yPerR};
    return true;
}

bool TMercatorMap::geoToPlane(const GeoPoint* in, POINT* out, int count) const {
    bool ok = true;
    const std::int32_t centreLon = centre().lon;
    const MercatorTable& table = mercatorTable();
    for (int i = 0; i < count; ++i) {
        const GeoPoint point = in[i];
        ok &= toPlaneUnit(nrmDiff(point.lon, centreLon) * m_xPerNrm, out[i].x);
        double y;
        if (point.lat <= MercatorTable::kLimit && point.lat >= -MercatorTable::kLimit) {
            y = table.y(point.lat);
        } else if (point.lat < kNrm90Deg && point.lat > -kNrm90Deg) {
            y = mercatorY(nrm2rad(point.lat));
        } else {
            // The ordinate has no bound here, so y is clamped by hand. The loop goes on after a
            // failure: every output is filled, and false means at least one coordinate was
            // clamped.
            out[i].y = point.lat > 0 ? 0x7FFFFFFF : -0x7FFFFFFF;
            ok = false;
            continue;
        }
        ok &= toPlaneUnit((y - m_centreY) * m_yPerR, out[i].y);
    }
    return ok;
}

bool TMercatorMap::planeToGeo(const POINT* in, GeoPoint* out, int count) const {
    const std::int32_t centreLon = centre().lon;
    const InverseMercatorTable& table = inverseMercatorTable();
    for (int i = 0; i < count; ++i) {
        const POINT point = in[i];
        out[i].lon = lonFromOffset(centreLon, point.x / m_xPerNrm);
        out[i].lat = latToNrm(table.lat(point.y / m_yPerR + m_centreY));
    }
    return true;
}

bool TMercatorMap::planeRectsToGeo(const RECT* in, GeoRect* out, int count) const {
    for (int i = 0; i < count; ++i) {
        // Corners may come in either order. std::fmin and std::fmax return doubles here, so the
        // span below cannot overflow 32 bits.
        const double x1 = std::fmin(in[i].left, in[i].right), x2 = std::fmax(in[i].left, in[i].right);
        const double y1 = std::fmin(in[i].top, in[i].bottom), y2 = std::fmax(in[i].top, in[i].bottom);
        GeoRect rect;
        const double spanUnits = (x2 - x1) / m_xPerNrm;
        // From about a full turn on, the wrapped edges would pass each other: a span of 2^32 +
        // 1000 units would look 1000 units wide. Below that, a rectangle across the 180-degree
        // meridian gets a min.lon greater than its max.lon.
        if (spanUnits >= 4294967294.0) {
            rect.min.lon = GeoRect::wholeWorld().min.lon;
            rect.max.lon = GeoRect::wholeWorld().max.lon;
        } else {
            rect.min.lon = lonFromOffset(centre().lon, x1 / m_xPerNrm);
            rect.max.lon = lonFromOffset(centre().lon, x2 / m_xPerNrm);
        }
        rect.min.lat = latToNrm(mercatorLat(y1 / m_yPerR + m_centreY));
        rect.max.lat = latToNrm(mercatorLat(y2 / m_yPerR + m_centreY));
        out[i] = rect;
    }
    return true;
}

} // namespace Geo
