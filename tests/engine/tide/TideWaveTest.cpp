#include "engine/tide/TideWave.h"

#include "engine/tide/CivilDate.h"
#include "tests/engine/tide/NoaaFixture.h"
#include "tests/engine/tide/TideTestFiles.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tide::testing::NoaaExtreme;
using tide::testing::TempFolder;

class TideWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(tide::testing::kTideDataFile))
            GTEST_SKIP() << tide::testing::kTideDataFile << " is absent (Debian package xtide-data)";
        m_dictionary = tide::testing::writeDictionary(m_folder);
        ASSERT_EQ(TD_LoadDataFiles(m_dictionary.c_str()), 0);
    }
    void TearDown() override { TD_DoneTides(); }

    TideWave wave(std::int16_t latArcMin, std::int16_t lonArcMin) const {
        return TideWave(latArcMin, lonArcMin, m_dictionary.c_str(), nullptr);
    }

    TempFolder m_folder;
    std::string m_dictionary;
};

// Friday Harbor, WA (NOAA 9449880, reference station) and Kiawah River Bridge, SC (NOAA 8667062,
// subordinate to Charleston 8665530) on their minutes of position.
constexpr std::int16_t kFridayHarborLat = 2913, kFridayHarborLon = -7381;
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
    std::vector<Ours> ours;
    for (const Date& date : days) {
        wave.Calculate(0.3, static_cast<char>(date.day), static_cast<char>(date.month),
                       static_cast<std::int16_t>(date.year));
        const double dayStartUtc =
            static_cast<double>(tide::daysFromCivil(date.year, date.month, date.day)) * 86400.0 -
            wave.timeZoneMinutes() * 60.0;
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
        const Ours* nearest = nullptr;
        for (const Ours& candidate : ours)
            if (candidate.high == extreme.high &&
                (!nearest || std::fabs(candidate.utcSeconds - extreme.utcSeconds) <
                                 std::fabs(nearest->utcSeconds - extreme.utcSeconds)))
                nearest = &candidate;
        if (nearest == nullptr) {
            ADD_FAILURE() << "no " << (extreme.high ? "high" : "low") << " water near " << extreme.utcSeconds;
            continue;
        }
        const double timeErrorS = nearest->utcSeconds - static_cast<double>(extreme.utcSeconds);
        const double heightErrorCm = nearest->heightCm - extreme.heightM * 100.0;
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
        GTEST_SKIP() << "shared/data/tides/realworld-friday-harbor.json is absent";
    ASSERT_EQ(fixture->official.size(), 12u);
    TideWave friday = wave(kFridayHarborLat, kFridayHarborLon);
    ASSERT_EQ(friday.timeZoneMinutes(), -8 * 60);
    // 2026-07-15 00:00Z to 07-17 23:59Z are the PST days 14 to 17.
    const Accuracy accuracy = compareWithOfficial(
        friday, {{2026, 7, 14}, {2026, 7, 15}, {2026, 7, 16}, {2026, 7, 17}}, fixture->official);
    // The tide data file keeps amplitudes to 0.01 ft; with NOAA's own constants at 1 mm the same
    // prediction gives 21 s and 0.05 cm (HarmonicPredictor test).
    EXPECT_LE(accuracy.rmsTimeS, 75.0);
    EXPECT_LE(accuracy.rmsHeightCm, 2.0);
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
const std::vector<NoaaExtreme> kKiawahOctober2030 = {
    {1919134080, 0.075, false}, {1919157420, 2.115, true},   {1919179680, 0.067, false},
    {1919201340, 1.979, true},  {1919223420, -0.003, false}, {1919246700, 2.213, true},
    {1919269260, 0.014, false}, {1919290620, 1.988, true},   {1919312700, -0.057, false},
    {1919336040, 2.273, true},  {1919358780, -0.014, false}, {1919380080, 1.972, true},
};

TEST_F(TideWaveTest, SubordinateStationAgainstNoaaInTwoYears) {
    TideWave kiawah = wave(kKiawahLat, kKiawahLon);
    EXPECT_TRUE(kiawah.isSubordinate());
    ASSERT_EQ(kiawah.timeZoneMinutes(), -5 * 60);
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

} // namespace
