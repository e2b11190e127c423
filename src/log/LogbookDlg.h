// TLogbookDlg: the docked window of the running voyage's logbook. Its grid lists the events
// newest first through the type filter; "Go to..." (or a double click) centres the main map on
// the current event; "Playback" replays the log on the main map: each step of the four replay
// buttons (first, previous, next, last, in time order, the reverse of the rows) makes the
// current event the logbook's playback event and shows its recorded view. Switching playback
// off or closing the window returns the main map to navigation. "Select Logbook..." asks the
// owner for the logbook chooser. TLogbookDialog docks it in the desktop's layout.
#pragma once

#include "src/DesktopDialogMakers.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"
#include "src/log/LogbookList.h"

#include <array>
#include <memory>

class ResourceTable;
class TComboBox;
class TLogBook;
class TLogEvent;
class TPVLogGrid;
struct DialogSpec;

class TLogbookDlg : public TPVDockedDlg {
public:
    static constexpr int kResourceId = 8200;
    static constexpr int kGridId = 8201;
    static constexpr int kFilterId = 8202;
    static constexpr int kGoToId = 8203;
    static constexpr int kSelectLogbookId = 8204;
    static constexpr int kPlaybackId = 8210;
    // The replay buttons, whose pictures are the bitmaps of the same ids.
    static constexpr int kFirstId = 8211;
    static constexpr int kPreviousId = 8212;
    static constexpr int kNextId = 8213;
    static constexpr int kLastId = 8214;

    // logbook: the active one, which outlives the window. selectCommandId goes to the owner for
    // "Select Logbook...".
    TLogbookDlg(TWindow* parent, TLogBook* logbook, const TFont& font, TWindow* owner, UINT notifyId,
                UINT selectCommandId, TModule* module = nullptr);
    ~TLogbookDlg() override;

    static DialogSpec Template();
    // The template and the four replay pictures.
    static void AddResources(ResourceTable& table);

    void SetupWindow() override;
    void CleanupWindow() override;

    // Refills the rows; the current row stays on its event.
    void FillList();
    void SelectEvent(int n);
    TLogEvent* GetCurrentEvent() const;
    bool IsPlayback() const { return m_playback; }
    TPVLogGrid& Grid() const { return *m_grid; }

    void CmGoTo();
    void CmPlayback();
    void CmFirst();
    void CmPrevious();
    void CmNext();
    void CmLast();
    void CmSelectLogbook();
    void CbnFilterChanged();
    void NmDblClk(NMHDR& header);

    DECLARE_RESPONSE_TABLE(TLogbookDlg);

private:
    void SetPlayback(bool on);
    // The current event shown on the main map: in playback its recorded view, else centred.
    void ShowCurrentEvent();
    void SetPlaybackEvent(TLogEvent* event);

    TLogBook* m_logbook;
    UINT m_selectCommandId;
    bool m_playback = false;
    TFont m_gridFont;
    TPVLogGrid* m_grid; // children of the dialog: go with it
    TComboBox* m_filter;
    std::unique_ptr<TLogbookList> m_list;
    std::array<HBITMAP, 4> m_replayPictures{};
};

class TLogbookDialog : public TPVDialogHost<TLogbookDlg>, public ILogbookWindow {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made. The last argument is
    // the grid's first row, not read: the window opens with no row current.
    TLogbookDialog(TPVLayout* layout, TLogBook* logbook, const TFont& font, TWindow* owner, UINT notifyId,
                   UINT selectCommandId, int initialRow = -1);

    void SelectEvent(int index) override { GetHostedDialog()->SelectEvent(index); }
    void FillList() override { GetHostedDialog()->FillList(); }
};
