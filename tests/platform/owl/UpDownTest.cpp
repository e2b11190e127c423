/*
 * Checks that an up-down control and a slider keep their positions within their ranges. Both tests
 * build the controls as children of a plain window, create that window and then read the values
 * back from the controls. The up-down gets its range, position and buddy through its constructor,
 * the slider through calls after creation.
 */
#include "platform/owl/Edit.h"
#include "platform/owl/Slider.h"
#include "platform/owl/UpDown.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

TEST(FrameworkUpDown, TakesItsRangePositionAndBuddyWhenSetUp) {
    TestWindowSystem system;
    TWindow parent(nullptr, "parent");
    parent.Attr.X = parent.Attr.Y = 0;
    parent.Attr.W = parent.Attr.H = 300;
    auto* buddy = new TEdit(&parent, 20, "", 20, 0, 60, 20);
    auto* spin = new TUpDown(&parent, 21, 0, 0, 16, 20, buddy, 5, 60, 12);
    parent.Create();
    int lower = 0;
    int upper = 0;
    spin->GetRange(lower, upper);
    EXPECT_EQ(lower, 5);
    EXPECT_EQ(upper, 60);
    EXPECT_EQ(spin->GetPos(), 12);
    EXPECT_EQ(spin->GetBuddy(), buddy->GetHandle());
    // The position also appears as text in the buddy edit, which was created empty.
    EXPECT_EQ(buddy->GetText(), "12");
    spin->SetPos(99); // clamped to the range
    EXPECT_EQ(spin->GetPos(), 60);
}

TEST(FrameworkSlider, KeepsItsPositionInsideItsRange) {
    TestWindowSystem system;
    TWindow parent(nullptr, "parent");
    parent.Attr.X = parent.Attr.Y = 0;
    parent.Attr.W = parent.Attr.H = 300;
    auto* slider = new TSlider(&parent, 111, 0, 0, 200, 30);
    parent.Create();
    // The route dialogs' detail slider: five positions, a tick at each, the middle one first.
    slider->SetRange(0, 4);
    // A tick at every step from 0 to 4 makes the five counted below.
    slider->SetRuler(1);
    slider->SetPosition(2);
    // Start values outside the range, so a call that left them untouched would be noticed.
    int min = -1;
    int max = -1;
    slider->GetRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 4);
    EXPECT_EQ(slider->GetPosition(), 2);
    EXPECT_EQ(slider->SendMessage(TBM_GETNUMTICS), 5);
    // Past the upper end, so the slider stops at 4.
    slider->SetPosition(7);
    EXPECT_EQ(slider->GetPosition(), 4);
}
