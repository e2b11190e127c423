// The event list of a logbook, newest event at the head, kept in time order, and its pages in
// data files: a page is a uint32 count and that many event records, newest first.
#pragma once
#include "src/log/LogEvent.h"

#include <span>
#include <string>
#include <vector>

class TLog : public TGSDList<TLogEvent> {
public:
    TLog() = default;
    ~TLog() { Clear(); }

    // Takes the event over and puts it after the last event strictly later than it, so before
    // every event of equal or earlier time. -1 for a null event.
    int Add(TLogEvent* event);
    // The same place, found from the tail when fromTail is set.
    int Insert(TLogEvent* event, bool fromTail);
    void Clear();

    std::int32_t UnsavedCount() const;
    // The page of every event not yet saved, newest first, as it goes into the file, and those
    // events; false when an event cannot be written.
    bool MakePage(std::string& page, std::vector<TLogEvent*>& events) const;
    // Writes one page of every event not yet saved, newest first; false on a failed write.
    bool WritePage(HANDLE file) const;
    // After the page is safely in the file: every event, or those of the page.
    void MarkSaved();
    static void MarkSaved(std::span<TLogEvent* const> events);

    // Adds every event of every page to the list, marked saved. Returns positive when the file
    // ended after a whole page, kLogReadEnd when it ended before or inside a record (every whole
    // record before the cut is kept), kLogReadError on a read error, kLogReadBad on a damaged
    // record; what was read before stays in the list.
    int ReadPages(HANDLE file);
};
