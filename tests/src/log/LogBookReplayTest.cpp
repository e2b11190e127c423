// A real logbook on the chart: a B&G chartplotter's log of the IJsselmeer replayed through the
// NMEA input on the manual clock into a running log with one-minute watch events, an event, two
// "Sensor changed" events and a finish and continue. The painter's frames of it are kept as
// build/artefacts/logbook-track-*.png (no chart cell of the shared data covers these waters, so
// the track lies on the empty chart's background).
#include "engine/geo/Angles.h"
#include "engine/pres/GdText.h"
#include "engine/pres/PresLib.h"
#include "src/AppGlobals.h"
#include "src/log/LogBook.h"
#include "src/log/LogBookDrawRoutines.h"
#include "src/log/LogEventType.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/log/LogBookFakes.h"
#include "tests/src/log/ZeusReplay.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/PainterFrame.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int kWidth = 480, kHeight = 360;

TEST(LogBookReplay, ARealVoyageOnTheChartAtBothSidesOfFiftyThousand) {
    TestWindowSystem system(kWidth, kHeight);
    TempDirectory dir;
    TZeusReplay replay(system, dir.Path());
    if (!replay.Available())
        ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here";
    TPaletteScreen screen(kWidth, kHeight);
    GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
    TLogBook::TDictionary dictionary;
    std::unique_ptr<TPresLib> presentation(
        TPresLib::Create(dictionary, kLogBookDrawRoutineCount, g_logBookDrawRoutines, ""));
    dictionary.SetPresentation(presentation.get());
    RecordingLogHost host;
    {
        TLogBook book(dictionary, (dir.Path() + "\\logs").c_str(), 1, 10);
        g_logBook = &book;
        // Events by the number of the fix they follow.
        const std::map<int, std::pair<int, const char*>> planned = {
            {30, {kLogEvent, "buoy abeam"}}, {75, {kLogSensorChanged, ""}}, {90, {kLogSensorChanged, ""}},
            {130, {kLogFinish, ""}},        {138, {kLogContinue, ""}},
        };
        const int fixes = replay.Run(book, "IJsselmeer", [&](int fix) {
            const auto event = planned.find(fix);
            if (event == planned.end())
                return;
            if (event->second.first == kLogFinish)
                book.FinishLog();
            else if (event->second.first == kLogContinue)
                book.ContinueLog("IJsselmeer");
            else
                book.LogEvent(event->second.first, event->second.second, nullptr);
        });
        ASSERT_GT(fixes, 140);
        std::map<int, int> counts;
        GeoRect bounds = GeoRect::wholeWorld();
        bool first = true;
        for (TLogEvent* e = book.Events()->head(); e; e = e->nextItem()) {
            ++counts[e->type];
            if (!e->HasPosition())
                continue;
            if (first)
                bounds = GeoRect{e->position, e->position};
            bounds.include(e->position);
            first = false;
        }
        EXPECT_EQ(counts[kLogWatch], 2) << "a watch each minute";
        EXPECT_EQ(counts[kLogSensorChanged], 2);
        EXPECT_EQ(counts[kLogFinish], 1);
        ASSERT_FALSE(first) << "the events have positions";

        HeldChartDb chart;
        const GeoPoint centre{static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lon) + bounds.max.lon) / 2),
                              static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lat) + bounds.max.lat) / 2)};
        for (long scale : {10000L, 50000L, 50001L}) {
            SCOPED_TRACE(scale);
            TPainterFrame frame(kWidth, kHeight);
            ASSERT_TRUE(frame.Draw(chart, {centre, scale, 5, 3, false, MapOptions::LogbookTrack}));
            const auto pixels = frame.Pixels();
            std::map<int, int> colours;
            for (std::uint8_t pixel : pixels)
                ++colours[TPaletteScreen::ChartColourOfPixel(pixel)];
            EXPECT_GT(colours[kLogTrackColour], 30) << "the track";
            EXPECT_EQ(colours[kLogGlyphBackColour] > 0, scale <= 50000) << "glyphs from 1:50,000";
            const std::string path =
                ZEV_SOURCE_DIR "/build/artefacts/logbook-track-" + std::to_string(scale) + ".png";
            EXPECT_FALSE(frame.WritePng(path).IsError()) << path;
        }
        book.Close();
        g_logBook = nullptr;
    }
    dictionary.SetPresentation(nullptr);
}

} // namespace
