// A logbook of a short run out of Annapolis harbour drawn by the painter's frame over the real
// NOAA harbour cell, kept as build/artefacts/logbook-track-noaa.png for a person to look at: the
// logbook layers change the chart in the logbook's colours only, over it and not under it.
#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/geo/Angles.h"
#include "engine/pres/PresLib.h"
#include "src/AppGlobals.h"
#include "src/log/LogBook.h"
#include "src/log/LogBookDrawRoutines.h"
#include "src/log/LogEventType.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/zev/ChartPresentation.h"
#include "tests/src/zev/PainterFrame.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Latitude comes first in the arguments but longitude comes first in GeoPoint, so the braces swap
// them: Deg(38.9690, -76.4735) stores -76.4735 degrees, converted by deg2nrm, ahead of 38.9690.
GeoPoint Deg(double lat, double lon) {
    return {deg2nrm(lon), deg2nrm(lat)};
}

TEST(LogbookOnChart, ARunOutOfAnnapolisOverTheHarbourCell) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    TChartPresentation chart(kWidth, kHeight);
    TPv50Dictionary* chartDictionary = chart.Dictionary();
    ASSERT_NE(chartDictionary, nullptr);
    auto opened = TPv50Db::Create(*chartDictionary, charts.Root, 0);
    ASSERT_FALSE(opened.IsError()) << opened.ErrorMessage();
    std::unique_ptr<TPv50Db> db = opened.ReleaseValue();
    const TCellFile* cell = db->FindCell("US5MD1MC");
    ASSERT_NE(cell, nullptr);

    // Declared before the book, so the directory that holds its logs folder is still there when
    // the book is destroyed.
    TempDirectory dir;
    TLogBook::TDictionary logDictionary;
    std::unique_ptr<TPresLib> logPresentation(
        TPresLib::Create(logDictionary, kLogBookDrawRoutineCount, g_logBookDrawRoutines, ""));
    logDictionary.SetPresentation(logPresentation.get());
    {
        TLogBook book(logDictionary, (dir.Path() + "\\logs").c_str(), 0, 0);
        const struct {
            std::int32_t type;
            double lat, lon;
        } run[] = {
            {kLogStart, 38.9690, -76.4735},         {kLogWatch, 38.9672, -76.4698},
            {kLogSensorChanged, 38.9655, -76.4660}, {kLogSensorChanged, 38.9622, -76.4640},
            {kLogEvent, 38.9590, -76.4620},         {kLogFinish, 38.9570, -76.4570},
            {kLogContinue, 38.9560, -76.4545},      {kLogWatch, 38.9550, -76.4520},
        };
        // The clock steps by 600 before each event, so the first is stamped 1797502530 and the
        // eighth 1797506730, in the order of the run.
        TTime::ClockTy t = 1797501930;
        TLogEvent* playback = nullptr;
        for (const auto& e : run) {
            auto* event = new TLogEvent(e.type, TTime(t += 600), "");
            event->position = Deg(e.lat, e.lon);
            event->sog = 60;
            event->cog = 1200;
            book.Events()->Add(event);
            // The run has a single kLogEvent, its fifth entry. The target and the playback marker
            // both hang on it, and without such an entry playback would stay null and be
            // dereferenced below.
            if (e.type == kLogEvent)
                playback = event;
        }
        auto* target = new TLogTargetInfo;
        target->position = Deg(38.9610, -76.4580);
        target->course = 2700;
        target->speed = 80;
        playback->targets.addTail(target);
        book.playbackEvent = playback;

        const TPainterView chartView{Deg(38.9620, -76.4630), 12000, cell->Level(), 3, false, 0};
        // The second view differs from the first in its options alone, so a pixel that changes
        // between the two frames comes from the logbook layers.
        TPainterView logView = chartView;
        logView.options = MapOptions::LogbookTrack | MapOptions::PlaybackMarker;
        TPainterFrame frame(kWidth, kHeight);
        // Set ahead of both draws, so the plain frame has the same book within reach and leaves it
        // out only because of its options. It is cleared again before the book goes out of scope.
        g_logBook = &book;
        ASSERT_TRUE(frame.Draw(*db, chartView));
        // From here to the end of the block this name means the plain frame's pixels and hides the
        // presentation object declared above.
        const auto chart = frame.Pixels();
        ASSERT_TRUE(frame.Draw(*db, logView));
        const auto logged = frame.Pixels();
        g_logBook = nullptr;
        const auto written = frame.WritePng(ZEV_SOURCE_DIR "/build/artefacts/logbook-track-noaa.png");
        EXPECT_FALSE(written.IsError()) << written.ErrorMessage();

        std::set<int> colours;
        int changed = 0;
        // Only pixels that differ are sorted by colour. A logbook pixel that falls on chart of the
        // same colour counts as unchanged.
        for (std::size_t i = 0; i < logged.size(); ++i) {
            if (logged[i] == chart[i])
                continue;
            ++changed;
            colours.insert(TPaletteScreen::ChartColourOfPixel(logged[i]));
        }
        // Of 480000 pixels more than 1000 must change, about 0.2 percent, so a few stray dots do
        // not pass for a track.
        EXPECT_GT(changed, 1000);
        // Equality works both ways: each of the two colours must turn up, and a third one, such as
        // a chart colour laid over the track, fails.
        EXPECT_EQ(colours, (std::set<int>{kLogGlyphBackColour, kLogTrackColour}));
    }
    // The presentation is declared after the dictionary and so destroyed before it. Taking the
    // pointer out first keeps the dictionary from holding a dead one.
    logDictionary.SetPresentation(nullptr);
}

} // namespace
