/*
 * Draws small shapes through a TMapContext onto a palette surface and reads the pixels back. The
 * tests cover area fill and XOR outlines, styled lines, long texts, depth limits and the choice of
 * a drawing routine by object class. A context is tied to the thread that makes it, and the text
 * helpers take no context argument, so a test has to create its context before it calls them.
 * Geometry is given directly in surface pixels, and PixelOf turns a chart colour into the expected
 * byte.
 */
#include "PresFixture.h"

#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/gdi/Text.h"
#include "engine/pres/PresLib.h"
#include "engine/pres/StyledLine.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The palette comes first because PixelOf and the surfaces depend on the colour map it fills in.
class MapContextTest : public ::testing::Test {
protected:
    PresPalette palette;
    std::unique_ptr<Geo::TMap> map = TestMap();
};

TEST_F(MapContextTest, AreaIsFilledAndOutlinedAndInXorOnlyOutlinedTwiceRestoring) {
    PresSurface s(palette, 12, 12);
    Geo::MapObject square = AreaGeometry({{2, 2}, {9, 2}, {9, 9}, {2, 9}});
    {
        // The context ends before the pixels are read and before the XOR context is made.
        TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
        prArea(&context, &square, 4, kFillSolid);
    }
    EXPECT_EQ(s.At(5, 5), PixelOf(4)) << "inside";
    EXPECT_EQ(s.At(2, 2), PixelOf(4)) << "outline";
    EXPECT_EQ(s.At(0, 0), PixelOf(16)) << "outside";

    // Drawing twice in XOR has to bring back each pixel, so the whole surface is compared with its
    // state before. The check after the first drawing shows that something was drawn at all;
    // otherwise two empty drawings would pass.
    PresSurface x(palette, 12, 12);
    const auto before = x.Pixels();
    TMapContext xorContext(x.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresXor);
    prArea(&xorContext, &square, 4, kFillSolid);
    EXPECT_EQ(x.At(5, 5), PixelOf(16)) << "XOR never fills";
    EXPECT_NE(x.At(2, 5), PixelOf(16)) << "XOR outlines";
    prArea(&xorContext, &square, 4, kFillSolid);
    EXPECT_EQ(x.Pixels(), before);
}

TEST_F(MapContextTest, XorColoursStandForTheirChartColour) {
    // No device is needed, since only colours are looked up.
    TMapContext context(nullptr, map.get(), GeoRect::wholeWorld(), 0, 0, kPresXor);
    struct Row {
        int chart, xorColour;
    };
    // Chart colours 0 and 16 share XOR colour 25, and 22, an XOR colour already, stays as it is.
    for (const Row r : {Row{2, 22}, Row{4, 23}, Row{11, 24}, Row{0, 25}, Row{16, 25}, Row{22, 22}})
        EXPECT_EQ(context.xorColourOf(r.chart), r.xorColour) << "chart colour " << r.chart;
    context.setMode(kPresNormal);
    EXPECT_EQ(context.colour(4), Sp57Color(4));
}

TEST_F(MapContextTest, StyledLineDrawsItsDashMaskAlongTheLine) {
    PresSurface s(palette, 40, 3);
    Geo::MapObject line(Geo::MapObject::Line);
    const POINT points[] = {{0, 1}, {32, 1}};
    line.appendPart(points);
    TStyledLine dashed{{1, 0, 0, 0, 1, 0, 0x0F, 0x0F, 1, 0, 1, 0, 0, 0, 0, 0}};
    dashed.setColour(2);
    dashed.setLength(50);
    TComplexLine style{&dashed, 1, nullptr};
    TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
    prComplexLine(&context, style, &line);
    std::string row;
    // Turns the row into text so that a failure shows the whole pattern. The 32 pixels hold four
    // periods of four drawn and four blank pixels.
    for (int x = 0; x < 32; ++x)
        row += s.At(x, 1) == PixelOf(2) ? '#' : '.';
    EXPECT_EQ(row, "####....####....####....####....");
}

TEST_F(MapContextTest, StyledLineBaseRunsUnderTheElementsAndTextsTakeTheirPlace) {
    PresSurface s(palette, 60, 20);
    Geo::MapObject line(Geo::MapObject::Line);
    const POINT points[] = {{0, 10}, {59, 10}};
    line.appendPart(points);
    TStyledLine base{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0}};
    base.setColour(4);
    TStyledLine solid{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0}};
    solid.setColour(4);
    solid.setLength(20);
    static const char kText[] = " ! ";
    TStyledLine text{{3, 0, 0, 0, 6, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}};
    text.setColour(2);
    text.setText(kText, 3);
    EXPECT_EQ(text.text(), kText);
    // The array holds copies, so colour, length and text have to be set before this line.
    const TStyledLine elements[] = {solid, text};
    TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
    prComplexLine(&context, TComplexLine{elements, 2, &base}, &line);
    // The base and the solid element share colour 4, so the row must be unbroken from 0 to 59.
    // Where the text element stands, only the base can supply that colour.
    for (int x = 0; x < 60; ++x)
        ASSERT_EQ(s.At(x, 10), PixelOf(4)) << "the base line at x " << x;
    EXPECT_GT(s.Count(PixelOf(2)), 0) << "the text element";
}

TEST_F(MapContextTest, DepthTableKeepsAtMostItsCapacity) {
    TMapContext context(nullptr, map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
    // The safety contour is the second limit, 10, and the sounding limit the last, 30. A negative
    // count gives an empty table.
    const double limits[] = {5, 10, 20, 30};
    context.setDepthTable(4, limits);
    EXPECT_EQ(context.depthCount(), 4);
    EXPECT_EQ(context.safetyContourM(), 10);
    EXPECT_EQ(context.soundingLimitM(), 30);
    context.setDepthTable(-3, limits);
    EXPECT_EQ(context.depthCount(), 0);
}

// A long remark breaks at blanks into lines of at most the given length, each line below the
// one before on a y-up chart device.
TEST_F(MapContextTest, LongStringBreaksAtBlanksIntoLinesGoingDown) {
    PresSurface s(palette, 200, 60);
    // Makes y grow upwards: logical y lands on pixel row 60 - y, so the text start at y 58 is row
    // 2.
    SetMapMode(s.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(s.dc(), 1, -1, nullptr);
    SetViewportOrgEx(s.dc(), 0, 60, nullptr);
    TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
    GD_SelFont(kGdRemarkFont);
    // "first line" has exactly 10 characters and just fits; the two blanks after it are the break,
    // and "second" goes to the next line.
    GD_DrawLongString({2, 58}, "first line  second", 10, 4, 0);
    const auto pixels = s.Pixels();
    // Counts text pixels in rows fromRow up to, but not including, toRow, so neighbouring bands
    // share no row.
    auto inkRows = [&](int fromRow, int toRow) {
        int n = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < 200; ++x)
                n += pixels[static_cast<std::size_t>(y) * 200 + x] == PixelOf(4);
        return n;
    };
    TEXTMETRICA m{};
    // The line height is measured with the font selected above, so the bands follow whatever font
    // is in use.
    GetTextMetrics(s.dc(), &m);
    const int h = m.tmHeight;
    ASSERT_GT(h, 0);
    EXPECT_GT(inkRows(2, 2 + h), 0) << "first line at the top";
    EXPECT_GT(inkRows(2 + h, 2 + 2 * h), 0) << "second line below it";
    EXPECT_EQ(inkRows(2 + 2 * h, 60), 0) << "two lines only";
}

// Draw hands the object's geometry to the routine of its class, then draws its parts; the
// context is the thread's current one while it lives, so painters never share one.
int s_calls;
std::int32_t s_lastType;
// The table takes plain function pointers, which cannot capture, so the result goes through
// file-level variables that the test resets first.
void CountingRoutine(TMapContext*, TGdbObject*, Geo::MapObject* g) {
    ++s_calls;
    s_lastType = g->type();
}

TEST_F(MapContextTest, DrawCallsTheRoutineOfTheObjectsClassAndIsTheThreadsCurrentContext) {
    TGdbDictionary dictionary("TEST", "");
    TGeoDb db(dictionary);
    // The index is the object class: class 2 has a routine, class 1 has a null entry and class 7
    // lies beyond the three entries. The last two must be passed over without a call.
    const TPresDrawFunc table[] = {nullptr, nullptr, CountingRoutine};
    std::unique_ptr<TPresLib> lib(TPresLib::Create(dictionary, 3, table, ""));
    dictionary.SetPresentation(lib.get());
    PresSurface s(palette, 8, 8);
    s_calls = 0;
    TMapContext context(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
    EXPECT_EQ(GetCurrentMapContext(), &context);
    FakeObject drawn(&db, 2, PointGeometry(3, 3));
    FakeObject noRoutine(&db, 1, PointGeometry(3, 3));
    FakeObject outside(&db, 7, PointGeometry(3, 3));
    context.Draw(&drawn);
    context.Draw(&noRoutine);
    context.Draw(&outside);
    EXPECT_EQ(s_calls, 1);
    EXPECT_EQ(s_lastType, Geo::MapObject::Point);
    // A new thread starts without a current context although this one has one, and making its own
    // leaves this thread's untouched.
    std::thread other([&] {
        EXPECT_EQ(GetCurrentMapContext(), nullptr);
        TMapContext mine(s.dc(), map.get(), GeoRect::wholeWorld(), 0, 0, kPresNormal);
        EXPECT_EQ(GetCurrentMapContext(), &mine);
    });
    // Joined before the context and surface go, since the lambda uses them by reference.
    other.join();
    EXPECT_EQ(GetCurrentMapContext(), &context);
    // The dictionary holds a bare pointer, and lib is destroyed before the dictionary, so the link
    // is cut first.
    dictionary.SetPresentation(nullptr);
}

} // namespace
