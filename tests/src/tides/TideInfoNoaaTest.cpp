// The tide dialog on real data: NOAA 9449880 Friday Harbor from the Debian tide data, opened as
// the desktop opens it at 03:00 UTC of 16 July 2026, against NOAA's own high and low waters of
// the station's day; and stations whose data cannot be read.
#include "engine/tide/CivilDate.h"
#include "engine/tide/TideData.h"
#include "tests/engine/tide/NoaaFixture.h"
#include "tests/engine/tide/TideTestFiles.h"
#include "tests/src/tides/TideDialogFixture.h"
#include "tests/support/SharedData.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr int kFridayHarborLat = 2913, kFridayHarborLon = -7381;

// The dialog's time of a high or low water, hours of the station's day.
double ShownHours(const TideDialogFixture& fixture, int hoursId, int minutesId) {
    return std::stoi(fixture.Text(hoursId)) + std::stoi(fixture.Text(minutesId)) / 60.0;
}

TEST(TideInfoNoaa, FridayHarborsDayAgreesWithTheOfficialHighAndLowWaters) {
    ZEV_SKIP_WITHOUT_TIDE_DATA();
    const auto noaa = tide::testing::readNoaaFixture("realworld-friday-harbor.json");
    if (!noaa)
        ZEV_SHARED_DATA_ABSENT() << "../shared/data/tides/realworld-friday-harbor.json is absent";
    TideDialogFixture fixture;
    tide::testing::TempFolder folder;
    ASSERT_EQ(TD_LoadDataFiles(tide::testing::writeDictionary(folder).c_str()), 0);

    ToggleTideInfo(fixture.owner.open, fixture.layout, kFridayHarborLat, kFridayHarborLon, fixture.font,
                   &fixture.owner);
    ASSERT_NE(fixture.owner.open, nullptr);
    fixture.dialog = fixture.owner.open->GetHostedDialog();
    fixture.system.PumpUntilIdle();
    ASSERT_TRUE(fixture.boxes.empty());
    EXPECT_EQ(fixture.Text(TTideInfoDlg::kNameId).rfind("Friday Harbor", 0), 0u) << fixture.Text(TTideInfoDlg::kNameId);
    EXPECT_EQ(fixture.Text(TTideInfoDlg::kLatitudeId), "48 33.000 N");
    EXPECT_EQ(fixture.Text(TTideInfoDlg::kLongitudeId), "123 01.000 W");
    EXPECT_EQ(fixture.Text(TTideInfoDlg::kTimeZoneId), "-8");
    // "To-Day" at 03:00 UTC of 16 July is the station's 15 July, not the UTC date.
    const t_date shown = fixture.ControlDate();
    EXPECT_EQ(shown.day, 15);
    EXPECT_EQ(shown.month, 7);
    EXPECT_EQ(shown.year, 2026);

    // NOAA's extremes of 15 July on the station's standard time (UTC - 8).
    const double dayStartUtc = static_cast<double>(tide::daysFromCivil(2026, 7, 15)) * 86400.0 + 8 * 3600.0;
    const tide::testing::NoaaExtreme* highest = nullptr;
    const tide::testing::NoaaExtreme* lowest = nullptr;
    for (const auto& extreme : noaa->official) {
        if (extreme.utcSeconds < dayStartUtc || extreme.utcSeconds >= dayStartUtc + 86400)
            continue;
        if (!highest || extreme.heightM > highest->heightM)
            highest = &extreme;
        if (!lowest || extreme.heightM < lowest->heightM)
            lowest = &extreme;
    }
    ASSERT_TRUE(highest && lowest);
    struct Side {
        const char* name;
        const tide::testing::NoaaExtreme* official;
        double ourCm;
        int heightId, hoursId, minutesId;
    };
    std::int16_t index = 0;
    const TTidePrediction& prediction = *fixture.dialog->GetPrediction();
    const Side sides[] = {
        {"highest high water", highest, prediction.GetMaxValue(index), TTideInfoDlg::kHighWaterId,
         TTideInfoDlg::kHighHoursId, TTideInfoDlg::kHighMinutesId},
        {"lowest low water", lowest, prediction.GetMinValue(index), TTideInfoDlg::kLowWaterId,
         TTideInfoDlg::kLowHoursId, TTideInfoDlg::kLowMinutesId},
    };
    const double stepH = prediction.GetStep();
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        const double officialHours = (side.official->utcSeconds - dayStartUtc) / 3600.0;
        // The dialog shows samples every 0.3 h: half a step off the official time at most, and
        // a few centimetres below a high or above a low, with the engine's own few minutes
        // and centimetres on top.
        EXPECT_NEAR(ShownHours(fixture, side.hoursId, side.minutesId), officialHours, stepH / 2 + 4.0 / 60);
        EXPECT_NEAR(side.ourCm, side.official->heightM * 100.0, 5.0);
        char text[32];
        std::snprintf(text, sizeof text, "%.1f M", side.ourCm * 0.01);
        EXPECT_EQ(fixture.Text(side.heightId), text);
        EXPECT_NEAR(std::stod(fixture.Text(side.heightId)), side.official->heightM, 0.1);
    }

    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(fixture.system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/tide-dialog.png"));

    fixture.Click(IDOK);
    fixture.dialog = nullptr;
    EXPECT_EQ(fixture.owner.open, nullptr);
    EXPECT_EQ(fixture.layout->GetZones(pvSideBottom).Count(), 0);
    TD_DoneTides();
}

TEST(TideInfoNoaa, AStationWhoseDataCannotBeReadGivesAnErrorAndNoDialog) {
    ZEV_SKIP_WITHOUT_TIDE_DATA();
    struct Case {
        const char* name;
        bool loaded;
        int lat, lon;
    } cases[] = {
        {"no station on that minute", true, 0, 0},
        {"no tide data (the settings' dictionary file is not there)", false, kFridayHarborLat, kFridayHarborLon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TideDialogFixture fixture;
        tide::testing::TempFolder folder;
        if (c.loaded) {
            ASSERT_EQ(TD_LoadDataFiles(tide::testing::writeDictionary(folder).c_str()), 0);
        }
        ToggleTideInfo(fixture.owner.open, fixture.layout, c.lat, c.lon, fixture.font, &fixture.owner);
        fixture.system.PumpUntilIdle();
        EXPECT_EQ(fixture.owner.open, nullptr);
        EXPECT_EQ(fixture.layout->GetZones(pvSideBottom).Count(), 0);
        ASSERT_EQ(fixture.boxes.size(), 1u);
        EXPECT_EQ(fixture.boxes[0].caption, "Error");
        EXPECT_EQ(fixture.boxes[0].text, "Cannot create dialog window");
        TD_DoneTides();
    }
}

} // namespace
