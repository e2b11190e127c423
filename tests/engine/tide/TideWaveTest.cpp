/*
 * Checks tide predictions against official NOAA highs and lows, against the rules a day's points
 * must keep, and under bad input, unloaded data and concurrent readers. The fixture writes a
 * dictionary, loads the tide data through the process-wide TD_ functions and unloads it after the
 * test. A test then makes a station from its position, calls Calculate for one local day and reads
 * points, extremes or sun times, which stand until the next successful Calculate. The comparison
 * with NOAA puts both sides on UTC seconds, pairs them by kind and time, and limits the errors.
 */
#include "engine/tide/TideWave.h"

#include "engine/tide/CivilDate.h"
#include "tests/engine/tide/NoaaFixture.h"
#include "tests/engine/tide/TideTestFiles.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "tests/support/SharedData.h"
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using tide::testing::NoaaExtreme;
using tide::testing::TempFolder;

// The loaded data is global, so each test loads and drops it for itself and may unload it midway
// without harm to the next. googletest calls TearDown even after a skip or a failed ASSERT in
// SetUp, so TD_DoneTides must bear being called with nothing loaded.
class TideWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(tide::testing::kTideDataFile))
            GTEST_SKIP() << tide::testing::kTideDataFile << " is absent (Debian package xtide-data)";
        m_dictionary = tide::testing::writeDictionary(m_folder);
        ASSERT_EQ(TD_LoadDataFiles(m_dictionary.c_str()), 0);
    }
    void TearDown() override { TD_DoneTides(); }

    // Passes the dictionary path with every station, since the constructor loads the data from it
    // when none is loaded.
    TideWave wave(std::int16_t latArcMin, std::int16_t lonArcMin) const {
        return TideWave(latArcMin, lonArcMin, m_dictionary.c_str(), nullptr);
    }

    TempFolder m_folder;
    std::string m_dictionary;
};

// Friday Harbor, WA (NOAA 9449880, reference station) and Kiawah River Bridge, SC (NOAA 8667062,
// subordinate to Charleston 8665530) on their minutes of position.
constexpr std::int16_t kFridayHarborLat = 2913, kFridayHarborLon = -7381;
// Minutes of arc, negative for south and west: 32 degrees 36 minutes N is 32 * 60 + 36 = 1956, and
// 80 degrees 8 minutes W is -(80 * 60 + 8) = -4808.
constexpr std::int16_t kKiawahLat = 1956, kKiawahLon = -4808;

struct Date {
    int year, month, day;
};

struct Accuracy {
    double rmsTimeS = 0, rmsHeightCm = 0, worstTimeS = 0, worstHeightCm = 0;
};

// Predicts the local days and matches every official extreme with our nearest one of the same
// kind; prints the errors (the table of the accuracy report).
Accuracy compareWithOfficial(TideWave& wave, const std::vector<Date>& days,
                             const std::vector<NoaaExtreme>& official) {
    struct Ours {
        double utcSeconds;
        double heightCm;
        bool high;
    };
    // The extremes of all days go into one list before any matching, because one close to midnight
    // can fall on the neighbouring day in our prediction.
    std::vector<Ours> ours;
    for (const Date& date : days) {
        wave.Calculate(0.3, static_cast<char>(date.day), static_cast<char>(date.month),
                       static_cast<std::int16_t>(date.year));
        // Local midnight in UTC seconds. West of Greenwich the zone is negative, so subtracting it
        // moves the start later: with -8, the day begins 28800 s after 00:00 UTC.
        const double dayStartUtc =
            static_cast<double>(tide::daysFromCivil(date.year, date.month, date.day)) * 86400.0 -
            wave.GetTimeZone() * 3600.0;
        for (const auto& extreme : wave.highLowWaters())
            ours.push_back({dayStartUtc + extreme.timeH * 3600.0, extreme.heightCm,
                            extreme.kind == tide::ExtremeKind::High});
    }
    char name[TD_MAX_PORT_NAME];
    wave.GetPortName(name);
    std::printf("%s\n  official UTC          kind  height m   time error  height error\n", name);
    Accuracy accuracy;
    double sumTime2 = 0, sumHeight2 = 0;
    for (const NoaaExtreme& extreme : official) {
        // A prediction is not used up by a match. If one of ours were missing, the official
        // extreme would pair with the next of its kind, hours away, and break the limit on the
        // worst time error.
        const Ours* nearest = nullptr;
        for (const Ours& candidate : ours)
            if (candidate.high == extreme.high &&
                (!nearest || std::fabs(candidate.utcSeconds - extreme.utcSeconds) <
                                 std::fabs(nearest->utcSeconds - extreme.utcSeconds)))
                nearest = &candidate;
        // Happens only when no extreme of this kind was predicted at all. ADD_FAILURE is used
        // because a fatal ASSERT cannot stand in a function that returns a value.
        if (nearest == nullptr) {
            ADD_FAILURE() << "no " << (extreme.high ? "high" : "low") << " water near " << extreme.utcSeconds;
            continue;
        }
        const double timeErrorS = nearest->utcSeconds - static_cast<double>(extreme.utcSeconds);
        const double heightErrorCm = nearest->heightCm - extreme.heightM * 100.0;
        // For 1767240960 this gives day 20454 since 1970 and 15360 s, printed as 04:16.
        const auto days = extreme.utcSeconds / 86400;
        const auto seconds = extreme.utcSeconds % 86400;
        std::printf("  day %5lld %02lld:%02lld  %s  %7.3f   %+7.0f s   %+6.2f cm\n",
                    static_cast<long long>(days), static_cast<long long>(seconds / 3600),
                    static_cast<long long>(seconds % 3600 / 60), extreme.high ? "high" : "low ",
                    extreme.heightM, timeErrorS, heightErrorCm);
        sumTime2 += timeErrorS * timeErrorS;
        sumHeight2 += heightErrorCm * heightErrorCm;
        accuracy.worstTimeS = std::max(accuracy.worstTimeS, std::fabs(timeErrorS));
        accuracy.worstHeightCm = std::max(accuracy.worstHeightCm, std::fabs(heightErrorCm));
    }
    // The list must not be empty: 0 / 0 is NaN, which no EXPECT_LE of the callers accepts.
    const double n = static_cast<double>(official.size());
    accuracy.rmsTimeS = std::sqrt(sumTime2 / n);
    accuracy.rmsHeightCm = std::sqrt(sumHeight2 / n);
    std::printf("  RMS time error %.1f s, RMS height error %.2f cm (worst %.0f s, %.2f cm)\n",
                accuracy.rmsTimeS, accuracy.rmsHeightCm, accuracy.worstTimeS, accuracy.worstHeightCm);
    return accuracy;
}

TEST_F(TideWaveTest, FridayHarborAgainstNoaaOfficialHighsAndLows) {
    const auto fixture = tide::testing::readNoaaFixture("realworld-friday-harbor.json");
    if (!fixture)
        ZEV_SHARED_DATA_ABSENT() << "shared/data/tides/realworld-friday-harbor.json is absent";
    ASSERT_EQ(fixture->official.size(), 12u);
    TideWave friday = wave(kFridayHarborLat, kFridayHarborLon);
    // Standard time is expected although the days are in July. The offset enters every predicted
    // time, so one hour wrong would shift each error by 3600 s; hence a fatal check before the
    // comparison.
    ASSERT_EQ(friday.GetTimeZone(), -8);
    // 2026-07-15 00:00Z to 07-17 23:59Z are the PST days 14 to 17.
    const Accuracy accuracy = compareWithOfficial(
        friday, {{2026, 7, 14}, {2026, 7, 15}, {2026, 7, 16}, {2026, 7, 17}}, fixture->official);
    // The tide data file keeps amplitudes to 0.01 ft; with NOAA's own constants at 1 mm the same
    // prediction gives 21 s and 0.05 cm (HarmonicPredictor test).
    EXPECT_LE(accuracy.rmsTimeS, 75.0);
    EXPECT_LE(accuracy.rmsHeightCm, 2.0);
    // Catches a single bad extreme that the RMS over twelve would hide: one error of 240 s among
    // exact times gives an RMS of only 240 / sqrt(12) = 69 s.
    EXPECT_LE(accuracy.worstTimeS, 180.0);
    EXPECT_LE(accuracy.worstHeightCm, 3.0);
}

// NOAA CO-OPS predictions for Kiawah River Bridge (MLLW, metres), public domain, as published in
// ChrisABailey/Peregrine testdata/tides/8667062.json.
const std::vector<NoaaExtreme> kKiawahJanuary2026 = {
    {1767240960, -0.2, false},   {1767264900, 1.972, true},   {1767287880, -0.083, false},
    {1767309540, 1.546, true},   {1767330900, -0.256, false}, {1767354840, 2.032, true},
    {1767377640, -0.141, false}, {1767399360, 1.594, true},   {1767420720, -0.295, false},
    {1767444540, 2.054, true},   {1767467160, -0.177, false}, {1767489120, 1.63, true},
};
// Each entry holds UTC seconds since 1970, metres, and true for a high water. The first is 25
// October 04:48 UTC, still 24 October 23:48 EST, so the days to predict start on the 24th.
const std::vector<NoaaExtreme> kKiawahOctober2030 = {
    {1919134080, 0.075, false}, {1919157420, 2.115, true},   {1919179680, 0.067, false},
    {1919201340, 1.979, true},  {1919223420, -0.003, false}, {1919246700, 2.213, true},
    {1919269260, 0.014, false}, {1919290620, 1.988, true},   {1919312700, -0.057, false},
    {1919336040, 2.273, true},  {1919358780, -0.014, false}, {1919380080, 1.972, true},
};

TEST_F(TideWaveTest, SubordinateStationAgainstNoaaInTwoYears) {
    TideWave kiawah = wave(kKiawahLat, kKiawahLon);
    ASSERT_EQ(kiawah.GetTimeZone(), -5);
    struct Case {
        const char* name;
        std::vector<Date> days; // EST days holding the official extremes
        const std::vector<NoaaExtreme>* official;
    };
    const Case cases[] = {
        {"January 2026", {{2025, 12, 31}, {2026, 1, 1}, {2026, 1, 2}, {2026, 1, 3}}, &kKiawahJanuary2026},
        {"October 2030",
         {{2030, 10, 24}, {2030, 10, 25}, {2030, 10, 26}, {2030, 10, 27}},
         &kKiawahOctober2030},
    };
    // NOAA predicts from Charleston constants newer than those of the 2019 tide data file (its M2
    // is 0.767 m where the file has 0.783 m), which alone moves heights by centimetres; leaving
    // out the offsets (+14 min and x1.07 for highs, +6 min and x0.89 for lows) would cost 6 to 14
    // minutes and up to 13 cm.
    for (const Case& c : cases) {
        const Accuracy accuracy = compareWithOfficial(kiawah, c.days, *c.official);
        EXPECT_LE(accuracy.rmsTimeS, 150.0) << c.name;
        EXPECT_LE(accuracy.rmsHeightCm, 6.0) << c.name;
        EXPECT_LE(accuracy.worstTimeS, 240.0) << c.name;
        EXPECT_LE(accuracy.worstHeightCm, 8.0) << c.name;
    }
}

TEST_F(TideWaveTest, DayOfPointsFromMidnightToMidnight) {
    for (auto [lat, lon] :
         {std::pair{kFridayHarborLat, kFridayHarborLon}, std::pair{kKiawahLat, kKiawahLon}}) {
        TideWave station = wave(lat, lon);
        station.Calculate(static_cast<float>(0.3), 15, 7, 2026); // the dialog passes a float
        // The float 0.3 is slightly above 0.3, so 24 / step is about 79.999997 and must be rounded
        // to 80 intervals, not cut to 79; with both midnights that makes 81 points. The step
        // reported afterwards is 24 / 80, not the float passed in.
        ASSERT_EQ(station.GetNumPoints(), 81);
        EXPECT_DOUBLE_EQ(station.GetStep(), 0.3);
        // Start at -1 to show an index that was never set, before it is used to read a point.
        std::int16_t maxIndex = -1, minIndex = -1;
        const double highest = station.GetMaxValue(maxIndex);
        const double lowest = station.GetMinValue(minIndex);
        ASSERT_GE(maxIndex, 0);
        ASSERT_GE(minIndex, 0);
        EXPECT_EQ(highest, station.GetPoint(maxIndex));
        EXPECT_EQ(lowest, station.GetPoint(minIndex));
        for (int i = 0; i < station.GetNumPoints(); ++i) {
            EXPECT_LE(station.GetPoint(i), highest);
            EXPECT_GE(station.GetPoint(i), lowest);
        }
        // Each high or low water is at least as high (low) as the points around it.
        ASSERT_FALSE(station.highLowWaters().empty());
        for (const auto& extreme : station.highLowWaters()) {
            // The day is half open: an extreme at exactly 24:00 belongs to the next day, so two
            // neighbouring days do not both report it.
            ASSERT_GE(extreme.timeH, 0.0);
            ASSERT_LT(extreme.timeH, 24.0);
            // Cutting to an integer gives the point at or before the extreme: 7.4 h / 0.3 is
            // 24.67, so points 24 (7.2 h) and 25 (7.5 h) enclose it. A time below 24 h keeps the
            // second index at 80 or less.
            const int before = static_cast<int>(extreme.timeH / station.GetStep());
            for (int i : {before, before + 1}) {
                if (extreme.kind == tide::ExtremeKind::High)
                    EXPECT_GE(extreme.heightCm, station.GetPoint(i) - 1e-9);
                else
                    EXPECT_LE(extreme.heightCm, station.GetPoint(i) + 1e-9);
            }
        }
        // 24:00 of one day is 00:00 of the next.
        const double midnight = station.GetPoint(80);
        station.Calculate(0.3, 16, 7, 2026);
        EXPECT_NEAR(station.GetPoint(0), midnight, 1e-6);
        t_date date{};
        station.GetPredictionDate(&date);
        EXPECT_EQ(date.day, 16);
        EXPECT_EQ(date.month, 7);
        EXPECT_EQ(date.year, 2026);
        // At New Year the node factors of the next year take over: a step of what the nodal
        // cycle changes in one year (K1 there: about 2 % of 76 cm), no more.
        station.Calculate(0.3, 31, 12, 2026);
        const double newYear = station.GetPoint(80);
        station.Calculate(0.3, 1, 1, 2027);
        EXPECT_NEAR(station.GetPoint(0), newYear, 4.0);
    }
    TideWave friday = wave(kFridayHarborLat, kFridayHarborLon);
    struct Step {
        double asked;
        int points;
    };
    // A step that does not divide the day is adjusted: 24 / 0.7 is 34.3, taken as 34 intervals, so
    // 35 points 0.706 h apart. A step of 24 h leaves just the two midnights.
    for (const Step step : {Step{0.7, 35}, Step{24.0, 2}, Step{1.0 / 60.0, 1441}, Step{0.25, 97}}) {
        friday.Calculate(step.asked, 1, 3, 2026);
        EXPECT_EQ(friday.GetNumPoints(), step.points) << step.asked;
        EXPECT_DOUBLE_EQ(friday.GetStep() * (step.points - 1), 24.0) << step.asked;
    }
}

// Calculate must check everything before it changes the station: after each refusal the day, the
// point count and the first point are still those of 15 July.
TEST_F(TideWaveTest, InvalidDaysThrowAndKeepThePreviousDay) {
    TideWave friday = wave(kFridayHarborLat, kFridayHarborLon);
    friday.Calculate(0.3, 15, 7, 2026);
    const double firstPoint = friday.GetPoint(0);
    struct Case {
        const char* name;
        double step;
        int day, month, year;
        const char* text;
    };
    const Case cases[] = {
        {"month 0", 0.3, 1, 0, 2026, "month 0 is not 1 to 12"},
        {"month 13", 0.3, 1, 13, 2026, "month 13 is not 1 to 12"},
        {"day 0", 0.3, 0, 7, 2026, "2026-7 has no day 0"},
        {"31 April", 0.3, 31, 4, 2026, "2026-4 has no day 31"},
        {"29 February 2026", 0.3, 29, 2, 2026, "2026-2 has no day 29"},
        {"29 February 1900", 0.3, 29, 2, 1900, "1900-2 has no day 29"},
        {"negative day", 0.3, -3, 7, 2026, "has no day -3"},
        {"before the data", 0.3, 1, 1, 1699, "cover the years 1700 to 2100, not 1699"},
        {"after the data", 0.3, 1, 1, 2101, "not 2101"},
        {"step 0", 0.0, 1, 1, 2026, "step"},
        {"step NaN", std::nan(""), 1, 1, 2026, "step"},
        {"step over a day", 25.0, 1, 1, 2026, "step"},
    };
    for (const Case& c : cases) {
        try {
            friday.Calculate(c.step, static_cast<char>(c.day), static_cast<char>(c.month),
                             static_cast<std::int16_t>(c.year));
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos)
                << c.name << ": " << error.what();
        }
        t_date date{};
        friday.GetPredictionDate(&date);
        EXPECT_EQ(date.day, 15) << c.name;
        EXPECT_EQ(friday.GetNumPoints(), 81) << c.name;
        EXPECT_EQ(friday.GetPoint(0), firstPoint) << c.name;
    }
    // None of these may throw: 2000 is divisible by 400 and so has a 29 February, unlike 1900
    // above, and 1700 and 2100 are the first and last years covered. The last point of 31 December
    // 2100 is already 00:00 of 2101.
    friday.Calculate(0.3, 29, 2, 2000);
    friday.Calculate(0.3, 1, 1, 1700);
    friday.Calculate(0.3, 31, 12, 2100);
    EXPECT_THROW(friday.GetPoint(-1), std::exception);
    EXPECT_THROW(friday.GetPoint(friday.GetNumPoints()), std::exception);
}

TEST_F(TideWaveTest, StationsByPositionAndTheirName) {
    try {
        wave(0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "no tide station at 0 00 N 000 00 E");
    }
    // The position must match exactly; one minute of arc aside finds no station rather than the
    // nearest.
    EXPECT_THROW(wave(kFridayHarborLat, kFridayHarborLon + 1), std::exception);

    TideWave friday = wave(kFridayHarborLat, kFridayHarborLon);
    EXPECT_EQ(friday.GetPortLat(), kFridayHarborLat);
    EXPECT_EQ(friday.GetPortLon(), kFridayHarborLon);
    EXPECT_EQ(friday.GetTimeZone(), -8);
    // Eight bytes more than a name may take, filled with a mark, so that a write beyond
    // TD_MAX_PORT_NAME shows in the loop below.
    char buffer[TD_MAX_PORT_NAME + 8];
    std::memset(buffer, '#', sizeof buffer);
    friday.GetPortName(buffer);
    EXPECT_STREQ(buffer, "Friday Harbor, San Juan Island, San Juan Channel, Washington");
    for (size_t i = TD_MAX_PORT_NAME; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], '#') << i;

    // Every offered station is found again by its position, with its name; a sample of them,
    // of both kinds, is predicted.
    int predicted[3] = {};
    for (int i = 0; i < TD_GetNumPorts(); ++i) {
        IndexFileStruct point{};
        ASSERT_EQ(TD_GetTidePoint(i, &point), 0);
        TideWave station = wave(point.latArcMin, point.lonArcMin);
        EXPECT_EQ(station.GetPortLat(), point.latArcMin);
        EXPECT_EQ(station.GetPortLon(), point.lonArcMin);
        station.GetPortName(buffer);
        // Would fail for one of two stations if they shared a position, since the position is the
        // only key.
        EXPECT_STREQ(buffer, point.name);
        if (i % 50 == 0) {
            station.Calculate(0.3, 1, 1, 2026);
            EXPECT_GE(station.highLowWaters().size(), 1u) << point.name;
            ++predicted[point.kind];
        }
    }
    // Without these the sample could consist of one kind alone and the test would still pass.
    EXPECT_GT(predicted[1], 0);
    EXPECT_GT(predicted[2], 0);
}

TEST_F(TideWaveTest, LoadsTheDataItselfAndOutlivesThem) {
    // Takes away what SetUp loaded, so that the constructors below have to load it.
    TD_DoneTides();
    EXPECT_THROW(
        TideWave(kFridayHarborLat, kFridayHarborLon, (m_folder.path() / "absent.dic").c_str(), nullptr),
        std::exception);
    EXPECT_EQ(TD_GetNumPorts(), 0);
    TideWave friday = wave(kFridayHarborLat, kFridayHarborLon);
    EXPECT_GT(TD_GetNumPorts(), 0);
    // The station has to hold what it needs for itself, since Calculate now runs without the
    // loaded data.
    TD_DoneTides();
    friday.Calculate(0.3, 15, 7, 2026);
    EXPECT_EQ(friday.GetNumPoints(), 81);
}

TEST_F(TideWaveTest, SunAndTwilightOnTheStationClock) {
    TideWave friday = wave(kFridayHarborLat, kFridayHarborLon);
    friday.Calculate(0.3, 15, 7, 2026);
    struct Event {
        const char* name;
        void (TideWave::*get)(t_time&) const;
        int hour, minute; // PST, from the sun table of the sun tests
    };
    const Event events[] = {
        {"sunrise", &TideWave::GetSunRize, 4, 26},
        {"sunset", &TideWave::GetSunSet, 20, 9},
        {"twilight begin", &TideWave::GetBeginTwilight, 3, 46},
        {"twilight end", &TideWave::GetEndTwilight, 20, 49},
    };
    for (const Event& event : events) {
        t_time time{};
        (friday.*event.get)(time);
        EXPECT_EQ(time.hour * 60 + time.minute, event.hour * 60 + event.minute) << event.name;
    }

    // The northernmost station: midnight sun in June, no sunrise in December but twilight.
    IndexFileStruct north{};
    for (int i = 0; i < TD_GetNumPorts(); ++i) {
        IndexFileStruct point{};
        ASSERT_EQ(TD_GetTidePoint(i, &point), 0);
        if (point.latArcMin > north.latArcMin)
            north = point;
    }
    // 70 degrees in minutes, well inside the polar circle; the polar day and night expected below
    // depend on it.
    ASSERT_GT(north.latArcMin, 70 * 60) << north.name;
    TideWave polar = wave(north.latArcMin, north.lonArcMin);
    // An hour of -1 stands for an event that does not happen that day; starting from 0 shows that
    // the getters wrote it.
    t_time rise{}, set{}, begin{}, end{};
    polar.Calculate(0.3, 21, 6, 2026);
    polar.GetSunRize(rise), polar.GetSunSet(set), polar.GetBeginTwilight(begin), polar.GetEndTwilight(end);
    EXPECT_EQ(rise.hour, -1);
    EXPECT_EQ(set.hour, -1);
    EXPECT_EQ(begin.hour, -1);
    EXPECT_EQ(end.hour, -1);
    polar.Calculate(0.3, 21, 12, 2026);
    polar.GetSunRize(rise), polar.GetSunSet(set), polar.GetBeginTwilight(begin), polar.GetEndTwilight(end);
    EXPECT_EQ(rise.hour, -1);
    EXPECT_EQ(set.hour, -1);
    EXPECT_GE(begin.hour, 0);
    EXPECT_GT(end.hour * 60 + end.minute, begin.hour * 60 + begin.minute);
}

// Painter threads walk the stations without locks while the GUI thread predicts (run it under
// ThreadSanitizer: ZEV_TSAN=1 scripts/test -R Tide).
TEST_F(TideWaveTest, PaintersReadStationsWhilePredicting) {
    const int count = TD_GetNumPorts();
    std::atomic<bool> stop{false};
    std::vector<std::thread> painters;
    for (int p = 0; p < 3; ++p)
        painters.emplace_back([&] {
            while (!stop.load()) {
                long sum = 0;
                for (int i = 0; i < TD_GetNumPorts(); ++i) {
                    IndexFileStruct point{};
                    if (TD_GetTidePoint(i, &point) == 0)
                        sum += point.latArcMin;
                }
                // A sum of 0 would mean that a painter met an empty list, for example while the
                // data were loaded anew.
                EXPECT_NE(sum, 0);
            }
        });
    for (int i = 0; i < 20; ++i) {
        IndexFileStruct point{};
        // Whole steps of count / 20 spread the samples and keep the last index, 19 * (count / 20),
        // below count.
        ASSERT_EQ(TD_GetTidePoint(i * (count / 20), &point), 0);
        TideWave station = wave(point.latArcMin, point.lonArcMin);
        station.Calculate(0.3, 1, static_cast<char>(1 + i % 12), 2026);
    }
    // Must come before the joins, or the painters would loop for ever; they hold references to
    // stop and have to end before it goes out of scope.
    stop = true;
    for (auto& painter : painters)
        painter.join();
}

} // namespace
