/*
 * Checks how logical points become device points, (logical - window origin) * viewport extent /
 * window extent + viewport origin, and back again. Each test sets up the mapping of its own memory
 * DC, converts points or draws, and compares with values worked out by hand. The cases cover a
 * y-up mapping, rounding, equal scales and overflow.
 */
#include "GdiFixture.h"

namespace {

// The drawing contexts of map windows: MM_ANISOTROPIC, viewport extent (1, -1) at the centre.
void CentreMapping(HDC dc, POINT centre) {
    // The mode comes first because extents set in a fixed mode such as MM_TEXT are ignored.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 1, -1, nullptr);
    SetViewportOrgEx(dc, centre.x, centre.y, nullptr);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
}

TEST(Mapping, CentreMappingOfAClientRectAndOfABitmap) {
    const RECT client{0, 0, 801, 601};
    // The window formula rounds up, (0 + 801 + 1) >> 1 = 401, while halving the bitmap size below
    // gives 400, so the two centres differ by one pixel at odd sizes.
    POINT windowCentre{(client.left + client.right + 1) >> 1, (client.top + client.bottom + 1) >> 1};
    EXPECT_EQ(windowCentre.x, 401);
    EXPECT_EQ(windowCentre.y, 301);
    MemorySurface bitmap(801, 601);
    POINT bitmapCentre{801 / 2, 601 / 2};
    CentreMapping(bitmap.dc(), bitmapCentre);
    POINT p{10, 10};
    LPtoDP(bitmap.dc(), &p, 1);
    EXPECT_EQ(p.x, 410);
    EXPECT_EQ(p.y, 290) << "10 above the origin (400, 300)";
    DPtoLP(bitmap.dc(), &p, 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    bitmap.Fill(255);
    SetPixelV(bitmap.dc(), 10, 10, RGB(0, 0, 0));
    EXPECT_EQ(bitmap.At(410, 290), 0);
    // Drawing in the y-up mapping: a rectangle from (0, 0) to (4, 3) covers device rows 297..299.
    bitmap.Fill(255);
    SelectObject(bitmap.dc(), GetStockObject(BLACK_BRUSH));
    // The corners map to device (400, 300) and (404, 297). Right and bottom edges are exclusive,
    // so the probes take two pixels just inside and two just outside.
    Rectangle(bitmap.dc(), 0, 0, 4, 3);
    EXPECT_EQ(bitmap.At(400, 297), 0);
    EXPECT_EQ(bitmap.At(403, 299), 0);
    EXPECT_EQ(bitmap.At(400, 300), 255);
    EXPECT_EQ(bitmap.At(404, 299), 255);
    // Back to MM_TEXT: unit extents.
    SetMapMode(bitmap.dc(), MM_TEXT);
    SIZE e;
    GetViewportExtEx(bitmap.dc(), &e);
    EXPECT_EQ(e.cy, 1);
}

TEST(Mapping, ScaledExtentsRoundToNearest) {
    MemorySurface m(4, 4);
    SetMapMode(m.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(m.dc(), 3, 3, nullptr);
    SetViewportExtEx(m.dc(), 2, -2, nullptr);
    // Truncation would turn 2/3 into 0; the negative values check that rounding works on both
    // sides of zero.
    POINT p[3] = {{1, 1}, {2, 2}, {-1, -1}};
    LPtoDP(m.dc(), p, 3);
    EXPECT_EQ(p[0].x, 1); // 2/3 rounds to 1
    EXPECT_EQ(p[0].y, -1);
    EXPECT_EQ(p[1].x, 1); // 4/3 rounds to 1
    EXPECT_EQ(p[2].x, -1);
}

TEST(Mapping, IsotropicKeepsEqualScales) {
    MemorySurface m(4, 4);
    SetMapMode(m.dc(), MM_ISOTROPIC);
    SetWindowExtEx(m.dc(), 100, 100, nullptr);
    // The request scales x by 4 and y by 2. The larger scale is cut to the smaller, giving 200 by
    // -200, and the sign of y survives. The window extent must already be set for this adjustment.
    SetViewportExtEx(m.dc(), 400, -200, nullptr);
    SIZE v;
    GetViewportExtEx(m.dc(), &v);
    EXPECT_EQ(v.cx, 200);
    EXPECT_EQ(v.cy, -200);
    EXPECT_FALSE(SetWindowExtEx(m.dc(), 0, 5, nullptr));
}

TEST(Mapping, OffsetViewportAndSaturation) {
    MemorySurface m(4, 4);
    OffsetViewportOrgEx(m.dc(), 2, 3, nullptr);
    POINT p{1, 1};
    LPtoDP(m.dc(), &p, 1);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    // This replaces the offset origin (2, 3) rather than adding to it.
    SetViewportOrgEx(m.dc(), INT_MAX, 0, nullptr);
    POINT q{INT_MAX, 0};
    LPtoDP(m.dc(), &q, 1);
    EXPECT_EQ(q.x, INT_MAX) << "saturated, no overflow";
}

} // namespace
