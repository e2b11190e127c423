// The logbook's track and playback mark on chart frames drawn by the map painter's frame over an
// empty chart: segments solid, dotted between two "Sensor changed" events and broken after a
// "Finish log"; circles at small scale and glyphs with a time label from 1:50,000; the label
// placement; the playback mark's circles and course lines pointing the way the course says.
#include "engine/geo/Angles.h"
#include "engine/pres/GdText.h"
#include "engine/pres/PresLib.h"
#include "src/AppGlobals.h"
#include "src/log/LogBook.h"
#include "src/log/LogBookDrawRoutines.h"
#include "src/log/LogBookLayers.h"
#include "src/log/LogEventType.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/PainterFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numbers>
#include <thread>

namespace {

constexpr int kSide = 400;
constexpr int kTrack = kLogTrackColour;
constexpr int kBackground = 16; // the chart background of an empty chart

class LogBookTrackTest : public ::testing::Test {
protected:
    LogBookTrackTest() {
        GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
        m_presentation.reset(TPresLib::Create(m_dictionary, kLogBookDrawRoutineCount, g_logBookDrawRoutines, ""));
        m_dictionary.SetPresentation(m_presentation.get());
        g_logBook = &m_book;
    }
    ~LogBookTrackTest() override {
        g_logBook = nullptr;
        m_dictionary.SetPresentation(nullptr);
    }

    // An event dx, dy pixels (y up) from the centre at 1:50,000.
    TLogEvent* Add(std::int32_t type, TTime::ClockTy seconds, int dx, int dy) {
        auto* event = new TLogEvent(type, TTime(seconds), "");
        event->position = At(dx, dy);
        m_book.Events()->Add(event);
        return event;
    }
    GeoPoint At(int dx, int dy) const {
        // 1 pixel at 1:50,000 on a 96 dpi device is 13.23 m.
        const double metres = 50000.0 / 3780.0;
        return {m_centre.lon + deg2nrm(dx * metres / (111320.0 * std::cos(38.95 * std::numbers::pi / 180))),
                m_centre.lat + deg2nrm(dy * metres / 111320.0)};
    }
    void Draw(long scale, std::uint32_t options = MapOptions::LogbookTrack) {
        ASSERT_TRUE(m_frame.Draw(m_chart, {m_centre, scale, 5, 3, false, options}));
    }
    // The chart colour of the frame pixel of a point, and of a pixel near it (y up).
    int ColourAt(const GeoPoint& p, int dx = 0, int dy = 0) const {
        int column = 0, row = 0;
        EXPECT_TRUE(m_frame.PixelOf(p, column, row));
        return TPaletteScreen::ChartColourOfPixel(m_frame.At(column + dx, row - dy));
    }
    // How many pixels of the colour lie in the box of pixels around the point (y up).
    int CountAround(const GeoPoint& p, int colour, int left, int bottom, int right, int top) const {
        int column = 0, row = 0, count = 0;
        EXPECT_TRUE(m_frame.PixelOf(p, column, row));
        for (int x = column + left; x <= column + right; ++x)
            for (int y = row - top; y <= row - bottom; ++y)
                count += TPaletteScreen::ChartColourOfPixel(m_frame.At(x, y)) == colour;
        return count;
    }

    TPaletteScreen m_screen{kSide, kSide};
    TempDirectory m_dir;
    TLogBook::TDictionary m_dictionary;
    std::unique_ptr<TPresLib> m_presentation;
    TLogBook m_book{m_dictionary, (m_dir.Path() + "\\logs").c_str(), 0, 0};
    HeldChartDb m_chart;
    TPainterFrame m_frame{kSide, kSide};
    const GeoPoint m_centre{deg2nrm(-76.45), deg2nrm(38.95)};
};

// Oldest to newest along a parallel: start, watch, finish, continue, sensor, sensor. The segment
// that would join the continued log to the finish is missing, the one between the two "Sensor
// changed" events is dotted, the others solid.
TEST_F(LogBookTrackTest, SegmentsAreSolidDottedOrBrokenAfterAFinish) {
    const int xs[] = {-150, -90, -30, 30, 90, 150};
    const std::int32_t types[] = {kLogStart, kLogWatch, kLogFinish, kLogContinue, kLogSensorChanged, kLogSensorChanged};
    for (int i = 0; i < 6; ++i)
        Add(types[i], 1000 + 60 * i, xs[i], 0);
    Draw(50001);
    // Along each segment's middle 40 pixels: how many carry the track colour.
    auto inked = [&](int from) {
        int count = 0;
        for (int dx = 10; dx < 50; ++dx)
            count += ColourAt(At(xs[from] + dx, 0)) == kTrack;
        return count;
    };
    EXPECT_EQ(inked(0), 40) << "start to watch: solid";
    EXPECT_EQ(inked(1), 40) << "watch to finish: solid";
    EXPECT_EQ(inked(2), 0) << "no line from the continued log back to the finish";
    EXPECT_EQ(inked(3), 40) << "continue to sensor changed: solid";
    EXPECT_GT(inked(4), 5) << "between two sensor changes: dotted";
    EXPECT_LT(inked(4), 35) << "between two sensor changes: dotted";
}

// The voyage actions set and clear the logbook on the GUI thread while a painter draws its track:
// the painter sees the logbook whole or none, and under the thread sanitizer nothing but the
// hand-over orders the two.
TEST_F(LogBookTrackTest, APainterDrawsWhileTheGuiThreadSetsAndClearsTheLogbook) {
    Add(kLogStart, 1000, -60, 0);
    Add(kLogWatch, 1060, 60, 0);
    g_logBook = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread painter([&] {
        TPainterFrame frame(kSide, kSide);
        while (!stop.load(std::memory_order_relaxed)) {
            EXPECT_TRUE(frame.Draw(m_chart, {m_centre, 50001, 5, 3, false, MapOptions::LogbookTrack}));
            frames.fetch_add(1, std::memory_order_relaxed);
        }
    });
    for (int round = 0; round < 200 || frames.load(std::memory_order_relaxed) < 20; ++round)
        g_logBook = round % 2 == 0 ? &m_book : nullptr;
    stop = true;
    painter.join();
    g_logBook = &m_book;
    Draw(50001);
    EXPECT_EQ(ColourAt(At(0, 0)), kTrack) << "the track still draws";
}

// An event without a position breaks nothing: the segment runs to the next older positioned one.
TEST_F(LogBookTrackTest, EventsWithoutPositionAreSkipped) {
    Add(kLogStart, 1000, -60, 0);
    TLogEvent* lost = Add(kLogPositionLost, 1060, 0, 0);
    lost->position.lat = kLogNoPositionLat;
    Add(kLogWatch, 1120, 60, 0);
    Draw(50001);
    for (int dx = -50; dx <= 50; dx += 10)
        EXPECT_EQ(ColourAt(At(dx, 0)), kTrack) << dx;
}

// At 1:50,001 an event is a 3-pixel circle and nothing else; at 1:50,000 its two glyphs (the
// lower in colour 1) and its time label, placed above it when nothing is there.
TEST_F(LogBookTrackTest, CirclesAtSmallScaleGlyphsAndLabelsFromFiftyThousand) {
    Add(kLogEvent, 1797501930, 0, 0);
    const GeoPoint at = At(0, 0);
    Draw(50001);
    EXPECT_EQ(ColourAt(at, -3, 0), kTrack);
    EXPECT_EQ(ColourAt(at, 2, 0), kTrack) << "the bounding box ends before +3";
    EXPECT_NE(ColourAt(at), kTrack) << "a hollow circle";
    EXPECT_EQ(CountAround(at, kBackground, -60, 5, 60, 40), 121 * 36) << "no label";
    EXPECT_EQ(CountAround(at, kLogGlyphBackColour, -10, -10, 10, 10), 0);

    Draw(50000);
    EXPECT_GT(CountAround(at, kLogGlyphBackColour, -10, -10, 10, 10), 0) << "the lower glyph";
    EXPECT_GT(CountAround(at, kTrack, -10, -10, 10, 10), 0) << "the upper glyph";
    // The label is some 80 x 13 pixels: above the event, centred; nothing as far below.
    const auto inkAround = [&](int bottom, int top) {
        return 81 * (top - bottom + 1) - CountAround(at, kBackground, -40, bottom, 40, top);
    };
    EXPECT_GT(inkAround(kLogEventRadius + 2, 25), 40) << "the time label above the event";
    EXPECT_EQ(inkAround(-25, -12), 0) << "nothing below it";
}

TEST_F(LogBookTrackTest, NothingWithoutTheLayerOrTheLogbook) {
    Add(kLogWatch, 1000, -60, 0);
    Add(kLogWatch, 1060, 60, 0);
    Draw(50001, 0);
    EXPECT_NE(ColourAt(At(0, 0)), kTrack);
    g_logBook = nullptr;
    Draw(50001);
    EXPECT_NE(ColourAt(At(0, 0)), kTrack);
}

// The playback event: circles of 7 and 12 pixels, a course line from 13 to 2 x SOG + 13 pixels
// (090 at 10 kn: 13 to 33 pixels to the right). Its targets: circles of 3 and 7, a line from 8
// to 2 x speed + 8 (000 at 5 kn: 8 to 18 up); a target at speed 0 shows only its circles.
TEST_F(LogBookTrackTest, PlaybackMarkShowsCirclesAndCourseLines) {
    TLogEvent* event = Add(kLogWatch, 1000, 0, 0);
    event->cog = 900;
    event->sog = 100;
    const struct {
        int dx, dy;
        std::int32_t course, speed;
    } targets[] = {{-100, 100, 0, 50}, {100, -100, 0, 0}};
    for (const auto& t : targets) {
        auto* target = new TLogTargetInfo;
        target->position = At(t.dx, t.dy);
        target->course = t.course;
        target->speed = t.speed;
        event->targets.addTail(target);
    }
    m_book.playbackEvent = event;
    Draw(50001, MapOptions::PlaybackMarker);
    const GeoPoint p = At(0, 0);
    for (int r : {7, 12})
        EXPECT_EQ(ColourAt(p, -r, 0), kTrack) << "circle " << r;
    for (int d : {14, 20, 32})
        EXPECT_EQ(ColourAt(p, d, 0), kTrack) << "course line at " << d;
    EXPECT_NE(ColourAt(p, 36, 0), kTrack) << "the line ends at 33";
    for (int d = 14; d <= 33; ++d)
        EXPECT_NE(ColourAt(p, -d, 0), kTrack) << "nothing to the west at " << d;

    const GeoPoint moving = At(-100, 100), still = At(100, -100);
    EXPECT_EQ(ColourAt(moving, -3, 0), kTrack);
    EXPECT_EQ(ColourAt(moving, -7, 0), kTrack);
    EXPECT_EQ(ColourAt(moving, 0, 12), kTrack) << "the target's course line up";
    EXPECT_NE(ColourAt(moving, 0, 21), kTrack);
    EXPECT_EQ(ColourAt(still, -7, 0), kTrack);
    EXPECT_EQ(CountAround(still, kTrack, -2, 9, 2, 20), 0) << "no course line at speed 0";

    event->sog = 0;
    Draw(50001, MapOptions::PlaybackMarker);
    EXPECT_EQ(ColourAt(p, -12, 0), kTrack);
    EXPECT_EQ(CountAround(p, kTrack, 14, -1, 40, 1), 0) << "no course line at SOG 0";
    m_book.playbackEvent = nullptr;
    Draw(50001, MapOptions::PlaybackMarker);
    EXPECT_NE(ColourAt(p, -12, 0), kTrack);
}

TEST(PlaybackCoursePoint, CourseMinusRotationFromUpClockwise) {
    const double deg = std::numbers::pi / 180;
    const struct {
        double course, rotation;
        POINT expected;
    } cases[] = {
        {0, 0, {0, 10}},  {90 * deg, 0, {10, 0}},         {180 * deg, 0, {0, -10}},
        {270 * deg, 0, {-10, 0}}, {90 * deg, 90 * deg, {0, 10}}, {45 * deg, 0, {7, 7}},
    };
    for (const auto& c : cases) {
        const POINT q = PlaybackCoursePoint(POINT{5, 5}, c.course, c.rotation, 10);
        EXPECT_EQ(q.x, 5 + c.expected.x) << c.course / deg << " " << c.rotation / deg;
        EXPECT_EQ(q.y, 5 + c.expected.y) << c.course / deg << " " << c.rotation / deg;
    }
}

// The label of an event at p = (100, 100) with a text of 20 x 10 and radius 3, by the
// quadrants its neighbours take; the event is at (0, 0).
TEST(PlaceLabel, FirstFreeArrangementWins) {
    const GeoPoint ne{100, 100}, se{100, -100}, nw{-100, 100}, sw{-100, -100};
    const GeoPoint sameLonNorth{0, 100}, sameLatEast{100, 0};
    const struct {
        const char* name;
        std::vector<GeoPoint> neighbours;
        POINT expected;
    } cases[] = {
        {"none: centred above", {}, {90, 105}},
        {"both north taken: centred below", {ne, nw}, {90, 85}},
        {"north-east and south-east: left", {ne, se}, {75, 95}},
        {"south-west and north-west: right", {sw, nw}, {105, 95}},
        {"both south taken: centred above", {se, sw}, {90, 105}},
        {"only north-west free: above left", {ne, se, sw}, {80, 105}},
        {"only south-west free: below left", {ne, se, nw}, {80, 85}},
        {"only north-east free: above right", {se, nw, sw}, {100, 105}},
        {"only south-east free: below right", {ne, nw, sw}, {100, 85}},
        {"all four: the default stays", {ne, se, nw, sw}, {-1, -1}},
        {"same longitude counts west", {sameLonNorth}, {105, 95}},
        {"same latitude counts south", {sameLatEast, nw}, {100, 105}},
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        PlaceLabel(GeoPoint{0, 0}, c.neighbours, POINT{100, 100}, x, y, SIZE{20, 10}, 3);
        EXPECT_EQ(x, c.expected.x) << c.name;
        EXPECT_EQ(y, c.expected.y) << c.name;
    }
}

} // namespace
