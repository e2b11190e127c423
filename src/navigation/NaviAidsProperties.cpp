/*
 * Runs the docked dialog for the logbook periods, the choice and swap of the navigation aids and
 * the position correction of the primary aid. SetupWindow fills the controls from the logbook and
 * the aid list. Choosing a secondary or swapping acts at once, while periods and correction are
 * written only by Apply, when the dialog closes with OK. Corrections exist in three forms:
 * normalised units in the aid, a spin position, and a text in minutes that Apply finally reads.
 * LoadCorrection keeps the loaded units and texts so that an untouched field is written back
 * exactly.
 */
#include "src/navigation/NaviAidsProperties.h"

#include "engine/geo/Angles.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/Edit.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/Static.h"
#include "platform/owl/UpDown.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/FontLoader.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/ShowException.h"
#include "src/framework/ValueTexts.h"
#include "src/log/LogBook.h"
#include "src/log/LogEventType.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/Vessel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// A spin position counts hundredths of a minute from here, so 0 to 12000 stands for -60.00 to
// +60.00 minutes and no negative position is needed.
constexpr int kCorrectionZero = 6000; // spin position of no correction
constexpr int kCorrectionRange = 12000;
constexpr double kMinutesPerUnit = 5.029142e-06; // 10800 / 2^31

int CorrectionPosition(std::int32_t units) {
    // Rounds to hundredths and limits before shifting: 300000 units are 1.5087 minutes, 151
    // hundredths, position 6151.
    const long hundredths = std::lround(units * kMinutesPerUnit * 100.0);
    return static_cast<int>(std::clamp(hundredths, -6000L, 6000L)) + kCorrectionZero;
}

// A decimal number of minutes; text that is no number reads as 0.
// A correction in minutes as typed, within the +-60 minutes the spins reach; a text that is no
// finite number ("nan", "inf") reads as no correction.
double ReadMinutes(const TEdit& edit) {
    char text[33] = "";
    edit.GetText(text, sizeof text);
    // strtod stops at the first character that does not fit, so "1.5 min" reads as 1.5 and an
    // empty text as 0.
    const double minutes = std::strtod(text, nullptr);
    return std::isfinite(minutes) ? std::clamp(minutes, -60.0, 60.0) : 0.0;
}

// A whole number as typed, brought into [low, high] before it is narrowed, so that a huge number
// stays huge ("4294967297" is the top of the range, not 1).
int ReadInteger(const TEdit& edit, long low, long high) {
    char text[33] = "";
    edit.GetText(text, sizeof text);
    return static_cast<int>(ClampedDecimal(text, low, high));
}

} // namespace

TNaviAidsDialog::TNaviAidsDialog(TPVLayout* layout, const TFont&, TWindow* owner, UINT notifyId)
    : TPVDialogHost(layout, kCannotCreateDialogWindow,
                    [&](TWindow* zone) { return new TNaviAidsProperties(zone, owner, notifyId); }) {}

bool LogSensorChanged(HWND owner) {
    // Without a logbook there is nothing to record and that counts as success. A failure is shown
    // to the user and returned as false; the callers here go on with the change regardless.
    if (!g_logBook)
        return true;
    try {
        g_logBook->LogEvent(kLogSensorChanged, nullptr, nullptr);
        return true;
    } catch (...) {
        ShowCaughtException(owner, "Log event", "Cannot log this event");
        return false;
    }
}

DEFINE_RESPONSE_TABLE1(TNaviAidsProperties, TPVDockedDlg)
EV_WM_VSCROLL, EV_CBN_SELCHANGE(SecondaryId, OnSecondaryAidChanged),
    EV_COMMAND(SwapId, OnSwapAids), END_RESPONSE_TABLE;

DialogSpec TNaviAidsProperties::Template() {
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 389, 58);
    // With UDS_SETBUDDYINT the control writes its position into the edit itself, which suits whole
    // minutes. The correction spins go without it, since 6150 must appear as "+1.50"; EvVScroll
    // writes their text.
    const DWORD intSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    const DWORD spin = UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    const DWORD edit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    dialog.items = {
        TemplateItem("BUTTON", "Time periodes", -1, BS_GROUPBOX, 4, 2, 112, 52),
        TemplateItem("STATIC", "Watch:", -1, SS_LEFT, 10, 16, 36, 8),
        TemplateItem("EDIT", "edtWatchTime", WatchId, edit, 48, 14, 30, 12),
        TemplateItem("msctls_updown32", "", WatchSpinId, intSpin, 78, 14, 10, 12),
        TemplateItem("STATIC", "minutes", -1, SS_LEFT, 84, 16, 28, 8),
        TemplateItem("STATIC", "Archivate:", -1, SS_LEFT, 10, 34, 36, 8),
        TemplateItem("EDIT", "edtArchTime", ArchiveId, edit, 48, 32, 30, 12),
        TemplateItem("msctls_updown32", "", ArchiveSpinId, intSpin, 78, 32, 10, 12),
        TemplateItem("STATIC", "minutes", -1, SS_LEFT, 84, 34, 28, 8),
        TemplateItem("BUTTON", "Navigation", -1, BS_GROUPBOX, 120, 2, 160, 52),
        TemplateItem("STATIC", "Primary aid", -1, SS_LEFT, 126, 12, 70, 8),
        TemplateItem("STATIC", "Primary", PrimaryId, SS_LEFT | SS_SUNKEN, 126, 22, 70, 12),
        TemplateItem("STATIC", "Secondary aid", -1, SS_LEFT, 200, 12, 76, 8),
        TemplateItem("COMBOBOX", "cmbSecAid", SecondaryId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 200,
                     22, 76, 60),
        TemplateItem("BUTTON", "Swap aids", SwapId, BS_PUSHBUTTON | WS_TABSTOP, 126, 38, 70, 12),
        TemplateItem("BUTTON", "Delta position", -1, BS_GROUPBOX, 284, 2, 72, 52),
        TemplateItem("STATIC", "Lat:", -1, SS_LEFT, 288, 16, 16, 8),
        TemplateItem("EDIT", "dLat", DLatId, edit, 304, 14, 32, 12),
        TemplateItem("msctls_updown32", "", DLatSpinId, spin, 336, 14, 8, 12),
        TemplateItem("STATIC", "min", -1, SS_LEFT, 345, 16, 10, 8),
        TemplateItem("STATIC", "Lon:", -1, SS_LEFT, 288, 34, 16, 8),
        TemplateItem("EDIT", "dLon", DLonId, edit, 304, 32, 32, 12),
        TemplateItem("msctls_updown32", "", DLonSpinId, spin, 336, 32, 8, 12),
        TemplateItem("STATIC", "min", -1, SS_LEFT, 345, 34, 10, 8),
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 360, 8, 26, 14),
        TemplateItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 360, 32, 26, 14),
    };
    return dialog;
}

// Each spin takes its edit as the buddy, so the edit members must be declared ahead of their
// spins: initialisation follows the declaration order, not this list.
TNaviAidsProperties::TNaviAidsProperties(TWindow* parent, TWindow* owner, UINT notifyId)
    : TPVDockedDlg(parent, kTemplateName, GetSmallFont(), owner, notifyId), m_watch(new TEdit(this, WatchId)),
      m_watchSpin(new TUpDown(this, WatchSpinId, m_watch)), m_archive(new TEdit(this, ArchiveId)),
      m_archiveSpin(new TUpDown(this, ArchiveSpinId, m_archive)), m_primary(new TStatic(this, PrimaryId, 64)),
      m_secondary(new TComboBox(this, SecondaryId)), m_dLat(new TEdit(this, DLatId)),
      m_dLatSpin(new TUpDown(this, DLatSpinId, m_dLat)), m_dLon(new TEdit(this, DLonId)),
      m_dLonSpin(new TUpDown(this, DLonSpinId, m_dLon)) {}

void TNaviAidsProperties::FormatCorrection(int position, char* text, int size) {
    const int hundredths = position - kCorrectionZero;
    // The sign is written apart from the number because -25 hundredths has 0 whole minutes, which
    // alone would lose it: position 5975 gives "-0.25", position 6000 gives "+0.00".
    const unsigned magnitude = static_cast<unsigned>(std::abs(hundredths));
    std::snprintf(text, static_cast<std::size_t>(size), "%c%d.%02u", hundredths < 0 ? '-' : '+',
                  static_cast<int>(magnitude / 100), magnitude % 100);
}

void TNaviAidsProperties::SetupWindow() {
    // The primary aid's name is in its control before the base lays the dialog out, so that the
    // layout makes room for it ("Global Positioning System (GPS)" against the template's word).
    if (const std::string name = PrimaryName(); !name.empty())
        ::SetDlgItemText(GetHandle(), PrimaryId, name.c_str());
    // So are the names a swap may bring into the secondary list, for its field to show them whole.
    NVS::TNaviAid::TList::ForEach([&](NVS::TNaviAid& aid) {
        // These entries serve the layout only; FillSecondaryCombo clears the list and adds the
        // proper ones.
        if (NVS::TNaviSource* source = aid.AsSource()) {
            std::lock_guard guard(source->Locker());
            if (const char* name = NVS::TNaviAidID::TTalkerDescriptor::TList::GetName(source->id.code))
                ::SendDlgItemMessage(GetHandle(), SecondaryId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
    });
    TPVDockedDlg::SetupWindow();
    // The periods belong to the logbook, so without one their fields are switched off and stay
    // unread in Apply.
    if (!g_logBook) {
        for (TWindow* control : {static_cast<TWindow*>(m_watch), static_cast<TWindow*>(m_watchSpin),
                                 static_cast<TWindow*>(m_archive), static_cast<TWindow*>(m_archiveSpin)})
            control->EnableWindow(false);
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", g_logBook->GetWatchPeriod());
        m_watch->SetText(text);
        std::snprintf(text, sizeof text, "%d", g_logBook->GetArchivePeriod());
        m_archive->SetText(text);
        // The range is set ahead of the position, because an up-down control limits a position to
        // its current range.
        m_watchSpin->SetRange(1, 60);
        m_archiveSpin->SetRange(1, 60);
        m_watchSpin->SetPos(g_logBook->GetWatchPeriod());
        m_archiveSpin->SetPos(g_logBook->GetArchivePeriod());
    }
    ShowPrimary();
    FillSecondaryCombo();
    m_dLatSpin->SetRange(0, kCorrectionRange);
    m_dLonSpin->SetRange(0, kCorrectionRange);
    LoadCorrection();
}

std::string TNaviAidsProperties::PrimaryName() {
    NVS::TNaviSource* primary = NVS::PrimaryAid();
    if (primary == nullptr)
        return {};
    std::lock_guard guard(primary->Locker());
    const char* name = NVS::TNaviAidID::TTalkerDescriptor::TList::GetName(primary->id.code);
    return name != nullptr ? name : "";
}

void TNaviAidsProperties::ShowPrimary() {
    if (NVS::PrimaryAid() != nullptr)
        m_primary->SetText(PrimaryName().c_str());
}

void TNaviAidsProperties::SetCorrectionText(TEdit& edit, int position) {
    char text[32];
    FormatCorrection(position, text, sizeof text);
    edit.SetText(text);
}

void TNaviAidsProperties::LoadCorrection() {
    m_loadedCorrection = {0, 0};
    if (NVS::TNaviSource* primary = NVS::PrimaryAid()) {
        std::lock_guard guard(primary->Locker());
        m_loadedCorrection = primary->params.correction;
    }
    const int latPosition = CorrectionPosition(m_loadedCorrection.dlat);
    const int lonPosition = CorrectionPosition(m_loadedCorrection.dlon);
    m_dLatSpin->SetPos(latPosition);
    m_dLonSpin->SetPos(lonPosition);
    SetCorrectionText(*m_dLat, latPosition);
    SetCorrectionText(*m_dLon, lonPosition);
    // Read back from the controls, so that Apply compares like with like. A hundredth of a minute
    // is about 1988 units, so going through the text would shift a correction that nobody touched.
    m_dLat->GetText(m_loadedTexts[0], sizeof m_loadedTexts[0]);
    m_dLon->GetText(m_loadedTexts[1], sizeof m_loadedTexts[1]);
}

void TNaviAidsProperties::FillSecondaryCombo() {
    m_secondary->ClearList();
    // Each entry carries its aid's code as item data, with kNoSecondary for none. The template
    // does not ask for a sorted list, so this entry stays at index 0, the default selection.
    m_secondary->SetItemData(m_secondary->AddString("(none)"), kNoSecondary);
    const NVS::TNaviSource* primary = NVS::PrimaryAid();
    const NVS::TNaviSource* secondary = NVS::SecondaryAid();
    int selected = 0;
    NVS::TNaviAid::TList::ForEach([&](NVS::TNaviAid& aid) {
        NVS::TNaviSource* source = aid.AsSource();
        if (!source || source == primary)
            return;
        std::lock_guard guard(source->Locker());
        const DWORD code = source->id.code;
        // The code limit leaves out the reserved codes from 0x1000001 up, while DRK, 0x4B5244,
        // passes. The aid must also have a good position, course and speed.
        const bool eligible =
            code < 0xFFFFFF && source->params.HasGood(NVS::NP_POSITION | NVS::NP_COURSE | NVS::NP_SPEED);
        // The current secondary stays offered while it is momentarily not eligible: opening the
        // dialog must not change the set-up.
        if (!eligible && source != secondary)
            return;
        const int index = m_secondary->AddString(NVS::TNaviAidID::TTalkerDescriptor::TList::GetName(code));
        m_secondary->SetItemData(index, static_cast<LPARAM>(code));
        if (source == secondary)
            selected = index;
    });
    m_secondary->SetSelIndex(selected);
}

void TNaviAidsProperties::OnSecondaryAidChanged() {
    // A negative index means no selection and is treated as "(none)", the first entry.
    int index = m_secondary->GetSelIndex();
    if (index < 0)
        index = 0;
    const DWORD code = static_cast<DWORD>(m_secondary->GetItemData(index));
    if (code == kNoSecondary)
        NVS::ClearSecondaryAid();
    else
        NVS::SetSecondaryAid(code);
    TVessel::RefreshAll();
}

void TNaviAidsProperties::OnSwapAids() {
    NVS::TNaviSource* primary = NVS::PrimaryAid();
    NVS::TNaviSource* secondary = NVS::SecondaryAid();
    if (!primary || !secondary || primary == secondary)
        return;
    // The event is logged once before the swap and once after it, so the change lies between two
    // entries.
    LogSensorChanged(GetHandle());
    NVS::SwapAids();
    // The correction belongs to the aid, so the fields are loaded anew for the new primary; a
    // typed correction not yet applied is replaced.
    LoadCorrection();
    LogSensorChanged(GetHandle());
    ShowPrimary();
    FillSecondaryCombo();
    TVessel::RefreshAll();
}

LRESULT TNaviAidsProperties::EvCommand(UINT id, HWND control, UINT notifyCode) {
    // Leaving a correction field normalises what was typed and moves the spin to match: "1.5"
    // gives position 6150 and "+1.50", while "70" is limited to 60 and gives 12000 and "+60.00".
    if (notifyCode == EN_KILLFOCUS && (id == DLonId || id == DLatId)) {
        TEdit& edit = id == DLonId ? *m_dLon : *m_dLat;
        const int position = static_cast<int>(std::lround(ReadMinutes(edit) * 100.0)) + kCorrectionZero;
        (id == DLonId ? m_dLonSpin : m_dLatSpin)->SetPos(position);
        SetCorrectionText(edit, position);
    }
    return TPVDockedDlg::EvCommand(id, control, notifyCode);
}

void TNaviAidsProperties::EvVScroll(UINT code, UINT position, HWND control) {
    // An up-down control reports each new position with SB_THUMBPOSITION; the SB_ENDSCROLL that
    // follows has nothing to write.
    if (code != SB_THUMBPOSITION)
        return;
    for (auto [spin, edit] : {std::pair{m_dLatSpin, m_dLat}, std::pair{m_dLonSpin, m_dLon}}) {
        if (spin->GetHandle() != control)
            continue;
        SetCorrectionText(*edit, static_cast<int>(position));
        edit->SetSelection(0, -1);
    }
}

void TNaviAidsProperties::Destroy(int result) {
    // Has to come before the base call, as Apply reads the texts of the edit controls. Any other
    // result drops the periods and the correction, but not a secondary or swap already made.
    if (result == kResultOk && GetHandle())
        Apply();
    TPVDockedDlg::Destroy(result);
}

void TNaviAidsProperties::Apply() {
    if (g_logBook) {
        // If the first call throws, the second is not reached; the user is told and the correction
        // below is still applied.
        try {
            g_logBook->SetWatchPeriod(ReadInteger(*m_watch, 1, 60));
            g_logBook->SetArchivePeriod(ReadInteger(*m_archive, 1, 24));
        } catch (...) {
            ShowCaughtException(GetHandle(), "Logbook", "Cannot set the logbook's periods");
        }
    }
    NVS::TNaviSource* primary = NVS::PrimaryAid();
    if (!primary)
        return;
    auto component = [&](const TEdit& edit, int which, std::int32_t loaded) {
        char text[32] = "";
        edit.GetText(text, sizeof text);
        if (std::strcmp(text, m_loadedTexts[which]) == 0)
            return loaded;
        // The text is read and limited again here, because Enter can close the dialog without the
        // field losing the focus.
        return min2nrm(ReadMinutes(edit));
    };
    // Longitude comes first in the initialiser, but its loaded text has index 1.
    NVS::TGeoDelta correction{component(*m_dLon, 1, m_loadedCorrection.dlon),
                              component(*m_dLat, 0, m_loadedCorrection.dlat)};
    {
        std::lock_guard guard(primary->Locker());
        if (primary->params.correction == correction)
            return;
    }
    // The aid's lock is not held while logging, so the sensor side need not wait for the logbook
    // or for an error shown to the user.
    LogSensorChanged(GetHandle());
    {
        std::lock_guard guard(primary->Locker());
        primary->params.correction = correction;
    }
    // Publishes at once, so the new correction does not wait for the next sensor record.
    NVS::PublishSource(primary);
    LogSensorChanged(GetHandle());
}
