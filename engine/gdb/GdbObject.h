// TGdbObject: an object of a geodatabase as queries yield it. Its virtual operations keep this
// order, which the databases of the system (chart, routes, mariner objects) override:
// destructor; clone; Print, PrintName; GetLabel; GetMetrics, GetPriority; GetDispFlags,
// GetInfoPages; GetAttr, FirstAttr, NextAttr; HasParent, FirstChild, NextChild; newMapObject.
#pragma once

#include "engine/geo/GeoRect.h"

#include <cstdint>

class TGeoDb;
class TGdbAttribute;
class TGeoPolygone;
namespace Geo {
class TMap;
class MapObject;
}  // namespace Geo

class TGdbObject {
public:
    explicit TGdbObject(TGeoDb* database) : m_database(database) {}
    virtual ~TGdbObject() = default;

    // A copy that stays valid after the query moves on or closes; the caller deletes it.
    virtual TGdbObject* clone() const = 0;
    // The printed description and the printed name (form -5), with two-step sizing (see
    // TGdbAttribute::GetLabel); 0 when there is none.
    virtual int Print(char* buffer, int size, int form) const;
    virtual int PrintName(char* buffer, int size, int form) const;
    // The object's class code.
    virtual int32_t GetLabel() const = 0;
    // The object's points (geographic); returns its geometry type (0 none, 1 point, 4 line,
    // 5 area).
    virtual int GetMetrics(TGeoPolygone& points) const;
    // Display priority: objects with larger values are drawn later.
    virtual uint32_t GetPriority() const;
    // Display category of the object's class, and the pages of its information dialogs.
    virtual uint32_t GetDispFlags() const;
    virtual uint32_t GetInfoPages() const;
    // Attributes: by code (null when absent), and one after the other in code order. The
    // attributes returned belong to the object and stay valid until it is destroyed or moves
    // on to another object.
    virtual const TGdbAttribute* GetAttr(uint32_t code) const;
    virtual const TGdbAttribute* FirstAttr() const;
    virtual const TGdbAttribute* NextAttr() const;
    // Complex objects: whether this object is a part of another, and its parts in order (the
    // parts belong to the object, like its attributes).
    virtual bool HasParent() const;
    virtual const TGdbObject* FirstChild() const;
    virtual const TGdbObject* NextChild() const;
    // The object's device geometry on the map within the view rectangle, into reuse when given
    // (cleared first), else into a new map object; null when the object has no shape there.
    // An object without a shape of its own (a complex object) gives a map object of type 0.
    virtual Geo::MapObject* newMapObject(Geo::TMap* map, const GeoRect& view, Geo::MapObject* reuse) const = 0;

    TGeoDb* GetDatabase() const { return m_database; }

protected:
    TGdbObject(const TGdbObject&) = default;
    TGdbObject& operator=(const TGdbObject&) = default;

private:
    TGeoDb* m_database;
};
