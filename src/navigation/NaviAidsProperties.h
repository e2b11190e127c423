// TNaviAidsProperties: the docked dialog of the navigation aids: the logbook's watch and archive
// periods, the primary aid, the choice of the secondary aid, the swap of the two, and a manual
// position correction of the primary aid. Every change of the sensor set-up is bracketed in the
// running logbook by two "Sensor changed" events, between which the logbook draws the track as a
// sensor change.
//
// Opening the dialog changes nothing: the current secondary aid stays listed and selected even
// while it is momentarily not eligible, until the user chooses another.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"
#include "src/navigation/NaviParams.h"

#include <string>

class TComboBox;
class TEdit;
class TStatic;
class TUpDown;

class TNaviAidsProperties : public TPVDockedDlg {
public:
    static constexpr const char* kTemplateName = "NaviAidsProperties";
    enum : int {
        WatchId = 102,
        WatchSpinId = 103,
        ArchiveId = 104,
        ArchiveSpinId = 105,
        PrimaryId = 202,
        SecondaryId = 203,
        SwapId = 204,
        DLonId = 205,
        DLonSpinId = 206,
        DLatId = 207,
        DLatSpinId = 208,
    };
    // The item data of "(none)" in the secondary list.
    static constexpr DWORD kNoSecondary = 0x1000003;
    static DialogSpec Template();

    // `owner` null: the dialog ends as any dialog does. The small application font.
    TNaviAidsProperties(TWindow* parent, TWindow* owner, UINT notifyId);

    void SetupWindow() override;
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;
    void Destroy(int result = 0) override;

    void FillSecondaryCombo();
    void OnSecondaryAidChanged();
    void OnSwapAids();
    void EvVScroll(UINT code, UINT position, HWND control);

    // The correction spins' text of a position (hundredths of a minute + 6000): "%c%d.%02u".
    static void FormatCorrection(int position, char* text, int size);

    DECLARE_RESPONSE_TABLE(TNaviAidsProperties);

private:
    void ShowPrimary();
    // The primary aid's talker name, empty without a primary aid.
    static std::string PrimaryName();
    // The primary's correction into the two spins and edits; (0, 0) without a primary.
    void LoadCorrection();
    void SetCorrectionText(TEdit& edit, int position);
    // Applies what the dialog shows (OK).
    void Apply();

    TEdit* m_watch;
    TUpDown* m_watchSpin;
    TEdit* m_archive;
    TUpDown* m_archiveSpin;
    TStatic* m_primary;
    TComboBox* m_secondary;
    TEdit* m_dLat;
    TUpDown* m_dLatSpin;
    TEdit* m_dLon;
    TUpDown* m_dLonSpin;
    // The correction as loaded, with the texts that showed it: an edit left as it was keeps
    // the component exactly (the text holds only hundredths of a minute).
    NVS::TGeoDelta m_loadedCorrection{};
    char m_loadedTexts[2][32] = {};
};

// The aids dialog docked at the bottom of the desktop in a plain dialog zone. The dialog keeps the
// small application font whatever font the desktop's toggle passes.
class TNaviAidsDialog : public TPVDialogHost<TNaviAidsProperties> {
public:
    TNaviAidsDialog(TPVLayout* layout, const TFont& font, TWindow* owner, UINT notifyId);
};

// Logs a "Sensor changed" event in the current logbook, if any; a failure is shown in a box
// titled "Log event". False when the event could not be logged.
bool LogSensorChanged(HWND owner);
