/*
 * Lays out a row of four gadgets in a shrink-wrapping window and checks positions, sizes,
 * repainting and mouse capture. The fixture inserts the gadgets from left to right, with margins
 * and shrink-wrapping set before the window is created. Tests then change one setting or gadget
 * and compare the new bounds with each other rather than with fixed pixels, since text widths
 * depend on the font.
 */
#include "platform/owl/GadgetWindow.h"
#include "platform/owl/TextGadget.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// TestTime reads this whenever it is called, so a test changes what the clock will show by
// assigning it.
std::string g_time = "12:00";
void TestTime(std::string& text) { text = "GMT: " + g_time; }

class TClickGadget : public TGadget {
public:
    TClickGadget() : TGadget(7, Raised) {}
    // Adds 20 by 10 pixels to the base size, giving the gadget an area to click although it has no
    // content.
    void GetDesiredSize(TSize& size) override {
        TGadget::GetDesiredSize(size);
        size.cx += 20;
        size.cy += 10;
    }
    // Takes the capture on the press and gives it up on the release, so a release anywhere in
    // between still comes here.
    void LButtonDown(UINT, const TPoint& point) override {
        downs.push_back(point);
        GetGadgetWindow()->GadgetSetCapture(*this);
    }
    void LButtonUp(UINT, const TPoint& point) override {
        ups.push_back(point);
        GetGadgetWindow()->GadgetReleaseCapture(*this);
    }
    std::vector<TPoint> downs, ups;
};

struct GadgetFixture {
    TestWindowSystem system;
    TGadgetWindow window{nullptr, TGadgetWindow::Horizontal};
    TTextGadget* name = new TTextGadget(1, TGadget::Recessed, TTextGadget::Left, 5, "Name");
    TSeparatorGadget* gap = new TSeparatorGadget(8);
    TTimeGadget* clock = new TTimeGadget(&TestTime, 2, TGadget::Recessed, TTextGadget::Left, 10);
    TClickGadget* button = new TClickGadget;

    GadgetFixture() {
        window.Attr.Style = WS_POPUP | WS_VISIBLE;
        window.Attr.X = window.Attr.Y = 0;
        window.Attr.W = 400;
        // Too low for the gadgets on purpose: shrink-wrapping replaces the size given here.
        window.Attr.H = 10;
        window.SetMargins({3, 3, 2, 2});
        window.SetShrinkWrap(true, true);
        window.Insert(*name);
        window.Insert(*gap);
        window.Insert(*clock);
        window.Insert(*button);
        window.Create();
    }
};

} // namespace

TEST(FrameworkGadgets, GadgetsTileInARowAndTheWindowShrinkWraps) {
    GadgetFixture f;
    TRect inner;
    f.window.GetInnerRect(inner);
    EXPECT_EQ(inner.TopLeft(), TPoint(3, 2));
    // Each gadget must start where the previous one ended, so x finishes at the right end of the
    // row, ready for the right margin to be added.
    int x = inner.left;
    int tallest = 0;
    for (TGadget* gadget : f.window.Gadgets()) {
        TSize desired;
        gadget->GetDesiredSize(desired);
        EXPECT_EQ(gadget->GetBounds().left, x);
        EXPECT_EQ(gadget->GetBounds().Width(), desired.cx);
        EXPECT_EQ(gadget->GetBounds().top, inner.top);
        EXPECT_EQ(gadget->GetBounds().bottom, inner.bottom);
        x += desired.cx;
        tallest = std::max(tallest, desired.cy);
    }
    EXPECT_EQ(f.gap->GetBounds().Width(), 8);
    // The window is as wide as the row and as high as its tallest gadget, with the margins.
    EXPECT_EQ(f.window.GetClientRect().Size(), TSize(x + 3, tallest + 4));
    // Five average characters, a 2-pixel border on either side and 4 pixels more.
    EXPECT_EQ(f.name->GetBounds().Width(), 5 * f.window.GetFontAverageWidth() + 2 + 2 + 4);
}

TEST(FrameworkGadgets, RemovingAGadgetClosesTheGapAndShrinksTheWindow) {
    GadgetFixture f;
    const int width = f.window.GetClientRect().Width();
    // Remove hands the gadget back to the caller, who then has to delete it.
    ASSERT_EQ(f.window.Remove(*f.gap), f.gap);
    delete f.gap;
    EXPECT_EQ(f.window.GetClientRect().Width(), width - 8);
    EXPECT_EQ(f.clock->GetBounds().left, f.name->GetBounds().right);
    EXPECT_EQ(f.window.GadgetWithId(2), f.clock);
    // Deleting an inserted gadget takes it out of its window.
    delete f.name;
    EXPECT_EQ(f.window.NumGadgets(), 2u);
    // With the name and the separator both gone, the clock moves up to the left margin.
    EXPECT_EQ(f.clock->GetBounds().left, 3);
}

TEST(FrameworkGadgets, SharedBordersOverlapNeighbours) {
    GadgetFixture f;
    f.window.SetSharedBorders(true);
    f.window.LayoutSession();
    // Both text gadgets have 2-pixel recessed borders; the separator has none.
    EXPECT_EQ(f.clock->GetBounds().right - 2, f.button->GetBounds().left);
    EXPECT_EQ(f.name->GetBounds().right, f.gap->GetBounds().left);
}

TEST(FrameworkGadgets, WideGadgetTakesTheRoomLeft) {
    GadgetFixture f;
    // The width must stop following the gadgets, or there would be no spare room in the 500 pixels
    // for the clock to take.
    f.window.SetShrinkWrap(false, true);
    f.window.MoveWindow(0, 0, 500, f.window.GetWindowRect().Height(), true);
    f.clock->WideAsPossible = true;
    f.window.LayoutSession();
    EXPECT_EQ(f.button->GetBounds().right, f.window.GetClientRect().right - 3); // the right margin
}

TEST(FrameworkGadgets, TimeGadgetAsksItsCallbackWhenIdle) {
    GadgetFixture f;
    EXPECT_STREQ(f.clock->GetText(), "GMT: 12:00");
    // Pending paints are flushed first, so that the update region found below can only come from
    // the idle call.
    f.system.PumpUntilIdle();
    g_time = "12:01";
    f.window.IdleAction(0);
    EXPECT_STREQ(f.clock->GetText(), "GMT: 12:01");
    // The changed text is repainted.
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(f.window.GetHandle(), &update, FALSE));
    EXPECT_TRUE(TRect(update).Contains(f.clock->GetBounds()));
}

TEST(FrameworkGadgets, MouseGoesToTheGadgetUnderItAndStaysWithTheCapture) {
    GadgetFixture f;
    const TPoint inside = f.button->GetBounds().Center();
    f.window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    // The point (1, 1) lies within the margins, 3 wide and 2 high, so no gadget is under it and
    // only the capture can bring the release to the button.
    f.window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1)); // outside: the capture holds
    ASSERT_EQ(f.button->downs.size(), 1u);
    EXPECT_EQ(f.button->downs[0], inside);
    ASSERT_EQ(f.button->ups.size(), 1u);
    EXPECT_EQ(f.button->ups[0], TPoint(1, 1));
    // Released: a click on another gadget does not reach it.
    f.window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_EQ(f.button->downs.size(), 1u);
}
