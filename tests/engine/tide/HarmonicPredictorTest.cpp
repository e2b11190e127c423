/*
 * Checks tide prediction on two levels. A made-up tide of one constituent has heights, rates and
 * extremes that can be worked out by hand. The Friday Harbor tests then compare predictions with
 * NOAA's published highs and lows, and the constants of the tide data file with those of a JSON
 * fixture. A predictor joins a constituent table with a station's constants; setYear picks the
 * year's node factors and arguments, and times are hours from the start of that year in UTC. The
 * Friday Harbor tests need shared data and skip without it.
 */
#include "engine/tide/HarmonicPredictor.h"

#include "engine/tide/CivilDate.h"
#include "engine/tide/TcdFile.h"
#include "engine/tide/TideExtremes.h"
#include "tests/engine/tide/NoaaFixture.h"
#include "tests/engine/tide/TideTestFiles.h"

#include <cmath>
#include <cstdio>
#include "tests/support/SharedData.h"
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

// One constituent of 30 degrees per hour over two years with different node factors and arguments.
std::shared_ptr<const tide::ConstituentTable> syntheticTable() {
    // Entry 0 of the per-year lists is 2026 and entry 1 is 2027. The table's start year and count
    // below have to match their length.
    std::vector<tide::ConstituentTable::Constituent> constituents(1);
    constituents[0].name = "X2";
    constituents[0].speedDegPerH = 30.0;
    constituents[0].nodeFactors = {1.0f, 1.25f};
    constituents[0].equilibriumDeg = {0.0f, 100.0f};
    return std::make_shared<const tide::ConstituentTable>(2026, 2, std::move(constituents));
}

TEST(HarmonicPredictor, NodeFactorAndArgumentOfTheYearAndPhaseLag) {
    // The mean level is 50 cm; the single term names constituent 0 of the table, with an amplitude
    // of 40 cm and a phase lag of 70 degrees.
    tide::HarmonicPredictor predictor(syntheticTable(), {50.0, {{0, 40.0, 70.0}}});
    struct Case {
        int year;
        double hoursUtc;
        double expectedCm; // 50 + f 40 cos(30 t + (V0 + u) - 70)
    };
    // The last row, worked through: three hours before 2027 give -90 degrees, plus 100 less 70 is
    // -60, and 50 + 1.25 * 40 * 0.5 = 75 cm. The factors are those of the year set, even for a
    // time before it.
    const Case cases[] = {
        {2026, 0.0, 50 + 40 * std::cos(-70 * kRadPerDeg)},
        {2026, 5.0, 50 + 40 * std::cos((150 - 70) * kRadPerDeg)},
        {2027, 0.0, 50 + 1.25 * 40 * std::cos((100 - 70) * kRadPerDeg)},
        {2027, -3.0, 50 + 1.25 * 40 * std::cos((-90 + 100 - 70) * kRadPerDeg)}, // before the year
    };
    for (const Case& c : cases) {
        predictor.setYear(c.year);
        EXPECT_NEAR(predictor.heightCm(c.hoursUtc), c.expectedCm, 1e-9) << c.year << " " << c.hoursUtc;
        // The slope over 2e-5 hours, centred on the time, checks the rate against the height
        // function itself and not against a second formula.
        const double numericRate =
            (predictor.heightCm(c.hoursUtc + 1e-5) - predictor.heightCm(c.hoursUtc - 1e-5)) / 2e-5;
        EXPECT_NEAR(predictor.rateCmPerH(c.hoursUtc), numericRate, 1e-4) << c.year << " " << c.hoursUtc;
    }
}

TEST(HarmonicPredictor, ExtremesOfAPureTideAreExact) {
    tide::HarmonicPredictor predictor(syntheticTable(), {50.0, {{0, 40.0, 70.0}}});
    predictor.setYear(2026);
    // Highs where 30 t - 70 = 360 k: t = 2.3333 + 12 k hours; lows 6 hours later.
    const auto extremes = tide::findExtremes(predictor, 0.0, 24.0);
    // One day holds two periods of 12 hours, each with a high and a low. Fatal, because the loop
    // indexes expectedTimes by position.
    ASSERT_EQ(extremes.size(), 4u);
    const double expectedTimes[] = {70.0 / 30.0, 70.0 / 30.0 + 6, 70.0 / 30.0 + 12, 70.0 / 30.0 + 18};
    for (size_t i = 0; i < extremes.size(); ++i) {
        // The first extreme after 0 h is the high at 2.33 h, so even positions are highs. Heights
        // are 50 + 40 and 50 - 40.
        const bool high = i % 2 == 0;
        EXPECT_EQ(extremes[i].kind, high ? tide::ExtremeKind::High : tide::ExtremeKind::Low) << i;
        EXPECT_NEAR(extremes[i].timeH * 3600.0, expectedTimes[i] * 3600.0, 0.01) << i;
        EXPECT_NEAR(extremes[i].heightCm, high ? 90.0 : 10.0, 1e-9) << i;
    }
    // The interval is half open: a high exactly at its end belongs to the next one.
    EXPECT_EQ(tide::findExtremes(predictor, 0.0, 70.0 / 30.0).size(), 0u);
    // The same high, now exactly at the start, is counted. Searching one interval after another
    // therefore finds each extreme once.
    EXPECT_EQ(tide::findExtremes(predictor, 70.0 / 30.0, 70.0 / 30.0 + 1).size(), 1u);
}

// Names the fixture spells differently from the tide data file.
std::string tcdName(const std::string& name) {
    if (name == "LAM2")
        return "LDA2";
    if (name == "RHO")
        return "RHO1";
    return name;
}

// Loads two sets of constants for one station, from the tide data file and from the fixture. Both
// refer to constituents by their index in the file's table, so they can be compared and used with
// the same table.
class FridayHarborConstants : public ::testing::Test {
protected:
    void SetUp() override {
        ZEV_SKIP_WITHOUT_TIDE_DATA();
        m_fixture = tide::testing::readNoaaFixture("realworld-friday-harbor.json");
        if (!m_fixture)
            ZEV_SHARED_DATA_ABSENT() << "shared/data/tides/realworld-friday-harbor.json is absent";
        auto file = tide::TcdFile::open(tide::testing::kTideDataFile);
        ASSERT_TRUE(file.HasValue()) << file.ErrorMessage();
        m_file = file.ReleaseValue();
        std::vector<std::string> log;
        // Stays -1 when no station matches, which the assertion after the loop catches.
        std::int32_t record = -1;
        for (const auto& station : m_file->readStations(log))
            if (station.isReference && station.name.starts_with("Friday Harbor, San Juan Island"))
                record = station.record;
        ASSERT_GE(record, 0);
        auto constants = m_file->readReferenceConstants(record);
        ASSERT_TRUE(constants.HasValue()) << constants.ErrorMessage();
        m_fileConstants = constants.ReleaseValue();
        // The fixture is in metres and the predictor works in centimetres.
        m_fixtureConstants.datumCm = m_fixture->meanLevelM * 100.0;
        for (const auto& constituent : m_fixture->constituents) {
            // Turns the name into the table index that a term needs. A name that is not found ends
            // the setup with a fatal failure, and the test body does not run.
            const auto index = m_file->constituents()->find(tcdName(constituent.name));
            ASSERT_TRUE(index.has_value()) << constituent.name;
            m_fixtureConstants.terms.push_back(
                {*index, constituent.amplitudeM * 100.0, constituent.phaseDeg});
        }
    }

    std::optional<tide::testing::NoaaFixture> m_fixture;
    std::unique_ptr<tide::TcdFile> m_file;
    tide::HarmonicConstants m_fileConstants, m_fixtureConstants;
};

// The algorithm alone: NOAA's constants to 1 mm and the file's node factors and arguments
// against NOAA's published times (to the minute) and heights (to the millimetre).
TEST_F(FridayHarborConstants, FixtureConstantsReachNoaaWithinTheGoal) {
    tide::HarmonicPredictor predictor(m_file->constituents(), m_fixtureConstants);
    predictor.setYear(2026);
    const double yearStartUtc = static_cast<double>(tide::daysFromCivil(2026, 1, 1)) * 86400.0;
    const double startH = tide::dayOfYear(2026, 7, 15) * 24.0;
    // One hour more than the three days at each end, so that an official extreme close to the edge
    // finds its partner even if the prediction falls slightly outside.
    const auto extremes = tide::findExtremes(predictor, startH - 1, startH + 73);
    double sumTime2 = 0, sumHeight2 = 0;
    for (const auto& official : m_fixture->official) {
        const tide::TideExtreme* nearest = nullptr;
        // Predicted less official time in seconds, both counted from the same epoch; positive when
        // the prediction is late.
        const auto errorS = [&](const tide::TideExtreme& e) {
            return yearStartUtc + e.timeH * 3600.0 - static_cast<double>(official.utcSeconds);
        };
        // Only extremes of the same kind compete, so a high is never matched with a low that
        // happens to be nearer in time.
        for (const auto& e : extremes)
            if ((e.kind == tide::ExtremeKind::High) == official.high &&
                (!nearest || std::fabs(errorS(e)) < std::fabs(errorS(*nearest))))
                nearest = &e;
        ASSERT_NE(nearest, nullptr);
        const double heightErrorCm = nearest->heightCm - official.heightM * 100.0;
        EXPECT_LE(std::fabs(errorS(*nearest)), 60.0);
        EXPECT_LE(std::fabs(heightErrorCm), 0.5);
        sumTime2 += errorS(*nearest) * errorS(*nearest);
        sumHeight2 += heightErrorCm * heightErrorCm;
    }
    // With an empty official list the mean would be 0 / 0; that is not a number, so the
    // comparisons below fail instead of passing unchecked.
    const double n = static_cast<double>(m_fixture->official.size());
    std::printf("fixture constants: RMS time error %.1f s, RMS height error %.2f cm\n",
                std::sqrt(sumTime2 / n), std::sqrt(sumHeight2 / n));
    EXPECT_LE(std::sqrt(sumTime2 / n), 60.0);
    EXPECT_LE(std::sqrt(sumHeight2 / n), 2.0);
}

// The file and the fixture hold the same NOAA constants, the file's rounded to 0.01 ft and
// without the three of 1 mm (S6, M3, M8).
TEST_F(FridayHarborConstants, TideDataFileHoldsTheFixtureConstantsRounded) {
    const auto& table = *m_file->constituents();
    std::printf("constituent  fixture cm  deg     file cm  deg\n");
    for (const auto& term : m_fixtureConstants.terms) {
        const tide::HarmonicTerm* inFile = nullptr;
        for (const auto& t : m_fileConstants.terms)
            if (t.constituent == term.constituent)
                inFile = &t;
        std::printf("%-10s %8.2f %6.1f  %8.2f %6.1f\n", table.name(term.constituent).c_str(),
                    term.amplitudeCm, term.phaseDeg, inFile ? inFile->amplitudeCm : 0.0,
                    inFile ? inFile->phaseDeg : 0.0);
        // A constituent may be missing from the file only if its amplitude is at most 0.1 cm, that
        // is 1 mm.
        if (!inFile) {
            EXPECT_LE(term.amplitudeCm, 0.1) << table.name(term.constituent);
            continue;
        }
        // 0.01 ft is 0.3048 cm, so rounding to it shifts an amplitude by up to 0.1524 cm, which is
        // within the 0.2 allowed.
        EXPECT_NEAR(inFile->amplitudeCm, term.amplitudeCm, 0.2) << table.name(term.constituent);
        EXPECT_NEAR(inFile->phaseDeg, term.phaseDeg, 0.05) << table.name(term.constituent);
    }
    EXPECT_NEAR(m_fileConstants.datumCm, m_fixtureConstants.datumCm, 0.2);

    // Both predictors use the same table and year, so a difference in height can come only from
    // the constants.
    tide::HarmonicPredictor fromFile(m_file->constituents(), m_fileConstants);
    tide::HarmonicPredictor fromFixture(m_file->constituents(), m_fixtureConstants);
    fromFile.setYear(2026);
    fromFixture.setYear(2026);
    const double startH = tide::dayOfYear(2026, 7, 15) * 24.0;
    double maxDiffCm = 0, sum2 = 0;
    int n = 0;
    // Samples every 0.1 hours, or 6 minutes, about 720 times in three days; n counts the samples
    // and divides the sum of squares below.
    for (double t = startH; t < startH + 72.0; t += 0.1, ++n) {
        const double diff = fromFile.heightCm(t) - fromFixture.heightCm(t);
        maxDiffCm = std::max(maxDiffCm, std::fabs(diff));
        sum2 += diff * diff;
    }
    std::printf("file minus fixture over 3 days: max %.2f cm, RMS %.2f cm\n", maxDiffCm, std::sqrt(sum2 / n));
    // Small differences in many terms can add up, so the heights are limited separately from the
    // single constants.
    EXPECT_LE(maxDiffCm, 2.0);
}

} // namespace
