// TGraphWindow: the tide graph of the tide dialog (its control 101, class "TGraphWindow"): the
// station-day's predicted height over 24 hours on black, with the daylight band in chart colour
// 6 and twilight in grey around it, a grey grid of hours and heights and the curve in chart
// colour 11; moving the mouse over it writes the time and height under the cursor into the
// dialog's statics 508 and 509.
//
// One time axis serves the curve, the grid, the bands and the readout (TTideGraphAxis), so that
// what the readout says is what the curve shows at that place. The readout gives the sample
// nearest the cursor, its own time with its own height.
#pragma once

#include "platform/owl/Control.h"

#include <cstdint>

class TTidePrediction;

// The graph's axes on a client of width x height pixels (origin top left, y down): the curve's
// points run from x = 10 to x = width - 10 and from y = height - 10 (lowest) to y = 10
// (highest); sample i of n lies at i / (n - 1) of the way.
struct TTideGraphAxis {
    TTideGraphAxis(int width, int height, const TTidePrediction& prediction);

    // The hours that the curve's width spans: (n - 1) x step, 24 for a whole day.
    double SpanH() const { return m_spanH; }
    int XOfHours(double hours) const;
    int XOfPoint(int index) const;
    int YOfHeight(double heightM) const; // height - 10 ... 10 over min ... max; mid-height when flat
    // The sample whose x lies nearest to x (0 and n - 1 beyond the ends); -1 without samples.
    int PointAt(int x) const;
    // The time the curve has at x, 0 .. SpanH().
    double HoursAt(int x) const;

    int Width, Height;
    int Points;
    double StepH;
    double MinM, MaxM;

private:
    double m_spanH;
};

// Hours of the day in whole minutes, rounded first so that 10.999 h is 11 h 00 m, never 10 h 60 m.
long TideClockMinutes(double hours);
// Hours as "HH:MM" of TideClockMinutes (10.999 h is "11:00", 24 h "24:00").
void FormatTideClock(double hours, char* buffer, int size);

class TGraphWindow : public TControl {
public:
    static constexpr int kId = 101;
    static constexpr int kCursorTimeId = 508;
    static constexpr int kCursorHeightId = 509;

    // prediction is the dialog's, not owned; it may be null (an empty black graph).
    TGraphWindow(TWindow* parent, int id, TModule* module, TTidePrediction* prediction);

    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;

    void EvPaint();
    void EvMouseMove(UINT modKeys, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TGraphWindow);

private:
    void PaintBackground(TDC& dc, const TRect& client);
    void PaintDaylight(TDC& dc, const TTideGraphAxis& axis);
    void PaintGrid(TDC& dc, const TTideGraphAxis& axis);
    void PaintCurve(TDC& dc, const TTideGraphAxis& axis);

    TTidePrediction* m_prediction;
};
