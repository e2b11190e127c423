/*
 * Checks text output from font selection to pixels: metrics, extents, alignment, clipping,
 * rotation, DrawText layout and font files added at run time. The Text fixture holds a surface and
 * one font; a test hands its font to Use, draws, then reads the pixels or measurements back, and
 * TearDown deselects and deletes the font. The FontResources tests manage their own fonts and
 * register a file before creating a font from it, removing it afterwards. Expected values are
 * exact where the request fixes them and bounds where the glyph shapes decide.
 */
#include "GdiFixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

// A negative height asks for the character height without internal leading, a positive one for the
// whole cell. Escapement is in tenths of a degree. Zeroing the structure keeps the face name
// terminated, and the caller owns the font.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, int escapement = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Holds the surface and the one font a test works with. The font belongs to the fixture once it
// has been given to Use.
class Text : public ::testing::Test {
protected:
    MemorySurface m{80, 40};
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
    // Call it once per test. A second call would lose the first font without deleting it, and old
    // would then hold that font instead of the DC's original one.
    void Use(HFONT f) {
        font = f;
        old = SelectObject(m.dc(), f);
    }
    // The original font is selected again first, since a font still selected into a DC cannot be
    // deleted. A test that never called Use leaves both members null and nothing happens.
    void TearDown() override {
        if (old)
            SelectObject(m.dc(), old);
        if (font)
            DeleteObject(font);
    }
};

TEST_F(Text, ProportionalAndFixedPitchMetrics) {
    Use(MakeFont("Arial", -16));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetrics(m.dc(), &tm));
    // The requested 16 excludes internal leading, so the cell is 16 + 2 = 18 high, which is also
    // ascent 15 + descent 3.
    EXPECT_EQ(tm.tmHeight, 18);
    EXPECT_EQ(tm.tmAscent, 15);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "set for variable pitch";
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    SIZE i{}, w{};
    GetTextExtentPoint32(m.dc(), "iiii", 4, &i);
    GetTextExtentPoint32(m.dc(), "WWWW", 4, &w);
    EXPECT_LT(i.cx, w.cx);
    EXPECT_EQ(i.cy, 18);
    char face[LF_FACESIZE];
    GetTextFace(m.dc(), sizeof face, face);
    EXPECT_STREQ(face, "Arial");

    // Selected directly and not through Use, so that font still names the Arial one. It is put
    // back at the end for TearDown to find.
    HFONT courier = MakeFont("Courier New", -13);
    SelectObject(m.dc(), courier);
    GetTextMetrics(m.dc(), &tm);
    EXPECT_FALSE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "clear for fixed pitch";
    EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth);
    GetTextExtentPoint32(m.dc(), "iiii", 4, &i);
    GetTextExtentPoint32(m.dc(), "WWWW", 4, &w);
    EXPECT_EQ(i.cx, w.cx);
    // The range 'a' to 'c' includes both ends and so fills three widths.
    INT widths[3];
    ASSERT_TRUE(GetCharWidth32(m.dc(), 'a', 'c', widths));
    EXPECT_EQ(widths[0], tm.tmAveCharWidth);
    SelectObject(m.dc(), font);
    DeleteObject(courier);
}

TEST_F(Text, PositiveHeightIsTheCell) {
    Use(MakeFont("Times New Roman", 20));
    TEXTMETRICA tm{};
    GetTextMetrics(m.dc(), &tm);
    // A positive height is the cell itself, so the leading is taken out of the 20 and not added to
    // it, unlike the 18 that came from -16.
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_GT(tm.tmInternalLeading, 0);
}

TEST_F(Text, TextIsInkInTheTextColourOnly) {
    Use(MakeFont("MS Sans Serif", -12));
    m.Fill(255);
    SetTextColor(m.dc(), RGB(255, 0, 0));
    SetBkMode(m.dc(), TRANSPARENT);
    ASSERT_TRUE(TextOut(m.dc(), 2, 2, "Hg\xB0", 3));
    std::set<std::uint8_t> values;
    int ink = 0;
    for (auto v : m.Pixels()) {
        values.insert(v);
        // Pure red ends up as palette index 249 on this surface, so that value marks the ink.
        ink += v == 249;
    }
    // The set would gain a third value if edges were smoothed.
    EXPECT_EQ(values, (std::set<std::uint8_t>{249, 255})) << "monochrome glyphs, no blending";
    EXPECT_GT(ink, 20);
    // Opaque mode fills the cells with the background colour.
    m.Fill(3);
    SetBkMode(m.dc(), OPAQUE);
    SetBkColor(m.dc(), RGB(0, 0, 255));
    TextOut(m.dc(), 0, 0, "i", 1);
    // The surface was filled with 3, so finding 252, the index of pure blue, in the corner shows
    // that the cell background was painted there.
    EXPECT_EQ(m.At(0, 0), 252);
}

// Whether a pixel of a small proportional text is inked can hang on the glyph beside it (ink
// that would join two glyphs is left out), so a repaint of part of a text, clipped to it, must
// ink there what the whole text inks, wherever the clip cuts it.
TEST_F(Text, APartOfATextClippedToItInksWhatTheWholeTextInksThere) {
    Use(MakeFont("MS Sans Serif", -11));
    SetBkMode(m.dc(), TRANSPARENT);
    const char word[] = "Twilight Mill";
    m.Fill(255);
    TextOut(m.dc(), 2, 4, word, sizeof word - 1);
    // The unclipped picture serves as the reference for all the clipped repaints below.
    const std::vector<std::uint8_t> whole = m.Pixels();
    // Moves the left edge of the clip through all columns, so the cut falls between glyphs as well
    // as through the middle of them.
    for (int left = 0; left < m.Width(); ++left) {
        m.Fill(255);
        const RECT part{left, 0, m.Width(), m.Height()};
        // The whole string is passed from the same origin each time and only the clip changes. The
        // length leaves out the terminator.
        ExtTextOut(m.dc(), 2, 4, ETO_CLIPPED, &part, word, sizeof word - 1, nullptr);
        const std::vector<std::uint8_t> pixels = m.Pixels();
        // Counts differences from column left onwards; what lies to the left of the clip is not
        // compared.
        int differ = 0;
        for (int y = 0; y < m.Height(); ++y)
            for (int x = left; x < m.Width(); ++x)
                differ += pixels[static_cast<std::size_t>(y) * m.Width() + x] !=
                          whole[static_cast<std::size_t>(y) * m.Width() + x];
        EXPECT_EQ(differ, 0) << "clipped from column " << left;
    }
}

TEST_F(Text, DegreeSignHasAGlyph) {
    Use(MakeFont("Arial", -20));
    m.Fill(255);
    SetBkMode(m.dc(), TRANSPARENT);
    TextOut(m.dc(), 0, 0, "\xB0", 1);
    int ink = 0;
    for (auto v : m.Pixels())
        ink += v != 255;
    // A few dark pixels are enough to tell a real glyph from a blank one.
    EXPECT_GT(ink, 5);
    SIZE s{};
    GetTextExtentPoint32(m.dc(), "\xB0", 1, &s);
    EXPECT_GT(s.cx, 3);
}

TEST_F(Text, AlignmentMovesTheReferencePoint) {
    Use(MakeFont("Arial", -12));
    SetBkMode(m.dc(), TRANSPARENT);
    SIZE s{};
    GetTextExtentPoint32(m.dc(), "WW", 2, &s);
    auto inkBounds = [&] {
        // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
        // exclusive, hence the + 1. Without any ink the rectangle comes back inverted.
        RECT r{1000, 1000, -1, -1};
        auto p = m.Pixels();
        for (int y = 0; y < m.Height(); ++y)
            for (int x = 0; x < m.Width(); ++x)
                if (p[y * m.Width() + x] != 255) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    };
    m.Fill(255);
    // The point (60, 30) now means the right end of the text on its baseline. W has no descender,
    // so no ink may fall below row 30.
    SetTextAlign(m.dc(), TA_RIGHT | TA_BASELINE);
    TextOut(m.dc(), 60, 30, "WW", 2);
    RECT r = inkBounds();
    EXPECT_LE(r.right, 60);
    // Two pixels of slack allow for the blank space a glyph may have at its right side.
    EXPECT_GE(r.right, 60 - 2);
    EXPECT_LE(r.bottom, 30);
    m.Fill(255);
    // With TA_UPDATECP the coordinates given to TextOut are ignored. Drawing starts at the current
    // position and then moves it on by the width of the text, from 5 to 5 + s.cx.
    SetTextAlign(m.dc(), TA_LEFT | TA_TOP | TA_UPDATECP);
    MoveToEx(m.dc(), 5, 5, nullptr);
    TextOut(m.dc(), 0, 0, "WW", 2);
    POINT cp;
    GetCurrentPositionEx(m.dc(), &cp);
    EXPECT_EQ(cp.x, 5 + s.cx);
    EXPECT_GE(inkBounds().left, 5);
}

TEST_F(Text, TextDrawnTwiceInXorBySrcInvertRestores) {
    // Labels go through 1-bit bitmaps: text drawn into one, then XORed twice onto colour.
    Use(MakeFont("Arial", -12));
    MemorySurface label(40, 16, 1);
    HGDIOBJ labelOld = SelectObject(label.dc(), font);
    // Sets all bits to 1, the paper; the black text then clears the bits of its glyphs to 0.
    label.Fill(1);
    SetBkMode(label.dc(), TRANSPARENT);
    TextOut(label.dc(), 0, 0, "N 59\xB0", 5);
    // A pattern of 20 palette indices lies underneath, so a wrongly restored pixel shows up
    // against more than one colour.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            SetPixelV(m.dc(), x, y, PALETTEINDEX(static_cast<WORD>((x + y) % 20)));
    auto before = m.Pixels();
    // When a 1-bit source is blitted to colour, 0 bits take the text colour and 1 bits the
    // background colour of the target DC. The glyphs thus become white and flip the pixels, while
    // the paper becomes black and leaves them alone.
    SetTextColor(m.dc(), RGB(255, 255, 255));
    SetBkColor(m.dc(), RGB(0, 0, 0));
    BitBlt(m.dc(), 3, 4, 40, 16, label.dc(), 0, 0, SRCINVERT);
    // Makes sure that the first blit changed something, as otherwise the comparison after the
    // second would hold trivially.
    EXPECT_NE(m.Pixels(), before);
    BitBlt(m.dc(), 3, 4, 40, 16, label.dc(), 0, 0, SRCINVERT);
    EXPECT_EQ(m.Pixels(), before);
    // TearDown deletes the font, so this second DC has to let go of it first.
    SelectObject(label.dc(), labelOld);
}

TEST_F(Text, RotatedTextRunsAlongItsEscapement) {
    // 900 tenths of a degree turn the text a quarter counterclockwise, so it climbs from its
    // starting point.
    Use(MakeFont("Arial", -12, FW_NORMAL, 900));
    // The fixture's surface is only 40 high, so the upright text gets a taller one and starts near
    // its bottom.
    MemorySurface tall(20, 80);
    HGDIOBJ previous = SelectObject(tall.dc(), font);
    tall.Fill(255);
    SetBkMode(tall.dc(), TRANSPARENT);
    SetTextAlign(tall.dc(), TA_BASELINE);
    TextOut(tall.dc(), 14, 75, "WWWW", 4);
    int top = 80, bottom = -1;
    auto p = tall.Pixels();
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 20; ++x)
            if (p[y * 20 + x] != 255) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // A level line of this font would be far less than 25 pixels high, so the extent proves the
    // rotation.
    EXPECT_GT(bottom - top, 25) << "the text runs upwards";
    SelectObject(tall.dc(), previous);
}

TEST_F(Text, UnknownFacesGetASubstitute) {
    Use(MakeFont("No Such Face Anywhere", -12));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetrics(m.dc(), &tm));
    EXPECT_GT(tm.tmHeight, 10);
    SIZE s{};
    GetTextExtentPoint32(m.dc(), "abc", 3, &s);
    EXPECT_GT(s.cx, 10);
}

TEST_F(Text, DrawTextFormats) {
    Use(MakeFont("Arial", -12));
    TEXTMETRICA tm{};
    GetTextMetrics(m.dc(), &tm);
    // DT_CALCRECT draws nothing. It shrinks the right edge from 1000 to the text width and returns
    // the height.
    RECT calc{0, 0, 1000, 0};
    EXPECT_EQ(DrawText(m.dc(), "Hello", -1, &calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    SIZE s{};
    GetTextExtentPoint32(m.dc(), "Hello", 5, &s);
    EXPECT_EQ(calc.right, s.cx);
    // Prefixes: "&&" is one '&', "&F" underlines F and is measured without the '&'.
    RECT p1{0, 0, 1000, 0}, p2{0, 0, 1000, 0};
    DrawText(m.dc(), "&File", -1, &p1, DT_CALCRECT | DT_SINGLELINE);
    DrawText(m.dc(), "File", -1, &p2, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(p1.right, p2.right);
    RECT p3{0, 0, 1000, 0};
    DrawText(m.dc(), "&File", -1, &p3, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // With DT_NOPREFIX the '&' is an ordinary character and adds its own width.
    EXPECT_GT(p3.right, p2.right);
    // Word wrapping makes lines; the measured rectangle is as tall as them.
    RECT wrap{0, 0, 40, 0};
    int height = DrawText(m.dc(), "one two three four", -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
    // At a width of 40 the four words cannot share two lines, so at least three are expected.
    EXPECT_GE(height, 3 * tm.tmHeight);
    EXPECT_EQ(wrap.bottom, height);
    // Centred single line, vertically too, clipped to the rectangle.
    m.Fill(255);
    SetBkMode(m.dc(), TRANSPARENT);
    // Twenty W are much wider than the 60 pixels of the box. Centred, they stick out on both
    // sides, so clipping is tested at the left as well as at the right.
    RECT box{10, 10, 70, 30};
    DrawText(m.dc(), "WWWWWWWWWWWWWWWWWWWW", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    auto pixels = m.Pixels();
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x)
            if (pixels[y * m.Width() + x] != 255) {
                ASSERT_TRUE(x >= 10 && x < 70 && y >= 10 && y < 30) << x << "," << y;
            }
    // An ellipsis keeps the text inside.
    RECT narrow{0, 0, 30, 0};
    DrawText(m.dc(), "a long long text", -1, &narrow, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(narrow.right, 30);
}

TEST(FontResources, SymbolFontLoadsDrawsAndIsRemoved) {
    const std::string path = testing::TempDir() + "/marks.zsf";
    {
        // The inner scope closes the stream, so the text is on disk before the font is loaded from
        // it.
        std::ofstream out(path);
        // A glyph is named by a quoted character or by its code, 66 being 'B', and is followed by
        // its advance. At 100 units to the em and a height of 10 pixels, 100 units make 10 pixels,
        // so "AB" measures 20.
        out << "ZEVSYMBOLFONT 1\n# test marks\nfamily Test Marks\nunits 100\nascent 100\ndescent 0\n"
               "glyph 'A' 100\n  polygon 0,0 100,0 100,100 0,100\nend\n"
               "glyph 66 100\n  stroke 0\n  polyline 0,50 99,50\nend\n";
    }
    ASSERT_EQ(AddFontResource(path.c_str()), 1);
    MemorySurface m(20, 20);
    HFONT font = MakeFont("Test Marks", -10);
    HGDIOBJ old = SelectObject(m.dc(), font);
    m.Fill(255);
    SetBkMode(m.dc(), TRANSPARENT);
    TextOut(m.dc(), 0, 0, "A", 1);
    // A filled square 10 x 10 from the top-left corner (ascent 10, baseline at y 10).
    int ink = 0;
    for (auto v : m.Pixels())
        ink += v == 0;
    EXPECT_EQ(ink, 100);
    EXPECT_EQ(m.At(0, 0), 0);
    EXPECT_EQ(m.At(9, 9), 0);
    EXPECT_EQ(m.At(10, 10), 255);
    SIZE s{};
    GetTextExtentPoint32(m.dc(), "AB", 2, &s);
    EXPECT_EQ(s.cx, 20);
    char face[LF_FACESIZE];
    GetTextFace(m.dc(), sizeof face, face);
    EXPECT_STREQ(face, "Test Marks");
    // The callback has no captures to work with, so the result travels through the LPARAM as a
    // pointer to found. Returning 1 keeps the enumeration going.
    struct Found {
        static int CALLBACK Proc(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lp) {
            if (std::strcmp(lf->lfFaceName, "Test Marks") == 0)
                *reinterpret_cast<bool*>(lp) = true;
            return 1;
        }
    };
    bool found = false;
    EnumFontFamilies(m.dc(), nullptr, Found::Proc, reinterpret_cast<LPARAM>(&found));
    EXPECT_TRUE(found);
    SelectObject(m.dc(), old);
    DeleteObject(font);
    // The first call takes the font out, so the second no longer finds anything to remove.
    EXPECT_TRUE(RemoveFontResource(path.c_str()));
    EXPECT_FALSE(RemoveFontResource(path.c_str()));
    std::remove(path.c_str());
}

TEST(FontResources, BadFilesFailClearly) {
    const std::string path = testing::TempDir() + "/broken.zsf";
    {
        std::ofstream out(path);
        out << "ZEVSYMBOLFONT 1\nfamily Broken\nglyph 65 100\n  polygon 0,0 nonsense\nend\n";
    }
    EXPECT_EQ(AddFontResource(path.c_str()), 0);
    // AddFontResource reports just 0. Parsing the same text directly shows that the message names
    // the bad line, the polygon being the fourth.
    auto parsed = SymbolFont::Parse("ZEVSYMBOLFONT 1\nfamily Broken\nglyph 65 100\n  polygon 0,0 nonsense\nend\n", "x.zsf");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.ErrorMessage().find("line 4"), std::string::npos) << parsed.ErrorMessage();
    EXPECT_EQ(AddFontResource("/no/such/font.ttf"), 0);
    EXPECT_EQ(AddFontResource(nullptr), 0);
    std::remove(path.c_str());
    // The extension promises TrueType but the content is plain text, so the file must be refused
    // for what it contains.
    const std::string notAFont = testing::TempDir() + "/plain.ttf";
    {
        std::ofstream out(notAFont);
        out << "this is no font";
    }
    EXPECT_EQ(AddFontResource(notAFont.c_str()), 0);
    std::remove(notAFont.c_str());
}

TEST(FontResources, AFontFileThatVanishesFallsBackToASubstitute) {
    const char* original = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::ifstream(original))
        GTEST_SKIP() << original << " is not installed";
    const std::string copy = testing::TempDir() + "/vanishing.ttf";
    {
        std::ifstream in(original, std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    ASSERT_EQ(AddFontResource(copy.c_str()), 1);
    // The file goes away after it was registered but before a font is made from it, so text has to
    // be measured and drawn without it.
    std::remove(copy.c_str());
    MemorySurface m(40, 20);
    HFONT font = MakeFont("DejaVu Sans", -12);
    HGDIOBJ old = SelectObject(m.dc(), font);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetrics(m.dc(), &tm));
    EXPECT_GT(tm.tmHeight, 10);
    EXPECT_TRUE(TextOut(m.dc(), 0, 0, "ok", 2));
    SelectObject(m.dc(), old);
    DeleteObject(font);
    // The registration can still be removed by its path, although nothing exists there any more.
    EXPECT_TRUE(RemoveFontResource(copy.c_str()));
}

TEST(FontResources, TrueTypeFileAddsItsFamily) {
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    if (!std::ifstream(file))
        GTEST_SKIP() << file << " is not installed";
    EXPECT_EQ(AddFontResource(file), 1);
    HDC screen = GetDC(nullptr);
    struct Count {
        // Counts only the entries reported as TrueType and returns 1 to see them all.
        static int CALLBACK Proc(const LOGFONTA*, const TEXTMETRICA*, DWORD type, LPARAM lp) {
            if (type & TRUETYPE_FONTTYPE)
                ++*reinterpret_cast<int*>(lp);
            return 1;
        }
    };
    int count = 0;
    EnumFontFamilies(screen, "DejaVu Serif", Count::Proc, reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 1);
    count = 0;
    EnumFontFamilies(screen, "Courier", Count::Proc, reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 1) << "the classic faces are enumerated by their own names";
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(RemoveFontResource(file));
}

} // namespace
