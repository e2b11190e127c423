#include "ChartRulesFixture.h"

#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/ChartRules.h"
#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "engine/pres/PresLib.h"
#include "engine/pres/RuleSupport.h"
#include "platform/win32/gdi/SymbolFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class ChartRulesTest : public ChartRulesFixture {
protected:
    void SetUp() override {
        ChartRulesFixture::SetUp();
        if (!HasFatalFailure())
            m_db = std::make_unique<TGeoDb>(*m_dictionary);
    }

    std::unique_ptr<Geo::TMap> map = TestMap();
    std::unique_ptr<TGeoDb> m_db;
};

TEST_F(ChartRulesTest, OnlyTheChartLibraryIsKnownByName) {
    EXPECT_EQ(TPresLib::Create(*m_dictionary, "Other", kDataDirectory.c_str()), nullptr);
    EXPECT_NE(m_lib->getDrawFunc(44), nullptr) << "depth area";
    EXPECT_NE(m_lib->getDrawFunc(168), nullptr) << "underwater rock";
    EXPECT_EQ(m_lib->getDrawFunc(242), nullptr) << "coverage meta object";
    EXPECT_EQ(m_lib->getDrawFunc(-1), nullptr);
    EXPECT_EQ(m_lib->getDrawFunc(70000), nullptr);
}

// Depth areas are shaded by the context's depth limits (here 5, 10, 20, 30 m).
TEST_F(ChartRulesTest, DepthAreasTakeTheShadeOfTheirDepthBand) {
    struct Row {
        float drval1M;
        int shade;
    };
    const double limits[] = {5, 10, 20, 30};
    for (const Row r : {Row{-1, 8}, Row{0, 9}, Row{4.9f, 9}, Row{5, 10}, Row{9.9f, 10}, Row{10, 12}, Row{20, 13}}) {
        PresSurface s(palette, 10, 10);
        TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
        context.setDepthTable(4, limits);
        FakeObject area(m_db.get(), 44, AreaGeometry({{1, 1}, {8, 1}, {8, 8}, {1, 8}}));
        area.SetNumber(Rules::kDrval1, r.drval1M);
        context.Draw(&area);
        EXPECT_EQ(s.At(4, 4), PixelOf(r.shade)) << "DRVAL1 " << r.drval1M;
    }
}

// A rock shallower than the safety contour gets the isolated-danger symbol (magenta) at its
// position; a deeper one the black rock symbol.
TEST_F(ChartRulesTest, RockShallowerThanTheSafetyContourIsAnIsolatedDanger) {
    const double limits[] = {5, 10, 20, 30};
    struct Row {
        float depthM;
        int colour;
    };
    for (const Row r : {Row{3, 14}, Row{15, 0}}) {
        PresSurface s(palette, 40, 40);
        TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
        context.setDepthTable(4, limits);
        FakeObject rock(m_db.get(), 168, PointGeometry(12, 20));
        rock.SetNumber(Rules::kValSou, r.depthM);
        context.Draw(&rock);
        int near = 0, far = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (s.At(x, y) == PixelOf(r.colour))
                    (std::abs(x - 12) <= 8 && std::abs(y - 20) <= 8 ? near : far)++;
        EXPECT_GT(near, 8) << "symbol at the rock, depth " << r.depthM;
        if (r.colour == 14) {
            EXPECT_EQ(far, 0) << "nothing magenta away from the rock";
        }
    }
}

// Whatever depth reaches a sounding or a danger's depth figure draws a capped figure: the whole
// metres of 1e33 m or NaN did not fit the integer they were cast to (the cell reader refuses such
// depths, other objects may still carry them).
TEST_F(ChartRulesTest, AnyDepthDrawsItsFigureWithoutOverflow) {
    const float depths[] = {1e33f, -1e33f, 1e11f, -1e11f, std::nanf(""), 2147483648.0f, -30.5f, 0.04f};
    for (const std::int32_t classCode : {46, 176}) {
        for (const float depthM : depths) {
            PresSurface s(palette, 40, 40);
            TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, kDetailsFull, kPresNormal);
            FakeObject o(m_db.get(), classCode, PointGeometry(20, 20));
            o.SetNumber(Rules::kValSou, depthM);
            context.Draw(&o);
            context.drawLabels();
            int inked = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    inked += s.At(x, y) != s.At(0, 0) ? 1 : 0;
            EXPECT_GT(inked, 0) << "class " << classCode << ", depth " << depthM;
        }
    }
}

// Structures afloat and unsurveyed areas lie outside every depth area: drawn as nothing they
// left holes of background colour in the chart (a grey box at an approach, a pale patch in a
// harbour). Now they are filled, or hatched and outlined.
TEST_F(ChartRulesTest, AreasOutsideTheDepthAreasLeaveNoHole) {
    struct Row {
        const char* name;
        std::int32_t classCode;
        int inside;  // the chart colour in the middle of the area
        int hatched; // pixels of the hatch colour inside, at least
    };
    for (const Row r : {Row{"pontoon", 112, 21, 0}, Row{"floating dock", 61, 21, 0}, Row{"hulk", 70, 21, 0},
                        Row{"unsurveyed area", 194, 16, 20}}) {
        PresSurface s(palette, 40, 40);
        {
            TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
            FakeObject area(m_db.get(), r.classCode, AreaGeometry({{4, 4}, {35, 4}, {35, 35}, {4, 35}}));
            context.Draw(&area);
        }
        int hatch = 0, outline = 0;
        for (int y = 6; y < 34; ++y)
            for (int x = 6; x < 34; ++x)
                hatch += s.At(x, y) == PixelOf(Rules::Colour::kGrey);
        for (int x = 6; x < 34; ++x)
            outline += s.At(x, 4) != PixelOf(16);
        if (r.hatched == 0) {
            EXPECT_EQ(s.At(20, 20), PixelOf(r.inside)) << r.name;
        }
        EXPECT_GE(hatch, r.hatched) << r.name;
        EXPECT_EQ(outline, 28) << r.name << " outlined";
    }
}

// The marks at the centre of restricted and caution areas stand about 15 pixels high in
// two-pixel strokes: readable at 96 dpi.
TEST_F(ChartRulesTest, RegulatedAreaMarksAreReadable) {
    for (const std::int32_t classCode : {128, 29}) {
        PresSurface s(palette, 64, 64);
        {
            TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
            FakeObject area(m_db.get(), classCode, AreaGeometry({{1, 1}, {62, 1}, {62, 62}, {1, 62}}));
            context.Draw(&area);
        }
        int top = 64, bottom = -1, n = 0;
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x)
                if (s.At(x, y) == PixelOf(Rules::Colour::kMagenta)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    ++n;
                }
        EXPECT_GE(bottom - top + 1, 14) << "class " << classCode;
        EXPECT_GE(n, 2 * (bottom - top + 1) - 6) << "class " << classCode << ": two-pixel strokes";
    }
}

TEST_F(ChartRulesTest, MinimumDisplayScaleLeavesObjectsOut) {
    PresSurface s(palette, 20, 20);
    auto small = TestMap(50001);
    TMapContext context(s.dc(), small.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
    FakeObject buoy(m_db.get(), 18, PointGeometry(10, 10));
    buoy.SetNumber(Rules::kScamin, 50000);
    context.Draw(&buoy);
    EXPECT_EQ(s.Count(PixelOf(16)), 400) << "left out at 1:50,001";
    context.setMap(map.get());
    context.Draw(&buoy);
    EXPECT_LT(s.Count(PixelOf(16)), 400) << "drawn at 1:10,000";
}

// The symbol font has every glyph the route, logbook, mariner-object and tide drawings ask for.
TEST_F(ChartRulesTest, SymbolFontHoldsTheGlyphsOtherDrawingsUse) {
    auto font = SymbolFont::Load(kDataDirectory + "/" + kGdSymbolFontFile);
    ASSERT_FALSE(font.IsError()) << font.GetError().Message();
    EXPECT_EQ((*font)->Family(), "ROV1 Symbols");
    for (int glyph : {107, 12, 0x0C, 0x6B, 0x74, 0x75, 0x6F, 0x72, 0x73, 0x76, 0x77, 0x78, 0x7C, 0x7B, 0x6A, 0x45,
                      0x42, 0x3F, 0x3D, int{'w'}, int{'['}, int{'y'}})
        EXPECT_TRUE((*font)->GlyphOf(static_cast<unsigned char>(glyph)).defined) << "glyph " << glyph;
}

TEST_F(ChartRulesTest, SymbolGlyphIsCentredOnItsPoint) {
    PresSurface s(palette, 40, 40);
    TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
    GD_SelFont(kGdSymbolFont);
    GD_CharXY(2, 20, 20, 0x0C);
    int n = 0;
    long sx = 0, sy = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (s.At(x, y) == PixelOf(2)) {
                ++n;
                sx += x;
                sy += y;
            }
    ASSERT_GT(n, 10);
    EXPECT_NEAR(static_cast<double>(sx) / n, 20, 1.5);
    EXPECT_NEAR(static_cast<double>(sy) / n, 20, 1.5);
}

} // namespace
