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
#include "src/navigation/NmeaNaviThread.h"
#include "src/navigation/OwnVessel.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/log/LogBookFakes.h"
#include "tests/src/navigation/NmeaLogs.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/PainterFrame.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace NVS;

constexpr int kWidth = 480, kHeight = 360;

TEST(LogBookReplay, ARealVoyageOnTheChartAtBothSidesOfFiftyThousand) {
    auto log = nmea_logs::ReadFile(nmea_logs::DataPath("gpsd/bundg_zeus_9.log"));
    if (!log)
        ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here";
    TestWindowSystem system(kWidth, kHeight);
    system.Clock().SetUtcMicroseconds(1534758457LL * 1000000); // 20 August 2018 09:47:37 UTC
    TPaletteScreen screen(kWidth, kHeight);
    GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
    TempDirectory dir;
    const std::filesystem::path settings = std::filesystem::path(dir.Path()) / "nmea.ini";
    std::ofstream(settings) << "[TALKERS]\nGP=NA,P|3,RMC,GGA,VTG\n";
    TLogBook::TDictionary dictionary;
    std::unique_ptr<TPresLib> presentation(
        TPresLib::Create(dictionary, kLogBookDrawRoutineCount, g_logBookDrawRoutines, ""));
    dictionary.SetPresentation(presentation.get());
    RecordingLogHost host;
    StartDistribution();
    {
        TNmeaNaviThread input(settings.string().c_str(), TThreadStart::Manual);
        TLogBook book(dictionary, (dir.Path() + "\\logs").c_str(), 1, 10);
        g_logBook = &book;
        // Events by the number of the fix they follow.
        const std::map<int, std::pair<int, const char*>> planned = {
            {30, {kLogEvent, "buoy abeam"}}, {75, {kLogSensorChanged, ""}}, {90, {kLogSensorChanged, ""}},
            {130, {kLogFinish, ""}},        {138, {kLogContinue, ""}},
        };
        int fixes = 0;
        for (const std::string& line : nmea_logs::Lines(*log)) {
            if (!line.starts_with("$") || !nmea_logs::ChecksumOk(line))
                continue;
            TNmeaSentence sentence;
            sentence.kind = TNmeaInputKind::Sentence;
            sentence.SetText(nmea_logs::WithoutChecksum(line));
            input.Handle(sentence);
            // The log's 4,500 sentences over its 146 seconds: the watch timer fires on the clock.
            system.AdvanceAndPump(30, 30);
            if (line.substr(3, 3) != "RMC")
                continue;
            if (++fixes == 1)
                book.StartLog("IJsselmeer");
            const auto event = planned.find(fixes);
            if (event == planned.end())
                continue;
            if (event->second.first == kLogFinish)
                book.FinishLog();
            else if (event->second.first == kLogContinue)
                book.ContinueLog("IJsselmeer");
            else
                book.LogEvent(event->second.first, event->second.second, nullptr);
        }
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
    StopDistribution();
    ClearSecondaryAid();
    dictionary.SetPresentation(nullptr);
}

} // namespace
