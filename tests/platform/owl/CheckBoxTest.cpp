/*
 * Drives check boxes and radio buttons by direct calls and by injected clicks, and checks both
 * their state and what their parent hears. The controls are constructed on a parent that has no
 * window yet, so their styles can still be changed before Create makes the windows. After a click
 * the messages must be pumped before the state is read; the parent's response table then has
 * logged the click in g_clicks.
 */
#include "platform/owl/CheckBox.h"
#include "platform/owl/GroupBox.h"
#include "platform/owl/RadioButton.h"
#include "platform/display/Inject.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT> g_clicks;

class TBoxes : public TWindow {
public:
    using TWindow::TWindow;
    void OnBox() { g_clicks.push_back(1); }
    void OnThree() { g_clicks.push_back(3); }
    DECLARE_RESPONSE_TABLE(TBoxes);
};
DEFINE_RESPONSE_TABLE1(TBoxes, TWindow)
EV_BN_CLICKED(1, OnBox),
EV_BN_CLICKED(3, OnThree),
END_RESPONSE_TABLE;

} // namespace

TEST(FrameworkCheckBox, ChecksTogglesAndTellsItsParentOfClicks) {
    TestWindowSystem system;
    g_clicks.clear();
    TBoxes parent(nullptr, "boxes");
    parent.Attr.X = parent.Attr.Y = 0;
    parent.Attr.W = parent.Attr.H = 300;
    auto* group = new TGroupBox(&parent, 9, "Antigrounding alarm", 200, 0, 90, 120);
    auto* box = new TCheckBox(&parent, 1, "Task switched on", 10, 20, 150, 20, group);
    auto* first = new TRadioButton(&parent, 2, "Rh.line", 10, 50, 150, 20, group);
    auto* second = new TRadioButton(&parent, 3, "Gr.circle", 10, 80, 150, 20, group);
    // With WS_GROUP set, this button would begin a group of its own, and a click on it would leave
    // the first one checked.
    second->Attr.Style &= ~static_cast<DWORD>(WS_GROUP); // one group with the first radio
    auto* three = new TCheckBox(&parent, 4, "Three", 10, 110, 150, 20);
    // The button type is a number in the low bits, not a set of flags, so the old one must be
    // masked out: BS_AUTOCHECKBOX (3) combined with BS_AUTO3STATE (6) would give 7, a group box.
    three->Attr.Style = (three->Attr.Style & ~BS_TYPEMASK) | BS_AUTO3STATE;
    parent.Create();
    EXPECT_EQ(box->GetGroup(), group);

    EXPECT_EQ(box->GetCheck(), static_cast<UINT>(TCheckBox::BF_UNCHECKED));
    box->Check();
    EXPECT_EQ(box->GetCheck(), static_cast<UINT>(TCheckBox::BF_CHECKED));
    box->Toggle();
    EXPECT_EQ(box->GetCheck(), static_cast<UINT>(TCheckBox::BF_UNCHECKED));
    for (UINT expected : {1u, 2u, 0u}) { // a three-state box goes round its three states
        three->Toggle();
        EXPECT_EQ(three->GetCheck(), expected);
    }

    // A click ticks the box itself and reaches the parent's table.
    TRect rect = box->GetWindowRect();
    Inject::Click(rect.left + 5, rect.top + rect.Height() / 2);
    system.PumpUntilIdle();
    EXPECT_EQ(box->GetCheck(), static_cast<UINT>(TCheckBox::BF_CHECKED));
    first->Check();
    rect = second->GetWindowRect();
    Inject::Click(rect.left + 5, rect.top + rect.Height() / 2);
    system.PumpUntilIdle();
    EXPECT_EQ(second->GetCheck(), static_cast<UINT>(TCheckBox::BF_CHECKED));
    EXPECT_EQ(first->GetCheck(), static_cast<UINT>(TCheckBox::BF_UNCHECKED));
    // Just the two injected clicks are logged; the calls of Check and Toggle on the box told the
    // parent nothing.
    EXPECT_EQ(g_clicks, (std::vector<UINT>{1, 3}));
}
