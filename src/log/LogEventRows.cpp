/*
 * Links grid rows and events by repeating the same walk of the logbook with the same filter, so no
 * row-to-event table has to be kept. Filling numbers the passing events from 0, and looking up a
 * row counts down through them again. The filter is a type code or kLogFilterAll and comes from
 * the combo's selected entry.
 */
#include "src/log/LogEventRows.h"

#include "platform/owl/ComboBox.h"
#include "src/log/LogBook.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/log/PVLogGrid.h"

namespace {
// The types the filter offers after "All": those a mariner logs by hand.
constexpr int kFilterTypes = 4;
} // namespace

void FillLogFilterCombo(TComboBox& combo) {
    combo.ClearList();
    combo.AddString("All");
    for (int code = 0; code < kFilterTypes; ++code)
        combo.AddString(LogEventType(code)->name.c_str());
    combo.SetSelIndex(0);
}

// Entry 0 is "All", so entry 3 gives code 2, "Fixed point". A negative choice also means all.
int LogFilterOfChoice(int choice) {
    return choice <= 0 ? kLogFilterAll : choice - 1;
}

bool LogEventPasses(const TLogEvent& event, int filter) {
    return filter == kLogFilterAll || event.type == filter;
}

int FillLogRows(TPVLogGrid& grid, TLogBook& logbook, int filter, const TLogEvent* keep) {
    grid.ClearRows();
    int rows = 0;
    int kept = -1;
    try {
        TLogBook::TEventsIterator events(logbook);
        for (TLogEvent* event = events.current(); event != nullptr; event = events.next()) {
            if (!LogEventPasses(*event, filter))
                continue;
            if (event == keep)
                kept = rows;
            grid.AddEvent(event, rows++);
        }
    } catch (const char*) {
        // Rows added before the throw are dropped, so the grid never shows part of a list.
        grid.ClearRows();
        return 0;
    }
    if (kept >= 0)
        grid.SetCurrentRow(kept);
    return rows;
}

TLogEvent* LogEventOfRow(TLogBook& logbook, int filter, int row) {
    if (row < 0)
        return nullptr;
    try {
        TLogBook::TEventsIterator events(logbook);
        // The filter is tested first, so row drops only on passing events: row 2 ends at the third
        // of them.
        for (TLogEvent* event = events.current(); event != nullptr; event = events.next())
            if (LogEventPasses(*event, filter) && row-- == 0)
                return event;
    } catch (const char*) {
    }
    return nullptr;
}

TLogEvent* CurrentLogEvent(const TPVLogGrid& grid, TLogBook& logbook, int filter) {
    const int row = grid.GetCurrentRow();
    return row < grid.GetItemCount() ? LogEventOfRow(logbook, filter, row) : nullptr;
}
