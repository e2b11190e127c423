// The rows of a logbook's events in a dialog's grid under a type filter, shared by the logbook
// window and the stored-logbook viewer: the filter combo's choices, filling the grid newest first
// and the event a row shows. Row r stands for the r-th event (from 0, newest first) that passes
// the filter. The event list is walked under the logbook's read lock, one walk at a time; when
// it cannot be walked (no list, the lock not granted) the grid stays empty and no row has an
// event.
#pragma once

class TComboBox;
class TLogBook;
class TLogEvent;
class TPVLogGrid;

// Every type passes.
inline constexpr int kLogFilterAll = -1;

// "All", then the types a mariner logs by hand; "All" chosen.
void FillLogFilterCombo(TComboBox& combo);
// The filter of the combo's entry: all for the first, else the type before it.
int LogFilterOfChoice(int choice);

bool LogEventPasses(const TLogEvent& event, int filter);

// Empties the grid and adds a row per event that passes, newest first. The row of keep (an event
// of the list, or null) becomes current again when it still passes; otherwise no row is current.
// The number of rows.
int FillLogRows(TPVLogGrid& grid, TLogBook& logbook, int filter, const TLogEvent* keep = nullptr);
// The event row shows, or null.
TLogEvent* LogEventOfRow(TLogBook& logbook, int filter, int row);
// The event of the grid's current row, or null.
TLogEvent* CurrentLogEvent(const TPVLogGrid& grid, TLogBook& logbook, int filter);
