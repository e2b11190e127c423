/*
 * Checks how an INI file's [SHAPE] values become a hull outline of five points, each a distance
 * and an angle from the reference point. The shipped file, bad values, a missing file and a
 * lopsided hull are read in turn, with expected points worked out by hand from stem, stern and
 * side widths.
 */
#include "src/VesselShape.h"

#include "tests/platform/win32/kernel/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(VesselShape, ShippedFileGivesTheDefaultOutline) {
    const TVesselShape shape = ReadVesselShape(ZEV_SOURCE_DIR "/data/VESSEL.INI");
    EXPECT_EQ(shape.MaxSpeed, 30);
    EXPECT_FLOAT_EQ(shape.Stem, 15.0f);
    EXPECT_FLOAT_EQ(shape.Stern, 25.0f);
    EXPECT_FLOAT_EQ(shape.Draft, 10.0f);
    // Shoulders 5 m ahead of the reference point, 7 m to each side; quarters 25 m astern.
    const struct {
        // Angles run from the bow, positive to starboard. The shoulders lie at Stem - (Stem +
        // Stern) / 4 = 15 - 40 / 4 = 5 m, so the distance is sqrt(5² + 7²) = 8.6023 and the angle
        // atan2(7, 5) = 0.95055.
        EVesselOutlinePoint point;
        float distM;
        float angleRad;
    } expected[] = {
        {kOutlineBow, 15.0f, 0.0f},
        {kOutlineStarboardShoulder, 8.6023f, 0.95055f},
        {kOutlineStarboardQuarter, 25.9615f, 2.86865f},
        {kOutlinePortQuarter, 25.9615f, -2.86865f},
        {kOutlinePortShoulder, 8.6023f, -0.95055f},
    };
    for (const auto& e : expected) {
        EXPECT_NEAR(shape.Outline[e.point].distM, e.distM, 1e-4) << "point " << e.point;
        EXPECT_NEAR(shape.Outline[e.point].angleRad, e.angleRad, 1e-4) << "point " << e.point;
    }
}

TEST(VesselShape, ValuesOutsideTheRangeOrNotNumbersTakeTheirDefaults) {
    const struct {
        // Both limits are excluded: 0 and 2000 give the default of 10, while 1999.5 is kept.
        const char* text;
        float draftM;
    } cases[] = {
        {"0", 10.0f}, {"2500", 10.0f}, {"2000", 10.0f}, {"-3", 10.0f},       {"deep", 10.0f},
        {"", 10.0f},  {"nan", 10.0f},  {"inf", 10.0f},  {"1999.5", 1999.5f}, {"6.4", 6.4f},
    };
    TempDirectory dir;
    for (const auto& c : cases) {
        // The valid Stem beside each Draft shows that a bad value falls back alone and leaves its
        // neighbour as read.
        dir.Write("VESSEL.INI", std::string("[SHAPE]\nDraft=") + c.text + "\nStem=40\n");
        const TVesselShape shape = ReadVesselShape((dir / "VESSEL.INI").c_str());
        EXPECT_FLOAT_EQ(shape.Draft, c.draftM) << "Draft=" << c.text;
        EXPECT_FLOAT_EQ(shape.Stem, 40.0f) << "Draft=" << c.text;
    }
}

TEST(VesselShape, MissingFileGivesDefaultsAndAnAsymmetricHullItsOwnSides) {
    TempDirectory dir;
    const TVesselShape missing = ReadVesselShape((dir / "NONE.INI").c_str());
    EXPECT_FLOAT_EQ(missing.Port, 7.0f);
    EXPECT_FLOAT_EQ(missing.Starboard, 7.0f);

    dir.Write("VESSEL.INI", "[SHAPE]\nStem=30\nStern=10\nPort=4\nStarboard=6\n");
    const TVesselShape shape = ReadVesselShape((dir / "VESSEL.INI").c_str());
    // Shoulders 30 - 40 / 4 = 20 m ahead.
    EXPECT_NEAR(shape.Outline[kOutlineStarboardShoulder].distM, 20.8806f, 1e-4);
    // atan2(6, 20) to starboard; the port shoulder uses its own 4 m, giving -atan2(4, 20).
    EXPECT_NEAR(shape.Outline[kOutlineStarboardShoulder].angleRad, 0.29146f, 1e-4);
    EXPECT_NEAR(shape.Outline[kOutlinePortShoulder].distM, 20.3961f, 1e-4);
    EXPECT_NEAR(shape.Outline[kOutlinePortShoulder].angleRad, -0.19740f, 1e-4);
    // The quarter is 10 m astern and 4 m to port: -atan2(4, -10) = -2.76109.
    EXPECT_NEAR(shape.Outline[kOutlinePortQuarter].angleRad, -2.76109f, 1e-4);
}

} // namespace
