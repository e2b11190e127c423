/*
 * Checks BitBlt, StretchBlt and PatBlt on tiny memory surfaces, comparing the stored palette
 * indices with hand-worked values or a reference formula. Raster operations combine indices bit by
 * bit, not colours, so the expected values are plain integer arithmetic. Some tests draw their
 * input through GDI; others write surface rows through the handle table, which sets exact bytes
 * without colour matching. Between monochrome and colour surfaces, the text and background colours
 * set on the colour surface's DC decide the conversion.
 */
#include "GdiFixture.h"

namespace {

// Every ternary code against its bit formula, with the brush, the source and the destination
// all varying across the row so that each bit sees all eight input combinations.
TEST(Blit, All256TernaryCodesMatchTheirBitFormula) {
    MemorySurface source(16, 1), destination(16, 1);
    const std::uint8_t s[16] = {0x00, 0xFF, 0x0F, 0xF0, 0x33, 0xCC, 0x55, 0xAA, 0x3C, 0xC3, 0x5A, 0xA5, 0x96, 0x69, 0x01, 0x80};
    const std::uint8_t d[16] = {0x00, 0x00, 0xFF, 0xFF, 0x0F, 0xF0, 0x33, 0xCC, 0x55, 0xAA, 0x69, 0x96, 0x5A, 0xA5, 0xFE, 0x7F};
    for (int x = 0; x < 16; ++x)
        SetPixelV(source.dc(), x, 0, PALETTEINDEX(0)); // make sure the source DC is used below
    // Direct access to the row allows arbitrary byte values, which SetPixelV would reach only by
    // way of a colour.
    auto sourceBits = HandleTable::LookupAs<BitmapObject>(source.bitmap(), HandleKind::Bitmap);
    for (int x = 0; x < 16; ++x)
        sourceBits->GetSurface().Row(0)[x] = s[x];
    // A pattern brush whose row 0 is eight distinct values (x & 7 picks one).
    const std::uint8_t p[8] = {0x00, 0xFF, 0x55, 0xAA, 0x0F, 0xF0, 0x3C, 0xC3};
    // Created without bits and filled by SetBitmapBits below. Rows of eight bytes are already
    // even, so the 64 bytes need no padding.
    HBITMAP patternBits = CreateBitmap(8, 8, 1, 8, nullptr);
    std::vector<std::uint8_t> raw(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            raw[y * 8 + x] = p[x];
    SetBitmapBits(patternBits, 64, raw.data());
    HBRUSH brush = CreatePatternBrush(patternBits);
    // BitBlt takes its pattern from the brush selected into the destination DC.
    SelectObject(destination.dc(), brush);
    auto destinationBits = HandleTable::LookupAs<BitmapObject>(destination.bitmap(), HandleKind::Bitmap);
    for (int code = 0; code < 256; ++code) {
        // The previous code overwrote the destination, which is also an input, so it is restored
        // each time.
        for (int x = 0; x < 16; ++x)
            destinationBits->GetSurface().Row(0)[x] = d[x];
        // The code's index sits in bits 16 to 23. The low word stays zero, so the blit has to work
        // from the index alone.
        ASSERT_TRUE(BitBlt(destination.dc(), 0, 0, 16, 1, source.dc(), 0, 0, static_cast<DWORD>(code) << 16));
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(destination.At(x, 0), Rop3Reference(static_cast<std::uint8_t>(code), p[x & 7], s[x], d[x]))
                << "code 0x" << std::hex << code << " at x " << std::dec << x;
    }
    // The brush must be deselected before it can be deleted.
    SelectObject(destination.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(patternBits);
}

// Bit n of an index is the result when pattern, source and destination are the three bits of n,
// pattern highest. SRCAND yields 1 where source and destination are both 1, at n = 3 and n = 7, so
// its index is 0x08 + 0x80 = 0x88.
TEST(Blit, NamedCodesHaveTheirClassicIndices) {
    EXPECT_EQ(Rop3Index(SRCCOPY), 0xCC);
    EXPECT_EQ(Rop3Index(SRCINVERT), 0x66);
    EXPECT_EQ(Rop3Index(SRCAND), 0x88);
    EXPECT_EQ(Rop3Index(SRCPAINT), 0xEE);
    EXPECT_EQ(Rop3Index(SRCERASE), 0x44);
    EXPECT_EQ(Rop3Index(NOTSRCCOPY), 0x33);
    EXPECT_EQ(Rop3Index(MERGECOPY), 0xC0);
    EXPECT_EQ(Rop3Index(MERGEPAINT), 0xBB);
    EXPECT_EQ(Rop3Index(PATCOPY), 0xF0);
    EXPECT_EQ(Rop3Index(PATPAINT), 0xFB);
    EXPECT_EQ(Rop3Index(PATINVERT), 0x5A);
    EXPECT_EQ(Rop3Index(DSTINVERT), 0x55);
    EXPECT_EQ(Rop3Index(BLACKNESS), 0x00);
    EXPECT_EQ(Rop3Index(WHITENESS), 0xFF);
}

TEST(Blit, SrcInvertTwiceRestoresAnyPicture) {
    MemorySurface picture(9, 7), target(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            SetPixelV(picture.dc(), x, y, PALETTEINDEX(static_cast<WORD>((x * 7 + y * 3) % 20)));
            SetPixelV(target.dc(), x, y, PALETTEINDEX(static_cast<WORD>((x + y * 5) % 20)));
        }
    auto before = target.Pixels();
    // The offset pushes two columns off the left edge and one row off the bottom. Both blits must
    // clip alike, since (t ^ s) ^ s gives back t only if the same source pixel meets each target
    // pixel twice.
    BitBlt(target.dc(), -2, 1, 9, 7, picture.dc(), 0, 0, SRCINVERT);
    // Guards against a blit that draws nothing, which would also pass the comparison below.
    EXPECT_NE(target.Pixels(), before);
    BitBlt(target.dc(), -2, 1, 9, 7, picture.dc(), 0, 0, SRCINVERT);
    EXPECT_EQ(target.Pixels(), before);
}

TEST(Blit, MonochromeSourceUsesDestinationTextAndBackgroundColours) {
    MemorySurface mono(8, 1, 1), colour(8, 1);
    auto bits = HandleTable::LookupAs<BitmapObject>(mono.bitmap(), HandleKind::Bitmap);
    bits->GetSurface().Row(0)[0] = 0xF0; // 1111 0000
    SetTextColor(colour.dc(), RGB(255, 0, 0));   // 0 bits: red (249)
    SetBkColor(colour.dc(), RGB(0, 0, 255));     // 1 bits: blue (252)
    BitBlt(colour.dc(), 0, 0, 8, 1, mono.dc(), 0, 0, SRCCOPY);
    // The leftmost pixel is the highest bit, so 0xF0 gives four background pixels and then four in
    // the text colour.
    const std::uint8_t expected[8] = {252, 252, 252, 252, 249, 249, 249, 249};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(colour.At(x, 0), expected[x]) << x;
}

TEST(Blit, MonochromeLabelXoredOntoColourTwiceRestores) {
    MemorySurface label(8, 2, 1), window(8, 2);
    auto bits = HandleTable::LookupAs<BitmapObject>(label.bitmap(), HandleKind::Bitmap);
    // 0x3C is 0011 1100: pixels 0, 1, 6 and 7 are ink, 2 to 5 are paper. Ink turns 3 into 3 ^ 255
    // = 252, while paper leaves 3 alone.
    bits->GetSurface().Row(0)[0] = 0x3C;
    bits->GetSurface().Row(1)[0] = 0x81;
    window.Fill(3);
    SetTextColor(window.dc(), RGB(255, 255, 255)); // label ink 0 -> 255 XOR
    SetBkColor(window.dc(), RGB(0, 0, 0));         // label paper 1 -> 0 XOR: unchanged
    auto before = window.Pixels();
    BitBlt(window.dc(), 0, 0, 8, 2, label.dc(), 0, 0, SRCINVERT);
    EXPECT_EQ(window.At(0, 0), 3 ^ 255);
    EXPECT_EQ(window.At(2, 0), 3);
    BitBlt(window.dc(), 0, 0, 8, 2, label.dc(), 0, 0, SRCINVERT);
    EXPECT_EQ(window.Pixels(), before);
}

TEST(Blit, ColourToMonochromeMarksTheSourceBackground) {
    MemorySurface colour(4, 1), mono(4, 1, 1);
    colour.Fill(0);
    SetPixelV(colour.dc(), 1, 0, RGB(255, 255, 255));
    SetPixelV(colour.dc(), 3, 0, RGB(255, 255, 255));
    // In this direction the source DC's background colour counts: pixels equal to it become 1,
    // others 0.
    SetBkColor(colour.dc(), RGB(255, 255, 255));
    BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(mono.At(0, 0), 0);
    EXPECT_EQ(mono.At(1, 0), 1);
    EXPECT_EQ(mono.At(2, 0), 0);
    EXPECT_EQ(mono.At(3, 0), 1);
}

TEST(Blit, ClipsToSourceAndDestinationAndHugeCoordinates) {
    MemorySurface source(4, 4), destination(6, 6);
    source.Fill(9);
    destination.Fill(0);
    // Only 2 by 2 pixels of the block fit below and right of (4, 4) in a 6 by 6 surface.
    BitBlt(destination.dc(), 4, 4, 4, 4, source.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(destination.Picture(0), Rows({"......", "......", "......", "......", "....##", "....##"}));
    destination.Fill(0);
    // From (2, 2) the source has 2 by 2 pixels left. The rest of the requested area has no source
    // and stays as it was.
    BitBlt(destination.dc(), 0, 0, 6, 6, source.dc(), 2, 2, SRCCOPY);
    EXPECT_EQ(destination.Picture(0), Rows({"##....", "##....", "......", "......", "......", "......"}));
    // INT_MIN + INT_MAX is -1, so the rectangle ends before the surface begins; drawing nothing
    // still counts as success.
    EXPECT_TRUE(BitBlt(destination.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, source.dc(), 0, 0, SRCCOPY));
    // The right edge is -2000000000 + 2100000000 = 100000000, so the rectangle covers the whole
    // surface.
    EXPECT_TRUE(PatBlt(destination.dc(), -2000000000, -5, 2100000000, 2000000000, BLACKNESS));
    EXPECT_EQ(destination.At(5, 5), 0);
}

TEST(Blit, OverlappingCopyWithinOneBitmap) {
    MemorySurface m(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            SetPixelV(m.dc(), x, y, PALETTEINDEX(static_cast<WORD>(y * 6 + x < 20 ? y * 6 + x : 19)));
    auto before = m.Pixels();
    // Source and target overlap, so a plain copy from the top left would read pixels it had
    // already replaced: (2, 2) must receive the old (1, 1), which is 7, not the 0 just written
    // there.
    BitBlt(m.dc(), 1, 1, 5, 5, m.dc(), 0, 0, SRCCOPY);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x)
            EXPECT_EQ(m.At(x, y), before[(y - 1) * 6 + (x - 1)]);
}

TEST(Blit, ShrinkingMergesByTheStretchMode) {
    // One black pixel among white ones survives BLACKONWHITE (AND), is lost with WHITEONBLACK (OR).
    MemorySurface source(4, 4), destination(1, 1);
    source.Fill(255);
    SetPixelV(source.dc(), 2, 1, RGB(0, 0, 0));
    // The mode is read from the destination DC. All 16 source pixels merge into one: ANDing 255
    // with the single 0 gives 0, ORing them gives 255.
    SetStretchBltMode(destination.dc(), BLACKONWHITE);
    StretchBlt(destination.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(destination.At(0, 0), 0);
    SetStretchBltMode(destination.dc(), WHITEONBLACK);
    StretchBlt(destination.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(destination.At(0, 0), 255);
    SetStretchBltMode(destination.dc(), COLORONCOLOR);
    StretchBlt(destination.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(destination.At(0, 0), 255) << "one sample, the one at the centre";
}

TEST(Blit, StretchDoublesAndMirrors) {
    MemorySurface source(2, 1), destination(4, 2);
    SetPixelV(source.dc(), 0, 0, RGB(255, 0, 0));
    SetPixelV(source.dc(), 1, 0, RGB(0, 0, 255));
    // Each source pixel becomes a 2 by 2 block, so columns 0 and 1 are red and columns 2 and 3
    // blue.
    StretchBlt(destination.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(destination.At(0, 0), 249);
    EXPECT_EQ(destination.At(1, 1), 249);
    EXPECT_EQ(destination.At(2, 0), 252);
    EXPECT_EQ(destination.At(3, 1), 252);
    // A negative width runs left from x = 4, covering columns 3 to 0, so the first source pixel
    // ends up on the right.
    StretchBlt(destination.dc(), 4, 0, -4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(destination.At(0, 0), 252);
    EXPECT_EQ(destination.At(3, 0), 249);
}

} // namespace
