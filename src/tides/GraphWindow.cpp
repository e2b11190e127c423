/*
 * Draws one predicted day as a graph and turns a mouse position back into a time and a height. A
 * paint and a mouse move both build a TTideGraphAxis anew from the client size and the prediction,
 * so neither a resize nor a recalculation leaves stale scales behind. Painting goes from back to
 * front: black, daylight bands, grid, curve. The window only borrows the prediction, so the
 * prediction must outlive its use here, and whoever recalculates it has to invalidate the window.
 */
#include "src/tides/GraphWindow.h"

#include "engine/pres/ColorsMap.h"
#include "platform/owl/DC.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/GdiObject.h"
#include "platform/owl/Module.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/ZevResources.h"
#include "src/tides/TidePrediction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kDaylightChartColour = 6;
constexpr int kCurveChartColour = 11;
constexpr int kMargin = 10;     // the curve's margin on every side
constexpr int kBandMargin = 5;  // the bands' margin above and below
constexpr int kHeightLines = 6; // 0 .. 5 fifths of the day's range

// Minutes of a day of the engine's clock times; -1 for an event that does not happen.
int MinutesOf(const t_time& time) {
    // The hour alone marks a missing event; 05:30 gives 330.
    return time.hour < 0 ? -1 : time.hour * 60 + time.minute;
}

} // namespace

TTideGraphAxis::TTideGraphAxis(int width, int height, const TTidePrediction& prediction)
    : Width(width), Height(height), Points(prediction.GetNumPoints()), StepH(prediction.GetStep()), MinM(0),
      MaxM(0) {
    // Heights come in centimetres, so 523 becomes 5.23 m. The extremes' sample numbers, returned
    // through index, are not needed here. Without samples both limits stay 0, which YOfHeight
    // treats as a flat day.
    if (Points > 0) {
        std::int16_t index = 0;
        MaxM = prediction.GetMaxValue(index) * 0.01;
        MinM = prediction.GetMinValue(index) * 0.01;
    }
    // 81 samples at 0.3 h span 80 steps, about 24 h. With fewer than two samples or no positive
    // step there is no span to measure, and 24 keeps the divisor in XOfHours from being zero.
    m_spanH = Points >= 2 && StepH > 0 ? (Points - 1) * StepH : 24.0;
}

// Hours are not clamped, so a time beyond the span lands past the margin. At a width of 500 and a
// span of 24 h, 6 h gives 10 + 6 * 480 / 24 = 130.
int TTideGraphAxis::XOfHours(double hours) const {
    return static_cast<int>(kMargin + hours * (Width - 2 * kMargin) / m_spanH);
}

// Places a sample by its number instead of its time; with 81 samples on a width of 500, sample 20
// gives 10 + 20 * 480 / 80 = 130, the same x as its time of 6 h.
int TTideGraphAxis::XOfPoint(int index) const {
    // One sample would make the divisor below zero.
    if (Points < 2)
        return kMargin;
    return static_cast<int>(kMargin + static_cast<double>(index) * (Width - 2 * kMargin) / (Points - 1));
}

int TTideGraphAxis::YOfHeight(double heightM) const {
    // Written as a negation so that a limit that is not a number also takes the flat case.
    if (!(MaxM > MinM))
        return Height / 2;
    // For a height of 220 and a range of 1 to 6 m the scale is 200 / 5 = 40 pixels per metre, so
    // 3.5 m lies at 220 - 10 - 100 = 110.
    const double scale = (Height - 2 * kMargin) / (MaxM - MinM);
    return static_cast<int>(Height - kMargin - (heightM - MinM) * scale);
}

int TTideGraphAxis::PointAt(int x) const {
    if (Points <= 0)
        return -1;
    if (Points == 1 || Width <= 2 * kMargin)
        return 0;
    // Inverts XOfPoint: at a width of 500 with 81 samples, x = 132 gives 20.33 and so sample 20,
    // while x = 0 gives -1.67, which the clamp turns into sample 0.
    const double u = static_cast<double>(x - kMargin) * (Points - 1) / (Width - 2 * kMargin);
    return std::clamp(static_cast<int>(std::lround(u)), 0, Points - 1);
}

// Inverts XOfHours without snapping to a sample; the readout uses it when a single sample has no
// spacing of its own.
double TTideGraphAxis::HoursAt(int x) const {
    if (Width <= 2 * kMargin)
        return 0;
    return std::clamp(static_cast<double>(x - kMargin) * m_spanH / (Width - 2 * kMargin), 0.0, m_spanH);
}

long TideClockMinutes(double hours) {
    return std::lround(hours * 60.0);
}

void FormatTideClock(double hours, char* buffer, int size) {
    const long minutes = TideClockMinutes(hours);
    std::snprintf(buffer, static_cast<std::size_t>(size), "%02i:%02i", static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
}

DEFINE_RESPONSE_TABLE1(TGraphWindow, TControl)
EV_WM_PAINT, EV_WM_MOUSEMOVE, END_RESPONSE_TABLE;

TGraphWindow::TGraphWindow(TWindow* parent, int id, TModule* module, TTidePrediction* prediction)
    : TControl(parent, id, module), m_prediction(prediction) {}

const char* TGraphWindow::GetClassName() {
    return "TGraphWindow";
}

void TGraphWindow::GetWindowClass(WNDCLASS& windowClass) {
    // The base fills the structure first, so that the settings below replace its values.
    TControl::GetWindowClass(windowClass);
    // The dialog manager makes the graph from the template and the framework binds it after:
    // the class's own procedure is then the one the bound window's defaults go to.
    windowClass.lpfnWndProc = &::DefWindowProcA;
    // The program's cross, the arrow when the program has none.
    if (HCURSOR cursor = LoadCursorA(ModuleInstance(GetModule()), MAKEINTRESOURCE(kZevCrossCursorId)))
        windowClass.hCursor = cursor;
    windowClass.hbrBackground = nullptr; // the paint covers the whole client
}

void TGraphWindow::EvPaint() {
    // Made before the early return below: an empty graph must validate its update region too, or
    // Windows would go on sending WM_PAINT.
    TPaintDC dc(GetHandle());
    if (HPALETTE palette = GetApplicationPalette()) {
        // The palette has to be selected and realized before anything is drawn with palette
        // colours.
        dc.SelectPalette(palette, false);
        dc.RealizePalette();
    }
    const TRect client = GetClientRect();
    PaintBackground(dc, client);
    if (m_prediction == nullptr || m_prediction->GetNumPoints() <= 0)
        return;
    const TTideGraphAxis axis(client.Width(), client.Height(), *m_prediction);
    PaintDaylight(dc, axis);
    PaintGrid(dc, axis);
    PaintCurve(dc, axis);
}

void TGraphWindow::PaintBackground(TDC& dc, const TRect& client) {
    dc.FillRect(client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void TGraphWindow::PaintDaylight(TDC& dc, const TTideGraphAxis& axis) {
    t_time sunrise{}, sunset{}, dawn{}, dusk{};
    m_prediction->GetSunRize(sunrise);
    m_prediction->GetSunSet(sunset);
    m_prediction->GetBeginTwilight(dawn);
    m_prediction->GetEndTwilight(dusk);
    const int r = MinutesOf(sunrise), s = MinutesOf(sunset), b = MinutesOf(dawn), e = MinutesOf(dusk);
    const int top = kBandMargin, bottom = axis.Height - kBandMargin;
    const int left = axis.XOfHours(0), right = axis.XOfHours(24);
    TBrush daylight(Sp57Color(kDaylightChartColour));
    TBrush twilight(RGB(128, 128, 128));
    // Minutes are divided as floating point to keep the part of an hour: 330 is 5.5 h, not 5.
    auto band = [&](const TBrush& brush, int fromMin, int toMin) {
        dc.FillRect(TRect(axis.XOfHours(fromMin / 60.0), top, axis.XOfHours(toMin / 60.0), bottom), brush);
    };
    const bool sunEvents = r >= 0 && s >= 0, twilightEvents = b >= 0 && e >= 0;
    if (r < 0 && s < 0 && b < 0 && e < 0) {
        // The sun neither rises nor sets: polar day in the summer of the station's hemisphere.
        t_date date{};
        m_prediction->GetPredictionDate(&date);
        const int lat = m_prediction->GetPortLat();
        // With all four events missing, month and hemisphere decide between polar day and polar
        // night. Latitude is in arc minutes: 4200 (70 N) in June fills the whole day, in December
        // the background stays black.
        const bool summer = (lat > 0 && date.month >= 5 && date.month <= 9) ||
                            (lat < 0 && (date.month <= 4 || date.month >= 10));
        if (summer)
            dc.FillRect(TRect(left, top, right, bottom), daylight);
    } else if (sunEvents && b < 0 && e < 0) {
        dc.FillRect(TRect(left, top, right, bottom), twilight); // twilight all night
        band(daylight, r, s);
    } else if (twilightEvents && r < 0 && s < 0) {
        band(twilight, b, e); // the sun stays below the horizon
    } else if (sunEvents && twilightEvents) {
        // Twilight goes first over its full length; daylight then covers the middle and leaves
        // grey only at dawn and dusk.
        band(twilight, b, e);
        band(daylight, r, s);
    }
}

void TGraphWindow::PaintGrid(TDC& dc, const TTideGraphAxis& axis) {
    TPen pen(RGB(192, 192, 192), 1);
    // The old pen is selected back at the end, because GDI cannot delete a pen that is still
    // selected when the local one is destroyed.
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int hour = 1; hour <= 23; ++hour) {
        const int x = axis.XOfHours(hour);
        dc.MoveTo(x, axis.Height - kMargin);
        dc.LineTo(x, kMargin);
    }
    for (int j = 0; j < kHeightLines; ++j) {
        // A height of 220 puts the lines at 210, 170, 130, 90, 50 and 10, the outer two on the
        // curve's lowest and highest levels.
        const int y = static_cast<int>(axis.Height - j * (axis.Height - 2.0 * kMargin) / (kHeightLines - 1) - kMargin);
        dc.MoveTo(kMargin, y);
        dc.LineTo(axis.Width - kMargin, y);
    }
    dc.SetBkMode(oldMode);
    ::SelectObject(dc, oldPen);
}

void TGraphWindow::PaintCurve(TDC& dc, const TTideGraphAxis& axis) {
    TPen pen(Sp57Color(kCurveChartColour), 2);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // The same flatness test as in YOfHeight; fewer than two samples also end here, since they
    // give no segment to draw.
    if (axis.Points < 2 || !(axis.MaxM > axis.MinM)) {
        // One sample or a flat day: a level line at mid-height over the whole day.
        dc.MoveTo(axis.XOfHours(0), axis.Height / 2);
        dc.LineTo(axis.XOfHours(axis.SpanH()), axis.Height / 2);
    } else {
        dc.MoveTo(kMargin, axis.YOfHeight(m_prediction->GetPoint(0) * 0.01));
        for (int i = 0; i < axis.Points; ++i)
            dc.LineTo(axis.XOfPoint(i), axis.YOfHeight(m_prediction->GetPoint(i) * 0.01));
    }
    ::SelectObject(dc, oldPen);
}

void TGraphWindow::EvMouseMove(UINT, const TPoint& point) {
    if (m_prediction == nullptr || m_prediction->GetNumPoints() <= 0)
        return;
    const TRect client = GetClientRect();
    const TTideGraphAxis axis(client.Width(), client.Height(), *m_prediction);
    // Cannot be -1, as the check above already returned when there are no samples.
    const int index = axis.PointAt(point.x);
    // The time snaps to the sample whose height is shown: sample 20 at 0.3 h reads 06:00. A lone
    // sample holds for the whole day, so there the time follows the cursor.
    const double hours = axis.Points >= 2 ? index * axis.StepH : axis.HoursAt(point.x);
    char time[16], height[32];
    FormatTideClock(hours, time, sizeof time);
    std::snprintf(height, sizeof height, "%.1f M", m_prediction->GetPoint(index) * 0.01);
    HWND dialog = GetParent() != nullptr ? GetParent()->GetHandle() : nullptr;
    ::SetDlgItemTextA(dialog, kCursorTimeId, time);
    ::SetDlgItemTextA(dialog, kCursorHeightId, height);
}
