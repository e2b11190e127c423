#include "src/MainSettings.h"

#include "platform/win32/gdi/Screen.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MainSettings, MissingFileGivesEveryDefault) {
    TempDirectory dir;
    const TMainSettings s = ReadMainSettings((dir / "VIZARUDUZA.INI").c_str());
    EXPECT_STREQ(s.SmallFont, "");
    EXPECT_STREQ(s.RoutesPath, "..\\ROUTES\\");
    EXPECT_STREQ(s.Pv50Root, "Z:\\PV50\\");
    EXPECT_STREQ(s.LogArchive, "..\\Logbook\\\\") << "one backslash goes after the default too";
    EXPECT_STREQ(s.DictionaryFile, "PV50ATTR.DIC");
    EXPECT_STREQ(s.PicturesFile, "");
    EXPECT_EQ(s.xScreenSizeMM, 250);
    EXPECT_EQ(s.yScreenSizeMM, 190);
    EXPECT_EQ(s.MaxBuffSizeBytes, 1048576u);
}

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
    EXPECT_STREQ(s.RoutesPath, "r\\");
    EXPECT_STREQ(s.Pv50Root, "c\\");
    EXPECT_STREQ(s.LogArchive, "logs\\");
    EXPECT_STREQ(s.PicturesFile, "pic.inf");
    EXPECT_STREQ(s.DictionaryFile, "other.dic");
    EXPECT_EQ(s.xScreenSizeMM, 400);
    EXPECT_EQ(s.yScreenSizeMM, 300);
    EXPECT_EQ(s.MaxBuffSizeBytes, 2097152u);

    const TMainSettings shipped = ReadMainSettings(ZEV_SOURCE_DIR "/data/VIZARUDUZA.INI");
    EXPECT_STREQ(shipped.Pv50Root, "charts\\");
    EXPECT_STREQ(shipped.DictionaryFile, "PV50ATTR.DIC");
    EXPECT_EQ(shipped.MaxBuffSizeBytes, 1048576u);
}

TEST(MainSettings, OverlongLogArchiveIsCutAndStillEndsInABackslash) {
    TempDirectory dir;
    dir.Write("VIZARUDUZA.INI", "[DIRECTORY]\nLOGARCHIVE=" + std::string(400, 'a') + "\n");
    const TMainSettings s = ReadMainSettings((dir / "VIZARUDUZA.INI").c_str());
    const std::string archive = s.LogArchive;
    EXPECT_EQ(archive.size(), sizeof s.LogArchive - 1);
    EXPECT_EQ(archive.back(), '\\');
}

TEST(MainSettings, ScreenMetricsFromPixelsAndMillimetres) {
    TMainSettings s;
    const TScreenMetrics m = ComputeScreenMetrics(1280, 1024, s);
    EXPECT_EQ(m.xPixelsPerMetre, 5120);
    EXPECT_EQ(m.yPixelsPerMetre, 5389); // 1024000 / 190 = 5389.47
    EXPECT_DOUBLE_EQ(m.xMmPerPixel, 250.0 / 1280.0);
    EXPECT_DOUBLE_EQ(m.yMmPerPixel, 190.0 / 1024.0);

    s.xScreenSizeMM = 0;
    s.yScreenSizeMM = -5;
    const TScreenMetrics unknown = ComputeScreenMetrics(1280, 1024, s);
    EXPECT_EQ(unknown.xPixelsPerMetre, 3780) << "a screen of unknown size counts as 96 dots per inch";
    EXPECT_EQ(unknown.yPixelsPerMetre, 3780);
    EXPECT_DOUBLE_EQ(unknown.xMmPerPixel, 25.4 / 96.0);

    Screen::Reset(800, 600);
    const TScreenMetrics screen = MeasureScreen(TMainSettings{});
    EXPECT_EQ(screen.widthPx, 800);
    EXPECT_EQ(screen.heightPx, 600);
    EXPECT_EQ(screen.xPixelsPerMetre, 3200);
    Screen::Reset(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

} // namespace
