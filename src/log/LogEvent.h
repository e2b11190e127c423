// One logbook event: the vessel's state, the main chart view and a snapshot of every target at
// one moment, with its type (LogEventType.h) and a remark. Speeds are in tenths of a knot,
// courses and the heading in tenths of a degree true, -1 where there was no value.
#pragma once
#include "engine/core/DList.h"
#include "engine/geo/GeoPoint.h"
#include "platform/classlib/TTime.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <string>

// Latitude beyond the pole that marks an event without a position; its longitude means nothing.
inline constexpr std::int32_t kLogNoPositionLat = 0x41000000;

// A target as recorded with an event; 24 bytes on disk (two reserved words, then the four fields).
struct TLogTargetInfo : TGDLink<TLogTargetInfo> {
    GeoPoint position;
    std::int32_t course = -1; // tenths of a degree
    std::int32_t speed = -1;  // tenths of a knot

    // Appends the record's 24 bytes.
    void Write(std::string& record) const;
    // kLogReadError, kLogReadEnd or the 24 bytes read.
    int Read(HANDLE file);
};

// The targets of an event, owned by it.
class TLogTargetList : public TGSDList<TLogTargetInfo> {
public:
    TLogTargetList() = default;
    ~TLogTargetList() { Clear(); }
    void Clear();
};

// The coordinate text of a stored position into text (kCoordTextMax + 1 bytes): the engine's
// stored-position form, which reads back to exactly the value written (the no-position latitude
// included). False when the value has no text form.
bool LogCoordText(std::int32_t value, bool latitude, char* text);

void WriteTargetList(const TLogTargetList& list, std::string& record);
// Appends the records in file order; a result as TLogEvent::Read.
int ReadTargetList(TLogTargetList& list, HANDLE file);

class TLogEvent : public TGDLink<TLogEvent> {
public:
    TLogEvent(std::int32_t type, TTime time, const char* remark);
    TLogEvent(const TLogEvent&) = delete;
    TLogEvent& operator=(const TLogEvent&) = delete;

    // False for a "Position lost" event and for the no-position latitude.
    bool HasPosition() const;

    // The next older (Next) or newer (Prev) event; with all false only events with a position.
    static TLogEvent* Next(TLogEvent* event, bool all);
    static TLogEvent* Prev(TLogEvent* event, bool all);

    // Appends the event's record; false when a coordinate has no text form.
    bool Write(std::string& record) const;
    // Reads one record over this event: kLogReadError, kLogReadEnd (the file ends inside the
    // record), kLogReadBad (a text longer than its field allows), or positive.
    int Read(HANDLE file);

    std::int32_t type;
    TTime time;
    std::int32_t primarySource = -1;   // talker code of the primary aid, -1 none
    std::int32_t secondarySource = -1; // the same for the secondary aid
    GeoPoint position;
    std::int32_t sog = -1;      // tenths of a knot
    std::int32_t cog = -1;      // tenths of a degree
    std::int32_t heading = -1;  // tenths of a degree
    std::int32_t logSpeed = -1; // tenths of a knot
    GeoPoint viewCentre;
    std::int32_t viewScale = 0; // scale denominator, 0 = no view recorded
    std::int32_t viewLevel = 0;
    TLogTargetList targets;
    std::string remark;
    // Already in the data file. Events may be added with an earlier time than ones already
    // saved, so the archiver writes what is unsaved rather than a count of the newest.
    bool saved = false;
};
