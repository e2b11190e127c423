// The controls zone: the zone grows to its widest control and every control takes that width;
// the two lists stack from either end in their order; nothing is added before the zone is docked.
#include "src/framework/PVControlsZone.h"

#include "tests/src/framework/LayoutFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A control window of the given size in the zone.
TWindow* NewControl(TPVControlsZone& zone, int width, int height) {
    auto* control = new TWindow(&zone, "Control");
    control->Attr.W = width;
    control->Attr.H = height;
    control->Create();
    return control;
}

// The control's rectangle in the zone's client coordinates.
TRect InZone(const TPVControlsZone& zone, const TWindow& control) {
    RECT rect = control.GetWindowRect();
    ::MapWindowPoints(nullptr, zone.GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    return TRect(rect);
}

TPVControlsZone* DockedZone(LayoutFixture& fixture, int side, int thicknessPx) {
    auto* zone = new TPVControlsZone(fixture.layout, 0, thicknessPx);
    zone->Create();
    fixture.layout->AddZone(zone, side);
    return zone;
}

} // namespace

TEST(PVControlsZone, AWideControlWidensTheZoneForGood) {
    LayoutFixture fixture;
    TPVControlsZone* zone = DockedZone(fixture, 0, 100);
    TWindow* narrow = NewControl(*zone, 80, 20);
    TWindow* wide = NewControl(*zone, 180, 30);
    ASSERT_TRUE(zone->AddControl(narrow, 0, 10));
    EXPECT_EQ(LayoutRect(*zone).Width(), 100) << "an 80-pixel control fits";
    ASSERT_TRUE(zone->AddControl(wide, 0, 10));

    const int widened = 180 + 4 * ::GetSystemMetrics(SM_CXFIXEDFRAME);
    EXPECT_EQ(LayoutRect(*zone), TRect(1280 - widened, 0, 1280, 1024));
    EXPECT_EQ(LayoutRect(*fixture.layout->GetClientZone()).right, 1280 - widened);
    EXPECT_EQ(narrow->GetWindowRect().Width(), 180);
    EXPECT_EQ(wide->GetWindowRect().Width(), 180);

    ASSERT_TRUE(zone->RemoveControl(wide));
    fixture.layout->Rearrange();
    EXPECT_EQ(LayoutRect(*zone).Width(), widened) << "the zone never shrinks";
    EXPECT_FALSE(zone->RemoveControl(wide)) << "no longer listed";
}

TEST(PVControlsZone, ListsStackInTheirOrderFromEitherEnd) {
    struct Case {
        const char* name;
        int side;
    };
    const Case cases[] = {{"right-hand zone: down from the top, up from the bottom", 0},
                          {"bottom zone: right from the left, left from the right", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture fixture;
        const bool vertical = c.side == 0;
        TPVControlsZone* zone = DockedZone(fixture, c.side, 100);
        // Lengths along the stacking axis; the cross size is the zone's to choose.
        auto control = [&](int length) {
            return NewControl(*zone, vertical ? 60 : length, vertical ? length : 60);
        };
        TWindow* a = control(20);
        TWindow* five = control(30);
        TWindow* b = control(25);
        TWindow* fifteen = control(15);
        TWindow* keyboard = control(40);
        TWindow* above = control(35);
        zone->AddControl(a, 0, 10);
        zone->AddControl(five, 0, 5);
        zone->AddControl(b, 0, 10);
        zone->AddControl(fifteen, 0, 15);
        zone->AddControl(above, 1, 20);
        zone->AddControl(keyboard, 1, 10);

        const TRect client = zone->GetClientRect();
        const int end = vertical ? client.bottom : client.right;
        auto low = [&](TWindow* w) { return vertical ? InZone(*zone, *w).top : InZone(*zone, *w).left; };
        auto high = [&](TWindow* w) { return vertical ? InZone(*zone, *w).bottom : InZone(*zone, *w).right; };
        // First list: 5, A, B, 15 with one pixel between; second list: 10 at the far end, 20 before it.
        EXPECT_EQ(low(five), 1);
        EXPECT_EQ(low(a), high(five) + 1);
        EXPECT_EQ(low(b), high(a) + 1);
        EXPECT_EQ(low(fifteen), high(b) + 1);
        EXPECT_EQ(high(keyboard), end - 1);
        EXPECT_EQ(high(above), low(keyboard) - 1);
        // Centred across the zone.
        const TRect first = InZone(*zone, *five);
        if (vertical)
            EXPECT_EQ(first.left, client.Width() / 2 - 30);
        else
            EXPECT_EQ(first.top, client.Height() / 2 - 30);
    }
}

TEST(PVControlsZone, AZoneNotDockedTakesNoControl) {
    LayoutFixture fixture;
    auto* zone = new TPVControlsZone(fixture.layout, 0, 100);
    zone->Create();
    TWindow* control = NewControl(*zone, 60, 20);
    EXPECT_FALSE(zone->AddControl(control, 0, 10));
    fixture.layout->AddZone(zone, 0);
    EXPECT_TRUE(zone->AddControl(control, 0, 10));
    fixture.layout->RemoveZone(zone);
    EXPECT_FALSE(zone->AddControl(NewControl(*zone, 60, 20), 0, 10)) << "taken out of the layout";
    EXPECT_TRUE(zone->RemoveControl(control));
}
