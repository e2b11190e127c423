/*
 * Checks figure drawing pixel by pixel on small 8-bit memory surfaces: lines, filled shapes, wide
 * and styled pens, clipping and raster operations. Expected pixels come from pictures written out
 * by hand, from a second drawing of the same figure under other settings, or from small models
 * written here: SegmentPixels for the line rule and Rop2Result for raster operations.
 * IdentityPalette lets a test pass surface values through the colour interface unchanged. Pens,
 * brushes and palettes created by a test are selected into the DC, used, and replaced there by
 * others before they are deleted.
 */
#include "GdiFixture.h"

#include <random>

namespace {

struct LineCase {
    const char* name;
    POINT from, to;
    const char* picture; // 7 x 7, '#' drawn
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class Lines : public ::testing::TestWithParam<LineCase> {};

// Eight directions from the centre (3, 3); the end point is never drawn.
TEST_P(Lines, EightDirectionsExcludeTheLastPixel) {
    MemorySurface m(7, 7);
    m.Fill(255);
    MoveToEx(m.dc(), GetParam().from.x, GetParam().from.y, nullptr);
    LineTo(m.dc(), GetParam().to.x, GetParam().to.y);
    EXPECT_EQ(m.Picture(), GetParam().picture);
    POINT p;
    // LineTo moves the current position onto the end point although that pixel stays undrawn, so a
    // following LineTo starts with it and the joint is neither lost nor drawn twice.
    GetCurrentPositionEx(m.dc(), &p);
    EXPECT_EQ(p.x, GetParam().to.x);
}

// The shallow cases pin the rounding. From (0, 3) to (6, 5) the line moves a third of a row per
// column: y is 3, 3.33, 3.67, 4, 4.33, 4.67 and rounds to 3, 3, 4, 4, 4, 5. The reverse line takes
// the same rows in the shared columns but draws column 6 and leaves out column 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(
        LineCase{"east", {3, 3}, {6, 3}, ".......\n.......\n.......\n...###.\n.......\n.......\n.......\n"},
        LineCase{"west", {3, 3}, {0, 3}, ".......\n.......\n.......\n.###...\n.......\n.......\n.......\n"},
        LineCase{"south", {3, 3}, {3, 6}, ".......\n.......\n.......\n...#...\n...#...\n...#...\n.......\n"},
        LineCase{"north", {3, 3}, {3, 0}, ".......\n...#...\n...#...\n...#...\n.......\n.......\n.......\n"},
        LineCase{"south-east", {3, 3}, {6, 6}, ".......\n.......\n.......\n...#...\n....#..\n.....#.\n.......\n"},
        LineCase{"north-west", {3, 3}, {0, 0}, ".......\n.#.....\n..#....\n...#...\n.......\n.......\n.......\n"},
        LineCase{"shallow east-south-east", {0, 3}, {6, 5}, ".......\n.......\n.......\n##.....\n..###..\n.....#.\n.......\n"},
        LineCase{"shallow west-north-west", {6, 5}, {0, 3}, ".......\n.......\n.......\n.#.....\n..###..\n.....##\n.......\n"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so
        // south-east becomes south_east.
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST(Figures, PenOfWidthThreeCoversThreeRowsWithRoundEnds) {
    MemorySurface m(12, 7);
    m.Fill(255);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(m.dc(), pen);
    // The centre line runs from column 2 to 9 and the pen reaches one pixel round it, giving
    // columns 1 to 10 and rows 2 to 4. Unlike a one-pixel line, this wide one covers its end
    // point.
    MoveToEx(m.dc(), 2, 3, nullptr);
    LineTo(m.dc(), 9, 3);
    EXPECT_EQ(m.Picture(), Rows({"............", "............", ".##########.", ".##########.", ".##########.",
                                 "............", "............"}));
    SelectObject(m.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Figures, RectangleAndEllipseExcludeRightAndBottom) {
    MemorySurface m(8, 6);
    m.Fill(255);
    SelectObject(m.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(m.dc(), 1, 1, 6, 5);
    EXPECT_EQ(m.Picture(), Rows({"........", ".#####..", ".#####..", ".#####..", ".#####..", "........"}));
    m.Fill(255);
    // Without an outline the fill stops before the place where the pen's right and bottom edges
    // would be, so the same call covers columns 1 to 4 and rows 1 to 3.
    SelectObject(m.dc(), GetStockObject(NULL_PEN));
    Rectangle(m.dc(), 1, 1, 6, 5);
    EXPECT_EQ(m.Picture(), Rows({"........", ".####...", ".####...", ".####...", "........", "........"}))
        << "the null pen leaves one pixel less";
    m.Fill(255);
    SelectObject(m.dc(), GetStockObject(BLACK_PEN));
    SelectObject(m.dc(), GetStockObject(NULL_BRUSH));
    Ellipse(m.dc(), 0, 0, 8, 6);
    EXPECT_EQ(m.Picture(), Rows({"..####..", ".#....#.", "#......#", "#......#", ".#....#.", "..####.."}));
    SelectObject(m.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Figures, StarFillRules) {
    // A five-pointed star drawn as one self-crossing polygon: the centre pentagon is covered
    // twice, so ALTERNATE leaves it empty and WINDING fills it.
    const POINT star[5] = {{8, 0}, {13, 15}, {0, 5}, {16, 5}, {3, 15}};
    MemorySurface m(17, 16);
    SelectObject(m.dc(), GetStockObject(NULL_PEN));
    SelectObject(m.dc(), GetStockObject(BLACK_BRUSH));
    m.Fill(255);
    SetPolyFillMode(m.dc(), ALTERNATE);
    Polygon(m.dc(), star, 5);
    EXPECT_EQ(m.At(8, 8), 255) << "centre empty";
    EXPECT_EQ(m.At(8, 2), 0) << "top point filled";
    m.Fill(255);
    SetPolyFillMode(m.dc(), WINDING);
    Polygon(m.dc(), star, 5);
    EXPECT_EQ(m.At(8, 8), 0) << "centre filled";
    // The top-left rule: a square polygon covers [0, 4) x [0, 4) exactly.
    m.Fill(255);
    const POINT square[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Polygon(m.dc(), square, 4);
    int count = 0;
    for (auto v : m.Pixels())
        count += v == 0;
    EXPECT_EQ(count, 16);
    EXPECT_EQ(m.At(3, 3), 0);
    EXPECT_EQ(m.At(4, 3), 255);
    // Then the outline closes the figure.
    SelectObject(m.dc(), GetStockObject(BLACK_PEN));
    // The outline runs through the vertices themselves, so (4, 4), which the fill left out, is now
    // black. The null brush leaves (1, 1) white.
    SelectObject(m.dc(), GetStockObject(NULL_BRUSH));
    m.Fill(255);
    Polygon(m.dc(), square, 4);
    EXPECT_EQ(m.At(4, 4), 0);
    EXPECT_EQ(m.At(1, 1), 255);
    SelectObject(m.dc(), GetStockObject(WHITE_BRUSH));
}

// All sixteen binary raster operations against their truth tables, bit by bit on indices.
namespace {

// A palette through which PALETTEINDEX(i) is surface value i.
HPALETTE IdentityPalette() {
    // LOGPALETTE already contains one entry and the others follow it in memory, so it is built in
    // a byte buffer; 256 further entries leave one spare.
    std::vector<std::uint8_t> logStorage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(logStorage.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    // With PC_EXPLICIT the low word of an entry, red and green, is not a colour but a hardware
    // palette index; red = i and green = 0 name index i.
    for (int i = 0; i < 256; ++i)
        log->palPalEntry[i] = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
    return CreatePalette(log);
}

// ROP2 code rop2 (1..16) on destination d with pen p, bit by bit from its truth table.
std::uint8_t Rop2Result(int rop2, std::uint8_t p, std::uint8_t d) {
    std::uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int pb = (p >> bit) & 1, db = (d >> bit) & 1;
        // The pen and destination bits form a number from 0 to 3 that picks one bit of rop2 - 1.
        // R2_XORPEN is 7, and 6 is binary 0110, so the result is 1 for numbers 1 and 2, where the
        // bits differ. R2_COPYPEN is 13, and 12 is binary 1100, so the result equals the pen bit.
        result |= static_cast<std::uint8_t>((((rop2 - 1) >> (pb * 2 + db)) & 1) << bit);
    }
    return result;
}

} // namespace

TEST(Figures, AllSixteenRop2CodesFollowTheirTruthTable) {
    const std::uint8_t pen = 0x5A; // PALETTEINDEX through an identity palette gives index 0x5A
    HPALETTE identity = IdentityPalette();
    MemorySurface m(4, 1);
    SelectPalette(m.dc(), identity, FALSE);
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(pen));
    SelectObject(m.dc(), brush);
    SelectObject(m.dc(), GetStockObject(NULL_PEN));
    // 0x33 and 0xC6 each meet pen 0x5A in all four pairs of pen and destination bit, so either one
    // alone tells the sixteen codes apart. Under R2_XORPEN, for instance, 0x33 becomes 0x69.
    const std::uint8_t destinations[4] = {0x00, 0xFF, 0x33, 0xC6};
    for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
        // Writes the indices straight into the bitmap, as drawing them would pass through the
        // raster operation left from the previous round.
        auto bits = HandleTable::LookupAs<BitmapObject>(m.bitmap(), HandleKind::Bitmap);
        for (int x = 0; x < 4; ++x)
            bits->GetSurface().Row(0)[x] = destinations[x];
        SetROP2(m.dc(), rop2);
        Rectangle(m.dc(), 0, 0, 5, 2); // the null pen leaves [0, 4) x [0, 1)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(m.At(x, 0), Rop2Result(rop2, pen, destinations[x]))
                << "R2 code " << rop2 << " over " << int(destinations[x]);
    }
    // Brush and palette leave the DC before they are deleted; m itself is destroyed at the end of
    // the test, after both.
    SetROP2(m.dc(), R2_COPYPEN);
    SelectObject(m.dc(), GetStockObject(WHITE_BRUSH));
    SelectPalette(m.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(brush);
    DeleteObject(identity);
}

TEST(Figures, DegenerateInputIsSafe) {
    MemorySurface m(8, 8);
    const POINT one[1] = {{3, 3}};
    EXPECT_TRUE(Polygon(m.dc(), one, 1));
    EXPECT_TRUE(Polygon(m.dc(), one, 0));
    EXPECT_FALSE(Polygon(m.dc(), one, -1));
    EXPECT_FALSE(Polygon(m.dc(), nullptr, 3));
    // These spans do not fit in int: INT_MAX - INT_MIN is 4294967295, so edge arithmetic in 32
    // bits would overflow.
    const POINT huge[3] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
    EXPECT_TRUE(Polygon(m.dc(), huge, 3));
    EXPECT_TRUE(Ellipse(m.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_TRUE(Rectangle(m.dc(), 5, 5, 5, 9));
    // The diagonal has 4294967295 steps, of which 8 lie on the surface. Walking through them one
    // at a time from the far end would take far too long for a test.
    MoveToEx(m.dc(), INT_MIN, INT_MIN, nullptr);
    EXPECT_TRUE(LineTo(m.dc(), INT_MAX, INT_MAX));
    HPEN wide = CreatePen(PS_SOLID, 5, 0);
    SelectObject(m.dc(), wide);
    EXPECT_TRUE(LineTo(m.dc(), INT_MIN, 4));
    SelectObject(m.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST(Figures, NothingOutsideTheClip) {
    MemorySurface m(10, 10);
    m.Fill(255);
    HRGN clip = CreateRectRgn(2, 2, 6, 6);
    HRGN hole = CreateRectRgn(3, 3, 4, 4);
    CombineRgn(clip, clip, hole, RGN_DIFF);
    SelectClipRgn(m.dc(), clip);
    SelectObject(m.dc(), GetStockObject(BLACK_BRUSH));
    // The ellipse is larger than the surface and covers all of it, so the picture shows the clip
    // alone.
    Ellipse(m.dc(), -5, -5, 15, 15);
    EXPECT_EQ(m.Picture(), Rows({"..........", "..........", "..####....", "..#.##....", "..####....", "..####....",
                                 "..........", "..........", "..........", ".........."}));
    RECT box;
    EXPECT_EQ(GetClipBox(m.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 6);
    // The clip box shrinks from columns 2 to 5 to column 2 alone, so right becomes 3. Selecting a
    // null region afterwards drops the clip, and the box is the whole surface again.
    IntersectClipRect(m.dc(), 0, 0, 3, 10);
    GetClipBox(m.dc(), &box);
    EXPECT_EQ(box.right, 3);
    SelectClipRgn(m.dc(), nullptr);
    EXPECT_EQ(GetClipBox(m.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    DeleteObject(clip);
    DeleteObject(hole);
}

// Any figure drawn twice with R2_XORPEN (pen and brush) leaves every pixel as it was.
TEST(Figures, XorTwiceRestoresEveryPixel) {
    // The fixed seed gives the same figures in each run of a build, so a reported round can be
    // repeated.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> coordinate(-6, 30), colour(0, 19), width(0, 4), kind(0, 7), style(0, 4);
    MemorySurface m(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            SetPixelV(m.dc(), x, y, PALETTEINDEX(static_cast<WORD>((x * 3 + y * 7) % 20)));
    auto before = m.Pixels();
    // Two XORs with the same value cancel, so any colours will do. A pixel hit twice within one
    // pass is restored as well and goes unnoticed here; XorOnceMatchesCopyPixelForPixel looks for
    // that.
    SetROP2(m.dc(), R2_XORPEN);
    for (int round = 0; round < 200; ++round) {
        int figure = kind(random);
        int penStyle = figure == 7 ? style(random) : PS_SOLID;
        HPEN pen = CreatePen(penStyle, width(random), PALETTEINDEX(static_cast<WORD>(colour(random))));
        // Every third round has a hatch. Among those, round % 6 is 0 or 3, so the horizontal hatch
        // and one diagonal hatch take turns.
        HBRUSH brush = round % 3 ? CreateSolidBrush(PALETTEINDEX(static_cast<WORD>(colour(random))))
                                 : CreateHatchBrush(round % 6, PALETTEINDEX(3));
        SelectObject(m.dc(), pen);
        SelectObject(m.dc(), brush);
        POINT p[6];
        for (auto& q : p)
            q = {coordinate(random), coordinate(random)};
        for (int pass = 0; pass < 2; ++pass) {
            switch (figure) {
            case 0: Rectangle(m.dc(), p[0].x, p[0].y, p[1].x, p[1].y); break;
            case 1: Ellipse(m.dc(), p[0].x, p[0].y, p[1].x, p[1].y); break;
            case 2: RoundRect(m.dc(), p[0].x, p[0].y, p[1].x, p[1].y, 6, 4); break;
            case 3: Polygon(m.dc(), p, 6); break;
            case 4: Polyline(m.dc(), p, 6); break;
            case 5: Pie(m.dc(), p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y); break;
            case 6: Chord(m.dc(), p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y); break;
            default:
                // LineTo moves the current position, so each pass has to go back to the first
                // point to repeat the same line.
                MoveToEx(m.dc(), p[0].x, p[0].y, nullptr);
                LineTo(m.dc(), p[1].x, p[1].y);
                LineTo(m.dc(), p[2].x, p[2].y);
            }
        }
        ASSERT_EQ(m.Pixels(), before) << "round " << round << " figure " << figure;
        SelectObject(m.dc(), GetStockObject(BLACK_PEN));
        SelectObject(m.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

// A figure drawn once in XOR changes exactly the pixels the copy pen paints: no part of an
// outline (arc and radials, chord, the joints of a polyline, wide segments) covers a pixel
// twice. (A polyline that crosses itself does, on the original too.)
TEST(Figures, XorOnceMatchesCopyPixelForPixel) {
    for (int width : {1, 2, 3}) {
        for (int figure = 0; figure < 3; ++figure) {
            MemorySurface copy(30, 30), xored(30, 30);
            for (MemorySurface* m : {&copy, &xored}) {
                // On a background of 0 the white pen leaves 255 in either mode after one hit. A
                // second hit keeps 255 in copy mode but gives 255 ^ 255 = 0 in XOR, so a pixel
                // covered twice shows as a difference.
                m->Fill(0);
                SetROP2(m->dc(), m == &copy ? R2_COPYPEN : R2_XORPEN);
                HPEN white = CreatePen(PS_SOLID, width, RGB(255, 255, 255));
                HGDIOBJ old = SelectObject(m->dc(), white);
                SelectObject(m->dc(), GetStockObject(NULL_BRUSH));
                if (figure == 0) {
                    Pie(m->dc(), 3, 3, 27, 25, 27, 14, 3, 3);
                } else if (figure == 1) {
                    Chord(m->dc(), 5, 20, 25, 29, 25, 24, 5, 24);
                } else {
                    const POINT path[4] = {{2, 2}, {20, 8}, {26, 20}, {10, 28}};
                    Polyline(m->dc(), path, 4);
                }
                SelectObject(m->dc(), old);
                SelectObject(m->dc(), GetStockObject(WHITE_BRUSH));
                DeleteObject(white);
            }
            ASSERT_EQ(copy.Pixels(), xored.Pixels()) << "figure " << figure << " width " << width;
        }
    }
}

TEST(Figures, DashedPenRepeatsItsPattern) {
    MemorySurface m(30, 1);
    m.Fill(255);
    HPEN dash = CreatePen(PS_DASH, 1, 0);
    SelectObject(m.dc(), dash);
    SetBkMode(m.dc(), TRANSPARENT);
    MoveToEx(m.dc(), 0, 0, nullptr);
    // The dash pattern is 18 on and 6 off, so 30 pixels hold one full period and the first 6 of
    // the next dash.
    LineTo(m.dc(), 30, 0);
    EXPECT_EQ(m.Picture(), "##################......######\n");
    SelectObject(m.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(dash);
}

// A styled line keeps its pattern where the clip cuts it: the pixels inside the clip are those
// of the unclipped line, whether the clip is one rectangle or several, and whichever way the
// line leaves it (a line leaving across its minor axis once restarted its pattern there).
TEST(Figures, ClippedStyledLinesKeepThePixelsOfTheUnclippedLine) {
    struct Line {
        POINT from, to;
    };
    const Line lines[] = {{{1, 2}, {22, 21}}, {{22, 21}, {1, 2}}, {{2, 1}, {9, 22}}, {{9, 22}, {2, 1}},
                          {{0, 6}, {23, 15}}, {{23, 3}, {0, 19}}};
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_ALTERNATE};
    auto draw = [](MemorySurface& m, int style, const Line& line) {
        m.Fill(255);
        LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};
        // PS_ALTERNATE exists for cosmetic pens alone, which come from ExtCreatePen and are one
        // pixel wide.
        HPEN pen = style == PS_ALTERNATE ? ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr)
                                         : CreatePen(style, 1, 0);
        SelectObject(m.dc(), pen);
        SetBkMode(m.dc(), OPAQUE);
        SetBkColor(m.dc(), PALETTEINDEX(9));
        MoveToEx(m.dc(), line.from.x, line.from.y, nullptr);
        LineTo(m.dc(), line.to.x, line.to.y);
        SelectObject(m.dc(), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    };
    for (int style : styles) {
        for (const Line& line : lines) {
            SCOPED_TRACE(testing::Message() << "style " << style << " from " << line.from.x << "," << line.from.y);
            MemorySurface whole(24, 24), one(24, 24), two(24, 24);
            draw(whole, style, line);
            IntersectClipRect(one.dc(), 5, 4, 19, 20);
            draw(one, style, line);
            IntersectClipRect(two.dc(), 5, 4, 19, 20);
            // The same rectangle with a hole of 3 x 3 pixels, so the clip falls into several
            // rectangles and a line can be cut more than once.
            ExcludeClipRect(two.dc(), 10, 9, 13, 12);
            draw(two, style, line);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    // Half-open bounds as in the clip calls: columns 5 to 18 and rows 4 to 19 are
                    // inside. There the clipped line must equal the whole one, and elsewhere the
                    // white fill must remain.
                    const bool inOne = x >= 5 && x < 19 && y >= 4 && y < 20;
                    const bool inTwo = inOne && !(x >= 10 && x < 13 && y >= 9 && y < 12);
                    ASSERT_EQ(one.At(x, y), inOne ? whole.At(x, y) : 255) << x << "," << y;
                    ASSERT_EQ(two.At(x, y), inTwo ? whole.At(x, y) : 255) << x << "," << y;
                }
        }
    }
}

TEST(Figures, HatchBrushLeavesGapsInTransparentMode) {
    MemorySurface m(8, 8);
    m.Fill(7);
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0));
    // In TRANSPARENT mode the brush writes its hatch line, row 3 here, and skips the rest, which
    // Picture(7) shows as dots because 7 is the fill value.
    SetBkMode(m.dc(), TRANSPARENT);
    RECT all{0, 0, 8, 8};
    FillRect(m.dc(), &all, hatch);
    EXPECT_EQ(m.Picture(7), Rows({"........", "........", "........", "########", "........", "........", "........",
                                  "........"}));
    SetBkMode(m.dc(), OPAQUE);
    FillRect(m.dc(), &all, hatch);
    EXPECT_EQ(m.At(0, 0), 255) << "the background colour fills between the hatches";
    DeleteObject(hatch);
}

} // namespace

namespace {

// The pixels of a thin segment by the line rule itself: for each step of the major axis from a
// up to, not including, b, the minor coordinate nearest to the ideal line, ties to the smaller.
std::vector<POINT> SegmentPixels(POINT a, POINT b) {
    const long long dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // From here on u is the major and v the minor coordinate, so one loop serves both cases; equal
    // lengths count as x-major.
    const long long du = xMajor ? dx : dy, dv = xMajor ? dy : dx;
    const long long ua = xMajor ? a.x : a.y, va = xMajor ? a.y : a.x;
    std::vector<POINT> pixels;
    // Running to |du| leaves out b, and a segment of no length gives no pixels. It also means that
    // the division below is never by zero, because with du = 0 the loop body does not run.
    for (long long k = 0; k < std::llabs(du); ++k) {
        const long long u = ua + (du > 0 ? k : -k);
        // v = va + (u - ua) dv / du, rounded to nearest, halves down: ceil of that less a half.
        const long long num = 2 * (u - ua) * dv - du, den = 2 * du;
        // Division truncates toward zero, so a positive quotient with a remainder has to go up by
        // one to be a ceiling; a negative one is already there. From (0, 3) to (6, 5) at k = 2,
        // num is 2 and den 12, so q goes from 0 to 1 and v is 4. For the tie from (0, 0) to (2, 1)
        // at k = 1, num is 0 and v stays 0.
        long long q = num / den;
        if (num % den != 0 && ((num < 0) == (den < 0)))
            ++q;
        const long long v = va + q;
        pixels.push_back(xMajor ? POINT{static_cast<LONG>(u), static_cast<LONG>(v)}
                                : POINT{static_cast<LONG>(v), static_cast<LONG>(u)});
    }
    return pixels;
}

} // namespace

// Polylines of short segments, as chart outlines are, drawn with a write-only pen and with
// XOR, inside the surface and running off it: each pixel is where the line rule puts it.
TEST(Figures, ThinPolylinesPutEachPixelByTheLineRule) {
    std::mt19937 random(38);
    std::uniform_int_distribution<int> start(-4, 43), stepLength(-3, 3), longStep(-12, 12);
    for (int rop : {R2_COPYPEN, R2_XORPEN}) {
        SCOPED_TRACE(rop == R2_COPYPEN ? "copy pen" : "xor pen");
        MemorySurface m(40, 40);
        m.Fill(0);
        SetROP2(m.dc(), rop);
        HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(5));
        HGDIOBJ old = SelectObject(m.dc(), pen);
        // Records whether a pixel is marked, not its value. It carries over the 60 lines because
        // the surface is not cleared between them.
        std::vector<int> expected(40 * 40, 0);
        for (int line = 0; line < 60; ++line) {
            std::vector<POINT> points{{start(random), start(random)}};
            for (int i = 0; i < 12; ++i) {
                const bool big = i % 5 == 4;
                points.push_back({points.back().x + (big ? longStep(random) : stepLength(random)),
                                  points.back().y + (big ? longStep(random) : stepLength(random))});
            }
            Polyline(m.dc(), points.data(), static_cast<int>(points.size()));
            // A joint is the excluded end of one segment and the first pixel of the next, so it is
            // counted once, and the last point of the polyline is left out.
            for (std::size_t i = 1; i < points.size(); ++i)
                for (const POINT& p : SegmentPixels(points[i - 1], points[i]))
                    if (p.x >= 0 && p.x < 40 && p.y >= 0 && p.y < 40) {
                        int& pixel = expected[static_cast<std::size_t>(p.y) * 40 + p.x];
                        // The copy pen marks a pixel for good, while with XOR each further
                        // crossing toggles it, as a second XOR with the same value restores 0 on
                        // the surface.
                        pixel = rop == R2_COPYPEN ? 1 : pixel ^ 1;
                    }
        }
        const std::vector<std::uint8_t> drawn = m.Pixels();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(drawn[static_cast<std::size_t>(y) * 40 + x] != 0, expected[static_cast<std::size_t>(y) * 40 + x] != 0)
                    << "pixel " << x << ", " << y;
        SelectObject(m.dc(), old);
        DeleteObject(pen);
    }
}

// Every short segment alone, in every direction and of no length, on a surface whose rows are
// padded: exactly the pixels of the line rule, with a write-only pen and with XOR.
TEST(Figures, EachShortSegmentAlonePutsExactlyTheLineRulePixels) {
    constexpr int kSide = 21, kReach = 7; // a row of 21 pixels is padded to 24 bytes
    // From the centre at 10 a reach of 7 stays within 3 to 17, so expected can be indexed without
    // a bounds check.
    const POINT a{10, 10};
    for (int rop : {R2_COPYPEN, R2_XORPEN})
        for (int dy = -kReach; dy <= kReach; ++dy)
            for (int dx = -kReach; dx <= kReach; ++dx) {
                SCOPED_TRACE(testing::Message() << (rop == R2_COPYPEN ? "copy" : "xor") << " pen, " << dx << "," << dy);
                MemorySurface m(kSide, kSide);
                m.Fill(0);
                SetROP2(m.dc(), rop);
                HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(5));
                HGDIOBJ old = SelectObject(m.dc(), pen);
                const POINT path[] = {a, {a.x + dx, a.y + dy}};
                Polyline(m.dc(), path, 2);
                std::vector<bool> expected(kSide * kSide, false);
                for (const POINT& p : SegmentPixels(path[0], path[1]))
                    expected[static_cast<std::size_t>(p.y) * kSide + p.x] = true;
                const std::vector<std::uint8_t> drawn = m.Pixels();
                for (std::size_t i = 0; i < drawn.size(); ++i)
                    ASSERT_EQ(drawn[i] != 0, expected[i]) << "pixel " << i % kSide << ", " << i / kSide;
                SelectObject(m.dc(), old);
                DeleteObject(pen);
            }
}

// A styled polyline carries its pattern on from segment to segment, one pattern step per pixel
// of each segment's major axis counted from the segment's first point, whether the pixel is on
// the surface or not; gaps take the background colour in OPAQUE mode (never for PS_ALTERNATE)
// and are left alone in TRANSPARENT mode.
TEST(Figures, StyledPolylinesCarryTheirPatternFromSegmentToSegment) {
    struct Style {
        int style;
        std::vector<int> lengths; // on, off, on, off... in pixels
    };
    const Style styles[] = {{PS_DASH, {18, 6}},          {PS_DOT, {3, 3}},
                            {PS_DASHDOT, {9, 6, 3, 6}},  {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
                            {PS_ALTERNATE, {1, 1}}};
    auto on = [](const Style& s, long long index) {
        int period = 0;
        for (int length : s.lengths)
            period += length;
        // at is smaller than the sum of the lengths, so the loop returns before it runs past them.
        // Even entries are dashes, odd ones gaps. For PS_DASHDOT, index 40 is 16 into the period
        // of 24: less 9 and 6 leaves 1, which lies in the third entry, so the pixel is on.
        long long at = index % period;
        for (std::size_t i = 0;; ++i) {
            if (at < s.lengths[i])
                return i % 2 == 0;
            at -= s.lengths[i];
        }
    };
    constexpr int kSide = 30;
    const std::uint8_t penColour = 0x5A, gapColour = 9, background = 0xFF;
    HPALETTE identity = IdentityPalette();
    std::mt19937 random(3);
    std::uniform_int_distribution<int> start(2, 27), stepLength(-3, 3), longStep(-14, 14);
    for (const Style& style : styles)
        for (int mode : {OPAQUE, TRANSPARENT}) {
            SCOPED_TRACE(testing::Message() << "style " << style.style << (mode == OPAQUE ? " opaque" : " transparent"));
            MemorySurface m(kSide, kSide);
            SelectPalette(m.dc(), identity, FALSE);
            m.Fill(background);
            LOGBRUSH brush{BS_SOLID, PALETTEINDEX(penColour), 0};
            HPEN pen = style.style == PS_ALTERNATE ? ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr)
                                                   : CreatePen(style.style, 1, PALETTEINDEX(penColour));
            HGDIOBJ old = SelectObject(m.dc(), pen);
            SetBkMode(m.dc(), mode);
            SetBkColor(m.dc(), PALETTEINDEX(gapColour));
            std::vector<std::uint8_t> expected(kSide * kSide, background);
            for (int line = 0; line < 8; ++line) {
                std::vector<POINT> points{{start(random), start(random)}};
                for (int i = 0; i < 40; ++i) {
                    const bool big = i % 9 == 8; // now and then a step off the surface and back
                    points.push_back({points.back().x + (big ? longStep(random) : stepLength(random)),
                                      points.back().y + (big ? longStep(random) : stepLength(random))});
                }
                Polyline(m.dc(), points.data(), static_cast<int>(points.size()));
                long long index = 0;
                for (std::size_t i = 1; i < points.size(); ++i) {
                    const std::vector<POINT> pixels = SegmentPixels(points[i - 1], points[i]);
                    for (std::size_t k = 0; k < pixels.size(); ++k) {
                        const POINT p = pixels[k];
                        // Skips the pixel but not its place in the pattern: k goes on, and index
                        // below grows by the segment's full length. A segment with 5 pixels off
                        // the surface still uses up 5 pattern steps.
                        if (p.x < 0 || p.x >= kSide || p.y < 0 || p.y >= kSide)
                            continue;
                        std::uint8_t& pixel = expected[static_cast<std::size_t>(p.y) * kSide + p.x];
                        if (on(style, index + static_cast<long long>(k)))
                            pixel = penColour;
                        else if (mode == OPAQUE && style.style != PS_ALTERNATE)
                            pixel = gapColour;
                    }
                    index += static_cast<long long>(pixels.size());
                }
            }
            const std::vector<std::uint8_t> drawn = m.Pixels();
            for (std::size_t i = 0; i < drawn.size(); ++i)
                ASSERT_EQ(drawn[i], expected[i]) << "pixel " << i % kSide << ", " << i / kSide;
            SelectObject(m.dc(), old);
            SelectPalette(m.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
            DeleteObject(pen);
        }
    DeleteObject(identity);
}

// A wide polyline whose segments overlap at every joint and which crosses itself applies the
// pen's ROP2 code exactly once to each pixel it covers, for all sixteen codes: the pixels the
// XOR pen (gathered, each pixel once) marks, each the code's result over the background.
TEST(Figures, WidePolylinesApplyEveryRop2CodeOncePerPixel) {
    const std::uint8_t pen = 0x5A;
    HPALETTE identity = IdentityPalette();
    // The segment from (3, 5) to (12, 2) crosses the one from (5, 4) to (7, 4) at (6, 4), and the
    // one-pixel step to (9, 9) is shorter than the pen at all three widths, so parts of the
    // outline are sure to overlap.
    const POINT path[] = {{2, 3}, {5, 4}, {7, 4}, {9, 8}, {9, 9}, {4, 12}, {3, 5}, {12, 2}, {14, 13}};
    for (int width : {2, 3, 5}) {
        MemorySurface covered(18, 18);
        SelectPalette(covered.dc(), identity, FALSE);
        covered.Fill(0);
        // Index 0xFF over 0 marks a covered pixel as 0xFF; a pixel XORed twice would fall back to
        // 0 and drop out of the mask.
        HPEN marker = CreatePen(PS_SOLID, width, PALETTEINDEX(0xFF));
        SelectObject(covered.dc(), marker);
        SetROP2(covered.dc(), R2_XORPEN);
        Polyline(covered.dc(), path, 9);
        const std::vector<std::uint8_t> mask = covered.Pixels();
        SelectObject(covered.dc(), GetStockObject(BLACK_PEN));
        DeleteObject(marker);
        // An empty mask would let the comparison below pass for a pen that draws nothing.
        ASSERT_NE(std::count(mask.begin(), mask.end(), 0xFF), 0);
        for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
            SCOPED_TRACE("width " + std::to_string(width) + ", R2 code " + std::to_string(rop2));
            MemorySurface m(18, 18);
            SelectPalette(m.dc(), identity, FALSE);
            auto bits = HandleTable::LookupAs<BitmapObject>(m.bitmap(), HandleKind::Bitmap);
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 18; ++x)
                    bits->GetSurface().Row(y)[x] = static_cast<std::uint8_t>(x * 37 + y * 11);
            const std::vector<std::uint8_t> before = m.Pixels();
            HPEN drawing = CreatePen(PS_SOLID, width, PALETTEINDEX(pen));
            SelectObject(m.dc(), drawing);
            SetROP2(m.dc(), rop2);
            Polyline(m.dc(), path, 9);
            // Applying a code twice would show here: R2_NOT, for one, would give back the
            // background. Pixels outside the mask must keep their old value.
            const std::vector<std::uint8_t> after = m.Pixels();
            for (std::size_t i = 0; i < after.size(); ++i)
                ASSERT_EQ(after[i], mask[i] ? Rop2Result(rop2, pen, before[i]) : before[i]) << "pixel " << i;
            SelectObject(m.dc(), GetStockObject(BLACK_PEN));
            SelectPalette(m.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
            DeleteObject(drawing);
        }
        // This DC has held the identity palette since the top of the loop and has to let go of it
        // before the palette is deleted below.
        SelectPalette(covered.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    }
    DeleteObject(identity);
}
