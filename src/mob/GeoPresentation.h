// TGeoPresentation: what draws the mariner objects; the database holds one reference to it.
// It keeps one draw routine per object class, which TGeoObject::Draw calls with the object's
// device geometry.
#pragma once

#include "engine/map/Forward.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>

class TGeoObject;
class TMapContext;

using TGeoDrawRoutine = void (*)(TMapContext* context, TGeoObject* object, Geo::MapObject* geometry);

class TGeoPresentation {
public:
    virtual ~TGeoPresentation() = default;
    // The routine of the class; null for a class outside the table or an empty entry.
    virtual TGeoDrawRoutine GetDrawRoutine(std::int32_t classCode) = 0;
    // Returns the previous routine; a class outside the table changes nothing and gives null.
    virtual TGeoDrawRoutine SetDrawRoutine(std::int32_t classCode, TGeoDrawRoutine routine) = 0;
    virtual LONG AddRef() = 0;
    // Drops a reference; at 0 the presentation is destroyed. Returns the new count.
    virtual LONG Release() = 0;
};
