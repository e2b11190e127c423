/*
 * Turns the features of one S-57 cell into the objects of a chart cell. Features are first
 * converted one at a time, each leaving an object index or -1; the finishing passes then work on
 * the whole object list, filling in depths and mark systems, grouping aids with their parts, and
 * adding chart information and bounds. Objects refer to each other by index because the list grows
 * during these passes. What is dropped or estimated on the way is counted in the caller's report.
 */
#include "tools/chart-import/CellBuilder.h"

#include "engine/chart/ChartDepths.h"
#include "engine/chart/Pv50Codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

using Shape = TS57Feature::Shape;

bool IsBuoy(uint16_t c) {
    return (c >= Pv50::kBuoyFirst && c <= Pv50::kBuoyLast) || c == Pv50::kLightFloat || c == Pv50::kLightVessel ||
           c == Pv50::kMooringBuoy;
}
bool IsBeacon(uint16_t c) { return (c >= Pv50::kBeaconFirst && c <= Pv50::kBeaconLast) || c == Pv50::kGenericBeacon; }
bool IsStructure(uint16_t c) {
    return c == Pv50::kLandmark || c == Pv50::kTower || c == Pv50::kBuilding || c == Pv50::kPile ||
           c == Pv50::kPlatform || c == Pv50::kSiloTank || c == Pv50::kMooring;
}
// Objects that become parts of the aid at their position.
bool IsAidPart(uint16_t c) {
    return c == Pv50::kLight || c == Pv50::kTopmark || c == Pv50::kDaymark || c == Pv50::kFogSignal ||
           c == Pv50::kRadarTransponder || c == Pv50::kRadarReflector;
}
// Decides whether an object can be the master of a complex, and of which class; 0 means it cannot.
// The other passes use a non-zero result as their test for an aid.
uint16_t ComplexClassOf(uint16_t master) {
    if (IsBuoy(master))
        return Pv50::kLightedBuoy;
    if (IsBeacon(master))
        return Pv50::kBeaconStructure;
    if (IsStructure(master))
        return Pv50::kLitStructure;
    return 0;
}

bool Holds(const TS57Feature& f, const std::string& attr, int value) {
    auto it = f.Attributes.find(attr);
    if (it == f.Attributes.end())
        return false;
    auto values = it->second.Integers();
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The first entry whose condition holds wins, and an entry without a condition matches at once.
// The dictionary must therefore list conditional entries ahead of the unconditional one for the
// same source class. Null means no entry fits.
const TPv50ClassInfo* ClassFor(const TS57Feature& f, const TPv50Dictionary& dictionary) {
    for (const TPv50ClassInfo* info : dictionary.ClassesForSource(f.Class)) {
        if (info->ConditionAttr.empty() || Holds(f, info->ConditionAttr, info->ConditionValue))
            return info;
    }
    return nullptr;
}

// Gives any field as text: a list of "1" and "4" becomes "1,4", and a real keeps six significant
// digits, so 12.3456789 becomes "12.3457".
std::string JoinText(const TS57Field& field) {
    switch (field.Type) {
    case TS57Field::Kind::Integer:
        return std::to_string(field.Integer);
    case TS57Field::Kind::Real: {
        char text[32];
        std::snprintf(text, sizeof text, "%g", field.Real);
        return text;
    }
    case TS57Field::Kind::String:
        return field.Text;
    default: {
        std::string text;
        for (const auto& v : field.List)
            text += (text.empty() ? "" : ",") + v;
        return text;
    }
    }
}

// Converts one S-57 attribute value to the dictionary's type; false when it does not fit.
bool ConvertAttr(const TPv50AttrInfo& info, const TS57Field& field, TCellAttr& out) {
    switch (info.Type) {
    case EGdbValueType::Number: {
        double value;
        if (field.Type == TS57Field::Kind::Real)
            value = field.Real;
        else if (field.Type == TS57Field::Kind::Integer)
            value = static_cast<double>(field.Integer);
        else {
            // strtod reads a leading number and ignores what follows, so "12.5 m" gives 12.5; a
            // text that does not begin with a number is refused.
            std::string text = JoinText(field);
            char* end = nullptr;
            value = std::strtod(text.c_str(), &end);
            if (end == text.c_str())
                return false;
        }
        // "NaN", "inf" or a number past a float's range: no value a reader can use (it refuses
        // the cell), so the attribute is left out as one without a value is.
        if (!std::isfinite(static_cast<float>(value)))
            return false;
        // A depth of no sea on earth would make the reader refuse the whole cell.
        if (Pv50::IsDepthAttribute(info.Code) && !Pv50::IsPhysicalDepthM(value))
            return false;
        out = TCellAttr::Number(info.Code, static_cast<float>(value));
        return true;
    }
    case EGdbValueType::Code: {
        // A code attribute holds one byte, so only the first of several values is kept, and one
        // outside 0 to 255 makes the attribute unreadable.
        auto values = field.Integers();
        if (values.empty() || values[0] < 0 || values[0] > 255)
            return false;
        out = TCellAttr::Code8(info.Code, static_cast<uint8_t>(values[0]));
        return true;
    }
    case EGdbValueType::List: {
        // Unlike a single code, a list survives bad entries: values outside a byte are dropped,
        // and the attribute fails only when none is left.
        std::vector<uint8_t> codes;
        for (int v : field.Integers())
            if (v >= 0 && v <= 255)
                codes.push_back(static_cast<uint8_t>(v));
        if (codes.empty())
            return false;
        out = TCellAttr::List(info.Code, codes);
        return true;
    }
    case EGdbValueType::Text: {
        std::string text = JoinText(field);
        if (text.empty())
            return false;
        out = TCellAttr::Text(info.Code, text);
        return true;
    }
    default:
        return false;
    }
}

// Copies the positions into the cell plane as one flat run of points, with Parts holding the point
// count of each part rather than an offset. Two rings of 5 and 4 points give 9 points and Parts
// {5, 4}. The caller checks OnEarth first.
void SetGeometry(const TS57Feature& f, TCellObject& o) {
    switch (f.Geometry) {
    case Shape::Point:
        o.Geometry = CellFormat::kPoint;
        break;
    case Shape::Line:
        o.Geometry = CellFormat::kLine;
        break;
    case Shape::Area:
        o.Geometry = CellFormat::kArea;
        break;
    default:
        return;
    }
    for (const auto& part : f.Parts) {
        if (part.empty())
            continue;
        for (const auto& p : part)
            o.Points.push_back(CellPlane::FromDegrees(p.lonDeg, p.latDeg));
        o.Parts.push_back(static_cast<uint32_t>(part.size()));
        // A point object takes its first non-empty part only.
        if (o.Geometry == CellFormat::kPoint)
            break;
    }
    // With this reset, a point, line or area built here has at least one point, which lets later
    // passes read Points[0] of a point object without a check.
    if (o.Points.empty())
        o.Geometry = CellFormat::kNone;
}

// Every position a longitude of -180..180 and a latitude of -90..90 degrees (false for NaN):
// nothing else has a place in the cell plane.
bool OnEarth(const TS57Feature& f) {
    // The comparisons are written as a negated "within range" so that NaN, for which each
    // comparison is false, is refused too.
    for (const auto& part : f.Parts)
        for (const auto& p : part)
            if (!(std::fabs(p.lonDeg) <= 180 && std::fabs(p.latDeg) <= 90))
                return false;
    return true;
}

// Point in an area of rings by the crossing rule, the boundary counted inside.
bool AreaHolds(const TCellObject& area, TPlanePoint p) {
    bool inside = false;
    size_t start = 0;
    for (uint32_t count : area.Parts) {
        for (uint32_t i = 0; i < count; ++i) {
            // The modulo joins the last point back to the first, so a ring need not repeat its
            // first point; if it does, the extra edge has no length and causes no crossing.
            TPlanePoint a = area.Points[start + i], b = area.Points[start + (i + 1) % count];
            int64_t cross = (int64_t{b.x} - a.x) * (int64_t{p.y} - a.y) - (int64_t{p.x} - a.x) * (int64_t{b.y} - a.y);
            if (cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
                p.y <= std::max(a.y, b.y))
                return true;
            // One end must be strictly above p and the other not. Horizontal edges thus never
            // count, and a vertex at p's height shared by a rising and a further rising edge
            // counts once, not twice.
            if ((a.y > p.y) != (b.y > p.y)) {
                // x of the edge at p.y, compared without division: sign of the cross product.
                bool left = (b.y > a.y) ? cross > 0 : cross < 0;
                if (left)
                    inside = !inside;
            }
        }
        start += count;
    }
    return inside;
}

TPlaneRect BoundsOf(const TCellObject& o) {
    TPlaneRect r;
    for (const auto& p : o.Points)
        r.Add(p);
    return r;
}

std::string DsidText(const TS57Cell& source, const char* field) {
    auto it = source.Dsid.find(field);
    return it == source.Dsid.end() ? std::string() : JoinText(it->second);
}
// The fallback serves both for a field that is absent and for one that yields no integer.
int DsidInt(const TS57Cell& source, const char* field, int fallback) {
    auto it = source.Dsid.find(field);
    if (it == source.Dsid.end())
        return fallback;
    auto values = it->second.Integers();
    return values.empty() ? fallback : values[0];
}

const char* AgencyName(int agency) {
    // The producers whose cells this program has met; others keep the data set comment.
    switch (agency) {
    case 550:
        return "Office of Coast Survey, USA";
    default:
        return nullptr;
    }
}

}  // namespace

class TCellBuilder::Builder {
public:
    Builder(const TPv50Dictionary& dictionary, TImportReport& report) : m_dictionary(dictionary), m_report(report) {}

    // Appends one entry per feature, skipped ones included, so that the position in
    // m_objectOfFeature stays the feature's position in the source.
    void Add(const TS57Feature& f) { m_objectOfFeature.push_back(AddFeature(f)); }

    // Runs the passes over the finished object list in a fixed order and hands the cell out by
    // move, so a builder makes one cell. Explicit links come before attachment by position, which
    // takes only objects still without a parent; class totals come last so that complexes and
    // chart information are counted.
    TCellData Finish(const TS57Cell& source) {
        m_source = &source;
        m_cell.Name = source.Name.substr(0, CellFormat::kNameSize);
        int purpose = DsidInt(source, "DSID_INTU", 5);
        // Level is the purpose plus one, held to 2 to 7: purpose 5 gives 6, 0 gives 2 and 9 gives
        // 7. A source without a purpose counts as 5.
        m_cell.Level = static_cast<uint8_t>(std::clamp(purpose + 1, 2, 7));
        m_cell.Scale = static_cast<uint32_t>(std::max(0, DsidInt(source, "DSPM_CSCL", 0)));
        // Continues after the features already added: with 3 added out of 10, it converts 3 to 9.
        // Those added earlier must be the first ones of source.Features in the same order, or the
        // links below would join the wrong objects.
        for (size_t i = m_objectOfFeature.size(); i < source.Features.size(); ++i)
            Add(source.Features[i]);
        EstimateObstructionDepths();
        CopyMarkSystem();
        LinkComplexes(m_objectOfFeature);
        AttachByPosition();
        AddChartInformation();
        SetCoverage();
        for (const auto& o : m_cell.Objects)
            ++m_report.ObjectsPerClass[o.Class];
        return std::move(m_cell);
    }

private:
    void Skip(const std::string& s57Class, const std::string& why) { ++m_report.Skipped[s57Class + ": " + why]; }

    // Returns the new object's index, or -1 after counting the reason for leaving the feature out.
    // The record classes are sorted out before the dictionary lookup so that they are reported
    // under their own reasons.
    int32_t AddFeature(const TS57Feature& f) {
        ++m_report.FeaturesRead[f.Class];
        if (f.Class == "C_AGGR") {
            Skip(f.Class, "aggregation record, kept as the complex object of its members");
            return -1;
        }
        if (f.Class == "C_ASSO" || f.Class == "C_STAC") {
            Skip(f.Class, "association record, not used by the chart display or the searches");
            return -1;
        }
        if (!f.Class.empty() && f.Class[0] == '$') {
            Skip(f.Class, "cartographic record, the presentation draws its own");
            return -1;
        }
        const TPv50ClassInfo* info = ClassFor(f, m_dictionary);
        if (!info) {
            Skip(f.Class, "class not in the dictionary");
            return -1;
        }
        // Must come before SetGeometry, which converts positions to the plane without testing
        // them.
        if (!OnEarth(f)) {
            Skip(f.Class, "a position that is not a number or lies off the earth");
            return -1;
        }
        TCellObject o;
        o.Class = info->Code;
        o.Priority = info->Priority;
        SetGeometry(f, o);
        // A class whose dictionary entry has Geometry 0 is kept without a position; for the others
        // a missing geometry drops the feature.
        if (o.Geometry == CellFormat::kNone && info->Geometry != 0) {
            Skip(f.Class, "no geometry");
            return -1;
        }
        // An attribute that is unknown or cannot be converted is counted and left out, but the
        // object itself stays.
        for (const auto& [name, field] : f.Attributes) {
            const TPv50AttrInfo* attr = m_dictionary.FindAttrBySource(name);
            if (!attr) {
                ++m_report.UnknownAttributes[name];
                continue;
            }
            TCellAttr value;
            if (ConvertAttr(*attr, field, value))
                o.SetAttr(std::move(value));
            else
                ++m_report.UnknownAttributes[name + " (value not readable)"];
        }
        // The depth of a sounding comes with its position, not as an attribute, so it is carried
        // over separately and must pass the same range check as other depths.
        if (o.Class == Pv50::kSounding && f.HasDepth) {
            if (Pv50::IsPhysicalDepthM(f.DepthM))
                o.SetAttr(TCellAttr::Number(Pv50::kValSou, static_cast<float>(f.DepthM)));
            else
                ++m_report.UnknownAttributes["DEPTH (value not readable)"];
        }
        if (o.Class == Pv50::kRestrictedArea)
            AddEditionCategories(f, o);
        // Defaults come after the conversion so that they fill only what is still absent,
        // including attributes whose source value could not be read.
        for (const auto& d : m_dictionary.Defaults())
            if (d.ClassCode == o.Class && !o.FindAttr(d.AttrCode))
                o.SetAttr(TCellAttr::Text(d.AttrCode, d.Value));
        ++m_report.ObjectsMade[f.Class];
        m_cell.Objects.push_back(std::move(o));
        return static_cast<int32_t>(m_cell.Objects.size() - 1);
    }

    // Restrictions that older catalogues kept as restricted-area categories: no anchoring
    // (RESTRN 1) is category 2, no fishing (RESTRN 3) category 3.
    static void AddEditionCategories(const TS57Feature& f, TCellObject& o) {
        std::vector<uint8_t> categories;
        // The first byte of a stored list is not a category, so copying starts at the second. With
        // categories {4} and restrictions 1 and 3 the result is {4, 2, 3}; one already present is
        // not repeated.
        if (const TCellAttr* existing = o.FindAttr(Pv50::kCatRea))
            categories.assign(existing->Value.begin() + 1, existing->Value.end());
        auto add = [&](uint8_t c) {
            if (std::find(categories.begin(), categories.end(), c) == categories.end())
                categories.push_back(c);
        };
        if (Holds(f, "RESTRN", 1))
            add(2);
        if (Holds(f, "RESTRN", 3))
            add(3);
        if (!categories.empty())
            o.SetAttr(TCellAttr::List(Pv50::kCatRea, categories));
    }

    // An obstruction of unknown depth gets the least DRVAL1 of the depth areas it lies in, or
    // 0 on land or in a drying area, and is marked estimated.
    void EstimateObstructionDepths() {
        struct DepthArea {
            float Drval1;
            size_t Index;
            TPlaneRect Bounds;
        };
        std::vector<DepthArea> areas;
        for (size_t i = 0; i < m_cell.Objects.size(); ++i) {
            const auto& o = m_cell.Objects[i];
            if ((o.Class == Pv50::kDepthArea || o.Class == Pv50::kDredgedArea) && o.Geometry == CellFormat::kArea) {
                if (const TCellAttr* drval1 = o.FindAttr(Pv50::kDrval1)) {
                    DepthArea area{0, i, BoundsOf(o)};
                    std::memcpy(&area.Drval1, drval1->Value.data(), 4);
                    // NaN would also break the ordering the sort below relies on.
                    if (!std::isnan(area.Drval1))   // no depth to take
                        areas.push_back(area);
                }
            }
        }
        // Shallowest first: a point's least depth is then that of the first area holding it,
        // and no deeper area needs the ring test.
        std::stable_sort(areas.begin(), areas.end(), [](auto& a, auto& b) { return a.Drval1 < b.Drval1; });
        for (auto& o : m_cell.Objects) {
            if (o.Class != Pv50::kObstruction || o.FindAttr(Pv50::kValSou) || o.Points.empty())
                continue;
            float least = std::numeric_limits<float>::infinity();
            // least carries over from point to point. If the first point lies in an area of 10 and
            // the second in one of 5, the second search stops at 5; had the first found 5, areas
            // of 5 or more would not be tried again.
            for (const auto& p : o.Points) {
                for (const DepthArea& area : areas) {
                    if (!(area.Drval1 < least))
                        break;
                    const TPlaneRect& bounds = area.Bounds;
                    // A cheap test on the rectangle spares most candidates the walk round all
                    // their rings.
                    if (p.x < bounds.xmin || p.x > bounds.xmax || p.y < bounds.ymin || p.y > bounds.ymax)
                        continue;
                    if (AreaHolds(m_cell.Objects[area.Index], p)) {
                        least = area.Drval1;
                        break;
                    }
                }
            }
            // Infinity means no area held a point. A negative DRVAL1, a drying height, is raised
            // to 0.
            float depth = std::isfinite(least) ? std::max(0.0f, least) : 0.0f;
            o.SetAttr(TCellAttr::Number(Pv50::kValSou, depth));
            o.SetAttr(TCellAttr::Code8(Pv50::kDepthEstimated, 1));
            ++m_report.EstimatedDepths;
        }
    }

    // Buoys and beacons without a system of marks take that of the area they lie in.
    void CopyMarkSystem() {
        std::vector<size_t> systems;
        for (size_t i = 0; i < m_cell.Objects.size(); ++i)
            if (m_cell.Objects[i].Class == Pv50::kNavigationalSystem && m_cell.Objects[i].FindAttr(Pv50::kMarSys) &&
                m_cell.Objects[i].Geometry == CellFormat::kArea)
                systems.push_back(i);
        if (systems.empty())
            return;
        for (auto& o : m_cell.Objects) {
            // An object's own system is never replaced, and the first point alone decides which
            // area it lies in. Where areas overlap, the first in object order wins.
            if (!(IsBuoy(o.Class) || IsBeacon(o.Class)) || o.FindAttr(Pv50::kMarSys) || o.Points.empty())
                continue;
            for (size_t s : systems)
                if (AreaHolds(m_cell.Objects[s], o.Points[0])) {
                    o.SetAttr(*m_cell.Objects[s].FindAttr(Pv50::kMarSys));
                    break;
                }
        }
    }

    // Returns the complex a master belongs to, making one with the master as its first child if it
    // has no parent yet; -1 when its class cannot lead one. Repeated calls for the same master
    // give the same complex, so several lights on one buoy end up together.
    int32_t ComplexOf(int32_t master) {
        TCellObject& m = m_cell.Objects[master];
        if (m.Parent >= 0)
            return m.Parent;
        uint16_t complexClass = ComplexClassOf(m.Class);
        if (complexClass == 0)
            return -1;
        TCellObject complex;
        complex.Class = complexClass;
        const TPv50ClassInfo* info = m_dictionary.FindClass(complexClass);
        complex.Priority = info ? info->Priority : m.Priority;
        complex.Children.push_back(static_cast<uint32_t>(master));
        int32_t index = static_cast<int32_t>(m_cell.Objects.size());
        m_cell.Objects.push_back(std::move(complex));
        // Indexed anew because push_back may have moved the objects, leaving the reference m
        // dangling.
        m_cell.Objects[master].Parent = index;
        ++m_report.Complexes;
        return index;
    }

    // Keeps each object in at most one complex: a part that already has a parent stays where it
    // is, so the first link made wins. Sets both directions, Parent and Children, which must
    // agree.
    void AddPart(int32_t complex, int32_t part) {
        if (part < 0 || m_cell.Objects[part].Parent >= 0 || part == complex)
            return;
        if (!m_cell.Objects[part].Children.empty())
            return;   // a master of its own stays on its own
        m_cell.Objects[part].Parent = complex;
        m_cell.Objects[complex].Children.push_back(static_cast<uint32_t>(part));
    }

    // Works in two passes because a reference may name a feature that comes later in the source.
    // Skipped features get no name entry, so references to them are ignored; if a name occurs
    // twice, the last object has it.
    void LinkComplexes(const std::vector<int32_t>& objectOfFeature) {
        std::unordered_map<std::string, int32_t> byName;
        for (size_t i = 0; i < m_source->Features.size(); ++i)
            if (objectOfFeature[i] >= 0 && !m_source->Features[i].Lnam.empty())
                byName[m_source->Features[i].Lnam] = objectOfFeature[i];
        for (size_t i = 0; i < m_source->Features.size(); ++i) {
            const TS57Feature& f = m_source->Features[i];
            if (f.Class == "C_AGGR") {
                Aggregate(f, byName);
                continue;
            }
            int32_t master = objectOfFeature[i];
            if (master < 0 || f.Refs.empty())
                continue;
            // Only references with role 2 make a part. The loop stops at the shorter of the two
            // lists, so a reference without a role is not used.
            for (size_t r = 0; r < f.Refs.size() && r < f.RefRoles.size(); ++r) {
                if (f.RefRoles[r] != 2)
                    continue;
                auto slave = byName.find(f.Refs[r]);
                if (slave == byName.end() || slave->second == master)
                    continue;
                // Asked for only once a usable part is known, so a master whose references all
                // lead nowhere gets no complex.
                int32_t complex = ComplexOf(master);
                if (complex < 0)
                    break;
                AddPart(complex, slave->second);
            }
        }
    }

    // An aggregation becomes one complex object: the complex of its aid when it has one,
    // otherwise a complex object of the generic class.
    void Aggregate(const TS57Feature& f, const std::unordered_map<std::string, int32_t>& byName) {
        std::vector<int32_t> members;
        for (const auto& ref : f.Refs)
            if (auto it = byName.find(ref); it != byName.end())
                members.push_back(it->second);
        // References that lead to no object are already dropped here, so an aggregation left with
        // fewer than two members makes nothing.
        if (members.size() < 2)
            return;
        int32_t complex = -1;
        // Takes the first member that can lead a complex and has no parent yet. For a light and a
        // free buoy the light is passed over, and the buoy gets a lighted-buoy complex that the
        // light then joins.
        for (int32_t m : members)
            if (ComplexClassOf(m_cell.Objects[m].Class) != 0 && m_cell.Objects[m].Parent < 0 &&
                (complex = ComplexOf(m)) >= 0)
                break;
        if (complex < 0) {
            TCellObject generic;
            generic.Class = Pv50::kComplex;
            const TPv50ClassInfo* info = m_dictionary.FindClass(Pv50::kComplex);
            generic.Priority = info ? info->Priority : 0;
            complex = static_cast<int32_t>(m_cell.Objects.size());
            m_cell.Objects.push_back(std::move(generic));
            ++m_report.Complexes;
        }
        // The leading aid is already a child of its complex, so AddPart passes it over here.
        for (int32_t m : members)
            AddPart(complex, m);
    }

    // Lights, top marks and signals that stand exactly on an aid without a link join it.
    void AttachByPosition() {
        std::unordered_map<uint64_t, int32_t> aidAt;
        // Packs both coordinates into one key. The cast to uint32_t matters: a negative y would
        // otherwise be sign-extended over the bits of x.
        auto key = [](TPlanePoint p) { return (uint64_t{static_cast<uint32_t>(p.x)} << 32) | static_cast<uint32_t>(p.y); };
        for (size_t i = 0; i < m_cell.Objects.size(); ++i) {
            const auto& o = m_cell.Objects[i];
            // emplace keeps the first aid when several stand on the same position.
            if (o.Geometry == CellFormat::kPoint && ComplexClassOf(o.Class) != 0)
                aidAt.emplace(key(o.Points[0]), static_cast<int32_t>(i));
        }
        // The count is fixed beforehand because ComplexOf appends objects while the loop runs;
        // those have no position and need no visit.
        size_t count = m_cell.Objects.size();
        for (size_t i = 0; i < count; ++i) {
            const auto& o = m_cell.Objects[i];
            if (o.Parent >= 0 || o.Geometry != CellFormat::kPoint || !IsAidPart(o.Class))
                continue;
            auto aid = aidAt.find(key(o.Points[0]));
            if (aid == aidAt.end())
                continue;
            // If the aid is already in a complex through a link, the part joins that one.
            int32_t complex = ComplexOf(aid->second);
            if (complex >= 0)
                AddPart(complex, static_cast<int32_t>(i));
        }
    }

    std::string ValueText(uint16_t attr, int value, const char* fallback) const {
        std::string_view text = m_dictionary.ValueText(attr, value);
        return text.empty() ? std::string(fallback) : std::string(text);
    }

    // One chart information object per quality area (or per coverage area without one).
    void AddChartInformation() {
        // Built once and copied into each legend, since these values describe the whole cell. A
        // text that comes out empty is left out.
        std::vector<TCellAttr> common;
        auto addText = [&](uint16_t code, const std::string& text) {
            if (!text.empty())
                common.push_back(TCellAttr::Text(code, text));
        };
        addText(Pv50::kDUnits, ValueText(Pv50::kDUnits, DsidInt(*m_source, "DSPM_DUNI", 1), "Meters"));
        addText(Pv50::kHUnits, ValueText(Pv50::kHUnits, DsidInt(*m_source, "DSPM_HUNI", 1), "Meters"));
        addText(Pv50::kVerDat, ValueText(Pv50::kVerDat, DsidInt(*m_source, "DSPM_SDAT", 0), ""));
        addText(Pv50::kHorDat, ValueText(Pv50::kHorDat, DsidInt(*m_source, "DSPM_HDAT", 0), ""));
        addText(Pv50::kProductionDate, m_source->BaseIssueDate);
        // The last-update text is set only when the update number is present and not "0", that is,
        // when an update has been applied.
        if (DsidText(*m_source, "DSID_UPDN") != "0" && !DsidText(*m_source, "DSID_UPDN").empty())
            addText(Pv50::kLastUpdate, DsidText(*m_source, "DSID_ISDT"));
        const char* agency = AgencyName(DsidInt(*m_source, "DSID_AGEN", 0));
        // A producer without a known name is replaced by the data set comment.
        addText(Pv50::kSorInd, agency ? agency : DsidText(*m_source, "DSID_COMT"));
        if (m_cell.Scale)
            addText(Pv50::kCScale, std::to_string(m_cell.Scale));
        const TPv50ClassInfo* info = m_dictionary.FindClass(Pv50::kChartInformation);
        size_t count = m_cell.Objects.size();
        // Decides for the whole cell: one quality area is enough for coverage areas to get no
        // legend at all.
        bool anyQuality = false;
        for (size_t i = 0; i < count; ++i)
            anyQuality |= m_cell.Objects[i].Class == Pv50::kQuality && m_cell.Objects[i].Geometry == CellFormat::kArea;
        // Stops at the old count so that the legends appended below are not visited. The reference
        // o is read only before the push_back, which may move the objects.
        for (size_t i = 0; i < count; ++i) {
            const TCellObject& o = m_cell.Objects[i];
            bool quality = o.Class == Pv50::kQuality;
            bool coverage = o.Class == Pv50::kCoverage && IsDataCoverage(o);
            if (o.Geometry != CellFormat::kArea || !(anyQuality ? quality : coverage))
                continue;
            TCellObject legend;
            legend.Class = Pv50::kChartInformation;
            legend.Priority = info ? info->Priority : 0;
            legend.Geometry = CellFormat::kArea;
            legend.Points = o.Points;
            legend.Parts = o.Parts;
            legend.Attrs = common;
            if (const TCellAttr* zoc = o.FindAttr(Pv50::kCatZoc))
                legend.SetAttr(TCellAttr::Text(Pv50::kQualityRating,
                                               ValueText(Pv50::kCatZoc, static_cast<uint8_t>(zoc->Value[0]), "")));
            m_cell.Objects.push_back(std::move(legend));
        }
    }

    // A coverage object without the attribute counts as covered; with it, only the value 1 does.
    static bool IsDataCoverage(const TCellObject& o) {
        const TCellAttr* cov = o.FindAttr(Pv50::kCatCov);
        return !cov || cov->Value[0] == 1;
    }

    // The cell's bounds are those of its data coverage, or of all objects when there is none, so
    // objects reaching past the coverage do not widen them. The legends are copies of existing
    // areas and change nothing here.
    void SetCoverage() {
        TPlaneRect coverage, all;
        for (const auto& o : m_cell.Objects) {
            TPlaneRect b = BoundsOf(o);
            all.Add(b);
            if (o.Class == Pv50::kCoverage && IsDataCoverage(o))
                coverage.Add(b);
        }
        m_cell.Bounds = coverage.IsEmpty() ? all : coverage;
    }

    // Null until Finish sets it; the linking and chart information passes read it, so they can run
    // only from there.
    const TS57Cell* m_source = nullptr;
    // Dictionary and report are held by reference and must outlive the builder.
    const TPv50Dictionary& m_dictionary;
    TImportReport& m_report;
    std::vector<int32_t> m_objectOfFeature;   // per feature added, its object or -1
    TCellData m_cell;
};

// Adds the counts of another report to this one, key by key; a key seen for the first time starts
// at zero.
void TImportReport::Add(const TImportReport& other) {
    for (auto& [k, v] : other.FeaturesRead)
        FeaturesRead[k] += v;
    for (auto& [k, v] : other.ObjectsMade)
        ObjectsMade[k] += v;
    for (auto& [k, v] : other.Skipped)
        Skipped[k] += v;
    for (auto& [k, v] : other.UnknownAttributes)
        UnknownAttributes[k] += v;
    for (auto& [k, v] : other.ObjectsPerClass)
        ObjectsPerClass[k] += v;
    EstimatedDepths += other.EstimatedDepths;
    Complexes += other.Complexes;
}

TCellBuilder::TCellBuilder(const TPv50Dictionary& dictionary, TImportReport& report)
    : m_builder(std::make_unique<Builder>(dictionary, report)) {}

// Defined here, where Builder is a complete type, as the unique_ptr needs to delete it.
TCellBuilder::~TCellBuilder() = default;

void TCellBuilder::Add(const TS57Feature& feature) { m_builder->Add(feature); }

TCellData TCellBuilder::Finish(const TS57Cell& source) { return m_builder->Finish(source); }

// Converts in one call: nothing has been added beforehand, so Finish goes through all features of
// the source itself.
TCellData BuildCell(const TS57Cell& source, const TPv50Dictionary& dictionary, TImportReport& report) {
    return TCellBuilder(dictionary, report).Finish(source);
}
