// TLogEventDlg: the docked dialog of a new logbook event before it is added to the running log:
// its type among the four a mariner logs by hand, a remark of up to 127 characters, and one row
// of what was recorded when it opened (time, position, speeds and sources). OK writes the type
// and the remark into the event and tells the owner; Cancel tells the owner too, and the event is
// not added. TLogEventDialog docks it in the desktop's layout.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"

#include <memory>

class TComboBox;
class TEdit;
class TLogEvent;
class TPVLayout;
class TPVLogGrid;

class TLogEventDlg : public TPVDockedDlg {
public:
    static constexpr int kResourceId = 8100;
    static constexpr int kGridId = 8101;
    static constexpr int kRemarkId = 8102;
    static constexpr int kTypeId = 8103;
    // The types offered: "Watch", "Event", "Fixed point", "Man over board".
    static constexpr int kTypeChoices = 4;
    // The remark edit's limit, the terminating zero included.
    static constexpr int kRemarkLimit = 128;

    // event: owned by the caller, who adds it on the notification unless the result is Cancel.
    TLogEventDlg(TWindow* parent, TLogEvent* event, HFONT font, TWindow* owner, UINT notifyId,
                 TModule* module = nullptr);

    static DialogSpec Template();

    void SetupWindow() override;
    // Without a type chosen nothing happens and the dialog stays.
    void CmOk();

    TLogEvent* GetEvent() const { return m_event; }

    DECLARE_RESPONSE_TABLE(TLogEventDlg);

private:
    TLogEvent* m_event;
    std::unique_ptr<TFont> m_gridFont; // the dialog's font, measuring the grid's columns
    TComboBox* m_type;  // children of the dialog: go with it
    TEdit* m_remark;
    TPVLogGrid* m_grid;
};

class TLogEventDialog : public TPVDialogHost<TLogEventDlg> {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made.
    TLogEventDialog(TPVLayout* layout, TLogEvent* event, HFONT font, TWindow* owner, UINT notifyId);
};
