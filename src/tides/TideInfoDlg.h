// TTideInfoDlg: the tide information of one station, docked at the bottom of the desktop: its
// name, position and time zone, a date with a "To-Day" switch, the day's highest and lowest
// water with their times, and the graph of the day (GraphWindow.h).
//
// Dates. The prediction is made on the station's standard time, so "today" is the station's
// date (UTC plus its time zone), at set-up and for "To-Day". A date read from the date control
// is first brought into its month (ValidateTideDate). A date the prediction refuses ("Apply",
// "To-Day") is explained in a box titled "Error"; the day shown before, its texts, picture and
// date stay as they were.
//
// Ending: "Done" closes with result 1, Cancel and closing destroy with result 2, and the owner
// is then told with WM_COMMAND (notify id); without an owner the dialog ends as any dialog.
#pragma once

#include "engine/tide/TideWave.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DockedDlg.h"

#include <cstdint>
#include <memory>

class TCheckBox;
class TDateTimeEdit;
class TGraphWindow;
class TTidePrediction;

class TTideInfoDlg : public TPVDockedDlg {
public:
    static constexpr int kResourceId = 9101;
    static constexpr int kTodayId = 102;
    static constexpr int kApplyId = 103;
    static constexpr int kNameId = 500;
    static constexpr int kLatitudeId = 501;
    static constexpr int kLongitudeId = 502;
    static constexpr int kTimeZoneId = 503;
    static constexpr int kHighWaterId = 505;
    static constexpr int kLowWaterId = 506;
    static constexpr int kHighHoursId = 510;
    static constexpr int kHighMinutesId = 511;
    static constexpr int kLowHoursId = 512;
    static constexpr int kLowMinutesId = 513;
    static constexpr int kDateId = 1618;

    // The station on that minute of position, predicted for date; the tide data are those of
    // the main settings' dictionary file. Throws "Invalid tide's data" when the station or that
    // day cannot be predicted.
    TTideInfoDlg(TWindow* parent, int latArcMin, int lonArcMin, const t_date& date, float calcParam, HFONT font,
                 TWindow* owner, UINT notifyId);
    // The same on a prediction the caller made.
    TTideInfoDlg(TWindow* parent, std::unique_ptr<TTidePrediction> prediction, const t_date& date, float calcParam,
                 HFONT font, TWindow* owner, UINT notifyId);
    ~TTideInfoDlg() override;

    static DialogSpec Template();

    void SetupWindow() override;
    bool EvInitDialog(HWND focus);
    void OnToday();
    void OnApply();

    // Predicts the day the dialog asks for (today's, or the date control's brought into its
    // month and written back when that changed it) and shows it. Throws the prediction's text
    // when the day is refused; nothing shown has changed then.
    void Refresh();

    TideWave* GetTideWave() const;
    TTidePrediction* GetPrediction() const { return m_prediction.get(); }
    // The date of the day shown.
    const t_date& GetShownDate() const { return m_shown; }

    DECLARE_RESPONSE_TABLE(TTideInfoDlg);

private:
    void Predict(const t_date& date);
    t_date RequestedDate();
    // Refresh, with a refused day explained in a box; false then, and the date control shows
    // the day shown again.
    bool RefreshOrExplain();
    void ShowPrediction();
    void ShowExtreme(double heightCm, std::int16_t index, int heightId, int hoursId, int minutesId);
    void SetControlDate(const t_date& date);
    bool ReadControlDate(t_date& date) const;

    float m_calcParam;
    std::unique_ptr<TTidePrediction> m_prediction;
    TGraphWindow* m_graph;       // a child window of the dialog: goes with it
    TDateTimeEdit* m_dateControl; // the same
    TCheckBox* m_today;           // the same
    t_date m_shown{};
};
