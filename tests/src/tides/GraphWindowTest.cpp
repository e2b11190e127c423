// The tide graph's picture and its readout, on days of the test's making: the daylight and
// twilight bands by the sun's times (polar days and nights among them), the grid, the curve,
// and the readout under the cursor reading the curve's own points.
#include "tests/src/tides/TideDialogFixture.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kTwilight = RGB(128, 128, 128);
const COLORREF kGrid = RGB(192, 192, 192);

COLORREF Daylight() {
    return GetChartColor(6, kPaletteDay);
}
COLORREF Curve() {
    return GetChartColor(11, kPaletteDay);
}

struct GraphFixture : TideDialogFixture {
    TTideGraphAxis Axis() const {
        const RECT graph = GraphOnScreen();
        return TTideGraphAxis(graph.right - graph.left, graph.bottom - graph.top, *fake);
    }
    // Moves the mouse to x of the graph's client, halfway down.
    void MoveTo(int x) {
        const RECT graph = GraphOnScreen();
        Inject::MouseMove(graph.left + x, (graph.top + graph.bottom) / 2);
        system.PumpUntilIdle();
    }
};

t_time At(int hour, int minute = 0) {
    return t_time{static_cast<signed char>(hour), static_cast<signed char>(minute)};
}
constexpr t_time kNever{-1, 0};

TEST(GraphWindow, DaylightAndTwilightBandsFollowTheSun) {
    struct Case {
        const char* name;
        std::int16_t lat;
        int month;
        t_time sunrise, sunset, dawn, dusk;
        // The band's colour at 01:00, 05:30, 12:00, 18:30 and 23:00.
        COLORREF at[5];
    };
    // Daylight is the palette's, read once the fixture has made it.
    const COLORREF d = 1, t = kTwilight, n = kBlack;
    const Case cases[] = {
        {"a day with twilight", 2913, 7, At(6), At(18), At(5), At(19), {n, t, d, t, n}},
        {"twilight all night", 3600, 6, At(3), At(21, 30), kNever, kNever, {t, d, d, d, t}},
        {"the sun stays below the horizon", 4000, 12, kNever, kNever, At(10), At(14), {n, n, t, n, n}},
        {"polar day north of the equator in June", 4200, 6, kNever, kNever, kNever, kNever, {d, d, d, d, d}},
        {"polar night north of the equator in December", 4200, 12, kNever, kNever, kNever, kNever, {n, n, n, n, n}},
        {"polar day south of the equator in December", -4200, 12, kNever, kNever, kNever, kNever, {d, d, d, d, d}},
        {"polar night south of the equator in June", -4200, 6, kNever, kNever, kNever, kNever, {n, n, n, n, n}},
        {"on the equator", 0, 6, kNever, kNever, kNever, kNever, {n, n, n, n, n}},
        {"a sunrise alone draws nothing", 2913, 7, At(6), kNever, At(5), At(19), {n, n, n, n, n}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphFixture fixture;
        auto fake = TideDialogFixture::FakeDay();
        fake->latArcMin = c.lat;
        fake->sunrise = c.sunrise;
        fake->sunset = c.sunset;
        fake->dawn = c.dawn;
        fake->dusk = c.dusk;
        // The date of the shown day is the station's today, 15 July: a fake of another month
        // is asked for the day the case needs.
        fixture.Open(std::move(fake));
        fixture.Click(TTideInfoDlg::kTodayId);
        fixture.SetControlDate(15, c.month, 2026);
        fixture.Click(TTideInfoDlg::kApplyId);
        const TTideGraphAxis axis = fixture.Axis();
        const double hours[5] = {1, 5.5, 12, 18.5, 23};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(fixture.GraphPixel(axis.XOfHours(hours[i]), 7), c.at[i] == d ? Daylight() : c.at[i])
                << hours[i] << " h";
        EXPECT_EQ(fixture.GraphPixel(axis.XOfHours(12), 3), kBlack) << "above the bands";
    }
}

TEST(GraphWindow, BandsGridAndCurveShareTheCurvesTimeAxis) {
    GraphFixture fixture;
    auto fake = TideDialogFixture::FakeDay();
    fake->sunrise = At(6);
    fake->sunset = At(18);
    fake->dawn = At(5);
    fake->dusk = At(19);
    fixture.Open(std::move(fake));
    const TTideGraphAxis axis = fixture.Axis();
    // Sunrise at 06:00 is where the curve has its point of 06:00 (index 24 every 0.25 h).
    EXPECT_EQ(axis.XOfHours(6), axis.XOfPoint(24));
    EXPECT_EQ(fixture.GraphPixel(axis.XOfPoint(24), 7), Daylight());
    EXPECT_EQ(fixture.GraphPixel(axis.XOfPoint(24) - 1, 7), kTwilight);
    // The hour lines of the grid are at the curve's hours, between the height lines.
    for (int hour : {1, 12, 23})
        EXPECT_EQ(fixture.GraphPixel(axis.XOfHours(hour), 12), kGrid) << hour << " h";
    EXPECT_EQ(fixture.GraphPixel(axis.XOfHours(12.5), 12), Daylight());
    EXPECT_EQ(fixture.GraphPixel(axis.XOfHours(12.5), 10), kGrid) << "the highest height line";
    EXPECT_EQ(fixture.GraphPixel(axis.XOfHours(12.5), axis.Height - 10), kGrid) << "the lowest height line";
    // The curve passes through its points.
    for (int i : {0, 12, 30, 61, 96})
        EXPECT_EQ(fixture.GraphPixel(axis.XOfPoint(i), axis.YOfHeight(fixture.fake->heightsCm[i] * 0.01)), Curve())
            << "point " << i;
    EXPECT_EQ(axis.XOfPoint(0), 10);
    EXPECT_EQ(axis.XOfPoint(96), axis.Width - 10);
    EXPECT_EQ(axis.YOfHeight(2.5), 10);
    EXPECT_EQ(axis.YOfHeight(-0.5), axis.Height - 10);
}

TEST(GraphWindow, TheReadoutUnderTheCursorReadsTheCurvesPoint) {
    GraphFixture fixture;
    fixture.Open(TideDialogFixture::FakeDay());
    const TTideGraphAxis axis = fixture.Axis();
    const auto& heights = fixture.fake->heightsCm;
    struct Case {
        const char* name;
        int x;
        const char* time;
        int point;
    } cases[] = {
        {"left of the graph", 0, "00:00", 0},
        {"at 5", 5, "00:00", 0},
        {"the first point", axis.XOfPoint(0), "00:00", 0},
        {"point 1", axis.XOfPoint(1), "00:15", 1},
        {"point 43", axis.XOfPoint(43), "10:45", 43},
        {"point 58", axis.XOfPoint(58), "14:30", 58},
        {"the last point", axis.XOfPoint(96), "24:00", 96},
        {"right of the graph", axis.Width - 1, "24:00", 96},
    };
    for (const Case& c : cases) {
        fixture.MoveTo(c.x);
        char height[32];
        std::snprintf(height, sizeof height, "%.1f M", heights[static_cast<std::size_t>(c.point)] * 0.01);
        EXPECT_EQ(fixture.Text(TGraphWindow::kCursorTimeId), c.time) << c.name;
        EXPECT_EQ(fixture.Text(TGraphWindow::kCursorHeightId), height) << c.name;
    }
}

TEST(GraphWindow, AFlatDayOrASinglePointIsALevelLineAtMidHeight) {
    struct Case {
        const char* name;
        std::vector<double> heightsCm;
    } cases[] = {{"flat", std::vector<double>(97, 140.0)}, {"one point", {140.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphFixture fixture;
        auto fake = std::make_unique<TFakeTidePrediction>();
        fake->heightsCm = c.heightsCm;
        fixture.Open(std::move(fake));
        const TTideGraphAxis axis = fixture.Axis();
        for (double hours : {0.5, 12.0, 23.5})
            EXPECT_EQ(fixture.GraphPixel(axis.XOfHours(hours), axis.Height / 2), Curve()) << hours << " h";
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kHighWaterId), "1.4 M");
        fixture.MoveTo(axis.Width / 2);
        EXPECT_EQ(fixture.Text(TGraphWindow::kCursorHeightId), "1.4 M");
    }
}

} // namespace
