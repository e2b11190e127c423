// The map window's paint: a finished frame adopted once, the old frame shown with live sprites
// while the next one is drawn, a resize reaching the painter through the paint, the rubber
// objects and the range ring's scale rule, blinking on the manual clock, and a clean-up that
// deletes only what the window owns.
#include "src/framework/RubberBand.h"
#include "src/navigation/VesselManuThread.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "tests/src/framework/SpriteFixture.h"
#include "tests/src/zev/MapWindowFixture.h"

#include <memory>

namespace {

class MapWindowPaintTest : public MapWindowFixture {
protected:
    void TearDown() override {
        MapWindowFixture::TearDown();
        TSpriteStack::ReleaseAllCachedDCs();
    }
    void Repaint() {
        m_window->Invalidate(false);
        m_window->UpdateWindow();
    }
    // The caption covers the chart at the window's top right.
    bool UnderCaption(int x, int y) const {
        const TRect caption = m_window->Caption->GetWindowRect();
        return caption.left <= x && x < caption.right && caption.top <= y && y < caption.bottom;
    }
    // The screen pixels of the window's client area (the window sits at the screen's origin),
    // but for the caption's.
    std::vector<COLORREF> ClientPixels(int step = 3) const {
        const TRect client = m_window->GetClientRect();
        std::vector<COLORREF> pixels;
        HDC screen = GetDC(nullptr);
        for (int y = 0; y < client.bottom; y += step)
            for (int x = 0; x < client.right; x += step)
                if (!UnderCaption(x, y))
                    pixels.push_back(GetPixel(screen, x, y));
        ReleaseDC(nullptr, screen);
        return pixels;
    }
    // The same pixels as the front buffer holds them: the client centre on the buffer's centre,
    // with the boxes inverted.
    std::vector<COLORREF> FrontPixels(const std::vector<TRect>& invertedBoxes, int step = 3) const {
        const TRect client = m_window->GetClientRect();
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, m_window->FrontBuffer());
        for (const TRect& box : invertedBoxes)
            PatBlt(memory, box.left, box.top, box.Width(), box.Height(), DSTINVERT);
        const POINT centre = ClientAreaCentre(client);
        const int dx = kScreenWidth / 2 - centre.x, dy = kScreenHeight / 2 - centre.y;
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; y += step)
            for (int x = 0; x < client.right; x += step)
                if (!UnderCaption(x, y))
                    pixels.push_back(GetPixel(memory, x + dx, y + dy));
        for (const TRect& box : invertedBoxes)
            PatBlt(memory, box.left, box.top, box.Width(), box.Height(), DSTINVERT);
        SelectObject(memory, old);
        DeleteDC(memory);
        return pixels;
    }
    // A box in the window's centre-origin coordinates as the front buffer's pixels.
    TRect BufferBox(const TRect& centreBox) const {
        const int cx = kScreenWidth / 2, cy = kScreenHeight / 2;
        return TRect(cx + centreBox.left, cy - centreBox.bottom, cx + centreBox.right, cy - centreBox.top);
    }
};

TEST_F(MapWindowPaintTest, TwoPaintsAfterOneFrameAdoptItOnce) {
    TMapWindow& window = MakeAndSettle();
    ASSERT_TRUE(window.SetScale(20000));
    ASSERT_TRUE(PumpUntil([&] { return window.FrontIndex == 0; }));
    EXPECT_EQ(window.Scale, 20000);
    Repaint();
    Repaint();
    EXPECT_EQ(window.FrontIndex, 0);
    EXPECT_EQ(window.Map->scale(), 20000);
    EXPECT_EQ(ClientPixels(), FrontPixels({}));
}

TEST_F(MapWindowPaintTest, APaintDuringAFrameShowsTheOldFrameWithTheSpritesWhereTheyAreNow) {
    TMapWindow& window = MakeAndSettle();
    InvertedBox box(TRect(-30, -20, 10, 10));
    window.SpriteStack->Add(&box);
    m_db.Hold();
    ASSERT_TRUE(window.SetScale(20000));
    m_system.PumpUntilIdle();
    ASSERT_TRUE(m_db.WaitUntilHeld());
    box.MoveTo(TRect(40, 30, 60, 50));
    Repaint();
    EXPECT_EQ(window.FrontIndex, 1);
    EXPECT_EQ(window.Scale, 50000);
    EXPECT_EQ(ClientPixels(2), FrontPixels({BufferBox(TRect(40, 30, 60, 50))}, 2));
    m_db.Open();
    ASSERT_TRUE(PumpUntil([&] { return window.FrontIndex == 0; }));
    EXPECT_EQ(ClientPixels(2), FrontPixels({BufferBox(TRect(40, 30, 60, 50))}, 2));
    window.SpriteStack->Remove(&box);
}

TEST_F(MapWindowPaintTest, AResizeThenAPaintStartsTheFrameWithTheNewClientRectangle) {
    TMapWindow& window = MakeAndSettle();
    MoveWindow(window.GetHandle(), 0, 0, 300, 200, TRUE);
    EXPECT_NE(PainterFlags() & MapFrameFlags::ViewChanged, 0u) << "marked, not started";
    ASSERT_TRUE(PumpUntil([&] { return window.FrontIndex == 0; }));
    EXPECT_EQ(window.Painter->ClientRect, TRect(0, 0, 300, 200));
    EXPECT_EQ(ClientPixels(), FrontPixels({}));
}

TEST_F(MapWindowPaintTest, RubberObjectsNeedAMapAndFollowTheCursor) {
    TMapWindow& window = Make();
    TRubberBand band(window, GeoPoint{0, 0}, GeoPoint{0, 0}, TRubberBand::kLine);
    EXPECT_EQ(window.AddRubberObject(&band), -1) << "no engine map before the set-up";
    window.Create();
    ASSERT_TRUE(PumpUntil([&] { return window.FrontIndex == 1; }));
    EXPECT_EQ(window.AddRubberObject(nullptr), -1);
    SetCursorPos(250, 100);
    ASSERT_EQ(window.AddRubberObject(&band), 0);
    EXPECT_EQ(window.AddRubberObject(&band), -1) << "listed once";
    EXPECT_EQ(band.Stack, window.SpriteStack.get());
    GeoPoint underCursor;
    ASSERT_TRUE(window.ClientToGeo(POINT{250, 100}, underCursor));
    EXPECT_EQ(band.DrawnPoint(), underCursor);

    // A new frame moves the end to where the cursor is then.
    SetCursorPos(120, 200);
    ASSERT_TRUE(window.SetScale(25000));
    ASSERT_TRUE(PumpUntil([&] { return window.FrontIndex == 0; }));
    ASSERT_TRUE(window.ClientToGeo(POINT{120, 200}, underCursor));
    EXPECT_EQ(band.DrawnPoint(), underCursor);

    EXPECT_EQ(window.RemoveRubberObject(&band), 0);
    EXPECT_EQ(band.Stack, nullptr);
    EXPECT_EQ(window.RemoveRubberObject(&band), -1);
}

TEST_F(MapWindowPaintTest, TheRangeRingNeedsALargerScaleThanFiftyThousandAndAnOriginOnTheChart) {
    TMapWindow& window = MakeAndSettle();
    const GeoPoint inside = window.Centre;
    const GeoPoint outside{window.Centre.lon + deg2nrm(5.0), window.Centre.lat};
    const struct Case {
        double scale;
        GeoPoint origin;
        int options;
    } cases[] = {
        {50000, inside, 0x0B}, {49999, inside, 0x0F}, {49999, outside, 0x0B}, {100000, inside, 0x0B}};
    window.Erbl = new TRubberBand(window, inside, inside, TRubberBand::kLine);
    ASSERT_EQ(window.AddRubberObject(window.Erbl), 0);
    for (const Case& c : cases) {
        window.Scale = c.scale;
        window.Erbl->SetOrigin(c.origin);
        Repaint();
        EXPECT_EQ(window.Erbl->Options(), c.options) << c.scale;
    }
}

TEST_F(MapWindowPaintTest, BlinkingSpritesShowEightHundredAndHideTwoHundredMilliseconds) {
    TMapWindow& window = MakeAndSettle();
    InvertedBox marker(TRect(-5, -5, 5, 5));
    ASSERT_EQ(window.AddBlinkingSprite(&marker), 0);
    EXPECT_EQ(window.AddBlinkingSprite(&marker), -1);
    EXPECT_EQ(marker.Stack, nullptr) << "put on the stack by the timer";
    auto phases = [&](int ticks) {
        std::string shown;
        for (int i = 0; i < ticks; ++i) {
            m_system.Advance(TMapWindow::kBlinkPeriodMs);
            m_system.PumpUntilIdle();
            shown += marker.IsShown() && marker.IsDrawn() ? '#' : '.';
        }
        return shown;
    };
    EXPECT_EQ(phases(10), "####.####.");
    window.BlinkTick = 995;
    EXPECT_EQ(phases(8), "####..##") << "two dark ticks at the wrap";
    EXPECT_EQ(window.BlinkTick, 2u);

    EXPECT_EQ(phases(3), "##.");
    EXPECT_EQ(window.RemoveBlinkingSprite(&marker), 0);
    EXPECT_TRUE(marker.IsShown()) << "shown again at once";
    EXPECT_EQ(window.RemoveBlinkingSprite(&marker), -1);
    EXPECT_EQ(window.RemoveBlinkingSprite(nullptr), -1);
    EXPECT_EQ(phases(5), "#####") << "no longer blinking";
    window.SpriteStack->Remove(&marker);
}

// The sprite stack keeps its device context from its first drawing on; a dialog that opens over
// the map later (the About box over the moving ship) must keep its pixels while the sprites blink
// and move beneath it.
TEST_F(MapWindowPaintTest, SpritesDrawNothingOverADialogThatOpenedAboveTheMap) {
    TMapWindow& window = MakeAndSettle();
    InvertedBox blinking(TRect(-40, -40, 40, 40));
    InvertedBox moving(TRect(-100, -10, -80, 10));
    ASSERT_EQ(window.AddBlinkingSprite(&blinking), 0);
    window.SpriteStack->Add(&moving);
    m_system.AdvanceAndPump(2 * TMapWindow::kBlinkPeriodMs, TMapWindow::kBlinkPeriodMs);
    ASSERT_TRUE(blinking.IsDrawn()) << "the stack has drawn and keeps its DC";

    const TRect client = window.GetClientRect();
    const POINT centre = ClientAreaCentre(client);
    const RECT box{centre.x - 60, centre.y - 60, centre.x + 60, centre.y + 60};
    HWND dialog = CreateTestWindow(WS_POPUP | WS_VISIBLE, box);
    m_system.PumpUntilIdle();
    auto dialogPixels = [&] {
        std::vector<int> pixels;
        for (int y = box.top; y < box.bottom; y += 2)
            for (int x = box.left; x < box.right; x += 2)
                pixels.push_back(m_system.PixelAt(x, y));
        return pixels;
    };
    const std::vector<int> before = dialogPixels();
    // XOR twice restores: look after each step, while a sprite may lie under the dialog.
    for (int step = 0; step < 10; ++step) {
        moving.MoveTo(TRect(-100 + 20 * step, -10, -80 + 20 * step, 10));
        window.SpriteStack->UpdateSprite(&moving);
        m_system.AdvanceAndPump(TMapWindow::kBlinkPeriodMs, TMapWindow::kBlinkPeriodMs);
        EXPECT_EQ(dialogPixels(), before) << "step " << step;
    }

    DestroyWindow(dialog);
    m_system.PumpUntilIdle();
    window.RemoveBlinkingSprite(&blinking);
    window.SpriteStack->Remove(&blinking);
    window.SpriteStack->Remove(&moving);
}

TEST_F(MapWindowPaintTest, ClosingTheWindowDeletesOnlyItsOwnSprites) {
    TMapWindow& window = MakeAndSettle();
    auto tool = std::make_unique<TRubberBand>(window, window.Centre, window.Centre, TRubberBand::kLine);
    auto marker = std::make_unique<InvertedBox>(TRect(-5, -5, 5, 5));
    auto onStack = std::make_unique<InvertedBox>(TRect(10, 10, 20, 20));
    ASSERT_EQ(window.AddRubberObject(tool.get()), 0);
    ASSERT_EQ(window.AddBlinkingSprite(marker.get()), 0);
    window.SpriteStack->Add(onStack.get());
    window.Erbl = new TRubberBand(window, window.Centre, window.Centre, TRubberBand::kLine);
    window.AddRubberObject(window.Erbl);
    window.FixPoints[1] = new TRubberBand(window, window.Centre, window.Centre, TRubberBand::kLine);
    window.SpriteStack->Add(window.FixPoints[1]);
    m_system.Advance(TMapWindow::kBlinkPeriodMs);
    m_system.PumpUntilIdle();
    ASSERT_TRUE(marker->IsShown());

    m_window.reset();
    // The owners delete their sprites once, after the window (AddressSanitizer watches).
    EXPECT_EQ(tool->Stack, nullptr);
    EXPECT_EQ(marker->Stack, nullptr);
    EXPECT_EQ(onStack->Stack, nullptr);
    tool.reset();
    marker.reset();
    onStack.reset();
}

// With no focus at all the keys go to the main frame, where F4 and F5 zoom the main map: the
// manual ship's keys act there too.
TEST_F(MapWindowPaintTest, TheManualShipsKeysActOnlyWhileAMapWindowOrNoWindowHasTheFocus) {
    TMapWindow& window = MakeAndSettle();
    HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, window.GetHandle());
    HWND other = CreateTestWindow(WS_POPUP | WS_VISIBLE, RECT{450, 10, 600, 100});
    NVS::TVesselManuThread ship(38.9, -76.4, 5.0, 0.0, NVS::TThreadStart::Manual);
    const struct Case {
        const char* name;
        HWND focus;
        bool acts;
    } cases[] = {{"the map window", window.GetHandle(), true},
                 {"a child of the map window", child, true},
                 {"another window", other, false},
                 {"no window", nullptr, true}};
    for (const Case& c : cases) {
        SetFocus(c.focus);
        const float before = ship.gps.params.speedKn;
        NVS::TVesselManuThread::OnKeyboardHook(0, 0x26, 1); // Up: one tenth of a knot faster
        EXPECT_EQ(ship.gps.params.speedKn != before, c.acts) << c.name;
    }
}

} // namespace
