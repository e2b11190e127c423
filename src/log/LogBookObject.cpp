/*
 * Turns a logbook event into device geometry for one draw: a point for its symbol, or a projected
 * line to the next older positioned event. A null result means there is nothing to draw.
 */
#include "src/log/LogBookObject.h"

#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "src/log/LogEventType.h"

std::int32_t LogSegmentKind(const TLogEvent& event, const TLogEvent& older) {
    return event.type == kLogSensorChanged && older.type == kLogSensorChanged ? kLogObjectSensorSegment
                                                                              : kLogObjectSegment;
}

Geo::MapObject* TLogBook::TObject::newMapObject(Geo::TMap* map, const GeoRect& view, Geo::MapObject* reuse) const {
    // Cleared before any check, so a null result leaves no old geometry in the reused object.
    if (reuse)
        reuse->clear();
    if (!map || !m_event || !m_event->HasPosition())
        return nullptr;
    if (m_kind == kLogObjectPoint) {
        POINT device{};
        if (!(m_event->position & view) || !map->geoToDevice(&m_event->position, &device, 1))
            return nullptr;
        Geo::MapObject* object = reuse ? reuse : new Geo::MapObject(Geo::MapObject::Point);
        // Needed for a reused object, which may have held a line before.
        object->setType(Geo::MapObject::Point);
        object->setPoint(device);
        return object;
    }
    if (m_kind != kLogObjectSegment && m_kind != kLogObjectSensorSegment)
        return nullptr;
    const TLogEvent* older = TLogEvent::Next(m_event, false);
    if (!older || older->type == kLogFinish)
        return nullptr;
    return map->projectLine(m_event->position, older->position, reuse);
}
