/*
 * Checks how a layout window places its children from metrics that tie their edges and sizes to
 * the parent or to each other. The fixture registers metrics for five children and creates the
 * window. The tests then compare each child's rectangle, in parent coordinates, with one worked
 * out by hand, first at 300 x 200 and then after resizing. The last test makes two children depend
 * on each other and expects the layout pass to throw.
 */
#include "platform/owl/Exceptions.h"
#include "platform/owl/LayoutWindow.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

// Only the corner goes through the screen-to-client conversion, since the size is the same in both
// coordinate systems.
TRect RectInParent(const TWindow& child) {
    TRect rect = child.GetWindowRect();
    TPoint origin = rect.TopLeft();
    ::ScreenToClient(child.GetParent()->GetHandle(), &origin);
    return TRect(origin, rect.Size());
}

// A layout window with a tool bar across the top, a status line across the bottom, a side panel
// of a quarter of the width between them, the main pane right of it, and a centred badge. The
// main pane's metrics are set first although they refer to the others.
struct DockFixture {
    TestWindowSystem system;
    // Declared before the child pointers because their initialisers take its address, and after
    // the system so that it is destroyed first.
    TLayoutWindow layout{nullptr, "layout"};
    TWindow* main = new TWindow(&layout, "main");
    TWindow* tools = new TWindow(&layout, "tools");
    TWindow* status = new TWindow(&layout, "status");
    TWindow* panel = new TWindow(&layout, "panel");
    TWindow* badge = new TWindow(&layout, "badge");

    DockFixture() {
        layout.Attr.Style = WS_POPUP | WS_VISIBLE;
        layout.Attr.X = layout.Attr.Y = 0;
        layout.Attr.W = 300;
        layout.Attr.H = 200;

        TLayoutMetrics m;
        m.X.RightOf(panel, 2);
        m.Y.Below(tools);
        // The width is given as a right edge, so it follows from the left one: 300 - 77 = 223.
        m.Width.Set(lmRight, lmSameAs, lmParent, lmRight);
        m.Height.Set(lmBottom, lmAbove, status, lmTop);
        layout.SetChildLayoutMetrics(*main, m);

        TLayoutMetrics t;
        t.X.SameAs(lmParent, lmLeft);
        t.Y.SameAs(lmParent, lmTop);
        t.Width.SameAs(lmParent, lmWidth);
        t.Height.Absolute(30);
        layout.SetChildLayoutMetrics(*tools, t);

        TLayoutMetrics s;
        s.X.SameAs(lmParent, lmLeft);
        s.Y.Set(lmBottom, lmSameAs, lmParent, lmBottom);
        s.Width.SameAs(lmParent, lmWidth);
        s.Height.Absolute(20);
        layout.SetChildLayoutMetrics(*status, s);

        TLayoutMetrics p;
        p.X.SameAs(lmParent, lmLeft);
        p.Y.Below(tools);
        p.Width.PercentOf(lmParent, 25, lmWidth);
        p.Height.Set(lmBottom, lmAbove, status, lmTop, 1);
        layout.SetChildLayoutMetrics(*panel, p);

        TLayoutMetrics b;
        b.X.Set(lmCenter, lmSameAs, lmParent, lmCenter);
        b.Y.Set(lmCenter, lmSameAs, main, lmCenter);
        b.Width.Absolute(40);
        b.Height.Absolute(10);
        layout.SetChildLayoutMetrics(*badge, b);
        // Created only once all metrics are set, since the first test reads the rectangles without
        // asking for a layout itself.
        layout.Create();
    }
};

} // namespace

TEST(FrameworkLayout, ChildrenDockToTheParentAndToSiblings) {
    DockFixture f;
    EXPECT_EQ(RectInParent(*f.tools), TRect(0, 0, 300, 30));
    EXPECT_EQ(RectInParent(*f.status), TRect(0, 180, 300, 200));
    // A quarter of 300 is 75, and the margin of 1 above the status line gives 180 - 1 = 179.
    EXPECT_EQ(RectInParent(*f.panel), TRect(0, 30, 75, 179));
    EXPECT_EQ(RectInParent(*f.main), TRect(77, 30, 300, 180));
    // Centred on the parent across (150 - 20 = 130) but on the main pane down: (30 + 180) / 2 - 5
    // = 100.
    EXPECT_EQ(RectInParent(*f.badge), TRect(130, 100, 170, 110));
}

TEST(FrameworkLayout, ResizingLaysOutAgain) {
    DockFixture f;
    f.layout.MoveWindow(0, 0, 400, 300, true);
    EXPECT_EQ(RectInParent(*f.tools), TRect(0, 0, 400, 30));
    EXPECT_EQ(RectInParent(*f.status), TRect(0, 280, 400, 300));
    EXPECT_EQ(RectInParent(*f.panel), TRect(0, 30, 100, 279));
    EXPECT_EQ(RectInParent(*f.main), TRect(102, 30, 400, 280));

    // Without its metrics a child keeps its place.
    ASSERT_TRUE(f.layout.RemoveChildLayoutMetrics(*f.panel));
    EXPECT_FALSE(f.layout.RemoveChildLayoutMetrics(*f.panel));
    TLayoutMetrics m;
    ASSERT_TRUE(f.layout.GetChildLayoutMetrics(*f.main, m));
    // The main pane was tied to the panel's right edge, so it is tied to the parent before the
    // next layout. The change is to a copy and counts only once it is set again.
    m.X.SameAs(lmParent, lmLeft);
    f.layout.SetChildLayoutMetrics(*f.main, m);
    f.layout.MoveWindow(0, 0, 200, 100, true);
    EXPECT_EQ(RectInParent(*f.panel), TRect(0, 30, 100, 279));
    EXPECT_EQ(RectInParent(*f.main), TRect(0, 30, 200, 80));
}

TEST(FrameworkLayout, ConstraintsInACircleAreAnError) {
    DockFixture f;
    TLayoutMetrics a;
    a.X.RightOf(f.panel);
    TLayoutMetrics b;
    b.X.RightOf(f.main);
    f.layout.SetChildLayoutMetrics(*f.main, a);
    f.layout.SetChildLayoutMetrics(*f.panel, b);
    // Setting circular metrics is accepted; the error comes only when they are resolved.
    EXPECT_THROW(f.layout.Layout(), TXOwl);
}
