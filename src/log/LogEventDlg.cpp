/*
 * Lets the user set the type and remark of a logbook event, with the event shown as a row in a
 * grid. The constructor makes the control objects for the items that Template describes,
 * SetupWindow fills them from the event, and CmOk writes the choice back. All of this works on the
 * caller's event through its pointer, which must stay valid until then.
 */
#include "src/log/LogEventDlg.h"

#include "platform/owl/ComboBox.h"
#include "platform/owl/Edit.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/windows.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/log/PVLogGrid.h"

#include <vector>

// Only OK is handled here; other commands go on to the response table of TPVDockedDlg.
DEFINE_RESPONSE_TABLE1(TLogEventDlg, TPVDockedDlg)
EV_COMMAND(IDOK, CmOk),
END_RESPONSE_TABLE;

TLogEventDlg::TLogEventDlg(TWindow* parent, TLogEvent* event, HFONT font, TWindow* owner, UINT notifyId,
                           TModule* module)
    : TPVDockedDlg(parent, kResourceId, font, owner, notifyId, module), m_event(event),
      m_gridFont(font ? std::make_unique<TFont>(font) : nullptr), m_type(new TComboBox(this, kTypeId, 0, module)), m_remark(new TEdit(this, kRemarkId, kRemarkLimit, module)),
      m_grid(new TPVLogGrid(m_gridFont.get(), this, kGridId, LogGridColumns::EventDialog, 0, module)) {}

// The control numbers must match those given to the control objects in the constructor. The remark
// ends at 136 + 256 = 392, level with the grid's right edge at 4 + 388, and the buttons start at
// 400.
DialogSpec TLogEventDlg::Template() {
    DialogSpec dialog;
    dialog.style = WS_CHILD | WS_VISIBLE | WS_BORDER | DS_SETFONT;
    dialog.cx = 460; // the width of the layout's bottom zones on the bridge display
    dialog.cy = 62;
    dialog.pointSize = 9;
    dialog.faceName = "Fixedsys";
    dialog.items = {
        TemplateItem("COMBOBOX", "", kTypeId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 4, 90, 80),
        TemplateItem("STATIC", "Remark:", -1, SS_LEFT, 100, 6, 34, 9),
        TemplateItem("EDIT", "", kRemarkId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 136, 4, 256, 12),
        TemplateItem(WC_LISTVIEW, "", kGridId, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER, 4, 20, 388,
                     38),
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 400, 4, 56, 14),
        TemplateItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 400, 22, 56, 14),
    };
    return dialog;
}

void TLogEventDlg::SetupWindow() {
    // The base goes first because the controls need their windows before they can be filled.
    TPVDockedDlg::SetupWindow();
    // Types are added in code order to an unsorted list, so an entry's index is its type code;
    // CmOk relies on that.
    for (int code = 0; code < kTypeChoices; ++code)
        m_type->AddString(LogEventType(code)->name.c_str());
    // The event's own type is chosen when it is one of these: the desktop's "Log event" makes an
    // "Event", which OK at once must not log as a "Watch".
    const int own = m_event && m_event->type >= 0 && m_event->type < kTypeChoices ? m_event->type : 0;
    if (m_type->GetCount() > 0)
        m_type->SetSelIndex(own);
    if (m_event) {
        m_remark->SetText(m_event->remark.c_str());
        m_grid->SetupColumns();
        m_grid->AddEvent(m_event, 0);
    }
}

void TLogEventDlg::CmOk() {
    SetResult(kResultOk);
    const int type = m_type->GetSelIndex();
    if (type < 0 || !m_event)
        return;
    m_event->type = type;
    // The buffer has the size of the edit control's limit, and GetText is told that size.
    std::vector<char> remark(kRemarkLimit, '\0');
    if (m_remark->GetText(remark.data(), kRemarkLimit) > 0)
        m_event->remark = remark.data();
    // Called last, so the event already holds the new type and remark when the base acts on the
    // OK.
    TPVDockedDlg::CmOk();
}

// The lambda captures by reference, so it may run only during this constructor, while the
// parameters still exist.
TLogEventDialog::TLogEventDialog(TPVLayout* layout, TLogEvent* event, HFONT font, TWindow* owner, UINT notifyId)
    : TPVDialogHost(layout, kCannotCreateDialogWindow,
                    [&](TWindow* zone) { return new TLogEventDlg(zone, event, font, owner, notifyId); }) {}
