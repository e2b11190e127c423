// TGeoMetrics: the geometry of one mariner object: its type, its points and their bounds.
//
// An area is a closed ring whose last point repeats its first (a triangle is four points); a
// line is open; a point object has one point. The bounds are the whole world until the first
// point is set, then the bounds of the points (UpdateBounds).
//
// The point operations take nodes of this metrics' own list and refuse any other node, so that
// a stale or foreign node never unlinks another object's points. They do not check the editing
// mode: TGeoObject's operations do.
//
// Reference counts as TGeoAttribute: the object's own slot holds the first reference.
#pragma once

#include "engine/geo/GeoPolygone.h"
#include "platform/classlib/StreamableClass.h"
#include "platform/win32/WinTypes.h"
#include "src/mob/OwnedReference.h"

#include <cstdint>

class TGeoObject;

class TGeoMetrics : public TOwnedReference<TGeoMetrics, TGeoObject>, public virtual TStreamableBase {
public:
    TGeoMetrics(TGeoObject* owner, std::uint32_t geometryType);
    ~TGeoMetrics() override = default;

    std::uint32_t GetType() const { return m_type; }
    const GeoRect& GetBounds() const { return m_bounds; }
    const TGeoPolygone& GetPoints() const { return m_points; }
    TGeoObject* GetOwner() const { return m_owner; }

    // A copy of the position at the tail; returns its node.
    TLGeoPoint* AppendPoint(const GeoPoint& position);
    // After the node; at the head when no node is given (the tail of an empty list). Null when
    // the node is not one of these points.
    TLGeoPoint* InsertPoint(const GeoPoint& position, TLGeoPoint* after);
    // False for a missing or foreign node. An area's ring stays closed: its first and last
    // points go together, and the first position is repeated at the end when they differ.
    bool RemovePoint(TLGeoPoint* node);
    // False for a missing or foreign node. An area's first and last points move together.
    bool MovePoint(TLGeoPoint* node, const GeoPoint& position);
    void UpdateBounds();
    bool HasPoint(const TLGeoPoint* node) const { return m_points.isMember(node); }

    const char* streamableName() const override { return "TGeoMetrics"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;
    static TStreamableBase* Build();

private:
    friend class TGeoObject;
    TGeoMetrics() = default;
    bool IsArea() const;

    std::uint32_t m_type = 0;
    GeoRect m_bounds = GeoRect::wholeWorld();
    TGeoPolygone m_points;
};
