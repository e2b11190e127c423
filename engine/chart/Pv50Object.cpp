/*
 * Reads one object's record on demand and turns it into text, attribute values, positions or map
 * geometry. The object holds just a cell pointer, an index and a level; class and attribute names
 * come from the database's dictionary. After Set, attributes are loaded again at first use and
 * both walks start over. Const methods still write the caches and cursors, so calls on one object
 * affect each other. newMapObject uses the file's plane points directly where the map allows it,
 * and positions otherwise.
 */
#include "engine/chart/Pv50Object.h"

#include "engine/chart/Pv50Db.h"
#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int CopyText(const std::string& text, char* buffer, int size) {
    return CopyGdbText(text.data(), static_cast<int>(text.size()), buffer, size);
}

// Six significant digits, without trailing zeros: 12.5 stays 12.5, 1234567 becomes 1.23457e+06.
std::string NumberText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

GeoPoint GeoOf(TPlanePoint p) { return {p.x, rad2nrm(CellPlane::LatRadOfY(p.y))}; }

}  // namespace

// ---- TPv50Attribute ----

int TPv50Attribute::GetValue(void* out, int size, int mode) const {
    // 0 is the answer wherever nothing is written to out; otherwise the value's type is returned.
    if (!out || size <= 0 || !m_ref.Value)
        return 0;
    const int type = static_cast<int>(m_ref.Type);
    // Raw mode writes a pointer to the attribute's bytes, not the bytes themselves, so out needs
    // room for a pointer and the cell must stay mapped while it is used.
    if (mode == kGdbValueRaw) {
        if (size < static_cast<int>(sizeof(void*)))
            return 0;
        const void* raw = m_ref.Value;
        std::memcpy(out, &raw, sizeof raw);
        return type;
    }
    if (m_ref.Type == EGdbValueType::Text) {
        CopyGdbText(reinterpret_cast<const char*>(m_ref.Value), m_ref.Length - 1, static_cast<char*>(out), size);
        return type;
    }
    float number = 0;
    switch (m_ref.Type) {
    case EGdbValueType::Number:
        std::memcpy(&number, m_ref.Value, 4);
        break;
    case EGdbValueType::Code:
        number = m_ref.Value[0];
        break;
    case EGdbValueType::List:
        // Entries start at byte 1: with Length 3 and 7, 9 in bytes 1 and 2 the result is 7; Length
        // 1 means no entry and gives 0.
        number = m_ref.Length > 1 ? m_ref.Value[1] : 0;
        break;
    default:
        return 0;
    }
    if (size == 4) {
        std::memcpy(out, &number, 4);
        return type;
    }
    // A single byte gets the number clamped and cut, not rounded: 3.7 gives 3, 300 gives 255, -2
    // gives 0. Sizes other than 4 and 1 are refused below.
    if (size == 1) {
        // Written so that NaN, which every comparison fails, gives 0 rather than an undefined cast.
        uint8_t byte = number >= 255.0f ? 255 : number >= 0.0f ? static_cast<uint8_t>(number) : 0;
        *static_cast<uint8_t*>(out) = byte;
        return type;
    }
    return 0;
}

int TPv50Attribute::GetLabel(char* buffer, int size, int) const {
    const TPv50AttrInfo* info = m_dictionary ? m_dictionary->FindAttr(m_ref.Code) : nullptr;
    return CopyText(info ? info->Label : std::string(), buffer, size);
}

int TPv50Attribute::GetValueText(char* buffer, int size) const {
    std::string text;
    // A code without a name in the dictionary, or without a dictionary, shows as its decimal
    // number.
    auto codeText = [&](int code) {
        std::string_view name = m_dictionary ? m_dictionary->ValueText(m_ref.Code, code) : std::string_view();
        return name.empty() ? std::to_string(code) : std::string(name);
    };
    switch (m_ref.Type) {
    case EGdbValueType::Number: {
        float value;
        std::memcpy(&value, m_ref.Value, 4);
        text = NumberText(value);
        break;
    }
    case EGdbValueType::Code:
        text = codeText(m_ref.Value[0]);
        break;
    case EGdbValueType::List:
        for (int i = 1; i < m_ref.Length; ++i)
            text += (i > 1 ? "\n" : "") + codeText(m_ref.Value[i]);
        break;
    case EGdbValueType::Text:
        text.assign(reinterpret_cast<const char*>(m_ref.Value), m_ref.Length - 1);
        break;
    default:
        break;
    }
    return CopyText(text, buffer, size);
}

// ---- TPv50Object ----

TPv50Object::TPv50Object(TPv50Db* database, const TCellFile* cell, uint32_t index, int level)
    : TGdbObject(database), m_db(database), m_cell(cell), m_index(index), m_level(level) {}

// Caches, cursors and the child are left out, so the copy loads its own attributes and starts its
// walks afresh. The cell is shared, not owned, and must outlive the copy.
TPv50Object::TPv50Object(const TPv50Object& other)
    : TGdbObject(other), m_db(other.m_db), m_cell(other.m_cell), m_index(other.m_index), m_level(other.m_level) {}

TPv50Object::~TPv50Object() = default;

// Storage is kept for reuse: an attribute pointer handed out earlier shows the new record once
// attributes load again.
void TPv50Object::Set(const TCellFile* cell, uint32_t index, int level) {
    m_cell = cell;
    m_index = index;
    m_level = level;
    m_attrsLoaded = false;
    m_attrCursor = 0;
    m_childCursor = 0;
}

TGdbObject* TPv50Object::clone() const { return new TPv50Object(*this); }

const TPv50ClassInfo* TPv50Object::ClassInfo() const { return m_db->Dictionary().FindClass(m_cell->Class(m_index)); }

int TPv50Object::Print(char* buffer, int size, int form) const {
    const TPv50ClassInfo* info = ClassInfo();
    if (!info)
        return CopyText("Object of class " + std::to_string(GetLabel()), buffer, size);
    if (info->Source.empty())
        return PrintName(buffer, size, form);
    return CopyText(info->Name + " (" + info->Source + ")", buffer, size);
}

int TPv50Object::PrintName(char* buffer, int size, int) const {
    const TPv50ClassInfo* info = ClassInfo();
    return CopyText(info ? info->Name : "Object of class " + std::to_string(GetLabel()), buffer, size);
}

int32_t TPv50Object::GetLabel() const { return m_cell->Class(m_index); }

uint32_t TPv50Object::GetPriority() const { return m_cell->Priority(m_index); }

uint32_t TPv50Object::GetDispFlags() const {
    const TPv50ClassInfo* info = ClassInfo();
    return info ? info->Category : 0;
}

// Points come in file order with nothing to mark where a part ends; the return value is the
// geometry type.
int TPv50Object::GetMetrics(TGeoPolygone& points) const {
    points.clear();
    for (uint32_t i = 0; i < m_cell->PointCount(m_index); ++i)
        points.add(GeoOf(m_cell->Point(m_index, i)));
    return m_cell->GeometryType(m_index);
}

void TPv50Object::LoadAttributes() const {
    if (m_attrsLoaded)
        return;
    TCellAttrRef refs[CellFormat::kMaxAttributesPerObject];
    m_attrCount = m_cell->Attributes(m_index, refs, CellFormat::kMaxAttributesPerObject);
    for (uint32_t i = 0; i < m_attrCount; ++i)
        m_attrs[i] = TPv50Attribute(&m_db->Dictionary(), refs[i]);
    m_attrsLoaded = true;
}

// Leaves m_attrCursor alone, so it may be called in the middle of a FirstAttr/NextAttr walk. If a
// code occurs twice, the first match wins.
const TGdbAttribute* TPv50Object::GetAttr(uint32_t code) const {
    LoadAttributes();
    for (uint32_t i = 0; i < m_attrCount; ++i)
        if (m_attrs[i].GetCode() == code)
            return &m_attrs[i];
    return nullptr;
}

const TGdbAttribute* TPv50Object::FirstAttr() const {
    LoadAttributes();
    m_attrCursor = 0;
    return NextAttr();
}

const TGdbAttribute* TPv50Object::NextAttr() const {
    LoadAttributes();
    return m_attrCursor < m_attrCount ? &m_attrs[m_attrCursor++] : nullptr;
}

// Index 0 is a real parent; only a negative index means none.
bool TPv50Object::HasParent() const { return m_cell->Parent(m_index) >= 0; }

const TGdbObject* TPv50Object::FirstChild() const {
    m_childCursor = 0;
    return NextChild();
}

// One m_child serves the whole walk, so the next call changes the object returned before; a caller
// who wants to keep it needs a clone.
const TGdbObject* TPv50Object::NextChild() const {
    if (m_childCursor >= m_cell->ChildCount(m_index))
        return nullptr;
    uint32_t child = m_cell->Child(m_index, m_childCursor++);
    if (!m_child)
        m_child = std::make_unique<TPv50Object>(m_db, m_cell, child, m_level);
    else
        m_child->Set(m_cell, child, m_level);
    return m_child.get();
}

// Refilled on each call, with no loaded flag, so positions cannot be left over from before a Set.
void TPv50Object::LoadGeoPoints() const {
    uint32_t n = m_cell->PointCount(m_index);
    m_geo.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        m_geo[i] = GeoOf(m_cell->Point(m_index, i));
}

// Without reuse, the caller owns the new object returned. Null means failure: a new object is
// deleted first, while a reused one stays the caller's but has lost its earlier content.
Geo::MapObject* TPv50Object::newMapObject(Geo::TMap* map, const GeoRect& view, Geo::MapObject* reuse) const {
    Geo::MapObject* out = reuse ? reuse : new Geo::MapObject();
    out->clear();
    auto fail = [&]() -> Geo::MapObject* {
        if (!reuse)
            delete out;
        return nullptr;
    };
    CellFormat::Geometry type = m_cell->GeometryType(m_index);
    if (!map)
        return fail();
    if (type == CellFormat::kNone)
        return out;   // type 0: a complex object's shape lies in its parts
    if (type == CellFormat::kPoint) {
        LoadGeoPoints();
        if (!out->build(*map, view, m_geo.data(), 1, Geo::MapObject::Point))
            return fail();
        return out;
    }
    // The cells' plane goes straight to a Mercator map's plane, read where it lies in the file;
    // other maps take positions.
    Geo::TMap::MercatorAffine affine;
    const bool direct = map->mercatorAffine(affine);
    const Geo::MercatorPath path = m_cell->Path(m_index);
    if (!direct)
        LoadGeoPoints();
    const auto kind = type == CellFormat::kArea ? Geo::MapObject::Area : Geo::MapObject::Line;
    // Both branches count points from the start of the object, so first and count fit path and
    // m_geo alike.
    auto build = [&](Geo::MapObject& into, uint32_t first, uint32_t count) {
        return direct ? into.build(*map, view, path.subPath(static_cast<int>(first), static_cast<int>(count)), kind)
                      : into.build(*map, view, m_geo.data() + first, static_cast<int>(count), kind);
    };
    if (m_cell->PartCount(m_index) == 1) // the usual object: built in place
        return build(*out, 0, m_cell->PartPointCount(m_index, 0)) ? out : fail();
    // Lines part by part; areas ring by ring, the step from one ring to the next a run that
    // is not outline.
    if (!m_scratch)
        m_scratch = std::make_unique<Geo::MapObject>();
    uint32_t first = 0;
    bool any = false;
    for (uint32_t part = 0; part < m_cell->PartCount(m_index); ++part) {
        uint32_t count = m_cell->PartPointCount(m_index, part);
        const bool built = build(*m_scratch, first, count);
        // Advanced before the failure check: with parts of 5 and 4 points, the second starts at 5
        // even if the first was not built.
        first += count;
        if (!built)
            continue;
        for (int32_t p = 0; p < m_scratch->partCount(); ++p)
            out->appendPart(m_scratch->part(p));
        if (type == CellFormat::kArea) {
            auto runs = m_scratch->runs();
            for (size_t r = 0; r < runs.size(); ++r) {
                int32_t run = runs[r];
                // The step into a further ring is taken out of that ring's first run, so the
                // ring's total length is unchanged: 4 becomes -1, 3; -4 becomes -1, -3; 1 or -1
                // becomes just -1.
                if (r == 0 && any) {
                    out->appendRun(-1);
                    int32_t length = (run < 0 ? -run : run) - 1;
                    if (length > 0)
                        out->appendRun(run < 0 ? -length : length);
                    continue;
                }
                out->appendRun(run);
            }
        }
        any = true;
    }
    // Parts that fail are dropped as long as one was built; none built, or no parts at all, is a
    // failure.
    if (!any)
        return fail();
    out->setType(type == CellFormat::kArea ? Geo::MapObject::Area : Geo::MapObject::Line);
    return out;
}
