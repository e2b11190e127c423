// The map drawing contexts: where their origin falls for odd and even sizes, that y points up,
// that the window DC gets its mapping back, and the sprite DC helpers.
#include "src/zev/MapDrawingContexts.h"

#include "platform/win32/windows.h"
#include "tests/src/zev/BareMapWindow.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

// Keeps one visible popup window of 801 by 601 pixels, odd both ways, so that rounding of the
// centre shows. The window system is declared before the window, so it is there when the window is
// created and outlives it.
class MapDrawingContextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.Attr.Style = WS_POPUP | WS_VISIBLE;
        m_window.Attr.W = 801;
        m_window.Attr.H = 601;
        m_window.Create();
    }

    // The device pixel of a logical point in dc.
    static POINT DeviceOf(HDC dc, POINT logical) {
        // LPtoDP overwrites the point it is given; here that is the by-value parameter, so the
        // caller's point stays as it was.
        LPtoDP(dc, &logical, 1);
        return logical;
    }

    TestWindowSystem m_system{1024, 768};
    TBareMapWindow m_window{nullptr, 50000.0, GeoPoint{}, 5};
};

// A client DC rounds the centre of an odd size up and a memory DC rounds it down: 801 x 601 gives
// 401, 301 for the first and 400, 300 for the second. Even sizes give 400, 300 in both.
TEST_F(MapDrawingContextsTest, OriginsSitAtTheCentreWithYUp) {
    HDC screen = GetDC(nullptr);
    HBITMAP odd = CreateCompatibleBitmap(screen, 801, 601);
    HBITMAP even = CreateCompatibleBitmap(screen, 800, 600);
    ReleaseDC(nullptr, screen);
    m_window.Buffers[0] = even;
    m_window.Buffers[1] = odd;
    const TRect evenRect(0, 0, 800, 600);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TDC>()> make;
        POINT origin;
    } cases[] = {
        {"client DC over 801 x 601",
         [&] { return std::make_unique<TMapWindow::TClientDC>(m_window); },
         {401, 301}},
        {"client DC over 800 x 600",
         [&] { return std::make_unique<TMapWindow::TClientDC>(m_window, &evenRect); },
         {400, 300}},
        {"memory DC over 801 x 601",
         [&] { return std::make_unique<TMapWindow::TMemoryDC>(m_window, false); },
         {400, 300}},
        {"memory DC over 800 x 600",
         [&] { return std::make_unique<TMapWindow::TMemoryDC>(m_window, true); },
         {400, 300}},
        {"memory DC over any bitmap",
         [&] { return std::make_unique<TMapWindow::TMemoryDC>(TScreenDC(), odd); },
         {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TDC> dc = c.make();
        const POINT origin = DeviceOf(*dc, {0, 0});
        EXPECT_EQ(origin.x, c.origin.x);
        EXPECT_EQ(origin.y, c.origin.y);
        // One logical unit is one pixel, with y turned over: from an origin of 400, 300 the point
        // 10, 10 lands on 410, 290.
        const POINT up = DeviceOf(*dc, {10, 10});
        EXPECT_EQ(up.x, c.origin.x + 10);
        EXPECT_EQ(up.y, c.origin.y - 10);
    }
    // Drawn, the logical point lands on that pixel of the bitmap.
    {
        TMapWindow::TMemoryDC dc(m_window, true);
        SetPixel(dc, 10, 10, RGB(255, 255, 255));
        HDC plain = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(plain, even);
        EXPECT_EQ(GetPixel(plain, 410, 290), GetPixel(dc, 10, 10));
        // 410, 310 is where the point would land if y pointed down, so the two reads together fix
        // the direction of the axis.
        EXPECT_NE(GetPixel(plain, 410, 310), GetPixel(dc, 10, 10));
        SelectObject(plain, old);
        DeleteDC(plain);
    }
    DeleteObject(odd);
    DeleteObject(even);
}

TEST_F(MapDrawingContextsTest, TheWindowDcGetsItsMappingBack) {
    {
        // The inner scope matters: the destructor of the client DC has to run before the window's
        // DC is fetched again below.
        TMapWindow::TClientDC dc(m_window);
        EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    }
    HDC dc = GetDC(m_window.GetHandle());
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    SIZE extent{};
    POINT origin{};
    GetViewportExtEx(dc, &extent);
    EXPECT_EQ(extent.cx, 1);
    EXPECT_EQ(extent.cy, 1);
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    // The viewport and window origins both shift what is drawn, so each is checked for 0, 0 by
    // itself.
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    ReleaseDC(m_window.GetHandle(), dc);
}

TEST_F(MapDrawingContextsTest, SpriteDcHasTheCentreMappingAndANullDcIsIgnored) {
    // The sprite DC rounds as the client DC does, 801 x 601 to 401, 301, so sprites line up with
    // what is drawn through a client DC.
    HDC dc = CreateMapSpriteDC(m_window);
    ASSERT_NE(dc, nullptr);
    const POINT origin = DeviceOf(dc, {0, 0});
    EXPECT_EQ(origin.x, 401);
    EXPECT_EQ(origin.y, 301);
    ReleaseMapSpriteDC(m_window, dc);
    ReleaseMapSpriteDC(m_window, nullptr);
}

} // namespace
