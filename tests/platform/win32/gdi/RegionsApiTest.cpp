/*
 * Exercises the region calls of the GDI layer: combining, reading back, offsetting, painting and
 * clipping. Results are judged either by counting the pixels a region contains or by comparing it
 * with figures painted on a memory surface. Handles are made and deleted inside the test that uses
 * them, so the tests share no state and can run in any order.
 */
#include "GdiFixture.h"

#include <climits>
#include <vector>

namespace {

// Counts members by probing a grid from -2 up to size - 1, so a region that wrongly spills over
// the top or left edge changes the count too.
int PixelCount(HRGN rgn, int size = 24) {
    int count = 0;
    for (int y = -2; y < size; ++y)
        for (int x = -2; x < size; ++x)
            count += PtInRegion(rgn, x, y) ? 1 : 0;
    return count;
}

TEST(RegionsApi, CombineModesAndComplexity) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), r = CreateRectRgn(0, 0, 0, 0);
    // The two 10 x 10 squares overlap in 5 x 5 pixels. That gives 25 for AND, 100 + 100 - 25 = 175
    // for OR, 175 - 25 = 150 for XOR and 100 - 25 = 75 for DIFF.
    EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(PixelCount(r), 25);
    EXPECT_EQ(CombineRgn(r, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(PixelCount(r), 175);
    EXPECT_EQ(CombineRgn(r, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_EQ(PixelCount(r), 150);
    EXPECT_EQ(CombineRgn(r, a, b, RGN_DIFF), COMPLEXREGION);
    EXPECT_EQ(PixelCount(r), 75);
    EXPECT_EQ(CombineRgn(r, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(r, a));
    // An unknown mode must fail without touching the target: the box read next is still that of
    // the copy of a.
    EXPECT_EQ(CombineRgn(r, a, b, 9), ERROR);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    // Right and bottom edges are exclusive, so the probe and a share just the pixel (9, 9).
    RECT probe{9, 9, 12, 12};
    EXPECT_TRUE(RectInRegion(a, &probe));
    // Rectangles given backwards are normalised.
    HRGN backwards = CreateRectRgn(10, 10, 0, 0);
    EXPECT_TRUE(EqualRgn(backwards, a));
    for (HRGN h : {a, b, r, backwards})
        DeleteObject(h);
    EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), ERROR) << "stale handles";
}

TEST(RegionsApi, PolygonAndEllipticRegionsMatchTheirFigures) {
    const POINT triangle[3] = {{0, 0}, {12, 0}, {0, 12}};
    HRGN tri = CreatePolygonRgn(triangle, 3, ALTERNATE);
    // The figure filled with the null pen covers exactly the region.
    MemorySurface m(20, 20);
    m.Fill(255);
    SelectObject(m.dc(), GetStockObject(NULL_PEN));
    SelectObject(m.dc(), GetStockObject(BLACK_BRUSH));
    Polygon(m.dc(), triangle, 3);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(m.At(x, y) == 0, PtInRegion(tri, x, y) != 0) << x << "," << y;
    HRGN ellipse = CreateEllipticRgn(2, 3, 17, 14);
    m.Fill(255);
    SelectObject(m.dc(), GetStockObject(BLACK_PEN));
    Ellipse(m.dc(), 2, 3, 17, 14);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(m.At(x, y) == 0, PtInRegion(ellipse, x, y) != 0) << x << "," << y;
    SelectObject(m.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(CreatePolygonRgn(triangle, -1, ALTERNATE), nullptr);
    // Two points enclose no area. The call still yields a valid handle, to an empty region, unlike
    // the negative count above.
    HRGN empty = CreatePolygonRgn(triangle, 2, ALTERNATE);
    EXPECT_EQ(GetRgnBox(empty, nullptr), ERROR);
    RECT box;
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    DeleteObject(tri);
    DeleteObject(ellipse);
    DeleteObject(empty);
}

TEST(RegionsApi, RegionDataListsTheRectangles) {
    HRGN a = CreateRectRgn(0, 0, 4, 2), b = CreateRectRgn(0, 2, 2, 4);
    CombineRgn(a, a, b, RGN_OR);
    // With no buffer the call only reports the bytes needed. The L shape splits into two
    // rectangles, listed from the top down, so rects[1] is the lower one, 2 wide.
    DWORD size = GetRegionData(a, 0, nullptr);
    EXPECT_EQ(size, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    EXPECT_EQ(GetRegionData(a, size - 1, data), 0u);
    ASSERT_EQ(GetRegionData(a, size, data), size);
    EXPECT_EQ(data->rdh.nCount, 2u);
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    EXPECT_EQ(rects[1].right, 2);
    HRGN copy = ExtCreateRegion(nullptr, size, data);
    EXPECT_TRUE(EqualRgn(copy, a));
    data->rdh.nCount = 1000;
    EXPECT_EQ(ExtCreateRegion(nullptr, size, data), nullptr) << "a count past the buffer";
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(copy);
}

TEST(RegionsApi, OffsetRefusesOverflow) {
    HRGN r = CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(OffsetRgn(r, 5, 5), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 14, 14));
    // The right edge is at 15 by now, and 15 + INT_MAX does not fit a 32-bit coordinate.
    EXPECT_EQ(OffsetRgn(r, INT_MAX, 0), ERROR);
    EXPECT_TRUE(PtInRegion(r, 14, 14)) << "left as it was";
    DeleteObject(r);
}

TEST(RegionsApi, FillFrameInvertRegion) {
    MemorySurface m(8, 8);
    m.Fill(255);
    HRGN r = CreateRectRgn(1, 1, 7, 7);
    FrameRgn(m.dc(), r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    EXPECT_EQ(m.Picture(), Rows({"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".######.",
                                 "........"}));
    // The inversion covers the frame as well as the inside: white 255 becomes 0 and the black
    // frame becomes 255.
    InvertRgn(m.dc(), r);
    EXPECT_EQ(m.At(2, 2), 0);
    EXPECT_EQ(m.At(1, 1), 255);
    DeleteObject(r);
}

TEST(RegionsApi, SaveDcKeepsTheClip) {
    MemorySurface m(8, 8);
    int saved = SaveDC(m.dc());
    IntersectClipRect(m.dc(), 0, 0, 2, 2);
    ExcludeClipRect(m.dc(), 0, 0, 1, 1);
    // GetClipRgn copies into an existing region, so one has to be made first.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(m.dc(), clip), 1);
    EXPECT_FALSE(PtInRegion(clip, 0, 0));
    EXPECT_TRUE(PtInRegion(clip, 1, 0));
    RestoreDC(m.dc(), saved);
    EXPECT_EQ(GetClipRgn(m.dc(), clip), 0) << "no clip after restoring";
    DeleteObject(clip);
}

} // namespace
