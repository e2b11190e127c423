/*
 * Predicts a station's day, shows it as texts and a graph, and falls back to the last good day
 * when a date is refused. The constructor already predicts the given date, so a failing station
 * throws before the dialog's controls are made. SetupWindow then puts the station's today into the
 * date control. EvInitDialog, OnToday and OnApply go through RefreshOrExplain: RequestedDate
 * chooses the day, Predict calculates it and ShowPrediction writes it out. m_shown takes a date
 * only after its calculation succeeded, which makes it the day to return to.
 */
#include "src/tides/TideInfoDlg.h"

#include "engine/geo/Angles.h"
#include "engine/geo/CoordText.h"
#include "engine/tide/TideData.h"
#include "platform/owl/CheckBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/controls/DateEntry.h"
#include "platform/win32/windows.h"
#include "src/MainSettings.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/EntryControls.h"
#include "src/framework/ShowException.h"
#include "src/tides/GraphWindow.h"
#include "src/tides/TideDate.h"
#include "src/tides/TidePrediction.h"

#include <cstdio>

namespace {

constexpr const char* kInvalidTideData = "Invalid tide's data";

// The station's position in the template's form, "53 17.364 N" and "002 34.345 W": degrees
// padded to the coordinate's width and minutes with three decimals. The engine's stored form
// has six decimals, more than a station's whole minute needs and more than the statics hold.
constexpr const char* kPositionFormat = "%0*lu %02lu.%03lu \\";

// Positions are whole arc minutes, at most 10800 for 180 degrees, so they fit 16 bits. Whatever
// goes wrong leaves as the one text that the constructor promises.
std::unique_ptr<TTidePrediction> StationPrediction(int latArcMin, int lonArcMin) {
    try {
        return MakeTideWavePrediction(static_cast<std::int16_t>(latArcMin), static_cast<std::int16_t>(lonArcMin),
                                      GetMainSettings().DictionaryFile);
    } catch (...) {
        throw kInvalidTideData;
    }
}

} // namespace

DEFINE_RESPONSE_TABLE1(TTideInfoDlg, TPVDockedDlg)
EV_COMMAND(kApplyId, OnApply), EV_COMMAND(kTodayId, OnToday), EV_WM_INITDIALOG, END_RESPONSE_TABLE;

DialogSpec TTideInfoDlg::Template() {
    DialogSpec dialog;
    dialog.style = WS_CHILD | WS_VISIBLE | WS_BORDER | DS_SETFONT;
    dialog.cx = 398;
    dialog.cy = 104;
    dialog.pointSize = 9;
    dialog.faceName = "Fixedsys";
    // Labels carry id -1 because no code addresses them. The texts given with an id are
    // placeholders until ShowPrediction or the graph's mouse readout replaces them.
    auto text = [](const char* label, int id, short x, short y, short cx) {
        return TemplateItem("STATIC", label, id, SS_LEFT, x, y, cx, 9);
    };
    dialog.items = {
        text("XXXXXXXXXXXXX", kNameId, 4, 3, 316),
        text("Lat :", -1, 4, 16, 24),
        text("53 17.364 N", kLatitudeId, 30, 16, 70),
        text("Lon :", -1, 4, 27, 24),
        text("002 34.345 W", kLongitudeId, 30, 27, 70),
        text("Time zone:", -1, 4, 38, 44),
        text("0", kTimeZoneId, 50, 38, 30),
        text("Date:", -1, 4, 51, 24),
        TemplateItem(DATEENTRY_CLASS, "", kDateId, WS_BORDER | WS_TABSTOP, 30, 49, 70, 12),
        TemplateItem("BUTTON", "To-Day", kTodayId, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 66, 46, 10),
        TemplateItem("BUTTON", "Apply", kApplyId, BS_PUSHBUTTON | WS_TABSTOP, 56, 64, 44, 14),
        TemplateItem("BUTTON", "Done", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 56, 84, 44, 14),
        TemplateItem("TGraphWindow", "", TGraphWindow::kId, WS_BORDER, 106, 14, 214, 86),
        text("Max High Water", -1, 326, 4, 68),
        text("0.0M", kHighWaterId, 326, 14, 30),
        text("23", kHighHoursId, 358, 14, 10),
        text("h", -1, 369, 14, 6),
        text("47", kHighMinutesId, 376, 14, 10),
        text("m", -1, 387, 14, 6),
        text("Min Low Water", -1, 326, 28, 68),
        text("0.0M", kLowWaterId, 326, 38, 30),
        text("23", kLowHoursId, 358, 38, 10),
        text("h", -1, 369, 38, 6),
        text("47", kLowMinutesId, 376, 38, 10),
        text("m", -1, 387, 38, 6),
        text("Time ( Cursor )", -1, 326, 54, 68),
        text("00:00", TGraphWindow::kCursorTimeId, 326, 64, 40),
        text("Height (Cursor )", -1, 326, 77, 68),
        text("0.0 M", TGraphWindow::kCursorHeightId, 326, 87, 40),
    };
    return dialog;
}

TTideInfoDlg::TTideInfoDlg(TWindow* parent, int latArcMin, int lonArcMin, const t_date& date, float calcParam,
                           HFONT font, TWindow* owner, UINT notifyId)
    : TTideInfoDlg(parent, StationPrediction(latArcMin, lonArcMin), date, calcParam, font, owner, notifyId) {}

TTideInfoDlg::TTideInfoDlg(TWindow* parent, std::unique_ptr<TTidePrediction> prediction, const t_date& date,
                           float calcParam, HFONT font, TWindow* owner, UINT notifyId)
    : TPVDockedDlg(parent, kResourceId, font, owner, notifyId), m_calcParam(calcParam),
      m_prediction(std::move(prediction)) {
    // Checked before Predict uses the pointer, since a caller may hand over an empty one.
    if (!m_prediction)
        throw kInvalidTideData;
    try {
        Predict(date);
    } catch (...) {
        throw kInvalidTideData;
    }
    // The graph keeps a plain pointer. It stays valid because new days are calculated into this
    // same prediction object and m_prediction is not replaced.
    m_graph = new TGraphWindow(this, TGraphWindow::kId, nullptr, m_prediction.get());
    // The template's graph is made by the dialog manager: its class must exist before.
    m_graph->Register();
    m_dateControl = new TDateTimeEdit(this, kDateId);
    m_today = new TCheckBox(this, kTodayId);
}

// Defaulted here and not in the header, where TTidePrediction is only declared: unique_ptr needs
// the complete type to delete it.
TTideInfoDlg::~TTideInfoDlg() = default;

TideWave* TTideInfoDlg::GetTideWave() const {
    return m_prediction->GetTideWave();
}

void TTideInfoDlg::SetupWindow() {
    // Comes first, since the calls below send messages to controls that must have their windows by
    // then.
    TPVDockedDlg::SetupWindow();
    m_today->Check();
    SetControlDate(StationToday(m_prediction->GetTimeZone()));
    // While To-Day is on, RequestedDate ignores the control, so it is locked.
    m_dateControl->EnableWindow(false);
}

bool TTideInfoDlg::EvInitDialog(HWND focus) {
    TPVDockedDlg::EvInitDialog(focus);
    // SetupWindow ticked To-Day, so this first refresh asks for the station's today and not for
    // the constructor's date.
    if (!RefreshOrExplain()) {
        // Today cannot be predicted: the day the dialog was made for stays, with its date.
        m_today->Uncheck();
        m_dateControl->EnableWindow(true);
        // Needed here but not in OnToday: no day has been written out yet, so the template's
        // placeholders would remain.
        ShowPrediction();
    }
    return true;
}

void TTideInfoDlg::OnToday() {
    // The box toggles itself before the command arrives, so this reads the new state. Switching it
    // off only unlocks the date; the day shown stays until Apply.
    if (m_today->GetCheck() != TCheckBox::BF_CHECKED) {
        m_dateControl->EnableWindow(true);
        return;
    }
    SetControlDate(StationToday(m_prediction->GetTimeZone()));
    m_dateControl->EnableWindow(false);
    if (!RefreshOrExplain()) {
        // Left ticked, the box would make the next Apply ask for the refused day again instead of
        // the date in the control.
        m_today->Uncheck();
        m_dateControl->EnableWindow(true);
    }
}

void TTideInfoDlg::OnApply() {
    // With To-Day ticked this predicts today again, which moves on to the new day once the
    // station's midnight has passed.
    RefreshOrExplain();
}

void TTideInfoDlg::Predict(const t_date& date) {
    // The calculation may throw, so m_shown is set after it and keeps the earlier day on a
    // refusal.
    m_prediction->Calculate(m_calcParam, static_cast<char>(date.day), static_cast<char>(date.month), date.year);
    m_shown = date;
}

t_date TTideInfoDlg::RequestedDate() {
    if (m_today->GetCheck() == TCheckBox::BF_CHECKED)
        return StationToday(m_prediction->GetTimeZone());
    // Starting from the shown day gives a usable date when the control yields none; Apply then
    // repeats that day.
    t_date date = m_shown;
    // Only a date that was really read is validated, and it is written back only when changed: 31
    // April shows as 30 April before the prediction runs.
    if (ReadControlDate(date) && ValidateTideDate(date))
        SetControlDate(date);
    return date;
}

void TTideInfoDlg::Refresh() {
    Predict(RequestedDate());
    ShowPrediction();
}

bool TTideInfoDlg::RefreshOrExplain() {
    try {
        Refresh();
        return true;
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", kInvalidTideData);
    }
    // A date that Predict refused did not reach m_shown, so this puts the last good day back into
    // the control.
    SetControlDate(m_shown);
    return false;
}

void TTideInfoDlg::ShowPrediction() {
    char name[TD_MAX_PORT_NAME] = "";
    m_prediction->GetPortName(name);
    SetDlgItemText(kNameId, name);

    char position[kCoordTextMax + 1];
    // The position is stored in arc minutes: 3204 / 60 is 53.4 degrees. One buffer serves both
    // coordinates, because each text is handed to its control before the next is written.
    _crd2str(deg2nrm(m_prediction->GetPortLat() / 60.0), position, kPositionFormat, kLatitudeLetters,
             kLatitudeRange, 3, 90, 60, 100);
    SetDlgItemText(kLatitudeId, position);
    _crd2str(deg2nrm(m_prediction->GetPortLon() / 60.0), position, kPositionFormat, kLongitudeLetters,
             kLongitudeRange, 3, 90, 60, 100);
    SetDlgItemText(kLongitudeId, position);

    if (m_prediction->GetNumPoints() > 0) {
        std::int16_t index = 0;
        // index receives the sample number of the extreme. The highest water must be shown before
        // GetMinValue overwrites it with that of the lowest.
        const double highest = m_prediction->GetMaxValue(index);
        ShowExtreme(highest, index, kHighWaterId, kHighHoursId, kHighMinutesId);
        const double lowest = m_prediction->GetMinValue(index);
        ShowExtreme(lowest, index, kLowWaterId, kLowHoursId, kLowMinutesId);
    }

    SetControlDate(m_shown);

    char zone[8];
    std::snprintf(zone, sizeof zone, "%i", m_prediction->GetTimeZone());
    SetDlgItemText(kTimeZoneId, zone);
    // The graph reads the prediction while painting, so a repaint is all it needs to show the new
    // day.
    m_graph->Invalidate(true);
}

void TTideInfoDlg::ShowExtreme(double heightCm, std::int16_t index, int heightId, int hoursId, int minutesId) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f M", heightCm * 0.01);
    SetDlgItemText(heightId, text);
    // The sample's number times the step is its time: sample 21 at 0.3 h is 6.3 h, 378 minutes,
    // shown as 06 and 18. Both fields split the same rounded count, so they always agree.
    const long minutes = TideClockMinutes(index * m_prediction->GetStep());
    std::snprintf(text, sizeof text, "%02i", static_cast<int>(minutes / 60));
    SetDlgItemText(hoursId, text);
    std::snprintf(text, sizeof text, "%02i", static_cast<int>(minutes % 60));
    SetDlgItemText(minutesId, text);
}

void TTideInfoDlg::SetControlDate(const t_date& date) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.year);
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
    m_dateControl->SendMessage(DTE_SETDATE, DTE_SYSTEMTIME, reinterpret_cast<LPARAM>(&time));
}

// Leaves date untouched when the control returns 0, which RequestedDate relies on for its
// fallback.
bool TTideInfoDlg::ReadControlDate(t_date& date) const {
    SYSTEMTIME time{};
    if (m_dateControl->SendMessage(DTE_GETDATE, DTE_SYSTEMTIME, reinterpret_cast<LPARAM>(&time)) == 0)
        return false;
    date.day = static_cast<signed char>(time.wDay);
    date.month = static_cast<signed char>(time.wMonth);
    date.year = static_cast<std::int16_t>(time.wYear);
    return true;
}
