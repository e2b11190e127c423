// A small program built only on the framework, driven headless: a frame whose client is a layout
// of docked children (a caption bar of gadgets across the top, a side panel and a main pane),
// re-laid out when the frame is resized, with a screenshot kept under build/.
#include "platform/owl/Application.h"
#include "platform/owl/FrameWindow.h"
#include "platform/owl/GdiObject.h"
#include "platform/owl/GadgetWindow.h"
#include "platform/owl/LayoutWindow.h"
#include "platform/owl/TextGadget.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void DemoTime(std::string& text) { text = "GMT: 12:34"; }

class TPane : public TWindow {
public:
    TPane(TWindow* parent, const char* title, COLORREF colour) : TWindow(parent, title), m_colour(colour) {}
    void Paint(TDC& dc, bool, TRect&) override {
        TBrush brush(m_colour);
        dc.FillRect(GetClientRect(), brush);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(4, 4, GetCaption());
        ++paints;
    }
    int paints = 0;

private:
    COLORREF m_colour;
};

class TDemoLayout : public TLayoutWindow {
public:
    TDemoLayout() : TLayoutWindow(nullptr, "Demo layout") {
        caption = new TGadgetWindow(this, TGadgetWindow::Horizontal);
        caption->SetMargins({2, 2, 2, 2});
        caption->Insert(*new TTextGadget(1, TGadget::Recessed, TTextGadget::Left, 12, "Own ship"));
        caption->Insert(*new TSeparatorGadget(6));
        caption->Insert(*new TTimeGadget(&DemoTime, 2, TGadget::Recessed, TTextGadget::Left, 12));
        panel = new TPane(this, "Sensors", RGB(255, 255, 255));
        chart = new TPane(this, "Chart", RGB(0, 128, 128));

        TLayoutMetrics top;
        top.X.SameAs(lmParent, lmLeft);
        top.Y.SameAs(lmParent, lmTop);
        top.Width.SameAs(lmParent, lmWidth);
        top.Height.AsIs(lmHeight); // the gadget window's shrink-wrapped height
        SetChildLayoutMetrics(*caption, top);

        TLayoutMetrics side;
        side.X.SameAs(lmParent, lmLeft);
        side.Y.Below(caption);
        side.Width.Absolute(120);
        side.Height.Set(lmBottom, lmSameAs, lmParent, lmBottom);
        SetChildLayoutMetrics(*panel, side);

        TLayoutMetrics main;
        main.X.RightOf(panel, 4);
        main.Y.Below(caption);
        main.Width.Set(lmRight, lmSameAs, lmParent, lmRight);
        main.Height.Set(lmBottom, lmSameAs, lmParent, lmBottom);
        SetChildLayoutMetrics(*chart, main);
    }
    TGadgetWindow* caption;
    TPane* panel;
    TPane* chart;
};

TRect RectInParent(const TWindow& child) {
    TRect rect = child.GetWindowRect();
    TPoint origin = rect.TopLeft();
    ::ScreenToClient(child.GetParent()->GetHandle(), &origin);
    return TRect(origin, rect.Size());
}

} // namespace

TEST(FrameworkDemo, DockedLayoutFollowsTheFrameAndIsShown) {
    TestWindowSystem system(640, 480);
    TApplication app("Demo");
    auto* layout = new TDemoLayout;
    auto* frame = new TFrameWindow(nullptr, "Framework demo", layout);
    frame->Attr.X = 20;
    frame->Attr.Y = 20;
    frame->Attr.W = 500;
    frame->Attr.H = 360;
    app.SetMainWindow(frame);
    frame->Create();
    system.PumpUntilIdle();

    const int captionHeight = layout->caption->GetClientRect().Height();
    EXPECT_GT(captionHeight, 4);
    EXPECT_EQ(RectInParent(*layout->caption).Width(), layout->GetClientRect().Width());
    EXPECT_EQ(RectInParent(*layout->panel), TRect(0, captionHeight, 120, layout->GetClientRect().bottom));
    EXPECT_EQ(RectInParent(*layout->chart).left, 124);
    EXPECT_GT(layout->chart->paints, 0);

    // A bigger frame: the layout follows, the panel keeps its width, the chart takes the rest.
    frame->MoveWindow(10, 10, 600, 440, true);
    system.PumpUntilIdle();
    const TRect client = layout->GetClientRect();
    EXPECT_EQ(client.Size(), frame->GetClientRect().Size());
    EXPECT_EQ(RectInParent(*layout->chart), TRect(124, captionHeight, client.right, client.bottom));
    EXPECT_EQ(RectInParent(*layout->caption).Width(), client.Width());

    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(system.Screenshot("build/artefacts/owl-demo.png"));
}
