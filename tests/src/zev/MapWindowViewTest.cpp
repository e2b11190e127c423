// The map window's view words: the setters' hand-off to the painter (clamps, values the painter
// holds, a value set back before its frame started), the mode rules, the centre kept within 80
// degrees of latitude, and the zoom commands.
#include "engine/map/Map.h"
#include "src/navigation/AniTarget.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapScreen.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "tests/src/zev/MapWindowFixture.h"

#include <cmath>
#include <memory>

namespace {

using MapWindowViewTest = MapWindowFixture;

// 80 degrees in normalised units, where 180 degrees are 2^31: 80 / 180 * 2147483648, rounded, is
// 954437177.
constexpr std::int32_t kLat80 = 954437177;

// Each case calls one setter on a settled window, then reads the painter's copy of the view before
// any message is pumped. The painter holds the wanted view at once, while the window keeps that of
// the frame on show.
TEST_F(MapWindowViewTest, SettersHandTheViewToThePainter) {
    struct Case {
        const char* name;
        std::function<bool(TMapWindow&)> set;
        // The setter's return value, which doesn't say whether a frame was asked for: a value the
        // painter already holds gives true without a frame, and one set back while a change is
        // pending gives false with the frame still due.
        bool result;
        // Checks the value after clamping: a scale of 500 arrives as 1000, and level 9 as 7
        // together with the native scale of level 7.
        std::function<bool(const TMapWindowCore& painter)> painterHolds;
        bool frameAsked;
    } cases[] = {
        {"a scale below 1,000", [](TMapWindow& w) { return w.SetScale(500); }, true,
         [](const TMapWindowCore& p) { return p.Scale == 1000; }, true},
        {"a scale above 40,000,000", [](TMapWindow& w) { return w.SetScale(50000000); }, true,
         [](const TMapWindowCore& p) { return p.Scale == 40000000; }, true},
        {"a level below 0", [](TMapWindow& w) { return w.SetLevel(-1); }, true,
         [this](const TMapWindowCore& p) { return p.Level == 0 && p.NativeScale == m_db.getScale(0); }, true},
        {"a level above 7", [](TMapWindow& w) { return w.SetLevel(9); }, true,
         [this](const TMapWindowCore& p) { return p.Level == 7 && p.NativeScale == m_db.getScale(7); }, true},
        {"the scale the painter holds", [](TMapWindow& w) { return w.SetScale(50000); }, true,
         [](const TMapWindowCore& p) { return p.Scale == 50000; }, false},
        {"the scale and level the painter holds",
         [](TMapWindow& w) { return w.SetScaleLevel(50000, w.Level); }, true,
         [](const TMapWindowCore& p) { return p.Scale == 50000; }, false},
        {"a scale set back before its frame started",
         [](TMapWindow& w) { return w.SetScale(20000) && w.SetScale(50000); }, false,
         [](const TMapWindowCore& p) { return p.Scale == 50000; }, true},
        {"options", [](TMapWindow& w) { return w.SetOptions(0x10022); }, true,
         [](const TMapWindowCore& p) { return p.Options == 0x10022; }, true},
        {"a centre in degrees", [](TMapWindow& w) { return w.SetCentre(-76.5, 38.8, true); }, true,
         [](const TMapWindowCore& p) {
             // An exact comparison works because the expected value goes through the same
             // conversion, longitude first and latitude second.
             return p.Centre == GeoPoint{deg2nrm(-76.5), deg2nrm(38.8)};
         },
         true},
        {"a centre in radians", [](TMapWindow& w) { return w.SetCentre(-1.335, 0.677, false); }, true,
         [](const TMapWindowCore& p) {
             return p.Centre == GeoPoint{rad2nrm(-1.335), rad2nrm(0.677)};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settling first leaves the painter without a pending frame, so a ViewChanged flag seen
        // below can come only from the setter under test.
        TMapWindow& window = MakeAndSettle();
        EXPECT_EQ(c.set(window), c.result);
        EXPECT_TRUE(c.painterHolds(*window.Painter));
        EXPECT_EQ((PainterFlags() & MapFrameFlags::ViewChanged) != 0, c.frameAsked);
        EXPECT_EQ(window.Scale, 50000) << "the window shows its frame's view until the next one";
    }
}

// Going from 50000 to 20000 and back leaves the scale as it was, but the request isn't withdrawn:
// a second frame comes, again at 50000, and carries the new contents too.
TEST_F(MapWindowViewTest, AValueSetBackStillGetsTheFrameTheFirstChangeAskedFor) {
    TMapWindow& window = MakeAndSettle();
    ASSERT_TRUE(window.SetContents(7));
    EXPECT_EQ(window.Contents, 7u) << "the window's contents change at once";
    EXPECT_TRUE(window.SetScale(20000));
    EXPECT_FALSE(window.SetScale(50000));
    // Index 0 means the frame after the settled one was adopted. If setting the scale back
    // cancelled the request, this wait would fail.
    ASSERT_TRUE(PumpUntil([&] { return window.FrontIndex == 0; }));
    EXPECT_EQ(window.Map->scale(), 50000);
    EXPECT_EQ(window.Contents, 7u);
}

// The windows here are never created, so the rules are tested on the mode word alone, without
// painter or frames. For example, setting 0x08 on 0 gives 0x0A because vessel centred (0x08)
// brings relative motion (0x02) with it, whereas 0x04 alone is refused and leaves 0.
TEST_F(MapWindowViewTest, ModeRules) {
    enum Op { Set, Clear, Toggle };
    const struct Case {
        const char* name;
        // Written straight into Mode, past the setters, so a case can start from any combination
        // of bits.
        std::uint32_t before;
        Op op;
        std::uint32_t bits;
        // The whole word is compared, so a bit changed by mistake also fails. Toggling 0x06 off
        // clears relative motion, and course up goes with it; course up can't then be switched on
        // again, since it needs relative motion, and the result is 0.
        std::uint32_t after;
    } cases[] = {
        {"vessel centred brings relative motion", 0, Set, 0x08, 0x0A},
        {"course up needs relative motion", 0, Set, 0x04, 0},
        {"course up with relative motion", 0x02, Set, 0x04, 0x06},
        {"best scale without course up in true motion", 0, Set, 0x14, 0x10},
        {"best scale wins over auto scale in one request", 0, Set, 0x30, 0x10},
        {"auto scale later clears best scale", 0x10, Set, 0x20, 0x20},
        {"best scale later clears auto scale", 0x20, Set, 0x10, 0x10},
        {"true motion clears course up and vessel centred", 0x0E, Clear, 0x02, 0},
        {"a bit not set stays clear", 0x01, Clear, 0x10, 0x01},
        {"toggling both on: relative motion first", 0, Toggle, 0x06, 0x06},
        {"toggling both off: course up cannot come back", 0x06, Toggle, 0x06, 0},
        {"toggle leaves other bits", 0x211, Toggle, 0x01, 0x210},
    };
    for (const Case& c : cases) {
        const GeoPoint centre{0, 0};
        TMapWindow window(nullptr, 50000ul, &centre, &m_db);
        window.Mode = c.before;
        if (c.op == Set)
            window.SetModeBits(c.bits);
        else if (c.op == Clear)
            window.ClearModeBits(c.bits);
        else
            window.ToggleModeBits(c.bits);
        EXPECT_EQ(window.Mode, c.after) << c.name;
    }
}

// With an own-vessel sprite, course up turns the painter's view to the vessel's course over
// ground without the grid, and north up brings the grid back even when it was off before.
TEST_F(MapWindowViewTest, CourseUpTurnsTheViewAndNorthUpBringsTheGridBack) {
    TMapWindow& window = MakeAndSettle();
    window.Vessel = new TVessel(window, window, &window);
    // Half a radian is exact in binary, so the same value can be looked for in the painter's
    // rotation.
    window.Vessel->course.value = 0.5f;
    window.Vessel->flags |= OV_COURSE; // course up turns by the course over ground
    // Drops the grid bit 0x02 from the initial 0x22, so that its return below is the work of north
    // up and not the restoring of an earlier choice.
    window.SetOptions(0x20);
    window.SetModeBits(MapMode::RelativeMotion | MapMode::CourseUp);
    EXPECT_EQ(window.Mode & 0x06u, 0x06u);
    EXPECT_FLOAT_EQ(window.Painter->Rotation, 0.5f);
    EXPECT_EQ(window.Painter->Options, 0x20u);
    EXPECT_NE(PainterFlags() & MapFrameFlags::ViewChanged, 0u);
    // Only relative motion is cleared, yet course up falls with it, and that is what turns the
    // view back to north.
    window.ClearModeBits(MapMode::RelativeMotion);
    EXPECT_EQ(window.Mode & 0x0Eu, 0u);
    EXPECT_FLOAT_EQ(window.Painter->Rotation, 0.0f);
    EXPECT_EQ(window.Painter->Options, 0x22u);
    // No message was pumped between the two mode changes, so the frame adopted here is already the
    // north-up one, and the window's own options get the grid with it.
    ASSERT_TRUE(PumpUntil([&] { return window.FrontIndex == 0; }));
    EXPECT_EQ(window.Options, 0x22u);

    window.SetModeBits(MapMode::Circles);
    // The circles go into the vessel's new geometry, and the sprite is marked as changed.
    EXPECT_EQ(window.Vessel->NewGeometry().arpaCircles, 1u);
    EXPECT_TRUE(window.Vessel->IsChanged());
    window.ClearModeBits(MapMode::Circles);
    EXPECT_EQ(window.Vessel->NewGeometry().arpaCircles, 0u);
}

// A fix lost in course up takes the vessel sprite with it; choosing north up then must still
// turn the chart back and bring the grid back (it stayed turned, without a grid).
TEST_F(MapWindowViewTest, NorthUpAfterTheFixWasLostTurnsTheChartBackWithItsGrid) {
    TMapWindow& window = MakeAndSettle();
    window.Vessel = new TVessel(window, window, &window);
    window.Vessel->course.value = 0.5f;
    window.Vessel->flags |= OV_COURSE;
    window.SetOptions(0x22);
    window.SetModeBits(MapMode::RelativeMotion | MapMode::CourseUp);
    // Waits until the window itself is turned, not just the painter, so the fix is lost with a
    // course-up frame on show and its grid gone.
    ASSERT_TRUE(PumpUntil([&] { return window.Rotation == 0.5f; }));
    ASSERT_EQ(window.Options & MapOptions::Grid, 0u);

    // SendMessage returns after the window has handled the message, so the vessel can be checked
    // at once, without pumping.
    window.SendMessage(TMapWindow::NavigationServerMessage(), 1, OV_STATE_STALE | OV_POSITION);
    ASSERT_EQ(window.Vessel, nullptr);
    // No vessel is left to give a course, so the painter's rotation must go back to 0 without one.
    window.ClearModeBits(MapMode::CourseUp);
    EXPECT_EQ(window.Mode & MapMode::CourseUp, 0u);
    EXPECT_FLOAT_EQ(window.Painter->Rotation, 0.0f);
    // Rotation and grid reach the window with the same adopted frame, so they are awaited
    // together.
    EXPECT_TRUE(PumpUntil([&] { return window.Rotation == 0.0f && (window.Options & MapOptions::Grid) != 0; }));
}

TEST_F(MapWindowViewTest, ShowingTargetsPutsEachTargetAndThenItsTrackOnTheStack) {
    TMapWindow& window = MakeAndSettle();
    TTarget live{};
    // The same record is used for both targets with just the id changed, 7 and then 8, and the
    // list keeps the order of appending.
    for (DWORD id : {7u, 8u}) {
        live.params.id = id;
        window.Targets.Append(new TAniTarget(window, window, live));
    }
    // Clearing the bit first makes the later set a real change, and the empty stack shows that
    // whatever is found on it afterwards was put there by that set.
    window.ClearModeBits(MapMode::TargetsShown);
    EXPECT_TRUE(window.SpriteStack->isEmpty());
    window.SetModeBits(MapMode::TargetsShown);
    std::vector<TSprite*> stacked;
    for (TSprite* s = window.SpriteStack->head(); s; s = TSpriteStack::next(s))
        stacked.push_back(s);
    TAniTarget* first = window.Targets.Head()->item;
    TAniTarget* second = window.Targets.Tail()->item;
    // The stack's order from its head is checked as well as its contents: each target directly
    // before its own track, in the order of the target list.
    EXPECT_EQ(stacked, (std::vector<TSprite*>{first, &first->Track(), second, &second->Track()}));
    // The window releases its target sprites when it closes (LeakSanitizer watches).
}

// The northern and southern edges of the view the window's painter is to draw.
GeoRect PendingExtent(TMapWindow& window) {
    const TMapScreen screen = MapScreen();
    const TRect client = window.GetClientRect();
    // Built from the painter's scale and centre, because the window still holds those of its last
    // frame. The sizes are halved since they are measured from the centre to the edges.
    const std::unique_ptr<Geo::TMap> map(
        Geo::newMap(TMapWindow::Projection(), std::lround(window.Painter->Scale), window.Painter->Centre,
                    screen.WidthMm(client.Width()) / 2, screen.HeightMm(client.Height()) / 2,
                    screen.pixelsPerMetre.x, screen.pixelsPerMetre.y, nullptr));
    // Without a map the extent is all zeros. A northern edge of 0 passes the upper limit but not
    // the lower one, so the test fails rather than passing by accident.
    return map ? map->extent() : GeoRect{};
}

TEST_F(MapWindowViewTest, TheViewStaysWithinEightyDegreesOfLatitude) {
    TMapWindow& window = MakeAndSettle(10000000, 0.0, 60.0);
    // One hundredth of a degree, about 119,305 units. The edge may stop that far short of 80
    // degrees but may not pass it.
    const std::int32_t tolerance = deg2nrm(0.01);
    // Latitudes up to the pole itself are given; each time the centre must be moved back until the
    // view's edge lies at 80 degrees, first in the north and then, with the sign turned, in the
    // south.
    for (double lat : {89.0, 89.9, 90.0}) {
        SCOPED_TRACE(lat);
        window.SetCentre(10.0, lat, true);
        const GeoRect north = PendingExtent(window);
        EXPECT_LE(north.max.lat, kLat80);
        EXPECT_GE(north.max.lat, kLat80 - tolerance);
        window.SetCentre(10.0, -lat, true);
        const GeoRect south = PendingExtent(window);
        EXPECT_GE(south.min.lat, -kLat80);
        EXPECT_LE(south.min.lat, -kLat80 + tolerance);
    }
    // A view that fits moves nowhere.
    window.SetCentre(10.0, 50.0, true);
    // Compared exactly: a centre that needs no correction must come through unchanged, not merely
    // close.
    EXPECT_EQ(window.Painter->Centre.lat, deg2nrm(50.0));
}

TEST_F(MapWindowViewTest, AViewTallerThanOneHundredSixtyDegreesIsCentredOnTheEquator) {
    // 3,200 pixels at 96 dots per inch and 1:40,000,000: about 34,000 km of chart.
    TMapWindow& window = Make(40000000, 0.0, 0.0, 400, 3200);
    window.Create();
    // Makes sure the window really got its full height; a shorter one might fit between the limits
    // and never reach this rule.
    ASSERT_EQ(window.GetClientRect().Height(), 3200);
    window.SetCentre(20.0, 60.0, true);
    // With both edges beyond 80 degrees no shift can help, so the latitude of 60 becomes 0, while
    // the longitude of 20 is kept.
    EXPECT_EQ(window.Painter->Centre, (GeoPoint{deg2nrm(20.0), 0}));
}

// Two zooms in before any frame must add up: 50000 to 25000 to 12500. Counted from the window's
// scale, still 50000, the second would give 25000 again.
TEST_F(MapWindowViewTest, ZoomCommandsGoFromThePaintersScale) {
    TMapWindow& window = MakeAndSettle(50000);
    SendMessage(window.GetHandle(), WM_COMMAND, TMapWindow::kZoomInCommand, 0);
    SendMessage(window.GetHandle(), WM_COMMAND, TMapWindow::kZoomInCommand, 0);
    EXPECT_EQ(window.Painter->Scale, 12500);
    EXPECT_EQ(window.Scale, 50000);
    // Zooming out doubles the painter's 12500 to 25000, again without waiting for a frame.
    SendMessage(window.GetHandle(), WM_COMMAND, TMapWindow::kZoomOutCommand, 0);
    EXPECT_EQ(window.Painter->Scale, 25000);
    ASSERT_TRUE(PumpUntil([&] { return window.Scale == 25000; }));
}

} // namespace
