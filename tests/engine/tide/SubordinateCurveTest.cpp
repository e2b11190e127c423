#include "engine/tide/SubordinateCurve.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A reference tide of 12-hour period: highs of 150 cm at 0, 12, 24 h; lows of 50 cm at 6, 18 h.
tide::HarmonicPredictor referenceTide() {
    std::vector<tide::ConstituentTable::Constituent> constituents(1);
    constituents[0].name = "X2";
    constituents[0].speedDegPerH = 30.0;
    constituents[0].nodeFactors = {1.0f};
    constituents[0].equilibriumDeg = {0.0f};
    auto table = std::make_shared<const tide::ConstituentTable>(2026, 1, std::move(constituents));
    return tide::HarmonicPredictor(table, {100.0, {{0, 50.0, 0.0}}});
}

TEST(SubordinateCurve, OffsetsMoveAndScaleTheExtremesAndTheCurveJoinsThem) {
    const tide::HarmonicPredictor reference = referenceTide();
    tide::SubordinateOffsets offsets;
    offsets.high = {60.0, 1.2, 10.0}; // +1 h, x1.2 + 10 cm
    offsets.low = {-30.0, 0.5, 0.0};  // -0.5 h, x0.5
    const tide::SubordinateCurve curve(reference, offsets, 0.0, 24.0);

    const auto extremes = curve.extremes(0.0, 24.0);
    ASSERT_EQ(extremes.size(), 4u);
    const double expectedTimes[] = {1.0, 5.5, 13.0, 17.5};
    for (size_t i = 0; i < extremes.size(); ++i) {
        const bool high = i % 2 == 0;
        EXPECT_NEAR(extremes[i].timeH, expectedTimes[i], 1e-6) << i;
        EXPECT_NEAR(extremes[i].heightCm, high ? 150 * 1.2 + 10 : 50 * 0.5, 1e-6) << i;
        EXPECT_NEAR(curve.heightCm(extremes[i].timeH), extremes[i].heightCm, 1e-6) << i;
    }
    // Between a high and the next low the curve falls all the way, and halfway in time it is
    // halfway in height, as the reference (a cosine) is.
    double previous = curve.heightCm(1.0);
    for (double t = 1.05; t < 5.5; t += 0.05) {
        const double height = curve.heightCm(t);
        EXPECT_LT(height, previous) << t;
        previous = height;
    }
    EXPECT_NEAR(curve.heightCm((1.0 + 5.5) / 2), (190.0 + 25.0) / 2, 1e-6);
}

TEST(SubordinateCurve, OffsetsThatSwapAHighAndALowDropBoth) {
    // 50 cos(30 t) + 20 cos(60 t): a high at 0 h, a low at 4.29 h, a small high at 6 h, a low at
    // 7.71 h, a high at 12 h. Moving highs by +2 h puts the small high after the low that follows.
    std::vector<tide::ConstituentTable::Constituent> constituents(2);
    constituents[0] = {"X2", 30.0, {1.0f}, {0.0f}};
    constituents[1] = {"X4", 60.0, {1.0f}, {0.0f}};
    auto table = std::make_shared<const tide::ConstituentTable>(2026, 1, std::move(constituents));
    const tide::HarmonicPredictor reference(table, {100.0, {{0, 50.0, 0.0}, {1, 20.0, 0.0}}});
    tide::SubordinateOffsets offsets;
    offsets.high = {120.0, 1.0, 0.0};
    offsets.low = {0.0, 1.0, 0.0};
    const tide::SubordinateCurve curve(reference, offsets, 0.0, 24.0);
    const auto extremes = curve.extremes(0.0, 24.0);
    ASSERT_EQ(extremes.size(), 4u); // acos(-50 / 80) / 30 = 4.2894 h
    const double expectedTimes[] = {2.0, 4.2894, 14.0, 16.2894};
    for (size_t i = 0; i < extremes.size(); ++i) {
        EXPECT_EQ(extremes[i].kind, i % 2 == 0 ? tide::ExtremeKind::High : tide::ExtremeKind::Low) << i;
        EXPECT_NEAR(extremes[i].timeH, expectedTimes[i], 1e-3) << i;
    }
    for (double t = 0; t <= 24; t += 0.25)
        EXPECT_TRUE(std::isfinite(curve.heightCm(t))) << t;
}

} // namespace
