// TPv50Object: a chart object as a chart query yields it: a view of one object record of a
// mapped cell file. TPv50Attribute: one of its attribute records. Both only read what the
// cell's checks at open made sure of.
#pragma once

#include "engine/chart/CellFile.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "engine/geo/GeoPoint.h"
#include "engine/map/MapObject.h"

#include <memory>
#include <vector>

class TPv50Db;

class TPv50Attribute final : public TGdbAttribute {
public:
    TPv50Attribute() = default;
    TPv50Attribute(const TPv50Dictionary* dictionary, const TCellAttrRef& ref) : m_dictionary(dictionary), m_ref(ref) {}

    uint32_t GetCode() const override { return m_ref.Code; }
    int GetValue(void* out, int size, int mode) const override;
    int GetLabel(char* buffer, int size, int form) const override;
    int GetValueText(char* buffer, int size) const override;

    EGdbValueType Type() const { return m_ref.Type; }

private:
    const TPv50Dictionary* m_dictionary = nullptr;
    TCellAttrRef m_ref;
};

class TPv50Object final : public TGdbObject {
public:
    TPv50Object(TPv50Db* database, const TCellFile* cell, uint32_t index, int level);
    TPv50Object(const TPv50Object& other);
    ~TPv50Object() override;

    TGdbObject* clone() const override;
    int Print(char* buffer, int size, int form) const override;
    int PrintName(char* buffer, int size, int form) const override;
    int32_t GetLabel() const override;
    int GetMetrics(TGeoPolygone& points) const override;
    uint32_t GetPriority() const override;
    uint32_t GetDispFlags() const override;
    uint32_t GetInfoPages() const override { return 0; }
    const TGdbAttribute* GetAttr(uint32_t code) const override;
    const TGdbAttribute* FirstAttr() const override;
    const TGdbAttribute* NextAttr() const override;
    bool HasParent() const override;
    const TGdbObject* FirstChild() const override;
    const TGdbObject* NextChild() const override;
    Geo::MapObject* newMapObject(Geo::TMap* map, const GeoRect& view, Geo::MapObject* reuse) const override;

    // The chart level of the cell the object came from (a display query may fill an area from
    // a smaller-scale level).
    int GetLevel() const { return m_level; }
    const TCellFile& Cell() const { return *m_cell; }
    uint32_t Index() const { return m_index; }
    // Points the object at another record; the query reuses one object for all it yields.
    void Set(const TCellFile* cell, uint32_t index, int level);

private:
    void LoadAttributes() const;
    const TPv50ClassInfo* ClassInfo() const;
    // The object's points as geographic positions in m_geo (part by part).
    void LoadGeoPoints() const;

    TPv50Db* m_db;
    const TCellFile* m_cell;
    uint32_t m_index;
    int m_level;
    mutable bool m_attrsLoaded = false;
    mutable uint32_t m_attrCount = 0;
    mutable uint32_t m_attrCursor = 0;
    mutable TPv50Attribute m_attrs[CellFormat::kMaxAttributesPerObject];
    mutable std::unique_ptr<TPv50Object> m_child;
    mutable uint32_t m_childCursor = 0;
    mutable std::vector<GeoPoint> m_geo;
    mutable std::unique_ptr<Geo::MapObject> m_scratch;
};
