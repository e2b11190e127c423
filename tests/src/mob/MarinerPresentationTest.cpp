// The mariner presentation: the routine table, which objects are drawn at which scale, what
// each class draws, the remark's limit, XOR highlighting that restores the picture, and every
// class over a real NOAA harbour cell in the day and night schemes.
#include "src/mob/MarinerDrawRoutines.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/MapContext.h"
#include "engine/pres/PresLib.h"
#include "tests/src/mob/MarinerDrawingFixture.h"
#include "tests/src/zev/ChartPresentation.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/PainterFrame.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using namespace MarinerFixtures;
using namespace MarinerDrawingFixture;

namespace {

namespace Classes = MarinerClasses;

// Judges drawing by comparing snapshots of a painter frame, one byte per pixel: one without
// mariner objects, one with them, and the bytes that differ are what the objects drew. The
// fixture's Drawn paints a loose object straight through a TMapContext. The tests of the aborted
// frame and of the harbour cell go through the painter instead, with g_marinerDb set to null for
// the plain frame and then pointed back at the test's database. The table test draws nothing and
// uses this empty routine only as an address it can recognise.
void Nothing(TMapContext*, TGeoObject*, Geo::MapObject*) {}

// The order of the steps matters, as each one leaves the table in the state the next one expects,
// and the table outlives a single presentation object.
TEST(MarinerPresentation, FillsTheSharedTableAndClearsItWhenItGoes) {
    TGeoPresentation* first = TMarinerPresentation::Create("MarinersObjects", "");
    // The loop runs one past both ends, so -1 and kRoutineCount are asked for as well and must
    // give null, like the unfilled slots from 8 up.
    for (std::int32_t c = -1; c <= TMarinerPresentation::kRoutineCount; ++c)
        EXPECT_EQ(first->GetDrawRoutine(c) != nullptr, c >= 0 && c < 8) << c;
    // SetDrawRoutine returns the routine that was there before. Null is also the answer for an
    // index out of range, so the slot is read back for -1 to show that nothing was kept.
    EXPECT_EQ(first->SetDrawRoutine(TMarinerPresentation::kRoutineCount, Nothing), nullptr);
    EXPECT_EQ(first->SetDrawRoutine(-1, Nothing), nullptr);
    EXPECT_EQ(first->GetDrawRoutine(-1), nullptr);
    // Slot 12 is inside the table but empty, hence null the first time. The second call gets
    // Nothing back, which proves it was stored, and empties the slot again.
    EXPECT_EQ(first->SetDrawRoutine(12, Nothing), nullptr);
    EXPECT_EQ(first->SetDrawRoutine(12, nullptr), &Nothing);
    // Nothing stays in slot 3 on purpose: the second presentation below has to overwrite it.
    EXPECT_EQ(first->SetDrawRoutine(3, Nothing), g_marinerDrawRoutines[3]);
    EXPECT_EQ(first->GetDrawRoutine(3), &Nothing);

    // One table for the program: a second presentation refills it, and either one going
    // clears it for both.
    TGeoPresentation* second = TMarinerPresentation::Create("MarinersObjects", "");
    EXPECT_EQ(first->GetDrawRoutine(3), g_marinerDrawRoutines[3]);
    // A result of 0 means the last reference went, so the first presentation is destroyed here
    // while the second is still alive.
    EXPECT_EQ(first->Release(), 0);
    for (std::int32_t c = 0; c < TMarinerPresentation::kRoutineCount; ++c)
        EXPECT_EQ(second->GetDrawRoutine(c), nullptr) << c;
    EXPECT_EQ(second->Release(), 0);
}

// Position given in degrees north and east of the point that the frames are centred on, so
// Offset(0, 0) falls mid-frame. A step of 0.001 in latitude is 0.06 nautical miles, about 111 m,
// or some 11 mm on a chart at 1:10,000.
GeoPoint Offset(double dLat, double dLon) {
    return Deg(38.9625 + dLat, -76.4625 + dLon);
}

// Objects drawn one at a time straight onto an empty chart frame (the painter's background).
class MarinerDrawTest : public ::testing::Test {
protected:
    // Pixels are stored row by row, so the pixel at column x and row y is byte y * kWidth + x. The
    // tests below rely on this to go both ways.
    static constexpr int kWidth = 480, kHeight = 400;

    // The frame at 1:scale around the test position, then the object over it.
    std::vector<std::uint8_t> Drawn(TGeoObject* object, long scale, std::int32_t mode = kPresNormal,
                                    bool keepFrame = false) {
        // With keepFrame the object goes over whatever the frame holds already. Drawing twice
        // needs this, because a fresh chart frame would wipe out the first pass.
        if (!keepFrame) {
            EXPECT_TRUE(m_frame.Draw(m_chart, TPainterView{Offset(0, 0), scale, 5}));
        }
        // The context's area reaches a full degree each way, far beyond the frame. A point half a
        // degree off is therefore still inside it, and is missing from the picture for another
        // reason than this rectangle.
        TMapContext context(m_frame.dc(), m_frame.map(), GeoRect{Offset(-1, -1), Offset(1, 1)}, 0, 0, mode);
        object->Draw(context);
        return m_frame.Pixels();
    }
    // Uses the same view as Drawn, so at equal scales any byte that differs comes from the object.
    // It also leaves the frame repainted, which some callers want more than the returned pixels.
    std::vector<std::uint8_t> Empty(long scale) {
        EXPECT_TRUE(m_frame.Draw(m_chart, TPainterView{Offset(0, 0), scale, 5}));
        return m_frame.Pixels();
    }
    // Stripes of every palette index, so that XOR drawing shows on all of them.
    void Stripes() {
        for (int x = 0; x < kWidth; x += 2) {
            HBRUSH brush = CreateSolidBrush(PALETTEINDEX(static_cast<WORD>(x / 2 % 256)));
            // Coordinates are shifted by half the width: x = 0 fills -240 to -238 and x = 478
            // fills 238 to 240. The stripe's height, -400 to 400, is twice that of the frame.
            const RECT r{x - kWidth / 2, -kHeight, x - kWidth / 2 + 2, kHeight};
            FillRect(m_frame.dc(), &r, brush);
            // FillRect does not take over the brush, so each stripe's brush is deleted here, or
            // every call would leave 240 GDI objects behind.
            DeleteObject(brush);
        }
    }

    // Members are built in this order and destroyed in reverse: the palette screen exists before
    // the frame is made, and the world of objects goes first.
    TPaletteScreen m_screen{640, 480};
    HeldChartDb m_chart;
    TPainterFrame m_frame{kWidth, kHeight};
    TMarinerWorld m_world;
};

// Attribute 1 holds the largest scale denominator at which the object shows and attribute 2 the
// smallest, both inclusive. A zero, a negative minimum or a value of two bytes sets no limit. The
// two bytes 10 27 would read as 10000 in little-endian order, and both of those rows are drawn at
// scales such a limit would exclude.
TEST_F(MarinerDrawTest, DrawnOnlyWithinItsScaleRange) {
    const struct {
        const char* name;
        Attributes attributes;
        long scale;
        bool drawn;
    } cases[] = {
        {"minimum 50000 at 1:50,000", {{1, Int32Bytes(50000)}}, 50000, true},
        {"minimum 50000 at 1:50,001", {{1, Int32Bytes(50000)}}, 50001, false},
        {"maximum 10000 at 1:10,000", {{2, Int32Bytes(10000)}}, 10000, true},
        {"maximum 10000 at 1:9,999", {{2, Int32Bytes(10000)}}, 9999, false},
        {"both, between", {{1, Int32Bytes(50000)}, {2, Int32Bytes(10000)}}, 20000, true},
        {"minimum 0: no limit", {{1, Int32Bytes(0)}}, 5000000, true},
        {"maximum 0: no limit", {{2, Int32Bytes(0)}}, 1000, true},
        {"negative minimum: no limit", {{1, Int32Bytes(-5)}}, 5000000, true},
        {"2-byte minimum: no limit", {{1, std::string("\x10\x27", 2)}}, 5000000, true},
        {"2-byte maximum: no limit", {{2, std::string("\x10\x27", 2)}}, 1000, true},
        {"no attributes", {}, 5000000, true},
    };
    for (const auto& c : cases) {
        TGeoObject* object = m_world.Loose(1, Classes::GeometryPoint, {Offset(0, 0)}, c.attributes);
        // The plain frame is made anew for each row, because it has to be at the row's own scale
        // to be comparable.
        const auto empty = Empty(c.scale);
        EXPECT_EQ(Drawn(object, c.scale) != empty, c.drawn) << c.name;
        // Highlighting knows no scale.
        EXPECT_NE(Drawn(object, c.scale, kPresXor), empty) << c.name;
        // Loose hands over a reference, so each object is released once its frames are taken.
        object->Release();
    }
}

// Whether something shows depends on class and geometry together: class 7 draws a point but no
// area, class 3 no line, while codes outside 0 to 7 have no routine at all.
TEST_F(MarinerDrawTest, WhatEachClassDrawsOfEachGeometry) {
    // An initializer_list does not own its points. Their array lives as long as this named list,
    // which outlasts the rows that copy it.
    const std::initializer_list<GeoPoint> line = {Offset(-0.002, -0.003), Offset(0.002, 0.003)};
    const struct {
        const char* name;
        std::int32_t classCode;
        std::uint32_t type;
        std::initializer_list<GeoPoint> points;
        bool drawn;
    } cases[] = {
        {"danger highlight line", 0, Classes::GeometryLine, line, true},
        {"note line", 2, Classes::GeometryLine, line, true},
        {"anchorage line", 3, Classes::GeometryLine, line, false},
        {"water tap area", 7, Classes::GeometryArea,
         {Offset(0, 0), Offset(0.002, 0), Offset(0, 0.002), Offset(0, 0)}, false},
        {"water tap point", 7, Classes::GeometryPoint, {Offset(0, 0)}, true},
        {"refuse bin point", 6, Classes::GeometryPoint, {Offset(0, 0)}, true},
        {"no class", -1, Classes::GeometryPoint, {Offset(0, 0)}, false},
        {"class 8", 8, Classes::GeometryPoint, {Offset(0, 0)}, false},
        {"no geometry", 1, Classes::GeometryNone, {Offset(0, 0)}, false},
        {"a point off the frame", 1, Classes::GeometryPoint, {Offset(0.5, 0.5)}, false},
    };
    // One plain frame serves all rows, since they share the scale 1:10,000 and Drawn repaints the
    // chart before each object.
    const auto empty = Empty(10000);
    for (const auto& c : cases) {
        TGeoObject* object = m_world.Loose(c.classCode, c.type, c.points);
        EXPECT_EQ(Drawn(object, 10000) != empty, c.drawn) << c.name;
        object->Release();
    }
}

TEST_F(MarinerDrawTest, AreasAreFilledAndOutlinedInTheClassColourOnly) {
    TGeoObject* danger = m_world.Loose(0, Classes::GeometryArea,
                                       {Offset(-0.003, -0.004), Offset(0.003, -0.004), Offset(0.003, 0.004),
                                        Offset(-0.003, 0.004), Offset(-0.003, -0.004)});
    const auto empty = Empty(20000);
    const auto drawn = Drawn(danger, 20000);
    std::set<int> colours;
    int inside = 0;
    int column = 0, row = 0;
    // The south-west corner gives the left column and the bottom row. Rows count downwards, so
    // bottom is the larger row number.
    ASSERT_TRUE(m_frame.PixelOf(Offset(-0.003, -0.004), column, row));
    const int left = column, bottom = row;
    // From here on column and row hold the north-east corner, that is the right edge and the top.
    ASSERT_TRUE(m_frame.PixelOf(Offset(0.003, 0.004), column, row));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] == empty[i])
            continue;
        colours.insert(TPaletteScreen::ChartColourOfPixel(drawn[i]));
        const int x = static_cast<int>(i % kWidth), y = static_cast<int>(i / kWidth);
        // Only changed pixels more than 8 away from each edge count as inside, so the outline
        // alone cannot pass for a fill.
        inside += x > left + 8 && x < column - 8 && y < bottom - 8 && y > row + 8;
    }
    // Fill and outline both come out in chart colour 2, and no other colour may appear among the
    // changed pixels.
    EXPECT_EQ(colours, std::set<int>{2});
    EXPECT_GT(inside, 0) << "the fill";
    danger->Release();
}

// Applying the same mask twice gives back the old value, as 5 ^ 3 = 6 and 6 ^ 3 = 5. This holds
// per pixel only if both passes touch exactly the same pixels and touch each equally often.
TEST_F(MarinerDrawTest, AnXorHighlightDrawnTwiceRestoresEveryPixelAndNeverFills) {
    const struct {
        const char* name;
        std::int32_t classCode;
        std::uint32_t type;
        std::initializer_list<GeoPoint> points;
    } cases[] = {
        {"area", 1, Classes::GeometryArea,
         {Offset(-0.003, -0.004), Offset(0.003, -0.004), Offset(0.003, 0.004), Offset(-0.003, -0.004)}},
        {"line", 0, Classes::GeometryLine, {Offset(-0.003, -0.004), Offset(0.003, 0.004), Offset(0, 0.004)}},
        {"point", 5, Classes::GeometryPoint, {Offset(0, 0)}},
    };
    for (const auto& c : cases) {
        TGeoObject* object = m_world.Loose(c.classCode, c.type, c.points);
        // Called for its effect on the frame, not for the result: it clears away the previous
        // row's drawing before the stripes go on.
        Empty(20000);
        Stripes();
        const auto before = m_frame.Pixels();
        // The frame is kept in both passes, so the second one works on the pixels the first one
        // changed.
        const auto once = Drawn(object, 20000, kPresXor, true);
        EXPECT_NE(once, before) << c.name;
        EXPECT_EQ(Drawn(object, 20000, kPresXor, true), before) << c.name;
        object->Release();
    }
    // Only the outline: the middle of the triangle stays as it was.
    TGeoObject* area = m_world.Loose(1, Classes::GeometryArea,
                                     {Offset(-0.004, -0.004), Offset(0.004, -0.004), Offset(0.004, 0.004),
                                      Offset(-0.004, 0.004), Offset(-0.004, -0.004)});
    const auto empty = Empty(20000);
    const auto xored = Drawn(area, 20000, kPresXor);
    // Checks the 31 by 31 pixels around the centre, columns 225 to 255 and rows 185 to 215. The
    // ASSERT stops at the first difference instead of reporting up to 961 of them.
    for (int y = kHeight / 2 - 15; y <= kHeight / 2 + 15; ++y)
        for (int x = kWidth / 2 - 15; x <= kWidth / 2 + 15; ++x)
            ASSERT_EQ(xored[y * kWidth + x], empty[y * kWidth + x]) << x << "," << y;
    area->Release();
}

TEST_F(MarinerDrawTest, TheRemarkIsDrawnCutAt255Bytes) {
    // Words of four letters: byte 255 is the last letter of a word, and more words follow.
    std::string words = "x";
    // Starts with one byte and adds five at a time, so the blanks fall on the multiples of 5 and
    // the text ends up 401 bytes long. The fourth letter changes from word to word; the word that
    // ends at index 254 is added at size 251, where 251 / 5 % 20 = 10 gives "abcn".
    while (words.size() < 400)
        words += "abc" + std::string(1, static_cast<char>('d' + words.size() / 5 % 20)) + " ";
    // Guards the arithmetic above. If the 255th byte were a blank, a remark one byte shorter could
    // look the same and the comparison with 254 bytes would prove nothing.
    ASSERT_NE(words[254], ' ');
    ASSERT_EQ(words[255], ' ');
    const auto remarkFrame = [&](std::string remark) {
        TGeoObject* object = m_world.Loose(2, Classes::GeometryPoint, {Offset(0, 0)},
                                           {{TGeoAttribute::CodeRemark, remark}});
        // Expected is the remark cut to 255 bytes and then ended at its first NUL. Without a NUL,
        // find returns npos and the second substr keeps everything.
        EXPECT_EQ(MarinerRemarkText(*object), remark.substr(0, std::min<std::size_t>(remark.size(), 255))
                                                  .substr(0, remark.find('\0')));
        const auto pixels = Drawn(object, 1000);
        object->Release();
        return pixels;
    };
    const auto cut = remarkFrame(words.substr(0, 255));
    EXPECT_EQ(remarkFrame(words), cut);
    EXPECT_NE(remarkFrame(words.substr(0, 254)), cut);
    // The length 11 is given because a plain literal would end at the NUL, and "hidden" would
    // never reach the attribute.
    EXPECT_EQ(remarkFrame(std::string("Buoy\0hidden", 11)), remarkFrame("Buoy"));
}

// The GUI thread holds a set in an editing bracket and aborts the painter's frame (it then waits
// for the painter): the mariner layer's wait for the set gives up at once instead of waiting
// out the lock and throwing, and the next frame draws the objects again.
TEST_F(MarinerDrawTest, AnAbortedFrameGivesUpWaitingForASetAnEditHolds) {
    // Lets the test know that the painter has reached the mariner layer, then hands on to the real
    // drawing. The flag entered is kept under the mutex, so a signal sent before the test starts
    // to wait is not lost.
    class SignallingLayers final : public TMapFrameLayers {
    public:
        void DrawMarinerObjects(TMapContext& context, const GeoRect& view, std::int32_t scale,
                                const std::atomic<std::uint32_t>& flags) override {
            {
                // The lock ends before the real drawing starts. Held across it, it would keep the
                // test from waking up and setting Abort while the painter waits for the set.
                std::lock_guard lock(mutex);
                entered = true;
            }
            changed.notify_all();
            try {
                TMapFrameLayers::DrawMarinerObjects(context, view, scale, flags);
            } catch (...) {
                // Notes the exception and passes it on, so the painter still meets it as it would
                // without this class.
                threw = true;
                throw;
            }
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        std::atomic<bool> threw = false;
    } layers;
    m_world.Add(1, Classes::GeometryPoint, {Offset(0, 0)});
    const TPainterView view{Offset(0, 0), 20000, 5};
    ASSERT_TRUE(m_frame.Draw(m_chart, view));
    const auto drawn = m_frame.Pixels();
    g_marinerDb = nullptr;
    ASSERT_TRUE(m_frame.Draw(m_chart, view));
    const auto empty = m_frame.Pixels();
    g_marinerDb = m_world.Db();
    // Without a visible difference between the two frames, the comparison at the end could not
    // tell whether the object came back.
    ASSERT_NE(drawn, empty);

    std::atomic<std::uint32_t> flags{0};
    // Starts as true, so the check for false below passes only if the painter thread really
    // reported an unfinished frame.
    bool finished = true;
    {
        TGeoDataSet::TEditBracket edit(m_world.Set());
        ASSERT_TRUE(edit.Editing());
        std::thread painter([&] { finished = m_frame.Draw(m_chart, view, &layers, &flags); });
        {
            std::unique_lock lock(layers.mutex);
            layers.changed.wait(lock, [&] { return layers.entered; });
        }
        // Set only after the layer was entered. An earlier Abort could end the frame before it
        // ever came to wait for the set.
        flags.fetch_or(MapFrameFlags::Abort);
        // Joins while the bracket is still open, so the painter has to come back without ever
        // getting the set.
        painter.join();
        EXPECT_TRUE(edit.Editing()) << "the edit still holds the set";
    }
    EXPECT_FALSE(layers.threw) << "the wait gave up when the frame was aborted, not at its time-out";
    EXPECT_FALSE(finished);

    // The Abort bit has to go first, or it would stop this frame too. The bracket has ended by now
    // and the set is free.
    flags = 0;
    EXPECT_TRUE(m_frame.Draw(m_chart, view, &layers, &flags));
    EXPECT_EQ(m_frame.Pixels(), drawn) << "nothing of the set stayed locked";
}

// The mariner layer of the painter over the Annapolis harbour cell: every class as the objects
// of a data set, the frames kept as build/artefacts/mariner-objects-day.png and -night.png.
TEST(MarinerObjectsOnChart, EveryClassOverTheAnnapolisHarbourCell) {
    constexpr int kWidth = 800, kHeight = 600;
    TChartPresentation chart(kWidth, kHeight);
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    TPv50Dictionary* chartDictionary = chart.Dictionary();
    ASSERT_NE(chartDictionary, nullptr);
    {
        auto opened = TPv50Db::Create(*chartDictionary, charts.Root, 0);
        ASSERT_FALSE(opened.IsError()) << opened.ErrorMessage();
        std::unique_ptr<TPv50Db> db = opened.ReleaseValue();
        // The cell is looked up for its level, which the view below needs in order to show this
        // chart.
        const TCellFile* cell = db->FindCell("US5MD1MC");
        ASSERT_NE(cell, nullptr);

        TMarinerWorld world;
        const Attributes danger = {{TGeoAttribute::CodeRemark, "Wreck reported 12/2026"}};
        world.Add(0, Classes::GeometryArea,
                  {Offset(0.0040, -0.0100), Offset(0.0060, -0.0040), Offset(0.0010, -0.0020), Offset(0.0040, -0.0100)},
                  danger);
        world.Add(1, Classes::GeometryArea,
                  {Offset(-0.0060, 0.0030), Offset(-0.0060, 0.0090), Offset(-0.0020, 0.0090), Offset(-0.0020, 0.0030),
                   Offset(-0.0060, 0.0030)});
        world.Add(2, Classes::GeometryArea,
                  {Offset(-0.0070, -0.0110), Offset(-0.0030, -0.0110), Offset(-0.0050, -0.0060), Offset(-0.0070, -0.0110)});
        world.Add(0, Classes::GeometryLine, {Offset(0.0070, 0.0000), Offset(0.0055, 0.0060), Offset(0.0070, 0.0110)});
        world.Add(1, Classes::GeometryLine, {Offset(0.0000, 0.0000), Offset(-0.0010, 0.0070)});
        world.Add(2, Classes::GeometryLine, {Offset(-0.0080, -0.0020), Offset(-0.0080, 0.0020)});
        const char* remarks[8] = {"Shoal 1.2 m",  "Moorings", "Call harbour master on VHF 9 before entering",
                                  "Anchorage",    "Dinghies", "Phone",
                                  "Bins",         "Fresh water"};
        // Lays the eight points out in two columns of four: c % 4 steps south, c / 4 moves east.
        // For c = 5 that is 0.0012 - 0.0012 = 0 in latitude and -0.0015 + 0.0060 = 0.0045 in
        // longitude.
        for (std::int32_t c = 0; c < 8; ++c)
            world.Add(c, Classes::GeometryPoint, {Offset(0.0012 - 0.0012 * (c % 4), -0.0015 + 0.0060 * (c / 4))},
                      {{TGeoAttribute::CodeRemark, remarks[c]}});
        // Shown only at 1:5,000 and larger: not in these frames.
        world.Add(7, Classes::GeometryPoint, {Offset(-0.001, -0.004)}, {{TGeoAttribute::CodeScaleMinimum, Int32Bytes(5000)}});

        const TPainterView view{Offset(0, 0), 12000, cell->Level(), 3, false, 0};
        TPainterFrame frame(kWidth, kHeight);
        // The chart alone comes first, as the reference for finding the marked pixels.
        g_marinerDb = nullptr;
        ASSERT_TRUE(frame.Draw(*db, view));
        const auto chart = frame.Pixels();
        g_marinerDb = world.Db();
        ASSERT_TRUE(frame.Draw(*db, view));
        const auto marked = frame.Pixels();

        std::set<int> colours;
        int changed = 0;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            if (marked[i] == chart[i])
                continue;
            ++changed;
            colours.insert(TPaletteScreen::ChartColourOfPixel(marked[i]));
        }
        // More than 2000 of the 480,000 pixels must change, so a few stray marks are not enough to
        // pass.
        EXPECT_GT(changed, 2000);
        EXPECT_EQ(colours, (std::set<int>{2, 4}));
        int column = 0, row = 0;
        // The place of the limited object must still show bare chart: the frame is at 1:12,000,
        // beyond its minimum of 5000.
        ASSERT_TRUE(frame.PixelOf(Offset(-0.001, -0.004), column, row));
        EXPECT_EQ(marked[row * kWidth + column], chart[row * kWidth + column]) << "out of its scale range";

        // The frame is not drawn again between the two pictures; only the palette is switched
        // before each is written.
        for (const auto& [scheme, name] : {std::pair{kPaletteDay, "day"}, {kPaletteNight, "night"}}) {
            ASSERT_EQ(SwitchPalette(scheme), 0);
            const auto written =
                frame.WritePng(ZEV_SOURCE_DIR "/build/artefacts/mariner-objects-" + std::string(name) + ".png");
            EXPECT_FALSE(written.IsError()) << written.ErrorMessage();
        }
        // Puts the day scheme back, so that the night palette does not carry over into whatever
        // runs next.
        SwitchPalette(kPaletteDay);
    }
}

} // namespace
