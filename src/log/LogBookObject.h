// A logbook event handed to the chart engine's drawing context: the event's symbol, or the track
// segment from it to the next older event that has a position. Made on the stack for one draw
// call and never stored; the event must stay in its list (under the logbook's read lock) for as
// long as the object lives.
#pragma once

#include "engine/gdb/GdbObject.h"
#include "src/log/LogBook.h"

#include <cstdint>

// The object classes of the logbook dictionary.
enum TLogObjectKind : std::int32_t {
    kLogObjectNone = 0,
    kLogObjectPoint = 1,
    kLogObjectSegment = 2,
    // A segment between two "Sensor changed" events: drawn dotted.
    kLogObjectSensorSegment = 3,
};

class TLogBook::TObject final : public TGdbObject {
public:
    TObject(TLogBook& logbook, std::int32_t kind, TLogEvent* event) : TGdbObject(&logbook), m_kind(kind), m_event(event) {}

    TGdbObject* clone() const override { return new TObject(*this); }
    std::int32_t GetLabel() const override { return m_kind; }
    // Kind 1: a point at the event's position when it lies in view. Kinds 2 and 3: a line to the
    // next older positioned event, none when there is none or it is a "Finish log" (the track is
    // broken where a log was finished). Null for an event without a position.
    Geo::MapObject* newMapObject(Geo::TMap* map, const GeoRect& view, Geo::MapObject* reuse) const override;

    TLogEvent* Event() const { return m_event; }

private:
    TObject(const TObject&) = default;

    std::int32_t m_kind;
    TLogEvent* m_event;
};

// The kind of the segment from event to older: dotted between two "Sensor changed" events.
std::int32_t LogSegmentKind(const TLogEvent& event, const TLogEvent& older);
