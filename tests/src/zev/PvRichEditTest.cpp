// The object information view: made over the panel's area with the object's description, on
// the 3D-face colour, read-only, and a click on the text acts as a click on the panel.
#include "src/zev/PvRichEdit.h"

#include "tests/src/zev/FakeInfoObject.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Filled by the panel's handlers and read by the test, in order of arrival; the test clears it
// before it makes the panel.
std::vector<UINT> g_clicks;

// Stands in for the real panel and records which button messages reach it.
class TClickPanel : public TWindow {
public:
    using TWindow::TWindow;
    void EvLButtonDown(UINT, const TPoint&) { g_clicks.push_back(WM_LBUTTONDOWN); }
    void EvRButtonDown(UINT, const TPoint&) { g_clicks.push_back(WM_RBUTTONDOWN); }
    DECLARE_RESPONSE_TABLE(TClickPanel);
};
// Without these entries the handlers would not be called and the list would stay empty.
DEFINE_RESPONSE_TABLE1(TClickPanel, TWindow)
EV_WM_LBUTTONDOWN, EV_WM_RBUTTONDOWN, END_RESPONSE_TABLE;

TEST(PvRichEdit, ViewShowsTheDescriptionAndHandsClicksToThePanel) {
    TestWindowSystem system(400, 200);
    g_clicks.clear();
    TClickPanel panel(nullptr, "panel");
    panel.Attr.Style = WS_POPUP | WS_VISIBLE;
    panel.Attr.W = 400;
    panel.Attr.H = 200;
    panel.Create();
    FakeInfoObject wreck(176, "Wreck");
    wreck.Attr(1, "Depth", "4.5");
    // The rectangle gives edges, not sizes: 394 - 6 = 388 wide and 194 - 6 = 188 high, as checked
    // below.
    TPvRichEdit* view = CreateObjectInfoView(wreck, &panel, TRect(6, 6, 394, 194));
    ASSERT_NE(view, nullptr);
    RECT rect;
    GetWindowRect(view->GetHandle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 388);
    EXPECT_EQ(rect.bottom - rect.top, 188);
    EXPECT_TRUE(GetWindowLongA(view->GetHandle(), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(view->GetText(), "Wreck : \r\nDepth : 4.5");

    // Sent to the view's own window, so an entry in the list can only come from the view passing
    // the click on.
    SendMessageA(view->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    SendMessageA(view->GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 10));
    // Pumped before the check so that clicks handed on by posting are counted too.
    system.PumpUntilIdle();
    EXPECT_EQ(g_clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN}));
}

}  // namespace
