/*
 * Shows the autopilot's settings in a docked dialog and carries the user's edits back to the one
 * TAutoPilot. SetupWindow fills the controls and remembers what each one showed; Apply compares
 * against that and passes on only what differs, held to its range. Starting, saving and closing
 * with Ok all go through Apply, while closing with another result applies nothing. The autopilot
 * must exist before the dialog is built and must outlive it, because the dialog keeps a reference.
 */
#include "src/apilot/AutoPilotDlg.h"

#include "platform/owl/Button.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/Edit.h"
#include "platform/win32/dialogs/MessageBox.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/windows.h"
#include "src/apilot/AutoPilot.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/ValueTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <strings.h>

namespace {
constexpr const char* kStartText = "Start autopilot";
constexpr const char* kStopText = "Stop autopilot";

// The turning circle radii in 0.1 NM. A radius of 0 is as unusable as a negative one: the
// autopilot refuses to start the program with it.
constexpr double kRadiusFallback = 1.0;
// In 0.1 NM, thus 100 NM.
constexpr double kRadiusMax = 1000.0;

// Throws instead of returning null, so the dialog's constructor fails when there is no autopilot
// to edit.
TAutoPilot& TheAutoPilot() {
    if (g_autoPilot == nullptr)
        throw kUnableToCreateDialogWindow;
    return *g_autoPilot;
}

// The callers' low bounds are all positive, so a value held to its range survives the cast to
// unsigned.
std::uint32_t ClampedInteger(const char* text, long low, long high) {
    return static_cast<std::uint32_t>(ClampedDecimal(text, low, high));
}

// A decimal number: "1e3" and "2.5" are, "nan", "inf" and "0x10" are not (0, and 0 of "0x10").
double DecimalNumber(const char* text) {
    char digits[TAutoPilotDlg::kFieldChars + 1] = {};
    while (*text == ' ' || *text == '\t')
        ++text;
    // Only the leading run of decimal characters reaches strtod, so it cannot see the letters of
    // "nan" or the x of a hexadecimal number.
    const std::size_t length = std::strspn(text, "+-0123456789.eE");
    // At most one byte less than the buffer is copied, and the zero fill then ends the text.
    std::memcpy(digits, text, std::min(length, sizeof digits - 1));
    return std::strtod(digits, nullptr); // overflow: plus or minus infinity, clamped below
}

double ClampedRadius(const char* text) {
    const double radius = DecimalNumber(text);
    // Tested before the upper limit, so minus infinity and text without a number get the fallback
    // as well. "-3" gives 1.0, "2500" gives 1000, and so does "1e999" by way of infinity.
    if (radius <= 0.0)
        return kRadiusFallback;
    return std::min(radius, kRadiusMax);
}

// Whether the serial device opens for writing now; it is closed again at once.
bool PortOpens(const char* name) {
    // Opened without sharing, so a port that another program holds counts as not available.
    HANDLE port = CreateFile(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(port);
    return true;
}

} // namespace

DEFINE_RESPONSE_TABLE1(TAutoPilotDlg, TPVDockedDlg)
EV_COMMAND(TAutoPilotDlg::StartId, CmStartStop), EV_COMMAND(TAutoPilotDlg::SaveId, CmSave), END_RESPONSE_TABLE;

DialogSpec TAutoPilotDlg::Template() {
    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
    // 436 units wide, the buttons in a row under the groups: in the desktop's large font a wider
    // dialog runs under the controls zone at 1280 x 1024, where its buttons cannot be pressed.
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 436, 78);
    // The right-hand group and the Cancel button both end at 432 (278 + 154 and 364 + 68), leaving
    // 4 units of margin. The heights of 120 and 100 given to the combo boxes include their
    // dropped-down lists.
    dialog.items = {
        TemplateItem("BUTTON", " Time periodes ", -1, BS_GROUPBOX, 4, 2, 120, 56),
        TemplateItem("STATIC", "Send message", -1, SS_LEFT, 10, 17, 52, 8),
        TemplateItem("EDIT", "", ApbPeriodId, kEdit, 64, 15, 20, 12),
        TemplateItem("STATIC", "seconds", -1, SS_LEFT, 88, 17, 34, 8),
        TemplateItem("STATIC", "Pre-turn alarm ", -1, SS_LEFT, 10, 37, 52, 8),
        TemplateItem("EDIT", "", PreTurnAlarmId, kEdit, 64, 35, 20, 12),
        TemplateItem("STATIC", "seconds", -1, SS_LEFT, 88, 37, 34, 8),

        TemplateItem("BUTTON", " Turning circles ", -1, BS_GROUPBOX, 128, 2, 146, 56),
        TemplateItem("STATIC", "Starboard", -1, SS_LEFT, 134, 13, 68, 8),
        TemplateItem("EDIT", "", StarBoardId, kEdit, 202, 11, 32, 12),
        TemplateItem("STATIC", "0.1 NM", -1, SS_LEFT, 238, 13, 34, 8),
        TemplateItem("STATIC", "Left board", -1, SS_LEFT, 134, 27, 68, 8),
        TemplateItem("EDIT", "", LeftBoardId, kEdit, 202, 25, 32, 12),
        TemplateItem("STATIC", "0.1 NM", -1, SS_LEFT, 238, 27, 34, 8),
        TemplateItem("STATIC", "Ship time constant", -1, SS_LEFT, 134, 43, 68, 8),
        TemplateItem("EDIT", "", ShipConstantId, kEdit, 202, 41, 32, 12),
        TemplateItem("STATIC", "seconds", -1, SS_LEFT, 238, 43, 34, 8),

        TemplateItem("BUTTON", " General ", -1, BS_GROUPBOX, 278, 2, 154, 56),
        TemplateItem("STATIC", "Use communication port", -1, SS_LEFT, 284, 17, 88, 8),
        TemplateItem("COMBOBOX", "", PortId, kList, 374, 15, 36, 120),
        TemplateItem("STATIC", "COM speed", -1, SS_LEFT, 284, 37, 88, 8),
        TemplateItem("COMBOBOX", "", RateId, kList, 374, 35, 36, 100),
        TemplateItem("STATIC", "baud", -1, SS_LEFT, 412, 37, 18, 8),

        TemplateItem("BUTTON", kStartText, StartId, kButton, 148, 62, 68, 12),
        TemplateItem("BUTTON", "Save configuration", SaveId, kButton, 220, 62, 68, 12),
        TemplateItem("BUTTON", "Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 292, 62, 68, 12),
        TemplateItem("BUTTON", "Cancel", IDCANCEL, kButton, 364, 62, 68, 12),
    };
    return dialog;
}

// The controls are children of this window, and in OWL a parent deletes its children, so plain
// pointers are enough. The text limits count the terminator, hence the one added to kFieldChars.
TAutoPilotDlg::TAutoPilotDlg(TWindow* parent, const TFont& font, TWindow* owner, UINT notifyId)
    : TPVDockedDlg(parent, kTemplateId, font, owner, notifyId), m_pilot(TheAutoPilot()),
      m_apbPeriod(new TEdit(this, ApbPeriodId, kFieldChars + 1)),
      m_preTurnAlarm(new TEdit(this, PreTurnAlarmId, kFieldChars + 1)),
      m_starBoard(new TEdit(this, StarBoardId, kFieldChars + 1)),
      m_leftBoard(new TEdit(this, LeftBoardId, kFieldChars + 1)),
      m_shipConstant(new TEdit(this, ShipConstantId, kFieldChars + 1)), m_ports(new TComboBox(this, PortId)),
      m_rates(new TComboBox(this, RateId)), m_start(new TButton(this, StartId)) {}

void TAutoPilotDlg::SetupWindow() {
    // The base call comes first because it creates the child windows that the rest of this method
    // fills.
    TPVDockedDlg::SetupWindow();
    // Must run before EnablePresentOnly: for a stopped autopilot it enables the port and rate
    // lists, which would undo the disabling when none is present.
    ShowOutput(m_pilot.IsRunning());
    if (!m_pilot.IsPresent())
        EnablePresentOnly(false);

    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_pilot.GetApbPeriod()));
    Show(m_apbPeriod, text);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_pilot.GetPreTurnAlarm()));
    Show(m_preTurnAlarm, text);
    std::snprintf(text, sizeof text, "%5.2f", m_pilot.GetStarBoard());
    Show(m_starBoard, text);
    std::snprintf(text, sizeof text, "%5.2f", m_pilot.GetLeftBoard());
    Show(m_leftBoard, text);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_pilot.GetShipConstant()));
    Show(m_shipConstant, text);

    FillPorts();
    FillRates();
    // Taken after filling, with -1 for no selection. A configured port that is not in the list
    // therefore keeps its name as long as the user selects nothing.
    m_shownPort = m_ports->GetSelIndex();
    m_shownRate = m_rates->GetSelIndex();
}

void TAutoPilotDlg::Show(TEdit* edit, const char* text) {
    edit->SetCaption(text);
    char shown[kFieldChars + 1] = "";
    // The text is read back from the control, through a buffer of the same size as in ChangedText,
    // so anything the control cuts off does not later look like an edit.
    edit->GetWindowText(shown, sizeof shown);
    m_shownTexts[edit] = shown;
}

const char* TAutoPilotDlg::ChangedText(TEdit* edit, char (&text)[kFieldChars + 1]) const {
    text[0] = '\0';
    edit->GetWindowText(text, sizeof text);
    const auto shown = m_shownTexts.find(edit);
    return shown != m_shownTexts.end() && shown->second == text ? nullptr : text;
}

void TAutoPilotDlg::FillPorts() {
    // A setting that names no port that opens selects nothing: Apply then empties the name
    // rather than moving the autopilot to another serial device.
    m_ports->ClearList();
    const bool running = m_pilot.IsRunning();
    const char* current = m_pilot.GetComName();
    for (int n = 1; n <= kPortCount; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "COM%d", n);
        // Case is ignored, so a configured "com3" selects COM3.
        const bool inUse = strcasecmp(name, current) == 0;
        // The running port is held by the autopilot and would not open a second time.
        if (!(running && inUse) && !PortOpens(name))
            continue;
        // The list is not sorted, so ports stay in numeric order and COM10 follows COM9.
        const int index = m_ports->AddString(name);
        if (inUse)
            m_ports->SetSelIndex(index);
    }
}

void TAutoPilotDlg::FillRates() {
    for (std::uint32_t rate : kRates) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(rate));
        const int index = m_rates->AddString(text);
        // The rate travels with its entry as a number, so Apply need not parse the text. A
        // configured rate outside kRates leaves the list without a selection.
        m_rates->SetItemData(index, static_cast<LPARAM>(rate));
        if (rate == m_pilot.GetBitRate())
            m_rates->SetSelIndex(index);
    }
}

// Name and rate are read only when the port is opened, so a change while running would have no
// effect on the output; both lists are locked until it stops.
void TAutoPilotDlg::ShowOutput(bool running) {
    m_start->SetCaption(running ? kStopText : kStartText);
    m_ports->EnableWindow(!running);
    m_rates->EnableWindow(!running);
}

// The radii and the ship constant stay editable, because the route monitoring needs them without
// an autopilot too.
void TAutoPilotDlg::EnablePresentOnly(bool present) {
    for (TWindow* control :
         std::initializer_list<TWindow*>{m_start, m_apbPeriod, m_preTurnAlarm, m_ports, m_rates})
        control->EnableWindow(present);
}

// Changes the autopilot in memory only; the file is written by CmSave. Numbers outside their range
// move to the nearer limit: an APB period of 1 becomes 2, and 20 becomes 15.
void TAutoPilotDlg::Apply() {
    // One buffer serves all the fields, so each changed text must be used before the next
    // ChangedText call overwrites it.
    char text[kFieldChars + 1];
    if (const char* changed = ChangedText(m_apbPeriod, text))
        m_pilot.SetApbPeriod(ClampedInteger(changed, 2, 15));
    if (const char* changed = ChangedText(m_preTurnAlarm, text))
        m_pilot.SetPreTurnAlarm(ClampedInteger(changed, 10, 300));
    if (const char* changed = ChangedText(m_leftBoard, text))
        m_pilot.SetLeftBoard(ClampedRadius(changed));
    if (const char* changed = ChangedText(m_starBoard, text))
        m_pilot.SetStarBoard(ClampedRadius(changed));
    if (const char* changed = ChangedText(m_shipConstant, text))
        m_pilot.SetShipConstant(ClampedInteger(changed, 30, 1000));
    // No selection is -1: when that differs from the selection at the start, the name is emptied.
    if (const int port = m_ports->GetSelIndex(); port != m_shownPort)
        m_pilot.SetComName(port < 0 ? "" : m_ports->GetString(port).c_str());
    if (const int rate = m_rates->GetSelIndex(); rate != m_shownRate)
        m_pilot.SetBitRate(rate < 0 ? 0 : static_cast<std::uint32_t>(m_rates->GetItemData(rate)));
}

HWND TAutoPilotDlg::BoxOwner() const {
    return GetOwner() != nullptr ? GetOwner()->GetHandle() : GetHandle();
}

void TAutoPilotDlg::CmStartStop() {
    if (m_pilot.IsRunning()) {
        m_pilot.Stop();
        ShowOutput(false);
        return;
    }
    // Has to come before Start, which opens the port with the name and rate just chosen. The
    // applied values remain even if the start fails.
    Apply();
    try {
        // False means there is no active voyage, while trouble with the port arrives as an
        // exception. Either way the button keeps its start caption and the lists stay usable.
        if (!m_pilot.Start()) {
            ::MessageBox(BoxOwner(), "Unable to start autopilot. You're not in a voyage.", "Operation cancelled",
                       MB_OK | MB_ICONERROR);
            return;
        }
    } catch (const std::exception& failure) {
        ::MessageBox(BoxOwner(), failure.what(), "Autopilot", MB_OK | MB_ICONERROR);
        return;
    }
    ShowOutput(true);
}

void TAutoPilotDlg::CmSave() {
    // Without this the file would receive the values from before the edits.
    Apply();
    m_pilot.SaveSettings();
}

void TAutoPilotDlg::Destroy(int retVal) {
    // The edits are read while the controls still exist, hence before the base class destroys the
    // window. Without a window handle there is nothing to read.
    if (retVal == kResultOk && GetHandle() != nullptr)
        Apply();
    TPVDockedDlg::Destroy(retVal);
}

// The lambda borrows the constructor's arguments by reference, so the host must call it before
// this constructor returns and must not keep it for later.
TAutoPilotDialog::TAutoPilotDialog(TPVLayout* layout, const TFont& font, TWindow* owner, UINT notifyId)
    : TPVDialogHost(layout, kUnableToCreateDialogWindow,
                    [&](TWindow* zone) { return new TAutoPilotDlg(zone, font, owner, notifyId); }) {}
