/*
 * Computes three nested demo cells, coastal, approach and harbour, from formulas and literal
 * tables and writes them, with a catalogue, into a chart root. CoastLat gives every cell the same
 * shore, so land, depth areas, contours, soundings and the objects placed by it agree between
 * scales. Each cell function sets the cell's header fields, then lets a Builder append objects to
 * the cell's one vector. Links between objects are indexes into that vector, so objects are only
 * appended, and a reference to one is good just until the next append.
 */
#include "tools/demo-chart/DemoChart.h"

#include "engine/chart/CellWriter.h"
#include "engine/chart/ChartList.h"
#include "engine/chart/Pv50Codes.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

struct LonLat {
    double lon, lat;
};

// The coast runs west to east; land lies north of it. Latitude of the coast at a longitude,
// with a bay between 30.05 W and 29.95 W where the harbour lies.
double CoastLat(double lon) {
    // The sine swings the coast by 0.012 degrees either way about 45.02, and the bay, a bell curve
    // centred on 30 W, lifts it by up to 0.01. At -30.0 the sine is 0 and the bay 1, which gives
    // 45.03.
    double lat = 45.02 + 0.012 * std::sin((lon + 30.0) * 25.0);
    double bay = std::exp(-std::pow((lon + 30.0) / 0.03, 2));
    return lat + 0.01 * bay;
}

// The line at a given depth: the coast moved south, more steeply off the headlands.
double DepthLineLat(double lon, double depthM) {
    // The offset grows with the square root of the depth. At -30.0 the slope is 0.002, so the 10 m
    // line lies 0.004 + 3.162 * 0.002 * 6 = 0.042 south of the coast, at about 44.988. The
    // sounding loop in Coast inverts this formula, so the two must change together.
    double slope = 0.0016 + 0.0004 * std::cos((lon + 30.0) * 12.0);   // degrees per metre
    return CoastLat(lon) - 0.004 - std::sqrt(depthM) * slope * 6.0;
}

// Samples lat at steps + 1 evenly spaced longitudes from west to east, both ends included; Coast
// relies on that direction when it joins lines into rings. From -30.6 to -29.4 in 120 steps gives
// 121 points 0.01 degrees apart. steps must be above zero, as it is the divisor.
std::vector<LonLat> Polyline(double west, double east, int steps, double (*lat)(double, double), double depth) {
    std::vector<LonLat> points;
    for (int i = 0; i <= steps; ++i) {
        double lon = west + (east - west) * i / steps;
        points.push_back({lon, lat(lon, depth)});
    }
    return points;
}

// Gives CoastLat the signature that Polyline calls; the depth is ignored.
double CoastAt(double lon, double) { return CoastLat(lon); }

// Appends objects to the one cell it was given and links them by index. It keeps references to the
// dictionary and the cell, so both must outlive it.
class Builder {
public:
    Builder(const TPv50Dictionary& dictionary, TCellData& cell) : m_dictionary(dictionary), m_cell(cell) {}

    // Stores the points in plane coordinates as a single part. The dictionary's defaults for the
    // class go in first, and callers append their own attributes after them. The returned
    // reference points into the vector, which the next Add or Complex may reallocate, so finish
    // with an object, or take its Index, before adding another.
    TCellObject& Add(uint16_t code, CellFormat::Geometry geometry, const std::vector<LonLat>& points) {
        TCellObject o;
        o.Class = code;
        o.Priority = m_dictionary.GetPriority(code);
        o.Geometry = geometry;
        for (const auto& p : points)
            o.Points.push_back(CellPlane::FromDegrees(p.lon, p.lat));
        if (!o.Points.empty())
            o.Parts = {static_cast<uint32_t>(o.Points.size())};
        for (const auto& d : m_dictionary.Defaults())
            if (d.ClassCode == code)
                o.Attrs.push_back(TCellAttr::Text(d.AttrCode, d.Value));
        m_cell.Objects.push_back(std::move(o));
        return m_cell.Objects.back();
    }
    TCellObject& Point(uint16_t code, double lon, double lat) { return Add(code, CellFormat::kPoint, {{lon, lat}}); }
    // The first corner is repeated at the end to close the ring.
    TCellObject& Box(uint16_t code, double w, double s, double e, double n) {
        return Add(code, CellFormat::kArea, {{w, s}, {e, s}, {e, n}, {w, n}, {w, s}});
    }
    // o must be the element inside m_cell.Objects, not a copy, because the index is the distance
    // from the vector's start. Unlike a reference, the index stays right as the vector grows.
    int32_t Index(const TCellObject& o) const { return static_cast<int32_t>(&o - m_cell.Objects.data()); }

    // A complex object over parts already added.
    void Complex(uint16_t code, std::vector<int32_t> parts) {
        TCellObject c;
        c.Class = code;
        c.Priority = m_dictionary.GetPriority(code);
        // The complex object will land at the current size, so its parts can name it as their
        // parent before it is pushed. With a buoy at 10 and its light at 11 it becomes 12, with
        // children 10 and 11. Unlike Add, this sets no points and no dictionary defaults.
        int32_t index = static_cast<int32_t>(m_cell.Objects.size());
        for (int32_t p : parts) {
            c.Children.push_back(static_cast<uint32_t>(p));
            m_cell.Objects[p].Parent = index;
        }
        m_cell.Objects.push_back(std::move(c));
    }

    // Land north of the coast, the coastline, depth areas and contours, soundings.
    void Coast(double west, double south, double east, double north, int steps, const std::vector<double>& depths,
               double soundingStep) {
        std::vector<LonLat> coast = Polyline(west, east, steps, CoastAt, 0);
        // The coast, closed over the two northern corners of the cell, makes the land polygon.
        std::vector<LonLat> land = coast;
        land.push_back({east, north});
        land.push_back({west, north});
        land.push_back(coast.front());
        Add(Pv50::kLandArea, CellFormat::kArea, land);
        Add(32, CellFormat::kLine, coast);   // coastline
        std::vector<LonLat> upper = coast;
        double upperDepth = 0;
        // Each pass fills the strip between the previous line and the next deeper one, so depths
        // must ascend. {2, 5, 10, 20, 50} gives six areas, 0-2, 2-5, 5-10, 10-20, 20-50 and
        // 50-100, but five contours: the extra pass fills down to the southern edge and, with no
        // deeper line to bound it, doubles the last depth.
        for (size_t k = 0; k <= depths.size(); ++k) {
            bool last = k == depths.size();
            std::vector<LonLat> lower =
                last ? std::vector<LonLat>{{east, south}, {west, south}} : Polyline(west, east, steps, DepthLineLat, depths[k]);
            // The ring runs east along the upper line and back west along the lower one. Depth
            // lines run west to east and are therefore appended reversed; the two southern corners
            // are already listed east first.
            std::vector<LonLat> ring = upper;
            if (last)
                ring.insert(ring.end(), lower.begin(), lower.end());
            else
                ring.insert(ring.end(), lower.rbegin(), lower.rend());
            ring.push_back(upper.front());
            TCellObject& area = Add(Pv50::kDepthArea, CellFormat::kArea, ring);
            area.Attrs.push_back(TCellAttr::Number(Pv50::kDrval1, static_cast<float>(upperDepth)));
            area.Attrs.push_back(TCellAttr::Number(67, static_cast<float>(last ? upperDepth * 2 : depths[k])));
            if (!last) {
                // area is finished with by now, since this Add may move the vector's elements.
                TCellObject& contour = Add(Pv50::kDepthContour, CellFormat::kLine, lower);
                contour.Attrs.push_back(TCellAttr::Number(113, static_cast<float>(depths[k])));
                upper = lower;
                upperDepth = depths[k];
            }
        }
        // Starting half a step in keeps the soundings off the western and southern edges of the
        // cell.
        for (double lon = west + soundingStep / 2; lon < east; lon += soundingStep)
            for (double lat = south + soundingStep / 2; lat < north; lat += soundingStep) {
                double coastLat = CoastLat(lon);
                // Leaves out the land and a strip 0.002 degrees wide along the shore.
                if (lat >= coastLat - 0.002)
                    continue;
                // Depth grows with the distance from the coast, as the depth lines do.
                double distance = (coastLat - 0.004 - lat) / (6.0 * 0.0016);
                double depth = std::max(0.3, distance * distance);
                TCellObject& s = Point(Pv50::kSounding, lon, lat);
                s.Attrs.push_back(TCellAttr::Number(Pv50::kValSou, static_cast<float>(std::round(depth * 10) / 10)));
            }
    }

    void Name(TCellObject& o, const char* name) { o.Attrs.push_back(TCellAttr::Text(Pv50::kObjNam, name)); }

    // w to n are degrees, while bounds is the same box in plane coordinates. The cell's Scale must
    // be set before the call, because it is written into the legend. Assigning legend.Attrs drops
    // any dictionary defaults that Box put there; coverage keeps its own.
    void Coverage(const TPlaneRect& bounds, double w, double s, double e, double n) {
        m_cell.Bounds = bounds;
        TCellObject& coverage = Box(Pv50::kCoverage, w, s, e, n);
        coverage.Attrs.push_back(TCellAttr::Code8(Pv50::kCatCov, 1));
        TCellObject& legend = Box(Pv50::kChartInformation, w, s, e, n);
        legend.Attrs = {TCellAttr::Text(Pv50::kDUnits, "metres"),
                        TCellAttr::Text(Pv50::kHUnits, "metres"),
                        TCellAttr::Text(Pv50::kVerDat, "Mean lower low water"),
                        TCellAttr::Text(Pv50::kHorDat, "WGS 84"),
                        TCellAttr::Text(Pv50::kProductionDate, "20260101"),
                        TCellAttr::Text(Pv50::kSorInd, "ZEV demo chart, not for navigation"),
                        TCellAttr::Text(Pv50::kCScale, std::to_string(m_cell.Scale)),
                        TCellAttr::Text(Pv50::kQualityRating, "zone of confidence U (data not assessed)")};
    }

    // A light with sectors and its characteristic.
    int32_t Light(double lon, double lat, uint8_t colour, uint8_t characteristic, const char* group, float periodS,
                  float rangeNm, float sector1, float sector2) {
        // A null group or a negative sector1 leaves its attributes out; a sector may start at 0,
        // hence the test for >= 0. The result is an index because callers add more objects before
        // they hand it to Complex.
        TCellObject& light = Point(Pv50::kLight, lon, lat);
        light.Attrs.push_back(TCellAttr::List(59, {colour}));
        light.Attrs.push_back(TCellAttr::Code8(58, characteristic));
        if (group)
            light.Attrs.push_back(TCellAttr::Text(72, group));
        light.Attrs.push_back(TCellAttr::Number(86, periodS));
        light.Attrs.push_back(TCellAttr::Number(115, rangeNm));
        if (sector1 >= 0) {
            light.Attrs.push_back(TCellAttr::Number(100, sector1));
            light.Attrs.push_back(TCellAttr::Number(101, sector2));
        }
        return Index(light);
    }

    // Adds the buoy, a light of the same colour at the same position, and a complex object that
    // joins them. port selects colour 3 (red), otherwise 4 (green). The buoy's index is taken
    // before the light is added, after which the reference may dangle.
    void LateralBuoy(double lon, double lat, bool port, const char* name) {
        TCellObject& buoy = Point(18, lon, lat);
        buoy.Attrs.push_back(TCellAttr::Code8(24, port ? 1 : 2));
        buoy.Attrs.push_back(TCellAttr::List(59, {static_cast<uint8_t>(port ? 3 : 4)}));
        buoy.Attrs.push_back(TCellAttr::Code8(105, port ? 2 : 1));
        buoy.Attrs.push_back(TCellAttr::Code8(Pv50::kMarSys, 1));
        Name(buoy, name);
        int32_t b = Index(buoy);
        int32_t l = Light(lon, lat, port ? 3 : 4, 2, nullptr, 4, 3, -1, -1);
        Complex(Pv50::kLightedBuoy, {b, l});
    }

    void Lighthouse(double lon, double lat, const char* name) {
        TCellObject& tower = Point(Pv50::kTower, lon, lat);
        tower.Attrs.push_back(TCellAttr::List(207, {17}));
        tower.Attrs.push_back(TCellAttr::List(59, {1, 3}));
        tower.Attrs.push_back(TCellAttr::Number(73, 32));
        Name(tower, name);
        int32_t t = Index(tower);
        // Three lights at one position share the horizon: red from 60 to 120 degrees, green from
        // 200 to 240, and white from 240 through north to 60. No sector covers 120 to 200.
        int32_t white = Light(lon, lat, 1, 4, "(3)", 15, 18, 240, 60);
        int32_t red = Light(lon, lat, 3, 4, "(3)", 15, 14, 60, 120);
        int32_t green = Light(lon, lat, 4, 4, "(3)", 15, 14, 200, 240);
        Complex(Pv50::kLitStructure, {t, white, red, green});
    }

    void CardinalBeacon(double lon, double lat, uint8_t category, const char* name) {
        TCellObject& beacon = Point(5, lon, lat);
        beacon.Attrs.push_back(TCellAttr::Code8(7, category));
        beacon.Attrs.push_back(TCellAttr::List(59, {2, 6}));
        beacon.Attrs.push_back(TCellAttr::List(60, {1}));
        beacon.Attrs.push_back(TCellAttr::Code8(103, 1));
        Name(beacon, name);
        int32_t b = Index(beacon);
        // This Point may move the vector, so the beacon is complete and its index taken before the
        // topmark is added.
        TCellObject& top = Point(Pv50::kTopmark, lon, lat);
        top.Attrs.push_back(TCellAttr::Code8(106, static_cast<uint8_t>(category == 1 ? 13 : 14)));
        int32_t t = Index(top);
        Complex(Pv50::kBeaconStructure, {b, t});
    }

private:
    const TPv50Dictionary& m_dictionary;
    TCellData& m_cell;
};

// Converts the south-west corner, then the north-east one, and stores them in that order.
TPlaneRect PlaneBox(double w, double s, double e, double n) {
    TPlanePoint a = CellPlane::FromDegrees(w, s), b = CellPlane::FromDegrees(e, n);
    return {a.x, a.y, b.x, b.y};
}

TCellData Coastal(const TPv50Dictionary& dictionary) {
    TCellData cell;
    cell.Name = "ZVDEMO4C";
    cell.Kind = kChartKindDemo;
    cell.Level = 4;
    cell.Scale = 150000;
    Builder b(dictionary, cell);
    const double w = -30.6, s = 44.6, e = -29.4, n = 45.4;
    b.Coverage(PlaneBox(w, s, e, n), w, s, e, n);
    // 120 steps put a coast point every 0.01 degrees, with soundings 0.05 apart; the two
    // larger-scale cells use finer values for both.
    b.Coast(w, s, e, n, 120, {2, 5, 10, 20, 50}, 0.05);
    // Taking the latitude from CoastLat keeps the lighthouse on land, 0.002 degrees north of the
    // shore, even if the coast formula changes.
    b.Lighthouse(-30.30, CoastLat(-30.30) + 0.002, "West Head Light");
    b.Lighthouse(-29.70, CoastLat(-29.70) + 0.002, "East Head Light");
    // Traffic separation scheme offshore: two lanes, a separation zone, boundaries.
    b.Box(162, -30.5, 44.70, -29.5, 44.73);
    // The zone shares its edges with the lanes on either side, so the three boxes cover 44.70 to
    // 44.78 without a gap.
    b.Box(164, -30.5, 44.73, -29.5, 44.75);
    b.Box(162, -30.5, 44.75, -29.5, 44.78);
    // The boundaries follow the outer edges of the two lanes.
    b.Add(160, CellFormat::kLine, {{-30.5, 44.70}, {-29.5, 44.70}});
    b.Add(160, CellFormat::kLine, {{-30.5, 44.78}, {-29.5, 44.78}});
    // One object of every caution class, on a row south of the scheme.
    struct Caution {
        uint16_t code;
        bool line;
        const char* name;
    } cautions[] = {{23, true, "Demo overhead cable"},   {27, false, "Demo transshipment area"},
                    {29, false, "Demo caution area"},    {42, true, "Demo deep water centreline"},
                    {43, false, "Demo deep water route"}, {52, false, "Demo dumping ground"},
                    {56, false, "Demo marine farm"},      {57, false, "Demo fishing facility"},
                    {63, false, "Demo fishing ground"},   {72, false, "Demo ice area"},
                    {76, false, "Demo incineration area"}, {77, false, "Demo inshore traffic zone"},
                    {101, false, "Demo production area"}, {108, false, "Demo precautionary area"},
                    {148, false, "Demo practice area"},   {152, true, "Demo transit lane"},
                    {155, false, "Demo spoil ground"},    {161, false, "Demo scheme crossing"},
                    {163, false, "Demo roundabout"},      {167, false, "Demo two-way route"},
                    {193, true, "Demo danger line"},      {194, false, "Demo unsurveyed area"}};
    // Objects 0.035 wide in slots of 0.05 leave gaps of 0.015. The 22 entries put the last one at
    // -29.50 to -29.465; one more would still fit before the cell's eastern edge at -29.4.
    double lon = -30.55;
    for (const Caution& c : cautions) {
        TCellObject& o = c.line ? b.Add(c.code, CellFormat::kLine, {{lon, 44.64}, {lon + 0.035, 44.66}})
                                : b.Box(c.code, lon, 44.63, lon + 0.035, 44.665);
        b.Name(o, c.name);
        if (c.code == 52)
            o.Attrs.push_back(TCellAttr::List(12, {4}));
        if (c.code == 193)
            o.Attrs.push_back(TCellAttr::Text(129, "IK1"));
        lon += 0.05;
    }
    TCellObject& sea = b.Point(135, -30.0, 44.9);
    b.Name(sea, "Demo Sound");
    TCellObject& region = b.Point(83, -30.0, 45.2);
    b.Name(region, "Demo Island");
    return cell;
}

// Lies inside the coastal cell and draws the same shore four times as finely, with a coast point
// every 0.0025 degrees.
TCellData Approach(const TPv50Dictionary& dictionary) {
    TCellData cell;
    cell.Name = "ZVDEMO5A";
    cell.Kind = kChartKindDemo;
    cell.Level = 5;
    cell.Scale = 45000;
    Builder b(dictionary, cell);
    const double w = -30.2, s = 44.85, e = -29.8, n = 45.10;
    b.Coverage(PlaneBox(w, s, e, n), w, s, e, n);
    b.Coast(w, s, e, n, 160, {2, 5, 10, 20, 50}, 0.012);
    // The dredged channel from the harbour to deep water, with its buoys.
    TCellObject& channel = b.Box(Pv50::kDredgedArea, -30.004, 44.90, -29.996, CoastLat(-30.0) - 0.004);
    channel.Attrs.push_back(TCellAttr::Number(Pv50::kDrval1, 8));
    b.Name(channel, "Demo Channel");
    for (int i = 0; i < 5; ++i) {
        // Five pairs stand 0.015 apart from 44.93 to 44.99, each buoy 0.0015 degrees outside the
        // channel's edge. Red takes the even numbers and green the odd: i = 0 gives 2 and 1, i = 4
        // gives 10 and 9.
        double lat = 44.93 + i * 0.015;
        std::string red = "Demo Channel Buoy " + std::to_string(2 * i + 2), green = "Demo Channel Buoy " + std::to_string(2 * i + 1);
        b.LateralBuoy(-30.0055, lat, true, red.c_str());
        b.LateralBuoy(-29.9945, lat, false, green.c_str());
    }
    // One area over the whole cell, with the same kMarSys value that LateralBuoy gives its buoys.
    b.Add(Pv50::kNavigationalSystem, CellFormat::kArea, {{w, s}, {e, s}, {e, n}, {w, n}, {w, s}})
        .Attrs.push_back(TCellAttr::Code8(Pv50::kMarSys, 1));
    b.Add(98, CellFormat::kLine, {{-30.0, 44.88}, {-30.0, 44.99}});   // leading line
    // Carries on southwards from the lower end of the leading line at 44.88.
    b.Add(125, CellFormat::kLine, {{-30.0, 44.86}, {-30.0, 44.88}});
    // Dangers at various depths and water levels.
    struct Danger {
        uint16_t code;
        double lon, lat;
        int watlev;        // -1: none
        float valsou;      // < 0: none
        int extra;         // CATWRK for wrecks, EXPSOU for rocks
    } dangers[] = {
        {Pv50::kWreck, -30.12, 44.93, 3, 4.2f, 2},   {Pv50::kWreck, -30.08, 44.90, 3, 15.0f, 1},
        {Pv50::kWreck, -29.90, 44.92, 2, -1, 5},     {Pv50::kWreck, -29.85, 44.95, 3, -1, 3},
        {Pv50::kRock, -30.15, 44.97, 3, 1.8f, -1},   {Pv50::kRock, -29.88, 44.99, 4, -1, -1},
        {Pv50::kRock, -30.05, 44.96, 3, -1, 2},      {Pv50::kRock, -29.93, 44.975, 3, -1, 3},
        {Pv50::kObstruction, -30.10, 44.95, 3, 2.5f, -1}, {Pv50::kObstruction, -29.95, 44.91, 3, 12.0f, -1},
    };
    // Negative entries leave their attribute out, while a 0 would be stored. From this table the
    // first wreck gets 124 = 3, kValSou = 4.2 and 57 = 2, but the rock at -29.88 just 124 = 4.
    for (const Danger& d : dangers) {
        TCellObject& o = b.Point(d.code, d.lon, d.lat);
        if (d.watlev >= 0)
            o.Attrs.push_back(TCellAttr::Code8(124, static_cast<uint8_t>(d.watlev)));
        if (d.valsou >= 0)
            o.Attrs.push_back(TCellAttr::Number(Pv50::kValSou, d.valsou));
        // Obstructions carry -1 here, so attribute 69 reaches rocks alone.
        if (d.extra >= 0)
            o.Attrs.push_back(TCellAttr::Code8(d.code == Pv50::kWreck ? 57 : 69, static_cast<uint8_t>(d.extra)));
    }
    // Placed from CoastLat so that it stands in the water, 0.003 degrees off the shore.
    b.Point(Pv50::kPile, -30.02, CoastLat(-30.02) - 0.003);
    b.Point(Pv50::kPlatform, -30.15, 44.87);
    b.Point(111, -29.97, CoastLat(-29.97) - 0.001);
    b.CardinalBeacon(-30.15, 44.965, 1, "North Shoal Beacon");
    // Areas: cables, anchorages, a restricted area.
    TCellObject& cables = b.Box(22, -29.92, 44.86, -29.88, 45.0);
    b.Name(cables, "Demo cable area");
    TCellObject& anchorage = b.Box(4, -30.18, 44.86, -30.12, 44.90);
    anchorage.Attrs.push_back(TCellAttr::List(3, {1}));
    b.Name(anchorage, "Demo Roads");
    TCellObject& quarantine = b.Box(4, -29.86, 44.86, -29.82, 44.89);
    quarantine.Attrs.push_back(TCellAttr::List(3, {5}));
    // The northern edge is straight, so it is set from the coast at the box's middle longitude.
    // There the shore dips to about 45.008, which puts the edge near 45.005 and keeps it south of
    // the shore across the box's whole width.
    TCellObject& restricted = b.Box(Pv50::kRestrictedArea, -30.08, 44.97, -30.04, CoastLat(-30.06) - 0.003);
    restricted.Attrs.push_back(TCellAttr::List(Pv50::kCatRea, {9, 2}));
    b.Name(restricted, "Demo firing range");
    return cell;
}

TCellData Harbour(const TPv50Dictionary& dictionary) {
    TCellData cell;
    cell.Name = "ZVDEMO6H";
    cell.Kind = kChartKindDemo;
    cell.Level = 6;
    cell.Scale = 10000;
    Builder b(dictionary, cell);
    const double w = -30.05, s = 44.95, e = -29.95, n = 45.04;
    b.Coverage(PlaneBox(w, s, e, n), w, s, e, n);
    // The list stops at 20, so the deepest area is marked 20 to 40.
    b.Coast(w, s, e, n, 200, {2, 5, 10, 20}, 0.004);
    TCellObject& basin = b.Box(Pv50::kDredgedArea, -30.004, 44.95, -29.996, CoastLat(-30.0) - 0.002);
    basin.Attrs.push_back(TCellAttr::Number(Pv50::kDrval1, 8));
    for (int i = 0; i < 3; ++i) {
        // Pairs at 44.960, 44.968 and 44.976, numbered 1 to 6, on the same two longitudes as the
        // buoys in the approach cell.
        double lat = 44.96 + i * 0.008;
        b.LateralBuoy(-30.0055, lat, true, ("Harbour Buoy " + std::to_string(2 * i + 2)).c_str());
        b.LateralBuoy(-29.9945, lat, false, ("Harbour Buoy " + std::to_string(2 * i + 1)).c_str());
    }
    b.Lighthouse(-30.012, CoastLat(-30.012) + 0.0008, "Demo Harbour Light");
    TCellObject& wreck = b.Point(Pv50::kWreck, -29.985, 44.975);
    // Assigning the list replaces any dictionary defaults for the class, whereas the wrecks in
    // Approach keep theirs and append.
    wreck.Attrs = {TCellAttr::Code8(57, 2), TCellAttr::Code8(124, 3), TCellAttr::Number(Pv50::kValSou, 3.1f)};
    TCellObject& rock = b.Point(Pv50::kRock, -30.02, 44.985);
    rock.Attrs = {TCellAttr::Code8(124, 5)};
    TCellObject& harbour = b.Point(135, -30.0, CoastLat(-30.0) - 0.004);
    b.Name(harbour, "Port Demo");
    return cell;
}

}  // namespace

// Runs from the smallest scale to the largest. No clock or random source is used, so the same
// dictionary gives the same cells on each call.
std::vector<TCellData> BuildDemoCells(const TPv50Dictionary& dictionary) {
    return {Coastal(dictionary), Approach(dictionary), Harbour(dictionary)};
}

ErrorOr<void> WriteDemoChartRoot(const std::string& chartRoot, const TPv50Dictionary& dictionary) {
    std::error_code error;
    // A folder that already exists is no error, so the demo can be written into a root in use.
    std::filesystem::create_directories(chartRoot, error);
    if (error)
        return Error("cannot make the chart root " + chartRoot + ": " + error.message());
    for (const TCellData& cell : BuildDemoCells(dictionary)) {
        // The first cell that fails ends the run: cells written before it stay on disk, and the
        // catalogue is not rewritten.
        auto written = TCellWriter::Write(
            cell, (std::filesystem::path(chartRoot) / (cell.Name + ChartList::kCellExtension)).string());
        if (!written)
            return written.GetError();
    }
    // The catalogue lists every cell of the root, so charts imported beside the demo stay.
    std::vector<std::string> problems;
    return ChartList::WriteForRoot(chartRoot, problems);
}
