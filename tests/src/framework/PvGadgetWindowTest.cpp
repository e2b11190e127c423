/*
 * Checks how a gadget window sizes itself and its gadgets, with and without a frame, as a column
 * and as a row, and how a gadget with state bitmaps repaints and draws. Blocks of known size stand
 * in for real gadgets, so the expected rectangles follow from the margins, the frame and the
 * widest or tallest block. The fixture supplies a parent window; a test creates the gadget window,
 * inserts gadgets, pumps the messages and then reads bounds. Each test deletes its window before
 * the fixture goes, and the inserted gadgets go with the window.
 */
#include "src/framework/PvGadgetWindow.h"

#include "platform/display/Inject.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/framework/PvGadget.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A gadget of a fixed size.
class TBlock : public TGadget {
public:
    TBlock(int width, int height) : m_size(width, height) {}
    // Adds the block to what the base class asks for. The tests expect exactly 20 pixels for a
    // block 20 high, so the base must ask for nothing when a gadget has no border or margins.
    void GetDesiredSize(TSize& size) override {
        TGadget::GetDesiredSize(size);
        size += m_size;
    }

private:
    TSize m_size;
};

// A read-out window as the sensors window is one: its properties command in its own table.
class TReadouts : public TPvGadgetWindow {
public:
    // The width of 200 is kept, while the height of 100 is only a start: once gadgets are
    // inserted, the window shrinks or grows to their height.
    TReadouts(TWindow* parent, int frameStyle, int menuId = 0)
        : TPvGadgetWindow(parent, Vertical, TRect(2, 2, 2, 2), menuId, 0, frameStyle, TEqualWidth::On) {
        Attr.X = 10;
        Attr.Y = 10;
        Attr.W = 200;
        Attr.H = 100;
    }
    void OnProperties() { ++propertiesShown; }
    int propertiesShown = 0;
    DECLARE_RESPONSE_TABLE(TReadouts);
};
// Commands and messages not listed here go on to the base class's table.
DEFINE_RESPONSE_TABLE1(TReadouts, TPvGadgetWindow)
EV_COMMAND(kPropertiesCommand, OnProperties), END_RESPONSE_TABLE;

struct GadgetFixture {
    TestWindowSystem system;
    TWindow desktop{nullptr, "desktop"};
    GadgetFixture() {
        desktop.Attr.Style = WS_POPUP | WS_VISIBLE;
        desktop.Attr.X = desktop.Attr.Y = 0;
        desktop.Attr.W = 640;
        desktop.Attr.H = 480;
        desktop.Create();
    }
    // A window of gadgets 40, 90 and 60 wide.
    TReadouts* MakeReadouts(int frameStyle, int menuId = 0) {
        // Belongs to the caller, who deletes it at the end of the test.
        auto* window = new TReadouts(&desktop, frameStyle, menuId);
        window->Create();
        for (int width : {40, 90, 60})
            window->Insert(*new TBlock(width, 20));
        system.PumpUntilIdle();
        return window;
    }
};

TRect InnerOf(TPvGadgetWindow& window) {
    TRect inner;
    window.GetInnerRect(inner);
    return inner;
}

// The caller has to delete the bitmap. It is made from the screen's DC, since one made from a
// fresh memory DC would be monochrome. The local DC lets go of it on return, which matters because
// a bitmap can be selected into one DC at a time.
HBITMAP BlackBitmap(const TDC& screen, int width, int height) {
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    TMemoryDC dc(bitmap, &screen);
    dc.FillRect(TRect(0, 0, width, height), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return bitmap;
}

bool HasUpdate(HWND hwnd) {
    RECT update{};
    // FALSE asks for no erasing, so looking does not change the update region and the check can be
    // repeated.
    return GetUpdateRect(hwnd, &update, FALSE) != FALSE;
}

} // namespace

TEST(PvGadgetWindow, GadgetsShareTheWidestSpanCentredAndTheHeightFollowsThem) {
    GadgetFixture f;
    for (int frameStyle : {TPvGadgetWindow::kNoFrame, 3}) {
        SCOPED_TRACE(frameStyle);
        TReadouts* window = f.MakeReadouts(frameStyle);
        const TRect client = window->GetClientRect();
        const TRect inner = InnerOf(*window);
        const bool framed = frameStyle != TPvGadgetWindow::kNoFrame;
        EXPECT_EQ((GetWindowLongA(window->GetHandle(), GWL_STYLE) & WS_DLGFRAME) != 0, framed);
        // The frame is kept clear inside the client area too; the margins inside that.
        const int gap = framed ? GetSystemMetrics(SM_CXFIXEDFRAME) : 0;
        EXPECT_EQ(inner, TRect(client.left + 2 + gap, client.top + 2 + gap, client.right - 2 - gap,
                               client.bottom - 2 - gap));
        EXPECT_EQ(window->GetWindowRect().Width(), 200) << "the width is the window's own";
        EXPECT_EQ(inner.Height(), 3 * 20) << "the height is shrink-wrapped";

        // The span is that of the widest gadget, 90. With no frame and a client area 200 wide, the
        // inner width is 196, so the gadgets start at 2 + (196 - 90) / 2 = 55.
        const int left = inner.left + (inner.Width() - 90) / 2;
        int top = inner.top;
        for (TGadget* gadget : window->Gadgets()) {
            EXPECT_EQ(gadget->GetBounds(), TRect(left, top, left + 90, top + 20));
            top += 20;
        }
        delete window;
    }
}

// The desktop caption's kind: a row, equal heights switched on after construction.
TEST(PvGadgetWindow, ARowGivesItsGadgetsTheTallestOnesHeight) {
    GadgetFixture f;
    auto* row = new TPvGadgetWindow(&f.desktop, TGadgetWindow::Horizontal, TRect(0, 3, 0, 3), 0, 0,
                                    TPvGadgetWindow::kNoFrame, TPvGadgetWindow::TEqualWidth::Off);
    // In a row the setting acts across the row, on the heights; the widths stay at 50.
    row->SetEqualWidth(TPvGadgetWindow::TEqualWidth::On);
    row->Attr.W = 400;
    row->Create();
    for (int height : {10, 30, 20})
        row->Insert(*new TBlock(50, height));
    f.system.PumpUntilIdle();
    EXPECT_EQ(row->GetWindowRect().Size(), TSize(400, 30 + 3 + 3));
    int left = 0;
    for (TGadget* gadget : row->Gadgets()) {
        // From the top margin of 3 down to 3 + 30 = 33, including the gadgets that asked for 10
        // and 20.
        EXPECT_EQ(gadget->GetBounds(), TRect(left, 3, left + 50, 33));
        left += 50;
    }
    // Taking one out lays the rest out again, in place.
    const TPoint origin = row->GetWindowRect().TopLeft();
    // Takes out the tallest one. Remove hands the gadget back, so it is deleted here and no longer
    // by the window. The tallest left is 20 high, and the new layout is in place without pumping.
    delete row->Remove(*row->Gadgets()[1]);
    EXPECT_EQ(row->GetWindowRect().TopLeft(), origin);
    EXPECT_EQ(row->GetWindowRect().Height(), 20 + 3 + 3);
    EXPECT_EQ(row->Gadgets()[1]->GetBounds(), TRect(50, 3, 100, 23));
    delete row;
}

TEST(PvGadgetWindow, AWindowIsNeverNarrowerThanShowsItsWidestGadget) {
    GadgetFixture f;
    TReadouts* window = f.MakeReadouts(3);
    // What the frame and margins add to the inner width, measured so that the check does not
    // depend on the system's frame sizes.
    const int chrome = window->GetWindowRect().Width() - InnerOf(*window).Width();
    // A request for 50 is raised to 90 plus frame and margins, while the requested height of 300
    // is taken even though the gadgets need less.
    window->SetWindowPos(nullptr, 0, 0, 50, 300, SWP_NOMOVE | SWP_NOZORDER);
    f.system.PumpUntilIdle();
    EXPECT_EQ(window->GetWindowRect().Size(), TSize(90 + chrome, 300)) << "the height follows the request";
    EXPECT_EQ(InnerOf(*window).Width(), 90);
    for (TGadget* gadget : window->Gadgets())
        EXPECT_EQ(gadget->GetBounds().Width(), 90);

    // Wider than that is the owner's choice.
    window->SetWindowPos(nullptr, 0, 0, 300, 80, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(window->GetWindowRect().Size(), TSize(300, 80));
    delete window;
}

TEST(PvGadgetWindow, ARightClickShowsTheWindowsMenuWhoseCommandReachesItsOwnTable) {
    GadgetFixture f;
    MenuSpec properties;
    properties.items = {{"Properties", kPropertiesCommand, 0, {}}};
    // Installed before the window is made, which refers to the menu by its number, 300.
    InstallResources(nullptr, std::move(ResourceTable().Menu(300, properties)));
    TReadouts* window = f.MakeReadouts(TPvGadgetWindow::kNoFrame, 300);
    // The window handles its own menu commands, so the choice arrives in the table of TReadouts
    // and not at the parent.
    EXPECT_EQ(window->Handler, window);
    EXPECT_EQ(window->Name, "Gadget window");
    const TPoint inside = window->GetWindowRect().TopLeft() + TSize(20, 10);
    Inject::Click(inside.x, inside.y, MouseButton::Right);
    f.system.PumpUntilIdle();
    EXPECT_EQ(window->propertiesShown, 1) << "a one-item menu sends its command at once";
    delete window;
}

TEST(PvGadget, StatesNeedBitmapsAndRepaintOnlyOnChange) {
    GadgetFixture f;
    TFont font("Arial", -12);
    TScreenDC screen;
    // One bitmap for each state, 0 and 1. They stay the test's property.
    HBITMAP bitmaps[] = {BlackBitmap(screen, 16, 15), BlackBitmap(screen, 16, 15)};
    auto* window = new TReadouts(&f.desktop, TPvGadgetWindow::kNoFrame);
    window->Create();
    auto* plain = new TPvGadget(font, 1, TGadget::Recessed, 0);
    auto* stated = new TPvGadget(font, 2, TGadget::Recessed, TPvGadget::HasStateBitmaps, bitmaps);
    stated->CalcExtraSize(); // the value gadgets' constructors do this
    window->Insert(*plain);
    window->Insert(*stated);
    // Paints everything once, which empties the update region; what is found there later comes
    // from SetState.
    f.system.PumpUntilIdle();

    // Without the flag for state bitmaps the call is ignored: the state stays 0 and nothing is
    // invalidated.
    plain->SetState(1);
    EXPECT_EQ(plain->GetState(), 0u);
    EXPECT_FALSE(HasUpdate(window->GetHandle()));
    stated->SetState(0);
    EXPECT_FALSE(HasUpdate(window->GetHandle())) << "the same state again";
    stated->SetState(1);
    EXPECT_EQ(stated->GetState(), 1u);
    EXPECT_TRUE(HasUpdate(window->GetHandle()));

    // The bitmap needs its width and two sizing frames of room: 16 + 2 * 4 > 20.
    const int frame = GetSystemMetrics(SM_CXSIZEFRAME);
    // The widths 20 and 24 below are chosen for a frame of 4, so with another value the cases
    // would mean nothing and the test stops here.
    ASSERT_EQ(frame, 4);
    EXPECT_EQ(stated->GetExtraSize(), TSize(16 + 2 * frame, 15 + 2 * GetSystemMetrics(SM_CYSIZEFRAME)));
    struct Row {
        int innerWidth;
        bool drawn;
    };
    // The limit is 16 + 2 * 4 = 24: at exactly that width the bitmap is drawn, at 20 it is left
    // out altogether and not clipped.
    for (const Row& row : {Row{20, false}, Row{24, true}}) {
        SCOPED_TRACE(row.innerWidth);
        TMemoryDC canvas(screen);
        HBITMAP surface = CreateCompatibleBitmap(screen, 64, 32);
        canvas.SelectObject(surface);
        canvas.FillRect(TRect(0, 0, 64, 32), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // For an inner width of 20 this gives 20 + 4 + 4 = 28, for 24 it gives 32; both fit on the
        // surface, which is 64 wide.
        const TRect bounds(0, 0, row.innerWidth + 2 * 2 + 4, 32); // recessed border 2, margins 2 + 2
        stated->SetBounds(bounds);
        TRect inner;
        stated->GetInnerRect(inner);
        ASSERT_EQ(inner.Width(), row.innerWidth);
        stated->PaintStateBitmap(canvas);
        // The state bitmaps are black: the copy shows where it went.
        const COLORREF at = GetPixel(canvas, inner.left + frame, inner.top + (inner.Height() - 15) / 2);
        EXPECT_EQ(at == RGB(0, 0, 0), row.drawn);
        // The surface has to be out of the DC first, since a bitmap still selected cannot be
        // deleted.
        canvas.RestoreObjects();
        DeleteObject(surface);
    }
    // The window and its gadgets go before the bitmaps they draw with.
    delete window;
    for (HBITMAP bitmap : bitmaps)
        DeleteObject(bitmap);
}
