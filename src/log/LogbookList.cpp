/*
 * Fills a grid with the logbook events that pass a type filter and translates between grid rows
 * and events. Fill adds to the grid and to m_rows in step, so that a row number indexes both.
 * CurrentEvent and SelectEvent walk the logbook again and count the passing events, which matches
 * the grid only if Fill has run since the last SetFilter or change of the logbook. A walk that
 * throws a text ends quietly.
 */
#include "src/log/LogbookList.h"

#include "platform/owl/ComboBox.h"
#include "platform/win32/windows.h"
#include "src/log/LogBook.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventDlg.h"
#include "src/log/LogEventType.h"
#include "src/log/PVLogGrid.h"

#include <optional>

bool TLogbookList::Passes(const TLogEvent& event) const {
    return m_filter == kAllTypes || event.type == m_filter;
}

void TLogbookList::Clear() {
    m_grid.DeleteAllItems();
    m_grid.ClearCurrentRow();
    m_rows.clear();
}

void TLogbookList::Fill(TLogBook* logbook) {
    const int oldRow = m_grid.GetCurrentRow();
    // Copied out, because Clear empties m_rows before the search below needs the old row.
    std::optional<TRow> kept;
    if (oldRow >= 0 && oldRow < static_cast<int>(m_rows.size()))
        kept = m_rows[static_cast<std::size_t>(oldRow)];
    // Comes before the null test, so that a null logbook leaves an empty grid.
    Clear();
    if (logbook == nullptr)
        return;
    // Painted once when the rows are in, not once per row.
    m_grid.SendMessage(WM_SETREDRAW, FALSE);
    try {
        TLogBook::TEventsIterator events(*logbook);
        for (const TLogEvent* event = events.current(); event != nullptr; event = events.next()) {
            if (!Passes(*event))
                continue;
            m_grid.AddEvent(event, static_cast<int>(m_rows.size()));
            m_rows.push_back({event, event->time.Seconds()});
        }
    } catch (const char*) {
        Clear();
    }
    m_grid.SendMessage(WM_SETREDRAW, TRUE);
    if (!kept || m_rows.empty())
        return;
    // The same event: its address and its time (an address alone may have been reused by an
    // event made after the trim deleted the one it held).
    int row = -1;
    for (std::size_t i = 0; i < m_rows.size() && row < 0; ++i)
        if (m_rows[i].event == kept->event && m_rows[i].time == kept->time)
            row = static_cast<int>(i);
    // The rows run from newest to oldest, so the first one not later than the lost event is its
    // nearest older neighbour. With times 50, 40, 20 and a lost 30 this gives row 2.
    for (std::size_t i = 0; i < m_rows.size() && row < 0; ++i)
        if (m_rows[i].time <= kept->time)
            row = static_cast<int>(i);
    m_grid.SetCurrentRow(row < 0 ? static_cast<int>(m_rows.size()) - 1 : row);
}

TLogEvent* TLogbookList::CurrentEvent(TLogBook* logbook) const {
    const int row = m_grid.GetCurrentRow();
    if (logbook == nullptr || row < 0 || row >= m_grid.GetItemCount())
        return nullptr;
    try {
        TLogBook::TEventsIterator events(*logbook);
        // Rises for passing events alone, since && skips the increment for the others.
        int passed = 0;
        for (TLogEvent* event = events.current(); event != nullptr; event = events.next())
            if (Passes(*event) && passed++ == row)
                return event;
    } catch (const char*) {
    }
    return nullptr;
}

void TLogbookList::SelectEvent(TLogBook* logbook, int n) {
    if (logbook == nullptr || n < 0)
        return;
    // Counts the passing events among indexes 0 to n; the last of them is the row wanted. If 0, 2
    // and 5 pass and n is 3, the count is 2 and row 1, event 2, is selected.
    int passed = 0;
    try {
        TLogBook::TEventsIterator events(*logbook);
        int index = 0;
        for (const TLogEvent* event = events.current(); event != nullptr && index <= n; event = events.next(), ++index)
            passed += Passes(*event);
    } catch (const char*) {
        return;
    }
    m_grid.SetCurrentRow(passed - 1);
}

void FillLogFilterCombo(TComboBox& combo) {
    combo.ClearList();
    combo.AddString("All");
    for (int code = 0; code < TLogEventDlg::kTypeChoices; ++code)
        combo.AddString(LogEventType(code)->name.c_str());
    combo.SetSelIndex(0);
}

// Undoes the order of FillLogFilterCombo: entry 0 is "All" and entry 1 is type 0. A negative
// choice, nothing selected, also means all types.
int LogFilterOfChoice(int choice) {
    return choice <= 0 ? TLogbookList::kAllTypes : choice - 1;
}
