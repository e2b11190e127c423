/*
 * Lets the user view and change the own vessel's settings. OnProperties runs the dialog modally;
 * SetupWindow fills the controls from the vessel and the primary aid, OnPastTrack keeps the
 * interval list in step with the check box, and CanClose writes the choices back to the vessel.
 * Template builds the layout in code, and its control ids must match those the constructor wraps.
 */
#include "src/navigation/VesselPropertiesDlg.h"

#include "platform/owl/CheckBox.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/Static.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/FontLoader.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/navigation/NaviAid.h"

#include <mutex>

DEFINE_RESPONSE_TABLE1(TVessel::TUI, TPvUIObj)
EV_COMMAND(kPropertiesCommand, OnProperties), END_RESPONSE_TABLE;

TVessel::TUI::TUI(TVessel* vessel, TWindow* handler, const POINT* picked)
    : TPvUIObj(0, "Own vessel", handler), Vessel(vessel) {
    if (picked)
        Picked = *picked;
}

void TVessel::TUI::OnProperties() {
    if (!Vessel)
        return;
    // Both coordinates at -1 mean that no point was picked, and the dialog then gets null.
    TPropertiesDlg dialog(Vessel, GetSmallFont(), Picked.x == -1 && Picked.y == -1 ? nullptr : &Picked);
    dialog.Execute();
}

DEFINE_RESPONSE_TABLE1(TVessel::TPropertiesDlg, TDialogCorrectFont)
EV_COMMAND(PastTrackId, OnPastTrack), END_RESPONSE_TABLE;

DialogSpec TVessel::TPropertiesDlg::Template() {
    DialogSpec dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    dialog.cx = 101;
    dialog.cy = 66;
    dialog.caption = "Own vessel";
    dialog.pointSize = 8;
    dialog.faceName = "Fixedsys";
    // Items with id -1 are never looked up. The combo box's height of 80 includes its dropped-down
    // list, which is why it exceeds the dialog's own 66.
    dialog.items = {
        TemplateItem("BUTTON", "Positioning aid", -1, BS_GROUPBOX, 3, 2, 95, 20),
        TemplateItem("STATIC", "Source", SourceId, SS_CENTER | SS_SUNKEN, 7, 10, 87, 9),
        TemplateItem("BUTTON", "Past track", -1, BS_GROUPBOX, 3, 23, 95, 25),
        TemplateItem("BUTTON", "On", PastTrackId, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 32, 22, 10),
        TemplateItem("STATIC", "Interval", -1, SS_LEFT, 32, 33, 30, 8),
        TemplateItem("COMBOBOX", "Interval", IntervalId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 64, 31,
                     30, 80),
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 51, 40, 12),
        TemplateItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 54, 51, 40, 12),
    };
    return dialog;
}

// The control objects are children of this dialog, and OWL deletes them with their parent; the raw
// pointers must not be deleted here.
TVessel::TPropertiesDlg::TPropertiesDlg(TVessel* vessel, HFONT font, const POINT* picked)
    : TDialogCorrectFont(vessel->Window(), kTemplateName, font), m_vessel(vessel), m_picked(picked),
      m_source(new TStatic(this, SourceId)), m_pastTrack(new TCheckBox(this, PastTrackId)),
      m_interval(new TComboBox(this, IntervalId)) {}

void TVessel::TPropertiesDlg::SetupWindow() {
    // The base call comes first because it ties the control objects to their windows, which the
    // calls below need.
    TDialogCorrectFont::SetupWindow();
    if (TECSDesktop* desktop = TECSDesktop::Current())
        desktop->PlaceDialog(this);
    const char* source = "UNKNOWN";
    if (NVS::TNaviSource* primary = NVS::PrimaryAid()) {
        // The lock covers reading the code and looking up its name; without a primary aid the text
        // stays UNKNOWN.
        std::lock_guard guard(primary->Locker());
        source = NVS::TNaviAidID::TTalkerDescriptor::TList::GetName(primary->id.code);
    }
    m_source->SetText(source);
    m_pastTrack->SetCheck(m_vessel->TrackShown() ? TCheckBox::BF_CHECKED : TCheckBox::BF_UNCHECKED);
    // The list box style has no sorting, so an entry's position equals its index in
    // kTrackIntervals, the number exchanged with the vessel.
    for (const TTrackInterval& interval : kTrackIntervals)
        m_interval->AddString(interval.label);
    m_interval->SetSelIndex(m_vessel->IntervalIndex());
    m_interval->EnableWindow(m_vessel->TrackShown());
}

void TVessel::TPropertiesDlg::OnPastTrack() {
    // The check box toggles itself, so its new state is just read here.
    m_interval->EnableWindow(m_pastTrack->GetCheck() == TCheckBox::BF_CHECKED);
}

bool TVessel::TPropertiesDlg::CanClose() {
    // A close refused by the base leaves the vessel untouched.
    if (!TDialogCorrectFont::CanClose())
        return false;
    const int selected = m_interval->GetSelIndex();
    // No selection reads as a negative index and falls back to the first interval. The interval is
    // stored even with the track off, and before ShowTrack, so a track switched on finds it
    // already set.
    m_vessel->SetIntervalIndex(selected < 0 ? 0 : selected);
    m_vessel->ShowTrack(m_pastTrack->GetCheck() == TCheckBox::BF_CHECKED);
    return true;
}
