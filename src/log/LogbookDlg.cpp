/*
 * Runs the logbook window around one position, the grid's current row, which both centring and
 * playback follow. A replay button moves that row and calls ShowCurrentEvent: outside playback
 * this centres the map, during playback it stores the event in the logbook and has the desktop
 * show it. The list object applies the filter and ties rows to events. SetPlayback is the one
 * switch between the two states and keeps the buttons, the logbook and the map in step.
 */
#include "src/log/LogbookDlg.h"

#include "platform/owl/ComboBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/SWMRG.h"
#include "src/ZevResources.h"
#include "src/log/LogBook.h"
#include "src/log/LogEvent.h"
#include "src/log/PVLogGrid.h"

namespace {

constexpr DWORD kPlaybackLockWaitMs = 10000;
// The position here is also the index into m_replayPictures, so both must stay four long and in
// the same order.
constexpr int kReplayIds[] = {TLogbookDlg::kFirstId, TLogbookDlg::kPreviousId, TLogbookDlg::kNextId,
                              TLogbookDlg::kLastId};

} // namespace

DEFINE_RESPONSE_TABLE1(TLogbookDlg, TPVDockedDlg)
EV_COMMAND(TLogbookDlg::kGoToId, CmGoTo), EV_COMMAND(TLogbookDlg::kPlaybackId, CmPlayback),
    EV_COMMAND(TLogbookDlg::kFirstId, CmFirst), EV_COMMAND(TLogbookDlg::kPreviousId, CmPrevious),
    EV_COMMAND(TLogbookDlg::kNextId, CmNext), EV_COMMAND(TLogbookDlg::kLastId, CmLast),
    EV_COMMAND(TLogbookDlg::kSelectLogbookId, CmSelectLogbook),
    EV_CBN_SELCHANGE(TLogbookDlg::kFilterId, CbnFilterChanged), EV_NM_DBLCLK(TLogbookDlg::kGridId, NmDblClk),
    END_RESPONSE_TABLE;

TLogbookDlg::TLogbookDlg(TWindow* parent, TLogBook* logbook, const TFont& font, TWindow* owner, UINT notifyId,
                         UINT selectCommandId, TModule* module)
    : TPVDockedDlg(parent, kResourceId, font, owner, notifyId, module), m_logbook(logbook),
      m_selectCommandId(selectCommandId), m_gridFont(font) {
    m_grid = new TPVLogGrid(&m_gridFont, this, kGridId, LogGridColumns::All, -1, module);
    m_filter = new TComboBox(this, kFilterId, 0, module);
    // The list works on the grid, so the grid has to be made first.
    m_list = std::make_unique<TLogbookList>(*m_grid);
}

TLogbookDlg::~TLogbookDlg() {
    // The window is destroyed while this object is still whole; virtual calls made from a base
    // destructor would no longer reach CleanupWindow here.
    if (GetHandle() != nullptr)
        Destroy();
    // BM_SETIMAGE leaves the bitmaps with the dialog, which deletes them once the buttons showing
    // them are gone.
    for (HBITMAP& picture : m_replayPictures)
        if (picture != nullptr)
            DeleteObject(std::exchange(picture, nullptr));
}

void TLogbookDlg::SetupWindow() {
    TPVDockedDlg::SetupWindow();
    HINSTANCE program = ModuleInstance(GetModule());
    for (std::size_t i = 0; i < m_replayPictures.size(); ++i) {
        m_replayPictures[i] = LoadBitmap(program, MAKEINTRESOURCE(kReplayIds[i]));
        SendDlgItemMessage(kReplayIds[i], BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_replayPictures[i]));
    }
    FillLogFilterCombo(*m_filter);
    // Without a logbook the window still opens, with its pictures and filter choices but no rows.
    if (m_logbook == nullptr)
        return;
    SetPlayback(false);
    m_grid->SetupColumns();
    FillList();
    m_grid->SetFocus();
}

// A window closed during playback leaves the main map in navigation.
void TLogbookDlg::CleanupWindow() {
    if (m_playback)
        SetPlayback(false);
    TPVDockedDlg::CleanupWindow();
}

void TLogbookDlg::FillList() {
    m_list->Fill(m_logbook);
}

void TLogbookDlg::SelectEvent(int n) {
    m_list->SelectEvent(m_logbook, n);
}

TLogEvent* TLogbookDlg::GetCurrentEvent() const {
    return m_list->CurrentEvent(m_logbook);
}

// An event logged without a position leaves the map where it is.
void TLogbookDlg::CmGoTo() {
    const TLogEvent* event = GetCurrentEvent();
    TECSDesktop* desktop = TECSDesktop::Current();
    if (event != nullptr && event->HasPosition() && desktop != nullptr)
        desktop->CentreMainMap(event->position);
}

void TLogbookDlg::CmPlayback() {
    SetPlayback(!m_playback);
}

void TLogbookDlg::SetPlayback(bool on) {
    // Set before CmFirst runs, because ShowCurrentEvent reads it and would otherwise only centre
    // the map.
    m_playback = on;
    SendDlgItemMessage(kPlaybackId, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    if (HWND goTo = GetDlgItem(kGoToId))
        ::EnableWindow(goTo, !on);
    if (on) {
        // Playback starts at the oldest event that passes the filter.
        CmFirst();
        return;
    }
    if (m_logbook != nullptr)
        SetPlaybackEvent(nullptr);
    if (TECSDesktop* desktop = TECSDesktop::Current())
        desktop->ShowLogEvent(nullptr);
}

// The painters read the playback event under the logbook's read lock.
void TLogbookDlg::SetPlaybackEvent(TLogEvent* event) {
    // If the lock is not granted within 10 seconds, the previous playback event stays.
    TSWMRWriteLock lock(m_logbook->Guard(), kPlaybackLockWaitMs);
    if (lock.Locked())
        m_logbook->playbackEvent = event;
}

void TLogbookDlg::ShowCurrentEvent() {
    if (!m_playback) {
        CmGoTo();
        return;
    }
    TLogEvent* event = GetCurrentEvent();
    // With no current event the map keeps what it shows.
    if (event == nullptr)
        return;
    // Stored before the desktop is told, so that painting which follows finds the new event.
    SetPlaybackEvent(event);
    if (TECSDesktop* desktop = TECSDesktop::Current())
        desktop->ShowLogEvent(event);
}

// The rows run newest first: the first step in time is the last row.
void TLogbookDlg::CmFirst() {
    m_grid->LastRow();
    ShowCurrentEvent();
}

// Going back in time means going down the grid: from row 2 this moves to row 3, the next older
// event.
void TLogbookDlg::CmPrevious() {
    m_grid->NextRow();
    ShowCurrentEvent();
}

void TLogbookDlg::CmNext() {
    m_grid->PrevRow();
    ShowCurrentEvent();
}

void TLogbookDlg::CmLast() {
    m_grid->FirstRow();
    ShowCurrentEvent();
}

void TLogbookDlg::CmSelectLogbook() {
    if (TWindow* owner = GetOwner())
        owner->HandleMessage(WM_COMMAND, m_selectCommandId, 0);
}

void TLogbookDlg::CbnFilterChanged() {
    // The filter must be set before the refill, which uses it; combo entry 2 selects code 1,
    // "Event".
    m_list->SetFilter(LogFilterOfChoice(m_filter->GetSelIndex()));
    FillList();
    m_grid->SetFocus();
}

void TLogbookDlg::NmDblClk(NMHDR&) {
    if (m_playback)
        ShowCurrentEvent();
    else
        CmGoTo();
}

// The maker captures these arguments by reference, so it has to run before the constructor
// returns.
TLogbookDialog::TLogbookDialog(TPVLayout* layout, TLogBook* logbook, const TFont& font, TWindow* owner,
                               UINT notifyId, UINT selectCommandId, int)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          return new TLogbookDlg(zone, logbook, font, owner, notifyId, selectCommandId);
      }) {}
