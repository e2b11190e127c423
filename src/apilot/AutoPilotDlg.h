// The autopilot dialog: edits the settings of the one autopilot (g_autoPilot), saves them to
// NMEA.INI and starts or stops its sentence output. It docks at the bottom of the desktop in its
// host TAutoPilotDialog; the desktop's "Autopilot" toggle creates the host with notification id
// 1016 and deletes it when the dialog tells its owner that it ended (DialogHost.h).
//
// The dialog applies (start, save, OK) only the fields whose text or selection the user changed,
// each brought into its range; a setting nobody touched keeps its value, even one outside the
// field's range. Cancel and closing apply nothing. Settings outlast the program only through
// "Save configuration".
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"

#include <cstdint>
#include <map>
#include <string>

class TAutoPilot;
class TButton;
class TComboBox;
class TEdit;

class TAutoPilotDlg : public TPVDockedDlg {
public:
    static constexpr int kTemplateId = 9100;
    enum : int {
        ApbPeriodId = 9101,
        PreTurnAlarmId = 9103,
        StarBoardId = 9105,
        LeftBoardId = 9107,
        StartId = 9109,
        PortId = 9110,
        RateId = 9111,
        ShipConstantId = 9112,
        SaveId = 9114,
    };
    // The ports offered, "COM1" to "COM32", and the rates, in list order.
    static constexpr int kPortCount = 32;
    static constexpr std::uint32_t kRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000};
    // Edits hold, and are read up to, ten characters.
    static constexpr int kFieldChars = 10;

    // The template of the docked dialog (a child window).
    static DialogSpec Template();

    // Throws when there is no autopilot to edit (before start-up or after shut-down).
    TAutoPilotDlg(TWindow* parent, const TFont& font, TWindow* owner, UINT notifyId);

    void SetupWindow() override;
    // With result 1 (OK) the fields are applied before the window goes.
    void Destroy(int retVal = 0) override;

    // Reads every changed field, brings it into its range and hands it to the autopilot.
    void Apply();

    void CmStartStop();
    void CmSave();

    DECLARE_RESPONSE_TABLE(TAutoPilotDlg);

private:
    void ShowOutput(bool running);
    void FillPorts();
    void FillRates();
    void EnablePresentOnly(bool present);
    // Writes a setting's text into its edit and keeps it as shown.
    void Show(TEdit* edit, const char* text);
    // The edit's text when it differs from what set-up showed, else null.
    const char* ChangedText(TEdit* edit, char (&text)[kFieldChars + 1]) const;
    // Message boxes stand over the owner window, or over the dialog without one.
    HWND BoxOwner() const;

    TAutoPilot& m_pilot;
    TEdit* m_apbPeriod;
    TEdit* m_preTurnAlarm;
    TEdit* m_starBoard;
    TEdit* m_leftBoard;
    TEdit* m_shipConstant;
    TComboBox* m_ports;
    TComboBox* m_rates;
    TButton* m_start;
    std::map<const TEdit*, std::string> m_shownTexts;
    int m_shownPort = -1;
    int m_shownRate = -1;
};

// The dialog's docked host: throws "Unable to create dialog window" when the dialog cannot be
// made.
class TAutoPilotDialog : public TPVDialogHost<TAutoPilotDlg> {
public:
    TAutoPilotDialog(TPVLayout* layout, const TFont& font, TWindow* owner, UINT notifyId);
};
