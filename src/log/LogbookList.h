// The rows of a logbook window's grid (the running voyage's logbook window and the stored-logbook
// viewer): one row per event that passes the type filter, newest first. A refill keeps the
// current row on the event it showed, wherever that event now lies: events come in at the top,
// late entries with an earlier time below it, and the one-day trim takes the oldest away. The
// rows remember which event they showed only to find it again; events are reached through the
// logbook's list under its read lock, never through a remembered pointer.
#pragma once

#include "platform/classlib/TTime.h"

#include <vector>

class TComboBox;
class TLogBook;
class TLogEvent;
class TPVLogGrid;

class TLogbookList {
public:
    // Every type passes.
    static constexpr int kAllTypes = -1;

    explicit TLogbookList(TPVLogGrid& grid) : m_grid(grid) {}

    // kAllTypes or one event type; the rows follow at the next Fill.
    void SetFilter(int type) { m_filter = type; }
    int Filter() const { return m_filter; }
    bool Passes(const TLogEvent& event) const;

    // Refills the rows from the logbook (null: none). The event of the current row stays
    // current; when it is gone, the next older row that is left, or the oldest. A list that cannot
    // be walked leaves the grid empty.
    void Fill(TLogBook* logbook);
    // Empties the grid (the viewer's page change).
    void Clear();
    // The event the current row shows, or null.
    TLogEvent* CurrentEvent(TLogBook* logbook) const;
    // Makes current the row of the n-th event over all events from the newest (the index of
    // FindNearestEvent); a filtered-out event selects the nearest newer row that passes.
    // Negative n does nothing.
    void SelectEvent(TLogBook* logbook, int n);

private:
    struct TRow {
        const TLogEvent* event; // compared, never followed
        TTime::ClockTy time;
    };

    TPVLogGrid& m_grid;
    int m_filter = kAllTypes;
    std::vector<TRow> m_rows;
};

// The type filter's choices: "All", then the four types a mariner logs by hand. "All" is chosen.
void FillLogFilterCombo(TComboBox& combo);
// The filter of the combo's entry (kAllTypes for "All").
int LogFilterOfChoice(int choice);
