/*
 * Builds the desktop's configuration dialog, fills it from the current palette and the shared
 * sector settings, and stores the choices when it ends with any result but Cancel. The host class
 * only places the dialog in a zone of the layout; the inner dialog holds the controls. SetupWindow
 * loads them, Destroy decides, and Apply writes back while the controls still have their windows,
 * so nothing typed takes effect earlier. A changed safety sectors switch also moves the sectors
 * window into or out of the controls zone.
 */
#include "src/DesktopPropertiesDlg.h"

#include "platform/owl/CheckBox.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/Edit.h"
#include "platform/owl/UpDown.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/DesktopCaption.h"
#include "src/SectorSettings.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/ShowException.h"
#include "src/framework/ValueTexts.h"
#include "src/safety/SectorsWindow.h"

#include <cstdio>

namespace {

constexpr int kSectorsWindowOrder = 10;

// Minutes as typed, kept within the settings' range; empty or not a number is the least.
int ReadMinutes(const TEdit& edit) {
    char text[33] = "";
    edit.GetText(text, sizeof text);
    // The spin's range holds only for its arrows; a number typed into the edit can lie outside it,
    // so the limits are applied again here.
    return static_cast<int>(ClampedDecimal(text, TSectorSettings::kMinMinutes, TSectorSettings::kMaxMinutes));
}

// The number goes into the edit as text and the spin gets only its range. The range matters: a
// Win32 up-down control left at its default counts down on the up arrow.
void ShowMinutes(TEdit& edit, TUpDown& spin, int minutes) {
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", minutes);
    edit.SetText(text);
    spin.SetRange(TSectorSettings::kMinMinutes, TSectorSettings::kMaxMinutes);
}

} // namespace

// The zone becomes the dialog's parent, while the owner is the window that gets the notification.
// The maker captures the parameters by reference, so it may run only while this constructor does.
TECSDesktop::TPropertiesDlg::TPropertiesDlg(TECSDesktop* desktop, const TFont& font, TWindow* owner,
                                            UINT notifyId)
    : TPVDialogHost(desktop->GetLayout(), kCannotCreateDialogWindow,
                    [&](TWindow* zone) { return new TZoneDlg(desktop, zone, font, owner, notifyId); }) {}

TECSDesktop::TPropertiesDlg::TZoneDlg* TECSDesktop::TPropertiesDlg::GetDialog() const {
    // The cast holds because the maker above creates nothing but a TZoneDlg; a null pointer stays
    // null.
    return static_cast<TZoneDlg*>(GetHostedDialog());
}

DialogSpec TECSDesktop::TPropertiesDlg::TZoneDlg::Template() {
    // Positions are in dialog units. The antigrounding group spans 84 to 204, the safety group 210
    // to 330 and the buttons 340 to 384 of the 390, so widening a group means moving everything to
    // its right.
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 390, 60);
    const DWORD edit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // UDS_SETBUDDYINT makes the arrows write into the edit, so Apply has only the edits to read.
    // Without UDS_AUTOBUDDY the pairing comes from the constructor, not from the order of the
    // items.
    const DWORD spin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    dialog.items = {
        TemplateItem("STATIC", "Palettes:", -1, SS_LEFT, 6, 6, 70, 8),
        TemplateItem("COMBOBOX", "Palettes", PaletteId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 16, 70,
                     60),
        TemplateItem("BUTTON", "Antigrounding alarm", -1, BS_GROUPBOX, 84, 2, 120, 54),
        TemplateItem("BUTTON", "Task switched on", AntigroundingId, check, 90, 14, 100, 10),
        TemplateItem("STATIC", "Prognose:", -1, SS_LEFT, 90, 34, 36, 8),
        TemplateItem("EDIT", "", AntigroundingMinutesId, edit, 128, 32, 30, 12),
        TemplateItem("msctls_updown32", "", AntigroundingSpinId, spin, 158, 32, 10, 12),
        TemplateItem("STATIC", "min", -1, SS_LEFT, 172, 34, 20, 8),
        TemplateItem("BUTTON", "Safety sectors", -1, BS_GROUPBOX, 210, 2, 120, 54),
        TemplateItem("BUTTON", "Show", SafetyId, check, 216, 14, 100, 10),
        TemplateItem("STATIC", "Prognose:", -1, SS_LEFT, 216, 34, 36, 8),
        TemplateItem("EDIT", "", SafetyMinutesId, edit, 254, 32, 30, 12),
        TemplateItem("msctls_updown32", "", SafetySpinId, spin, 284, 32, 10, 12),
        TemplateItem("STATIC", "min", -1, SS_LEFT, 298, 34, 20, 8),
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 340, 8, 44, 14),
        TemplateItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 340, 32, 44, 14),
    };
    return dialog;
}

// Each spin is given its edit's pointer, so the edit must be declared before its spin in the
// class: members are initialised in the order of declaration, not of this list.
TECSDesktop::TPropertiesDlg::TZoneDlg::TZoneDlg(TECSDesktop* desktop, TWindow* parent, const TFont& font,
                                                TWindow* owner, UINT notifyId)
    : TPVDockedDlg(parent, kResourceId, font, owner, notifyId), m_desktop(desktop),
      m_palette(new TComboBox(this, PaletteId)), m_antigrounding(new TCheckBox(this, AntigroundingId)),
      m_antigroundingMinutes(new TEdit(this, AntigroundingMinutesId)),
      m_antigroundingSpin(new TUpDown(this, AntigroundingSpinId, m_antigroundingMinutes)),
      m_safety(new TCheckBox(this, SafetyId)), m_safetyMinutes(new TEdit(this, SafetyMinutesId)),
      m_safetySpin(new TUpDown(this, SafetySpinId, m_safetyMinutes)) {}

void TECSDesktop::TPropertiesDlg::TZoneDlg::SetupWindow() {
    TPVDockedDlg::SetupWindow();
    // The combo box has no CBS_SORT, so a name's place in the list is its palette index; sorting
    // it would break both the selection here and the choice in Apply.
    for (const char* name : kPaletteNames)
        m_palette->AddString(name);
    m_palette->SetSelIndex(m_desktop->GetPaletteIndex());
    const TSectorSettings& settings = SectorSettings();
    m_antigrounding->SetCheck(settings.antigroundingOn ? TCheckBox::BF_CHECKED : TCheckBox::BF_UNCHECKED);
    ShowMinutes(*m_antigroundingMinutes, *m_antigroundingSpin, settings.antigroundingMinutes);
    m_safety->SetCheck(settings.safetySectorsShown ? TCheckBox::BF_CHECKED : TCheckBox::BF_UNCHECKED);
    ShowMinutes(*m_safetyMinutes, *m_safetySpin, settings.safetyMinutes);
}

void TECSDesktop::TPropertiesDlg::TZoneDlg::Destroy(int result) {
    // Without a window the controls cannot be read, so the flags and settings stay as they are.
    // The default result 0 counts as OK and applies too.
    if (GetHandle() != nullptr) {
        m_cancelled = result == kResultCancel;
        m_ok = !m_cancelled;
        if (m_ok)
            Apply();
    }
    TPVDockedDlg::Destroy(result);
}

void TECSDesktop::TPropertiesDlg::TZoneDlg::Apply() {
    const int palette = m_palette->GetSelIndex();
    // A negative index means that nothing is selected, and the palette is left alone.
    if (palette >= 0)
        m_desktop->ChoosePalette(palette);
    // This is the shared object that the desktop's FeedSectorThreads reads on its next run, so the
    // new values need no further call.
    TSectorSettings& settings = SectorSettings();
    settings.antigroundingOn = m_antigrounding->GetCheck() == TCheckBox::BF_CHECKED;
    settings.antigroundingMinutes = ReadMinutes(*m_antigroundingMinutes);
    const bool shown = m_safety->GetCheck() == TCheckBox::BF_CHECKED;
    // Compared before the setting is overwritten below, so that an unchanged switch does not add
    // or remove the window a second time.
    if (g_sectorsWindow != nullptr && shown != settings.safetySectorsShown) {
        TPVControlsZone* zone = m_desktop->GetControlsZone();
        if (shown) {
            if (zone != nullptr)
                zone->AddControl(g_sectorsWindow, 0, kSectorsWindowOrder);
            g_sectorsWindow->Show(SW_SHOW);
        } else {
            if (zone != nullptr)
                zone->RemoveControl(g_sectorsWindow);
            g_sectorsWindow->Show(SW_HIDE);
        }
    }
    // Stored even without a sectors window; FeedSectorThreads then treats the sectors as not
    // shown.
    settings.safetySectorsShown = shown;
    settings.safetyMinutes = ReadMinutes(*m_safetyMinutes);
}

// The caption bar owns the dialog: without it nothing would close it.
void TECSDesktop::ToggleConfiguration() {
    // An open dialog can still be closed when the caption is gone; only opening needs it.
    if (m_configuration == nullptr && m_caption == nullptr)
        return;
    try {
        OpenOrCloseWith(m_configuration, [&] {
            return new TPropertiesDlg(this, GetDialogFont(), m_caption, TCaption::kConfigurationCommand);
        });
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", kCannotCreateDialogWindow);
    }
}
