// The label placement of a frame: small cases of the placement itself, the order in which a
// frame writes its texts, and whole frames of the NOAA harbour and approach views and of the
// demo chart.
#include "engine/pres/LabelPlacement.h"

#include "ChartRulesFixture.h"
#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbQuery.h"
#include "tests/engine/pres/LabelFrame.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "engine/pres/PresLib.h"
#include "engine/pres/RuleSupport.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/tools/chart-import/ImportedCharts.h"
#include "tools/demo-chart/DemoChart.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The text has to be unique within a case, because a placed label is found again by the text of
// its first piece.
struct CaseLabel {
    std::string text; // the label's identity in the case
    ELabelPriority priority;
    int width, height;
    std::vector<POINT> places;
    int expectedPlace; // index into places, -1 left out
};
// The symbols are handed in before the labels, and the labels in the order listed. That order
// matters: it decides between labels of equal priority.
struct PlacementCase {
    const char* name;
    std::vector<TLabelBox> symbols;
    std::vector<CaseLabel> labels;
};

// Copies the places into a vector so that a case can give either a literal list or these. The
// order is the order of preference, so with a 10 x 10 symbol index 1 is the place to the left.
std::vector<POINT> Around(const TLabelBox& symbol, int width, int height) {
    const auto places = TLabelPlacement::PlacesAround(symbol, width, height);
    return {places.begin(), places.end()};
}

class LabelPlacement : public ChartRulesFixture {
protected:
    // Reports a failed open without ending the test and returns null, so a caller has to assert
    // the result before using it.
    std::unique_ptr<TPv50Db> Open(const std::string& root) {
        auto db = TPv50Db::Create(*m_dictionary, root, 0);
        EXPECT_FALSE(db.IsError()) << db.ErrorMessage();
        return db.IsError() ? nullptr : db.ReleaseValue();
    }
    // The sum is taken in 64 bits because two 32-bit coordinates can exceed the range:
    // 2,000,000,000 + 1,000,000,000 does not fit, while its half, 1,500,000,000, does.
    static GeoPoint Centre(const GeoRect& r) {
        return {static_cast<std::int32_t>((static_cast<std::int64_t>(r.min.lon) + r.max.lon) / 2),
                static_cast<std::int32_t>((static_cast<std::int64_t>(r.min.lat) + r.max.lat) / 2)};
    }
    // Centres the view on the bounds of the cell's cover and takes the level from the cell file,
    // or 0 when the cell is not found.
    static TFrameView CellView(TPv50Db& db, const char* cell, long scale) {
        GeoCover cover;
        EXPECT_TRUE(db.getCover(cell, cover)) << cell;
        const TCellFile* file = db.FindCell(cell);
        return {Centre(cover.bounds()), scale, file ? file->Level() : 0};
    }

    // What must hold of every frame: the labels lie apart and inside the frame, every point
    // danger of the view shows its symbol at its position with no label over it, and the
    // same view drawn again places the same labels and gives the same pixels. Returns the
    // dangers checked.
    int CheckFrame(TPv50Db& db, const TFrameView& view, const std::string& name) {
        SCOPED_TRACE(name);
        constexpr int kWidth = 1280, kHeight = 1024;
        LabelFrame frame(palette.palette(), kWidth, kHeight);
        if (!frame.Draw(db, view)) {
            ADD_FAILURE() << "no map for the view";
            return 0;
        }
        // A copy, because the second Draw below fills frame.labels anew and the two sets are
        // compared.
        const std::vector<TPlacedLabel> labels = frame.labels;
        EXPECT_GT(labels.size(), 10u) << "the view has labels";
        // The frame in label coordinates, which have their origin at the middle of the surface:
        // 1280 x 1024 gives -640..640 by -512..512. For an odd size the extra pixel falls on the
        // left and top.
        const TLabelBox whole{-(kWidth + 1) / 2, -(kHeight + 1) / 2, kWidth - (kWidth + 1) / 2,
                              kHeight - (kHeight + 1) / 2};
        // Starting j after i tests each pair once and never a box against itself.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(whole.contains(labels[i].box)) << "label " << i;
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].box.overlaps(labels[j].box))
                    << "labels " << i << " and " << j << " at " << labels[i].box.left << ", "
                    << labels[i].box.top;
        }

        // The formula holds only a pointer to these class codes, so the vector has to live until
        // the query is closed.
        const std::vector<std::uint32_t> dangers = {99, 168, 176};
        TChartQueryFormula formula;
        formula.ClassCount = static_cast<std::int32_t>(dangers.size());
        formula.Classes = dangers.data();
        TGdbQuery query(db);
        // The extent comes from the map that Draw made, so the query can only follow a successful
        // Draw.
        query.open(frame.map()->extent(), view.level, &formula);
        int checked = 0;
        while (TGdbObject* o = query.next()) {
            TGeoPolygone points;
            int x = 0, y = 0;
            // The tests depend on their order: the point is checked for null before it is read,
            // and PixelOf sets x and y before they are compared. The margin of 10 pixels keeps the
            // ink window, which reaches 7 pixels to each side, inside the surface and leaves out
            // symbols cut by the edge.
            if (o->GetMetrics(points) != 1 || !points.at(0) || !frame.PixelOf(points.at(0)->point, x, y) ||
                x < 10 || y < 10 || x >= kWidth - 10 || y >= kHeight - 10)
                continue;
            // Counts black and magenta pixels in the 15 x 15 window around the position. Eight of
            // the 225 are enough, so the check asks for a symbol there without fixing its shape.
            int ink = 0;
            for (int dy = -7; dy <= 7; ++dy)
                for (int dx = -7; dx <= 7; ++dx) {
                    const std::uint8_t p = frame.At(x + dx, y + dy);
                    ink += p == PixelOf(Rules::Colour::kBlack) || p == PixelOf(Rules::Colour::kMagenta);
                }
            EXPECT_GE(ink, 8) << "danger symbol at pixel " << x << ", " << y;
            // From surface pixels to the label coordinates of the frame: pixel 640, 512 becomes 0,
            // 0.
            const int fx = x - (kWidth + 1) / 2, fy = y - (kHeight + 1) / 2;
            // The 9 x 9 pixels at the heart of the symbol; right and bottom are exclusive, hence
            // +5 against -4. A label may come near the symbol's rim but not over its middle.
            const TLabelBox core{fx - 4, fy - 4, fx + 5, fy + 5};
            for (const TPlacedLabel& l : labels)
                EXPECT_FALSE(l.box.overlaps(core)) << "a label over the danger at pixel " << x << ", " << y;
            // Only dangers that passed the filter count, so a caller that asks for more than 0
            // knows that the symbol checks really ran.
            ++checked;
        }
        query.close();

        // Taken before the second Draw, which writes to the same frame.
        const auto pixels = frame.Pixels();
        EXPECT_TRUE(frame.Draw(db, view));
        EXPECT_EQ(frame.labels.size(), labels.size());
        // A differing count has been reported above but does not end the test, so the loop stops
        // at the shorter list.
        for (std::size_t i = 0; i < std::min(labels.size(), frame.labels.size()); ++i) {
            EXPECT_EQ(frame.labels[i].box.left, labels[i].box.left) << "label " << i;
            EXPECT_EQ(frame.labels[i].box.top, labels[i].box.top) << "label " << i;
        }
        // The pixels also cover what the box comparison leaves out: lines, symbols, fills and the
        // text itself.
        EXPECT_TRUE(frame.Pixels() == pixels) << "the same frame twice";
        return checked;
    }
};

TEST_F(LabelPlacement, SmallCases) {
    const TLabelBox frame{0, 0, 100, 100};
    const TLabelBox symbol{40, 40, 50, 50};
    // Around the symbol a 20 x 10 label may go right (52, 40), left (18, 40), above (35, 28)
    // or below (35, 52).
    const TLabelBox right{52, 38, 75, 52}, above{33, 20, 57, 38}, below{33, 52, 57, 70}, left{10, 40, 38, 50};
    // The blocking boxes each cover one of the four places: right, for example, spans 52..75 by
    // 38..52 and so covers the label at 52..72 by 40..50. None of right, above and below reaches
    // the left place at 18..38 by 40..50. In the case of the aid and the light, the light takes
    // 55..75 by 42..52, which cuts the aid's right place, so the aid goes left. In the edge case
    // the first three places end at x 110, start at x -5 and end at y 105; only the fourth lies
    // inside.
    const std::vector<PlacementCase> cases = {
        {"two labels wanting one place: the higher priority wins, whatever came first",
         {},
         {{"name", ELabelPriority::OtherName, 20, 10, {{10, 10}}, -1},
          {"depth", ELabelPriority::DangerDepth, 20, 10, {{15, 12}}, 0}}},
        {"within one priority the first come wins",
         {},
         {{"first", ELabelPriority::AidName, 20, 10, {{10, 10}}, 0},
          {"second", ELabelPriority::AidName, 20, 10, {{12, 12}}, -1}}},
        {"a label that fits only to the left goes left",
         {symbol, right, above, below},
         {{"left", ELabelPriority::AidName, 20, 10, Around(symbol, 20, 10), 1}}},
        {"no room at all: left out",
         {symbol, right, above, below, left},
         {{"none", ELabelPriority::DangerDepth, 20, 10, Around(symbol, 20, 10), -1}}},
        {"a label taken by a higher one's place moves to its next place",
         {symbol},
         {{"aid", ELabelPriority::AidName, 20, 10, Around(symbol, 20, 10), 1},
          {"light", ELabelPriority::LightDescription, 20, 10, {{55, 42}}, 0}}},
        {"a place the frame edge would cut is not taken",
         {},
         {{"edge", ELabelPriority::OtherName, 20, 10, {{90, 10}, {-5, 10}, {70, 95}, {70, 10}}, 3}}},
        {"labels over a symbol are left out",
         {symbol},
         {{"over", ELabelPriority::DangerDepth, 6, 6, {{42, 42}}, -1}}},
        {"boxes that only touch both stay",
         {{30, 0, 40, 10}},
         {{"a", ELabelPriority::OtherName, 10, 10, {{20, 0}}, 0},
          {"b", ELabelPriority::OtherName, 10, 10, {{40, 0}}, 0},
          {"c", ELabelPriority::OtherName, 10, 10, {{20, 10}}, 0}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new placement for each case, so no symbol, label or count carries over.
        TLabelPlacement placement;
        for (const TLabelBox& s : c.symbols)
            placement.takeSymbol(s);
        int leftOut = 0;
        for (const CaseLabel& l : c.labels) {
            // The pieces added since the last endLabel form one label; endLabel gives them their
            // priority, size and possible places.
            placement.addText(0, 0, kGdDefaultFont, 0, l.text);
            placement.endLabel(l.priority, l.width, l.height, l.places);
            leftOut += l.expectedPlace < 0;
        }
        // Places are decided here and not in endLabel, which is why a label handed in later can
        // still win by its priority.
        placement.place(frame);
        EXPECT_FALSE(placement.pending());
        EXPECT_EQ(placement.leftOut(), leftOut);
        for (const CaseLabel& l : c.labels) {
            // Looked up by text, so the check does not depend on the order in which placed() lists
            // the labels.
            const TPlacedLabel* found = nullptr;
            for (const TPlacedLabel& p : placement.placed())
                if (placement.textOf(placement.piecesOf(p)[0]) == l.text)
                    found = &p;
            if (l.expectedPlace < 0) {
                EXPECT_EQ(found, nullptr) << l.text << " is left out";
                continue;
            }
            // Fatal, since found is read on the next lines.
            ASSERT_NE(found, nullptr) << l.text << " is placed";
            const POINT at = l.places[static_cast<std::size_t>(l.expectedPlace)];
            EXPECT_EQ(found->box.left, at.x) << l.text;
            EXPECT_EQ(found->box.top, at.y) << l.text;
            EXPECT_EQ(found->box.right - found->box.left, l.width) << l.text;
            EXPECT_EQ(found->box.bottom - found->box.top, l.height) << l.text;
        }
    }
}

// One object found twice (as a part of its complex object and on its own, or in two
// overlapping cells) hands in the same label twice: it is placed once and not counted as left
// out. A label with the same text elsewhere is another label.
TEST_F(LabelPlacement, TheSameLabelTwiceIsTakenOnce) {
    TLabelPlacement placement;
    // The first two are the same in text, pieces, size and place; the third differs only in its
    // place, 30 lower. The span for endLabel covers just the loop variable, which is gone by the
    // time place() runs.
    for (const POINT at : {POINT{10, 10}, POINT{10, 10}, POINT{10, 40}}) {
        placement.addText(0, 0, kGdRemarkFont, 0, "Buoy 9");
        placement.addRule(0, 12, 30, 0);
        placement.endLabel(ELabelPriority::AidName, 30, 13, std::span<const POINT>(&at, 1));
    }
    placement.place({0, 0, 100, 100});
    // Fatal, since both entries are read below.
    ASSERT_EQ(placement.placed().size(), 2u);
    EXPECT_EQ(placement.placed()[0].box.top, 10);
    EXPECT_EQ(placement.placed()[1].box.top, 40);
    EXPECT_EQ(placement.leftOut(), 0);
}

// A device whose clip box is millions of pixels a side (a scaled mapping) keeps a grid of a
// bounded size: placing on it neither runs out of memory nor loses a label.
TEST_F(LabelPlacement, AHugeFrameKeepsItsGridSmall) {
    TLabelPlacement placement;
    placement.takeSymbol({-10, -10, 10, 10});
    // At the first place the box would span -5..15 by -5..5 and lie over the symbol, so the label
    // has to take the second. That one ends at 1999020, just inside the far corner of the frame,
    // and so tests the last part of the grid as well.
    const POINT places[] = {{-5, -5}, {1999000, 1999000}};
    placement.addText(0, 0, kGdDefaultFont, 0, "far");
    placement.endLabel(ELabelPriority::OtherName, 20, 10, places);
    // 4,000,000 pixels a side are 16 million million pixels, far too many for a grid whose cells
    // have a fixed small size.
    placement.place({-2000000, -2000000, 2000000, 2000000});
    ASSERT_EQ(placement.placed().size(), 1u);
    EXPECT_EQ(placement.placed()[0].box.left, 1999000);
}

TEST_F(LabelPlacement, NoaaHarbourAndApproachViews) {
    const TImportedCharts& charts = ImportedCharts();
    // Without the cells the test counts as skipped, not as failed.
    if (!charts.Available)
        GTEST_SKIP() << "the NOAA cells of ../shared/data/s57 are absent";
    auto db = Open(charts.Root);
    ASSERT_NE(db, nullptr);
    // More than 0 means that the view had at least one danger to check; a view without dangers
    // would otherwise pass unnoticed.
    EXPECT_GT(CheckFrame(*db, CellView(*db, "US5MD1MC", 12000), "US5MD1MC at 1:12,000"), 0);
    EXPECT_GT(CheckFrame(*db, CellView(*db, "US4MD81M", 80000), "US4MD81M at 1:80,000"), 0);
}

TEST_F(LabelPlacement, DemoChartInFullDetail) {
    // Declared before the database and so destroyed after it: the directory object outlives the
    // database that reads from it.
    TempDirectory root;
    auto written = WriteDemoChartRoot(root.Path(), *m_dictionary);
    ASSERT_FALSE(written.IsError()) << written.ErrorMessage();
    auto db = Open(root.Path());
    ASSERT_NE(db, nullptr);
    // Summed over the levels, since a single level may have no point danger in view.
    int dangers = 0;
    for (int level = 0; level < TGeoDb::kLevels; ++level) {
        GeoCover cover;
        // A level without any cover has no centre to look at and is passed over. Each level that
        // has one is drawn at its own scale.
        if (db->getCover(level, cover) && !cover.isEmpty())
            dangers += CheckFrame(*db, {Centre(cover.bounds()), db->getScale(level), level, 7, true},
                                  "demo level " + std::to_string(level));
    }
    EXPECT_GT(dangers, 0);
}

// Texts are written after every line of the frame: a light's description stays whole though
// the sector arc of a light drawn after it, on the same structure, runs through the label.
TEST_F(LabelPlacement, TextIsWrittenOverTheLinesOfItsFrame) {
    TGeoDb db(*m_dictionary);
    auto map = TestMap();
    constexpr int kSize = 120;
    // The two lights stand on the same point, as on one structure. The red one gives the text "FlR
    // 5s" and the green one "IsoG 4s".
    FakeObject red(&db, 86, PointGeometry(60, 60));
    red.SetNumber(Rules::kColour, 3);
    red.SetNumber(Rules::kLitChr, 2);
    red.SetNumber(Rules::kSigPer, 5);
    // A green light all round the horizon: its arc circles the structure at 25 pixels.
    FakeObject green(&db, 86, PointGeometry(60, 60));
    green.SetNumber(Rules::kColour, 4);
    green.SetNumber(Rules::kLitChr, 7);
    green.SetNumber(Rules::kSigPer, 4);
    green.SetNumber(Rules::kSectr1, 0);
    green.SetNumber(Rules::kSectr2, 359);

    // Draws the green light without calling drawLabels, so this surface shows where its arc runs
    // with no text on it.
    PresSurface arcOnly(palette, kSize, kSize);
    {
        TMapContext context(arcOnly.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
        context.Draw(&green);
    }
    PresSurface frame(palette, kSize, kSize);
    PresSurface textOnly(palette, kSize, kSize);
    std::vector<std::string> texts;
    {
        // The red light is drawn first, so the arc of the green one comes after it. Both texts
        // wait in the context until drawLabels writes them. The labels belong to the context, so
        // they are read inside this block.
        TMapContext context(frame.dc(), map.get(), GeoRect::wholeWorld(), 0, kDetailsFull, kPresNormal);
        context.Draw(&red);
        context.Draw(&green);
        context.drawLabels();
        // Piece offsets count from the top left corner of the box, so the alignment has to match.
        // With a transparent background only the glyphs change the surface.
        SetBkMode(textOnly.dc(), TRANSPARENT);
        SetTextAlign(textOnly.dc(), TA_LEFT | TA_TOP);
        SetTextColor(textOnly.dc(), Sp57Color(Rules::Colour::kBlack));
        for (const TPlacedLabel& label : context.labels().placed())
            for (const TLabelPiece& piece : context.labels().piecesOf(label)) {
                // The same text alone, where the label went.
                texts.emplace_back(context.labels().textOf(piece));
                SelectObject(textOnly.dc(), GD_GetFont(piece.font));
                TextOut(textOnly.dc(), label.box.left + piece.dx, label.box.top + piece.dy,
                        texts.back().c_str(), static_cast<int>(texts.back().size()));
            }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"FlR 5s", "IsoG 4s"}));
    // Each pixel black on textOnly must be black in the frame too. overArc counts those that are
    // also green on arcOnly: without at least one such pixel the arc would miss the text and the
    // order of drawing would not be tested.
    int ink = 0, overArc = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (textOnly.At(x, y) != PixelOf(Rules::Colour::kBlack))
                continue;
            ++ink;
            overArc += arcOnly.At(x, y) == PixelOf(Rules::Colour::kGreen);
            EXPECT_EQ(frame.At(x, y), PixelOf(Rules::Colour::kBlack)) << "text pixel " << x << ", " << y;
        }
    // Guards against an empty comparison: with no text drawn, the loop above would check nothing.
    EXPECT_GT(ink, 40);
    EXPECT_GT(overArc, 0) << "the arc runs under the text";
}

} // namespace
