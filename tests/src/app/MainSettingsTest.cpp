/*
 * Reads INI files into a settings structure and turns a screen's pixels and millimetres into
 * pixels per metre and millimetres per pixel. The reading tests write their own file into a
 * temporary directory and compare the fields that come back, and one of them also reads the file
 * kept in the source tree. The two halves meet in the value 0: the reader stores it for a size it
 * cannot accept, and the metrics take a size of zero or less as unknown and fall back on both
 * axes. The last test drives a bad size through both steps, with the message written on the way.
 */
#include "src/MainSettings.h"

#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/gdi/Screen.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MainSettings, MissingFileGivesEveryDefault) {
    TempDirectory dir;
    const TMainSettings s = ReadMainSettings((dir / "VIZARUDUZA.INI").c_str());
    EXPECT_STREQ(s.SmallFont, "");
    EXPECT_STREQ(s.RoutesPath, "..\\ROUTES\\");
    EXPECT_STREQ(s.Pv50Root, "Z:\\PV50\\");
    // The default already ends in a backslash and still gets another, so the string ends in two,
    // while "logs" in the next test ends in one.
    EXPECT_STREQ(s.LogArchive, "..\\Logbook\\\\") << "one backslash goes after the default too";
    EXPECT_STREQ(s.DictionaryFile, "PV50ATTR.DIC");
    EXPECT_STREQ(s.PicturesFile, "");
    EXPECT_EQ(s.xScreenSizeMM, 250);
    EXPECT_EQ(s.yScreenSizeMM, 190);
    EXPECT_EQ(s.MaxBuffSizeBytes, 1048576u);
}

// The values written differ from the defaults of the test above, so a key that is not read shows
// up as its default.
TEST(MainSettings, ReadsEveryKeyAndTheShippedFileKeepsItsChartRoot) {
    TempDirectory dir;
    dir.Write("VIZARUDUZA.INI",
              "[FONTS]\nSMALL=Arial,8\nNORMAL=Arial,10\nLARGE=Arial,14\n"
              "[ROUTES]\nPATH=r\\\n[DIRECTORY]\nPV50ROOT=c\\\nLOGARCHIVE=logs\n"
              "PICTURES.INF=pic.inf\n[DICTIONARY]\nPV50ATTR.DIC=other.dic\n"
              "[SCREEN]\nxScreenSizeMM=400\nyScreenSizeMM=300\n[PV50LIB]\ndwMaxBuffSize=512\n");
    const TMainSettings s = ReadMainSettings((dir / "VIZARUDUZA.INI").c_str());
    EXPECT_STREQ(s.SmallFont, "Arial,8");
    EXPECT_STREQ(s.NormalFont, "Arial,10");
    EXPECT_STREQ(s.LargeFont, "Arial,14");
    // The path is given with its backslash and comes back unchanged: unlike the log archive, it
    // gets no second one.
    EXPECT_STREQ(s.RoutesPath, "r\\");
    EXPECT_STREQ(s.Pv50Root, "c\\");
    EXPECT_STREQ(s.LogArchive, "logs\\");
    EXPECT_STREQ(s.PicturesFile, "pic.inf");
    EXPECT_STREQ(s.DictionaryFile, "other.dic");
    EXPECT_EQ(s.xScreenSizeMM, 400);
    EXPECT_EQ(s.yScreenSizeMM, 300);
    // The key counts in units of 4096 bytes: 512 * 4096 = 2097152. The default of 1048576 bytes is
    // 256 such units.
    EXPECT_EQ(s.MaxBuffSizeBytes, 2097152u);

    const TMainSettings shipped = ReadMainSettings(ZEV_SOURCE_DIR "/data/VIZARUDUZA.INI");
    // This differs from the built-in "Z:\PV50\", so it proves the key is in the file. The two
    // values after it equal the defaults and would also pass with their keys left out.
    EXPECT_STREQ(shipped.Pv50Root, "charts\\");
    EXPECT_STREQ(shipped.DictionaryFile, "PV50ATTR.DIC");
    EXPECT_EQ(shipped.MaxBuffSizeBytes, 1048576u);
}

TEST(MainSettings, OverlongLogArchiveIsCutAndStillEndsInABackslash) {
    TempDirectory dir;
    dir.Write("VIZARUDUZA.INI", "[DIRECTORY]\nLOGARCHIVE=" + std::string(400, 'a') + "\n");
    const TMainSettings s = ReadMainSettings((dir / "VIZARUDUZA.INI").c_str());
    const std::string archive = s.LogArchive;
    // The text fills the field up to its terminator and the last place goes to the backslash, so
    // the letters are cut to two fewer than the field's size.
    EXPECT_EQ(archive.size(), sizeof s.LogArchive - 1);
    EXPECT_EQ(archive.back(), '\\');
}

TEST(MainSettings, ScreenMetricsFromPixelsAndMillimetres) {
    TMainSettings s;
    const TScreenMetrics m = ComputeScreenMetrics(1280, 1024, s);
    // 1280 * 1000 / 250 = 5120, from the default size that a fresh structure carries without any
    // file being read.
    EXPECT_EQ(m.xPixelsPerMetre, 5120);
    EXPECT_EQ(m.yPixelsPerMetre, 5389); // 1024000 / 190 = 5389.47
    // The ratio comes from the sizes themselves and not from the rounded pixels per metre, so it
    // keeps its fraction: 250 / 1280 = 0.1953125.
    EXPECT_DOUBLE_EQ(m.xMmPerPixel, 250.0 / 1280.0);
    EXPECT_DOUBLE_EQ(m.yMmPerPixel, 190.0 / 1024.0);

    // Zero and a negative size are treated alike. 96 dots per 25.4 mm make 3779.53 per metre,
    // rounded to 3780.
    s.xScreenSizeMM = 0;
    s.yScreenSizeMM = -5;
    const TScreenMetrics unknown = ComputeScreenMetrics(1280, 1024, s);
    EXPECT_EQ(unknown.xPixelsPerMetre, 3780) << "a screen of unknown size counts as 96 dots per inch";
    EXPECT_EQ(unknown.yPixelsPerMetre, 3780);
    EXPECT_DOUBLE_EQ(unknown.xMmPerPixel, 25.4 / 96.0);

    // One unknown axis takes the other with it: a measured axis beside a guessed one squashes
    // the chart under a true scale.
    s.xScreenSizeMM = 0;
    // By itself this axis would give 5389 as above; 3780 shows that its measured size was dropped.
    s.yScreenSizeMM = 190;
    const TScreenMetrics half = ComputeScreenMetrics(1280, 1024, s);
    EXPECT_EQ(half.xPixelsPerMetre, 3780);
    EXPECT_EQ(half.yPixelsPerMetre, 3780);
    EXPECT_DOUBLE_EQ(half.yMmPerPixel, 25.4 / 96.0);

    // The screen size is shared by the whole process, so the test puts the default back at the
    // end. Here 800 * 1000 / 250 = 3200.
    Screen::Reset(800, 600);
    const TScreenMetrics screen = MeasureScreen(TMainSettings{});
    EXPECT_EQ(screen.widthPx, 800);
    EXPECT_EQ(screen.heightPx, 600);
    EXPECT_EQ(screen.xPixelsPerMetre, 3200);
    Screen::Reset(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

// A [SCREEN] size that is not a whole number of millimetres within reason reads as 0, which gives
// square 96 dpi pixels on both axes, and the standard error stream names the key and its text.
TEST(MainSettings, ScreenSizeThatDoesNotReadFallsBackOnBothAxesAndSaysSo) {
    struct Case {
        const char* name;
        const char* screen; // the [SCREEN] section's lines
        // What the reader must store, before any fallback: a bad axis is 0 while the good one
        // keeps its own value, such as 0 and 300.
        std::int32_t xMM, yMM;
        const char* named; // in the standard error stream; null: nothing written
    } cases[] = {
        {"missing keys", "", 250, 190, nullptr},
        {"both given, blanks trimmed", "xScreenSizeMM= 400 \nyScreenSizeMM=300\n", 400, 300, nullptr},
        {"letters", "xScreenSizeMM=abc\nyScreenSizeMM=300\n", 0, 300, "xScreenSizeMM=abc"},
        {"trailing letters", "xScreenSizeMM=400\nyScreenSizeMM=30O\n", 400, 0, "yScreenSizeMM=30O"},
        {"empty", "xScreenSizeMM=\n", 0, 190, "xScreenSizeMM= is not"},
        {"a fraction", "xScreenSizeMM=337.5\n", 0, 190, "xScreenSizeMM=337.5"},
        {"zero", "yScreenSizeMM=0\n", 250, 0, "yScreenSizeMM=0"},
        {"negative", "xScreenSizeMM=-250\n", 0, 190, "xScreenSizeMM=-250"},
        {"metres typed as millimetres", "xScreenSizeMM=250000\n", 0, 190, "xScreenSizeMM=250000"},
        {"beyond 32 bits", "xScreenSizeMM=99999999999999999999\n", 0, 190, "xScreenSizeMM=9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        dir.Write("VIZARUDUZA.INI", std::string("[SCREEN]\n") + c.screen);
        // The capture spans the reading alone, so the text compared below is what the reader wrote
        // and holds nothing from the metrics.
        testing::internal::CaptureStderr();
        const TMainSettings s = ReadMainSettings((dir / "VIZARUDUZA.INI").c_str());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.xScreenSizeMM, c.xMM);
        EXPECT_EQ(s.yScreenSizeMM, c.yMM);
        const TScreenMetrics m = ComputeScreenMetrics(1280, 1024, s);
        if (c.named) {
            // A part of the message is enough: "xScreenSizeMM=9999" matches the start of the
            // twenty-digit value.
            EXPECT_NE(said.find(c.named), std::string::npos) << said;
            EXPECT_NE(said.find("both axes use 96 dots per inch"), std::string::npos) << said;
            // Each failing case spoils one key, so one line is due, although both axes change.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line";
            EXPECT_EQ(m.xPixelsPerMetre, m.yPixelsPerMetre) << "square pixels";
            EXPECT_DOUBLE_EQ(m.xMmPerPixel, m.yMmPerPixel);
        } else {
            EXPECT_EQ(said, "");
            // The cases without a message have sizes above zero, so the division is valid. MulDiv
            // rounds to the nearest: 1024 * 1000 / 300 = 3413.33 gives 3413.
            EXPECT_EQ(m.xPixelsPerMetre, MulDiv(1280, 1000, c.xMM));
            EXPECT_EQ(m.yPixelsPerMetre, MulDiv(1024, 1000, c.yMM));
        }
    }
}

} // namespace
