/*
 * Shows a stored logbook one data file, or page, at a time, with a type filter and a jump to an
 * event's position on the chart. TLogbookList fills the grid from the events now loaded. Turning a
 * page empties the rows, then the events, loads the other file and refills; if that fails, the
 * former page is loaded again. The page buttons follow currentFileNumber and fileCount, where
 * pages count from 1. The dialog uses the logbook but does not delete it.
 */
#include "src/log/ViewOldBookDlg.h"

#include "platform/owl/Button.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/log/LogArchiveList.h"
#include "src/log/LogBook.h"
#include "src/log/LogDataFile.h"
#include "src/log/LogEvent.h"
#include "src/log/LogbookList.h"
#include "src/log/PVLogGrid.h"

#include <string>

DEFINE_RESPONSE_TABLE1(TViewOldBookDlg, TPVDockedDlg)
EV_CBN_SELCHANGE(kFilterId, CmFilter), EV_COMMAND(kGoToId, CmGoTo), EV_COMMAND(kNextPageId, CmNextPage),
    EV_COMMAND(kPrevPageId, CmPrevPage), END_RESPONSE_TABLE;

// Members are initialised in the order the class declares them, so m_gridFont has to be declared
// before m_grid, which takes its pointer, and m_grid before m_list, which keeps a reference to it.
// A null font passes a null TFont to the grid.
TViewOldBookDlg::TViewOldBookDlg(TWindow* parent, TLogBook* logbook, HFONT font, TWindow* owner,
                                 UINT notifyId, TModule* module)
    : TPVDockedDlg(parent, kResourceId, font, owner, notifyId, module), m_logbook(logbook),
      m_gridFont(font ? std::make_unique<TFont>(font) : nullptr),
      m_grid(new TPVLogGrid(m_gridFont.get(), this, kGridId, LogGridColumns::All, -1, module)),
      m_filterCombo(new TComboBox(this, kFilterId, 0, module)), m_goTo(new TButton(this, kGoToId, module)),
      m_nextPage(new TButton(this, kNextPageId, module)), m_prevPage(new TButton(this, kPrevPageId, module)),
      m_list(std::make_unique<TLogbookList>(*m_grid)) {}

// Defined here because unique_ptr needs the complete TLogbookList to delete it.
TViewOldBookDlg::~TViewOldBookDlg() = default;

DialogSpec TViewOldBookDlg::Template() {
    DialogSpec dialog;
    dialog.style = WS_CHILD | WS_VISIBLE | WS_BORDER | DS_SETFONT;
    dialog.cx = 460; // the width of the layout's bottom zones on the bridge display
    dialog.cy = 120;
    dialog.pointSize = 9;
    dialog.faceName = "Fixedsys";
    dialog.items = {
        TemplateItem("COMBOBOX", "", kFilterId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 4, 90, 80),
        TemplateItem(WC_LISTVIEW, "", kGridId, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER, 4,
                     20, 388, 96),
        TemplateItem("BUTTON", "Done", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 400, 4, 56, 14),
        TemplateItem("BUTTON", "Go to...", kGoToId, BS_PUSHBUTTON | WS_TABSTOP, 400, 22, 56, 14),
        TemplateItem("BUTTON", "Next page", kNextPageId, BS_PUSHBUTTON | WS_TABSTOP, 400, 40, 56, 14),
        TemplateItem("BUTTON", "Prev. page", kPrevPageId, BS_PUSHBUTTON | WS_TABSTOP, 400, 58, 56, 14),
    };
    return dialog;
}

void TViewOldBookDlg::SetupWindow() {
    TPVDockedDlg::SetupWindow();
    // Both start disabled and stay so for a null logbook, whose grid also gets no columns.
    m_prevPage->EnableWindow(false);
    m_nextPage->EnableWindow(false);
    FillLogFilterCombo(*m_filterCombo);
    if (m_logbook == nullptr)
        return;
    // The columns have to exist before FillList writes cell texts into them.
    m_grid->SetupColumns();
    FillList();
    m_nextPage->EnableWindow(m_logbook->fileCount > 1);
    m_grid->SetFocus();
}

HWND TViewOldBookDlg::BoxOwner() const {
    return GetOwner() != nullptr ? GetOwner()->GetHandle() : nullptr;
}

void TViewOldBookDlg::FillList() {
    m_list->Fill(m_logbook);
}

void TViewOldBookDlg::CmFilter() {
    m_list->SetFilter(LogFilterOfChoice(m_filterCombo->GetSelIndex()));
    FillList();
    m_grid->SetFocus();
}

// Does nothing when no row is current, the event has no position or there is no desktop.
void TViewOldBookDlg::CmGoTo() {
    const TLogEvent* event = m_list->CurrentEvent(m_logbook);
    TECSDesktop* desktop = TECSDesktop::Current();
    if (event != nullptr && event->HasPosition() && desktop != nullptr)
        desktop->CentreMainMap(event->position);
}

// The rows go before the events they show.
bool TViewOldBookDlg::TurnPage(TStep step) {
    // The callers have checked m_logbook for null. The number is kept so that a failed turn can
    // load this page again.
    const int shown = m_logbook->currentFileNumber;
    const int wanted = shown + static_cast<int>(step);
    // Tested before anything is cleared: from page 3 of 3, a step forward wants 4 and returns
    // false with the rows intact.
    if (wanted < 1 || wanted > m_logbook->fileCount)
        return false;
    m_list->Clear();
    m_logbook->Events()->Clear();
    // Puts the former page back after a failed load and returns false, so that the caller leaves
    // the refilled list alone and disables its button.
    const auto failed = [&](const std::string& reason) {
        ::MessageBox(BoxOwner(), ("Unable to read logbook's page.\nReason : " + reason).c_str(),
                     "Operation cancelled", MB_OK | MB_ICONSTOP);
        // Removes what the failed load may have added, so it does not mix with the page read
        // again.
        m_logbook->Events()->Clear();
        try {
            m_logbook->LoadFile(shown);
        } catch (...) {
            // It was read before: what can be read of it again is shown.
        }
        FillList();
        return false;
    };
    // An incomplete page counts as turned: after the warning, control reaches the return of true.
    // The other failures go through failed.
    try {
        m_logbook->LoadFile(wanted);
    } catch (const TLogReadIncomplete&) {
        ::MessageBox(BoxOwner(), "The logbook wasn't loaded completely.", "Error reading logbook file",
                     MB_OK | MB_ICONWARNING);
    } catch (const std::exception& failure) {
        return failed(failure.what());
    } catch (const char* text) {
        return failed(text);
    }
    return true;
}

void TViewOldBookDlg::CmNextPage() {
    if (m_logbook == nullptr)
        return;
    // The following file may be the one the running log is writing. The test comes before
    // TurnPage, so the page on show stays, and the button stays enabled for another try.
    if (IsLogFileBeingWritten(m_logbook->IndexPath(), m_logbook->currentFileNumber + 1)) {
        ::MessageBox(BoxOwner(), "Unable to view active logbook here.", "Operation cancelled",
                     MB_OK | MB_ICONWARNING);
        return;
    }
    if (!TurnPage(TStep::Next)) {
        m_nextPage->EnableWindow(false);
        return;
    }
    // Read after the turn, so this relies on LoadFile having updated currentFileNumber. Going from
    // page 2 to 3 of 3 disables Next and enables Prev.
    m_nextPage->EnableWindow(m_logbook->currentFileNumber < m_logbook->fileCount);
    m_prevPage->EnableWindow(true);
    FillList();
}

void TViewOldBookDlg::CmPrevPage() {
    if (m_logbook == nullptr)
        return;
    // On failure TurnPage has already restored the rows where it had cleared them, so only the
    // button changes.
    if (!TurnPage(TStep::Prev)) {
        m_prevPage->EnableWindow(false);
        return;
    }
    m_prevPage->EnableWindow(m_logbook->currentFileNumber > 1);
    // After a step back there is at least one later page, even if an earlier failure had disabled
    // Next.
    m_nextPage->EnableWindow(true);
    FillList();
}

TViewOldBookDialog::TViewOldBookDialog(TPVLayout* layout, TLogBook* logbook, HFONT font, TWindow* owner,
                                       UINT notifyId)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          // The dialog is created with the zone as its parent, while its notifications go to
          // owner.
          return new TViewOldBookDlg(zone, logbook, font, owner, notifyId);
      }) {}
