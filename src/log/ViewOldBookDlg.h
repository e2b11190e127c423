// TViewOldBookDlg: the docked viewer of a stored logbook, one data file ("page") at a time, its
// events in a grid under a type filter, newest first. "Go to..." centres the main map on the
// chosen event; "Next page" and "Prev. page" load the neighbouring data files of the voyage
// index, never the one the running log is writing. A page that cannot be read leaves the page
// that was shown. "Done" tells the owner, which closes the viewer and deletes its logbook.
// TViewOldBookDialog docks it in the desktop's layout.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/DesktopDialogMakers.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"

#include <memory>

class TButton;
class TComboBox;
class TLogBook;
class TLogbookList;
class TPVLayout;
class TPVLogGrid;

class TViewOldBookDlg : public TPVDockedDlg {
public:
    static constexpr int kResourceId = 8400;
    static constexpr int kFilterId = 8401;
    static constexpr int kGridId = 8402;
    static constexpr int kGoToId = 8403;
    static constexpr int kNextPageId = 8404;
    static constexpr int kPrevPageId = 8405;

    // logbook: the view-only logbook shown (not owned; may be null: an empty viewer).
    TViewOldBookDlg(TWindow* parent, TLogBook* logbook, HFONT font, TWindow* owner, UINT notifyId,
                    TModule* module = nullptr);
    ~TViewOldBookDlg() override;

    static DialogSpec Template();

    void SetupWindow() override;
    void CmFilter();
    void CmGoTo();
    void CmNextPage();
    void CmPrevPage();

    TLogBook* GetLogBook() const { return m_logbook; }

    DECLARE_RESPONSE_TABLE(TViewOldBookDlg);

private:
    enum class TStep { Next = 1, Prev = -1 };
    // Loads the page one step on; false (the page shown loaded again) when it cannot be read.
    bool TurnPage(TStep step);
    void FillList();
    HWND BoxOwner() const;

    TLogBook* m_logbook;
    std::unique_ptr<TFont> m_gridFont; // the dialog's font, measuring the grid's columns
    TPVLogGrid* m_grid;                // children of the dialog: go with it
    TComboBox* m_filterCombo;
    TButton* m_goTo;
    TButton* m_nextPage;
    TButton* m_prevPage;
    std::unique_ptr<TLogbookList> m_list; // the grid's rows under the filter
};

class TViewOldBookDialog : public IDesktopDialog, public TPVDialogHost<TViewOldBookDlg> {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made.
    TViewOldBookDialog(TPVLayout* layout, TLogBook* logbook, HFONT font, TWindow* owner, UINT notifyId);
};
