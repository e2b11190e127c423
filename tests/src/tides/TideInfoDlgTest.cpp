// The tide dialog on days of the test's making: the texts of a day, the dates it predicts for
// ("To-Day" is the station's date), a day the prediction refuses, and how it ends.
#include "tests/src/tides/TideDialogFixture.h"

#include <gtest/gtest.h>

namespace {

// Each case opens a new dialog on a prediction with given heights, in centimetres, and step, in
// hours. The time of a high or low water is its sample's index times the step, rounded to a minute
// before it is split into hours and minutes.
TEST(TideInfoDlg, RefreshShowsTheDayInTheTemplatesForms) {
    struct Case {
        const char* name;
        double stepH;
        std::vector<double> heightsCm;
        const char *high, *highHours, *highMinutes, *low, *lowHours, *lowMinutes;
    };
    // 97 samples at 0.25 h span the whole day, from index 0 at 00:00 to index 96 at 24:00. The two
    // odd values stand out from the flat 100 cm, so highest and lowest have one possible place
    // each: index 80 gives 80 * 0.25 = 20:00, and -89 cm is shown as -0.9 M.
    std::vector<double> peakAt43(97, 100.0);
    peakAt43[43] = 251;
    peakAt43[80] = -89;
    // In the last case the high is at index 3, 3 * 0.3333 = 0.9999 h, and the low at index 4,
    // 1.3332 h or 79.99 minutes, which is shown as 01 and 20.
    const Case cases[] = {
        {"highest at index 43 every 0.25 h: 10.75 h", 0.25, peakAt43, "2.5 M", "10", "45", "-0.9 M", "20", "00"},
        // Minutes cut after adding a half read 60: 10.999 h was "10" and "60".
        {"10.999 h rounds to 11 h 00 m", 10.999, {0, 300, 100}, "3.0 M", "11", "00", "0.0 M", "00", "00"},
        {"0.9999 h rounds to 01 h 00 m", 0.3333, {10, 20, 30, 40, 5}, "0.4 M", "01", "00", "0.1 M", "01", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TideDialogFixture fixture;
        auto fake = std::make_unique<TFakeTidePrediction>();
        fake->stepH = c.stepH;
        fake->heightsCm = c.heightsCm;
        fixture.Open(std::move(fake));
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kNameId), "Test Harbour");
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kHighWaterId), c.high);
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kHighHoursId), c.highHours);
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kHighMinutesId), c.highMinutes);
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kLowWaterId), c.low);
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kLowHoursId), c.lowHours);
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kLowMinutesId), c.lowMinutes);
    }
}

// Positions are whole minutes of arc with north and east positive: 3197 = 53 * 60 + 17 gives 53
// 17.000 N, and -154 gives 2 degrees 34 minutes W. Degrees of longitude are padded to three
// digits, of latitude to two. Zero latitude counts as north, and a positive zone is shown without
// a plus sign.
TEST(TideInfoDlg, PositionAndZoneOfStations) {
    struct Case {
        std::int16_t lat, lon;
        signed char zone;
        const char *latText, *lonText, *zoneText;
    } cases[] = {
        {3197, -154, 0, "53 17.000 N", "002 34.000 W", "0"},
        {2913, -7381, -8, "48 33.000 N", "123 01.000 W", "-8"},
        {-3345, 9070, 10, "55 45.000 S", "151 10.000 E", "10"},
        {0, 10799, 12, "00 00.000 N", "179 59.000 E", "12"},
        {5399, -10799, -11, "89 59.000 N", "179 59.000 W", "-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latText);
        TideDialogFixture fixture;
        auto fake = TideDialogFixture::FakeDay();
        fake->latArcMin = c.lat;
        fake->lonArcMin = c.lon;
        fake->zoneHours = c.zone;
        fixture.Open(std::move(fake));
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kLatitudeId), c.latText);
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kLongitudeId), c.lonText);
        EXPECT_EQ(fixture.Text(TTideInfoDlg::kTimeZoneId), c.zoneText);
    }
}

void ExpectDate(const t_date& date, int day, int month, int year, const char* what) {
    EXPECT_EQ(date.day, day) << what;
    EXPECT_EQ(date.month, month) << what;
    EXPECT_EQ(date.year, year) << what;
}

TEST(TideInfoDlg, ToDayIsTheStationsDateAndAnotherDateWaitsForApply) {
    TideDialogFixture fixture;
    // 03:00 UTC of 16 July is still 15 July at a station on UTC-8.
    fixture.Open(TideDialogFixture::FakeDay(), {16, 7, 2026});
    ASSERT_EQ(fixture.fake->asked.size(), 2u);
    ExpectDate(fixture.fake->asked[0], 16, 7, 2026, "made for the desktop's date");
    ExpectDate(fixture.fake->asked[1], 15, 7, 2026, "then shown for the station's today");
    ExpectDate(fixture.ControlDate(), 15, 7, 2026, "the date control");
    EXPECT_TRUE(fixture.Ticked());
    EXPECT_FALSE(::IsWindowEnabled(fixture.Item(TTideInfoDlg::kDateId)));

    // This click clears the tick, which frees the date control but predicts nothing: the count
    // below is still 2.
    fixture.Click(TTideInfoDlg::kTodayId);
    EXPECT_FALSE(fixture.Ticked());
    EXPECT_TRUE(::IsWindowEnabled(fixture.Item(TTideInfoDlg::kDateId)));
    fixture.SetControlDate(20, 7, 2026);
    fixture.system.PumpUntilIdle();
    EXPECT_EQ(fixture.fake->asked.size(), 2u) << "nothing is predicted before Apply";
    ExpectDate(fixture.dialog->GetShownDate(), 15, 7, 2026, "still shown");

    fixture.Click(TTideInfoDlg::kApplyId);
    ASSERT_EQ(fixture.fake->asked.size(), 3u);
    ExpectDate(fixture.fake->asked[2], 20, 7, 2026, "Apply");
    ExpectDate(fixture.ControlDate(), 20, 7, 2026, "the date control after Apply");

    // 09:00 UTC less 8 hours is 01:00 on 16 July at the station, so its date has moved on since
    // the dialog opened. Setting the tick predicts at once, without Apply, and takes the date from
    // the clock as it is now.
    fixture.system.Clock().SetUtcMicroseconds((DaysFromCivil(2026, 7, 16) * 86400 + 9 * 3600) * 1000000LL);
    fixture.Click(TTideInfoDlg::kTodayId);
    ASSERT_EQ(fixture.fake->asked.size(), 4u);
    ExpectDate(fixture.fake->asked[3], 16, 7, 2026, "To-Day at 01:00 of the station");
    ExpectDate(fixture.ControlDate(), 16, 7, 2026, "the date control after To-Day");
    EXPECT_FALSE(::IsWindowEnabled(fixture.Item(TTideInfoDlg::kDateId)));
    EXPECT_TRUE(fixture.boxes.empty());
}

TEST(TideInfoDlg, ARefusedDayIsExplainedAndKeepsWhatWasShown) {
    struct Case {
        const char* name;
        bool byToday;
    } cases[] = {{"Apply", false}, {"To-Day", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TideDialogFixture fixture;
        auto fake = TideDialogFixture::FakeDay();
        fixture.Open(std::move(fake));
        fixture.Click(TTideInfoDlg::kTodayId); // unticked: the date control is free
        // The day shown beforehand is neither the opening one nor today, so a dialog that fell
        // back to either would be caught.
        fixture.SetControlDate(2, 1, 2030);
        fixture.Click(TTideInfoDlg::kApplyId);
        ExpectDate(fixture.dialog->GetShownDate(), 2, 1, 2030, "a day that works");
        // Another day, with other heights, that the prediction refuses.
        fixture.fake->refuses = [](const t_date& date) { return date.year == 2026 || date.day == 3; };
        // The refusal catches To-Day by its year, 2026, and Apply by its day, 3. The heights of
        // the next day differ from those on show, so a refused day that was drawn all the same
        // would change the texts and pixels saved below.
        fixture.fake->nextDayCm.assign(97, 120.0);
        const std::vector<std::string> texts = fixture.Texts();
        const std::vector<int> pixels = fixture.GraphPixels();
        if (c.byToday) {
            fixture.Click(TTideInfoDlg::kTodayId);
        } else {
            fixture.SetControlDate(3, 1, 2030);
            fixture.Click(TTideInfoDlg::kApplyId);
        }
        ASSERT_EQ(fixture.boxes.size(), 1u);
        EXPECT_EQ(fixture.boxes[0].caption, "Error");
        EXPECT_NE(fixture.boxes[0].text.find("is not a date of the Gregorian calendar"), std::string::npos)
            << fixture.boxes[0].text;
        EXPECT_EQ(fixture.Texts(), texts);
        EXPECT_EQ(fixture.GraphPixels(), pixels);
        ExpectDate(fixture.dialog->GetShownDate(), 2, 1, 2030, "the day shown");
        ExpectDate(fixture.ControlDate(), 2, 1, 2030, "the date control shows the day shown again");
        // For To-Day the click had set the tick, so a refusal has to take it back and leave the
        // date control usable.
        EXPECT_FALSE(fixture.Ticked());
        EXPECT_TRUE(::IsWindowEnabled(fixture.Item(TTideInfoDlg::kDateId)));
    }
}

// The dialog is made for 16 July, which the prediction accepts; the switch to the station's own
// date, 15 July, is what fails. One box and no tick are the result, with the first day's texts in
// place.
TEST(TideInfoDlg, WhenTodayCannotBePredictedTheDesktopsDayStays) {
    TideDialogFixture fixture;
    auto fake = TideDialogFixture::FakeDay();
    fake->refuses = [](const t_date& date) { return date.day == 15; };
    fixture.Open(std::move(fake), {16, 7, 2026});
    ASSERT_EQ(fixture.boxes.size(), 1u);
    EXPECT_EQ(fixture.boxes[0].caption, "Error");
    ExpectDate(fixture.dialog->GetShownDate(), 16, 7, 2026, "the day shown");
    ExpectDate(fixture.ControlDate(), 16, 7, 2026, "the date control");
    EXPECT_FALSE(fixture.Ticked());
    EXPECT_EQ(fixture.Text(TTideInfoDlg::kHighWaterId), "2.5 M");
}

// With every date refused the constructor itself fails, by throwing a const char*. Just that type
// is caught here, so an exception of another type fails the test, as does a constructor that
// returns.
TEST(TideInfoDlg, APredictionThatFailsAtOnceMakesNoDialog) {
    TideDialogFixture fixture;
    auto fake = TideDialogFixture::FakeDay();
    fake->refuses = [](const t_date&) { return true; };
    try {
        TTideInfoDlg dialog(nullptr, std::move(fake), {16, 7, 2026}, 0.3f, fixture.font, nullptr, 0);
        FAIL() << "made";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Invalid tide's data");
    }
}

TEST(TideInfoDlg, DoneAndClosingTellTheOwner) {
    struct Case {
        const char* name;
        std::function<void(TideDialogFixture&)> end;
    };
    const Case cases[] = {
        {"Done", [](TideDialogFixture& f) { f.Click(IDOK); }},
        {"WM_CLOSE", [](TideDialogFixture& f) { f.dialog->PostMessage(WM_CLOSE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TideDialogFixture fixture;
        fixture.Open(TideDialogFixture::FakeDay());
        c.end(fixture);
        // WM_CLOSE is only posted, so it takes effect in this pump. Afterwards the window handle
        // is gone but the dialog object can still be asked, and the owner has been told exactly
        // once.
        fixture.system.PumpUntilIdle();
        EXPECT_EQ(fixture.owner.closings, 1);
        EXPECT_EQ(fixture.dialog->GetHandle(), nullptr);
    }
}

} // namespace
