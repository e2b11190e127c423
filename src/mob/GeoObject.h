// TGeoObject: one mariner object: a class of the mariner classes, its geometry (metrics) and
// its attributes, in a data set.
//
// Reference counts: the first reference belongs to the set's object list once the object is in
// it, and does not count on the set. Before that it is the creator's, and it holds the set, so
// that a creator who drops an object it never added gives the set back what it took. Every
// further reference (AddRef, TGeoDataSet::TIterator::Next, the query) also holds the set.
//
// Changes of points and attributes need the set's editing mode (TGeoDataSet::BeginEdit) and
// throw "The corresponding Data Set is not in editing mode" without it; an object without a set
// can be changed freely.
#pragma once

#include "engine/core/DList.h"
#include "engine/geo/GeoPolygone.h"
#include "platform/classlib/StreamableClass.h"
#include "platform/win32/WinTypes.h"
#include "src/mob/GeoAttribute.h"
#include "src/mob/OwnedReference.h"

#include <cstdint>

class TGeoDataSet;
class TGeoMetrics;
class TMapContext;

class TGeoObject : public TGDLink<TGeoObject>,
                   public TOwnedReference<TGeoObject, TGeoDataSet>,
                   public virtual TStreamableBase {
public:
    // A new object with count 1 (the caller's), owner the set (not yet in its list), no
    // attributes and a new metrics of the type.
    static TGeoObject* Create(TGeoDataSet* dataSet, std::int32_t classCode, std::uint32_t geometryType);
    ~TGeoObject() override;

    std::int32_t GetClass() const { return m_class; }
    TGeoDataSet* GetDataSet() const { return m_owner; }
    // Without a reference: valid while the caller holds the object.
    const TGeoMetrics& Metrics() const { return *m_metrics; }

    // The class and the geometry type, chosen once for a new object in the properties dialog
    // (editing mode needed, as for every change).
    void SetClass(std::int32_t classCode);
    void SetGeometryType(std::uint32_t geometryType);

    TLGeoPoint* AppendPoint(const GeoPoint& position);
    TLGeoPoint* InsertPoint(const GeoPoint& position, TLGeoPoint* after);
    bool RemovePoint(TLGeoPoint* node);
    bool MovePoint(TLGeoPoint* node, const GeoPoint& position);

    // Null when an attribute of the code exists (its value stays); else the new attribute,
    // which the list holds.
    TGeoAttribute* AddAttribute(std::uint32_t code, const void* bytes, std::int32_t length);
    bool RemoveAttribute(std::uint32_t code);
    // With a reference added (give it back with ReleaseAttribute), or null.
    TGeoAttribute* FindAttribute(std::uint32_t code);
    void ReleaseAttribute(TGeoAttribute* attribute);
    std::int32_t AttributeCount() const { return m_attributes.count(); }

    TGeoMetrics* GetMetrics();
    void ReleaseMetrics(TGeoMetrics* metrics);


    // Display order: true when this object's class priority is lower than the other's (both
    // through the set's database); false without a set or database.
    bool IsBefore(const TGeoObject& other) const;
    // The class priority through the set's database; 0 without one.
    std::int32_t Priority() const;

    // Draws the object on a chart frame through the routine its database's presentation holds
    // for its class: nothing without a geometry type, set, database, presentation or routine,
    // or when nothing of it lies in the context's area. The geometry is built and drawn under
    // one lock shared by every draw of every thread.
    void Draw(TMapContext& context);
    // The value of a scale attribute (TGeoAttribute::CodeScaleMinimum or CodeScaleMaximum) as
    // an int32: -1 without the attribute, 0 (no limit) for a value shorter than 4 bytes.
    std::int32_t ScaleLimit(std::uint32_t code) const;
    // False when the map's scale denominator is above a positive minimum (attribute 1) or below
    // a positive maximum (attribute 2).
    bool IsInScaleRange(const TMapContext& context) const;

    class TAttributesIterator {
    public:
        explicit TAttributesIterator(TGeoObject* object = nullptr) { Attach(object); }
        ~TAttributesIterator() { Attach(nullptr); }
        TAttributesIterator(const TAttributesIterator&) = delete;
        TAttributesIterator& operator=(const TAttributesIterator&) = delete;
        // Releases the previous object, holds the new one, positions at its first attribute.
        void Attach(TGeoObject* object);
        TGeoAttribute* Current() const { return m_current; }
        // Steps to the following attribute and returns it (null at the end).
        TGeoAttribute* Next();

    private:
        TGeoObject* m_object = nullptr;
        TGeoAttribute* m_current = nullptr;
    };

    class TPointsIterator {
    public:
        explicit TPointsIterator(TGeoObject* object = nullptr) { Attach(object); }
        ~TPointsIterator() { Attach(nullptr); }
        TPointsIterator(const TPointsIterator&) = delete;
        TPointsIterator& operator=(const TPointsIterator&) = delete;
        void Attach(TGeoObject* object);
        TLGeoPoint* Current() const { return m_current; }
        TLGeoPoint* Next();

    private:
        TGeoObject* m_object = nullptr;
        TLGeoPoint* m_current = nullptr;
    };

    const char* streamableName() const override { return "TGeoObject"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;
    static TStreamableBase* Build();

private:
    friend class TGeoDataSet;
    TGeoObject() = default;
    // Throws unless the object may change now.
    void CheckEditing() const;

    std::int32_t m_class = -1;
    TGeoMetrics* m_metrics = nullptr; // owned; its first reference is this slot's
    TGeoAttribute::TList m_attributes;
};
