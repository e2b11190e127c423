// Sprites on a map window: drawn in its centre-origin, y-up coordinates, and a label reaching the
// screen upright through the flipped context.
#include "src/zev/MapWindowSpriteStack.h"

#include "engine/pres/ColorsMap.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/windows.h"
#include "src/framework/RubberBand.h"
#include "src/framework/Track.h"
#include "tests/src/framework/SpriteFixture.h"
#include "tests/src/zev/BareMapWindow.h"
#include "tests/support/WindowTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MapWindowSpriteStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.Attr.Style = WS_POPUP | WS_VISIBLE;
        m_window.Attr.W = 101;
        m_window.Attr.H = 81;
        m_window.Create();
        savedColour = _anSp57ColorsMap[22];
        _anSp57ColorsMap[22] = 5;
    }
    void TearDown() override {
        TSpriteStack::ReleaseAllCachedDCs();
        _anSp57ColorsMap[22] = savedColour;
    }
    static std::uint8_t Pixel(int x, int y) { return Screen::Instance().GetSurface().Row(y)[x]; }

    TestWindowSystem m_system{320, 240};
    TBareMapWindow m_window{nullptr, 50000.0, GeoPoint{}, 5};
    PlainOwner owner;
    std::uint32_t savedColour = 0;
};

TEST_F(MapWindowSpriteStackTest, ATrackPointLandsRightOfAndAboveTheCentre) {
    std::vector<std::uint8_t> before = ScreenPixels();
    {
        TMapWindow::TSpriteStack stack(m_window);
        TTrack track(owner, 10, 5);
        track.AddPoint({10, 20});
        stack.Add(&track);
        const POINT centre{51, 41};
        int changed = 0;
        for (int y = 0; y < 81; ++y)
            for (int x = 0; x < 101; ++x)
                if (Pixel(x, y) != before[y * 320 + x]) {
                    ++changed;
                    EXPECT_LE(std::abs(x - (centre.x + 10)), 2) << x << "," << y;
                    EXPECT_LE(std::abs(y - (centre.y - 20)), 2) << x << "," << y;
                }
        EXPECT_EQ(changed, 25);
        stack.Remove(&track);
        EXPECT_EQ(ScreenPixels(), before);
    }
    EXPECT_EQ(TSpriteStack::CachedDCCount(), 0);
}

// The label's pixels on the map window equal those the same text gives on a plain context:
// upright, not mirrored top to bottom.
TEST_F(MapWindowSpriteStackTest, TheLabelReachesTheScreenUpright) {
    auto labelPixels = [&](auto&& makeStack, POINT a, POINT b, POINT labelTopLeft, SIZE size) {
        const std::vector<std::uint8_t> before = ScreenPixels();
        auto stack = makeStack();
        TRubberBand band(owner, {a.x, a.y}, {b.x, b.y}, 0x11);
        band.SetLabel("Fy");
        stack->Add(&band);
        std::vector<bool> changed;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const int px = labelTopLeft.x + x, py = labelTopLeft.y + y;
                changed.push_back(Pixel(px, py) != before[py * 320 + px]);
            }
        stack->Remove(&band);
        return changed;
    };
    SIZE text{};
    HDC dc = ::GetDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextExtentPoint32(dc, "Fy", 2, &text);
    ::ReleaseDC(nullptr, dc);
    const int hx = (text.cx + 1) / 2 + 4, hy = (text.cy + 1) / 2 + 4;
    const SIZE region{text.cx + 8, text.cy + 8};
    // On the plain screen context, away from the window: a horizontal line at y = 150.
    const auto plain = labelPixels([] { return std::make_unique<TestStack>(); }, {160, 150}, {240, 150},
                                   {200 - hx, 150 - hy}, region);
    EXPECT_NE(std::count(plain.begin(), plain.end(), true), 0);
    // On the map window: the same line through the centre. The flipped context may place the
    // label a row off; mirrored, it would match at no offset.
    bool matched = false;
    for (int dy = -1; dy <= 1 && !matched; ++dy)
        matched = labelPixels([&] { return std::make_unique<TMapWindow::TSpriteStack>(m_window); }, {-40, 0},
                              {40, 0}, {51 - hx, 41 - hy + dy}, region) == plain;
    EXPECT_TRUE(matched);
}

} // namespace
