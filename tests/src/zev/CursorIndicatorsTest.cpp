// The map window's cursor indicators with the range and bearing line and the fix points: the
// range format switching by band, where the line starts, the menu's marks and greys, showing
// and hiding with the cursor, the corner placement, and a removed fixed point leaving the chart
// as it was.
#include "engine/geo/Geodesy.h"
#include "platform/display/Inject.h"
#include "src/ZevResources.h"
#include "src/framework/RubberBand.h"
#include "src/framework/ValueGadgets.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/Vessel.h"
#include "src/zev/CursorIndicators.h"
#include "src/zev/MapCursors.h"
#include "tests/src/zev/MapWindowFixture.h"
#include "tests/src/zev/PainterFrame.h"

#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace NVS;
using TIndicators = TMapWindow::TCursorIndicators;

// Drives a live map window with injected mouse input, menu commands sent to the indicators' window
// and positions published from a GPS source, then checks readouts, rubber bands, flags and screen
// pixels. The helpers that send input or publish a position pump until idle, so the checks after
// them see a settled window. Expected chart points are made by converting the same pixel back
// through the window, so they hold for the view of that moment. This factor turns degrees into
// radians, the unit DPC takes and IPC gives for bearings.
constexpr double kRad = std::numbers::pi / 180;

class CursorIndicators : public MapWindowFixture {
protected:
    // The member gps is built before this body runs, so the source exists by the time distribution
    // starts and its name is made the primary aid.
    CursorIndicators() {
        InstallZevResources();
        StartDistribution();
        EXPECT_EQ(SetPrimaryAidByName("GPS"), 0);
    }
    // The base fixture is torn down while distribution still runs. Googletest has already called
    // TearDown once after the test body, so it must bear this second call.
    ~CursorIndicators() override {
        TearDown();
        StopDistribution();
    }
    // The window at 1:50,000, not following, its first frame shown.
    TMapWindow& Window() {
        TMapWindow& window = MakeAndSettle();
        window.Mode = 0;
        return window;
    }
    TIndicators& Indicators() { return *m_window->CursorIndicators; }
    // The own vessel at the point, through the navigation server.
    void VesselAt(const GeoPoint& position) {
        // Position, course and speed are marked valid together and share one tick, so none of them
        // is older than the others.
        gps.params.valid = NP_POSITION | NP_COURSE | NP_SPEED;
        gps.params.position = position;
        gps.params.courseRad = 0;
        gps.params.speedKn = 5;
        gps.params.positionTick = gps.params.courseTick = gps.params.speedTick = GetTickCount();
        PublishSource(&gps);
        m_system.PumpUntilIdle();
    }
    // Takes client pixels, while MoveTo and ClickAt take screen positions. The tests use the same
    // numbers for both, which holds as long as the map's client area starts at the screen's
    // origin.
    GeoPoint At(int x, int y) {
        GeoPoint geo{};
        EXPECT_TRUE(m_window->ClientToGeo(POINT{x, y}, geo));
        return geo;
    }
    // SendMessage returns after the command is handled; the pump then lets the posted messages and
    // repaints that follow from it run.
    void Command(UINT id) {
        Indicators().SendMessage(WM_COMMAND, id, 0);
        m_system.PumpUntilIdle();
    }
    void MoveTo(int x, int y) {
        Inject::MouseMove(x, y);
        m_system.PumpUntilIdle();
    }
    // Apart from the last click by more than a double click's time.
    void ClickAt(int x, int y) {
        m_system.Advance(1000);
        Inject::Click(x, y);
        m_system.PumpUntilIdle();
    }
    static HCURSOR Cursor(int id) { return LoadCursor(ModuleInstance(nullptr), MAKEINTRESOURCE(id)); }
    // A missing gadget or a failed format gives "(none)", so a test fails on a readable mismatch
    // instead of a null pointer.
    static std::string Text(const TValueGadget* gadget) {
        TValueTexts texts;
        if (!gadget || !gadget->FormatTexts(texts))
            return "(none)";
        return texts.First;
    }
    // The menu state of an item of the indicators' popup menu.
    static UINT ItemState(TPopupMenu& menu, UINT id) { return menu.GetMenuState(id, MF_BYCOMMAND); }
    // Row by row, with the right and bottom edges left out: a 400 by 140 area gives 56,000 values.
    // Two readings can be compared only for the same area.
    std::vector<int> Pixels(const TRect& area) const {
        std::vector<int> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(m_system.PixelAt(x, y));
        return pixels;
    }

    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    // The chart colours the bands are drawn with.
    TPaletteScreen m_palette{kScreenWidth, kScreenHeight};
};

// Calls UpdateReadouts directly with computed points, so the ranges are exact and do not depend on
// pixel positions.
TEST_F(CursorIndicators, TheRangeFormatFollowsTheBandOfTheRangeWithHysteresis) {
    TMapWindow& window = Window();
    MoveTo(250, 100);
    Command(TIndicators::kErblCommand);
    ASSERT_NE(Indicators().RangeReadout, nullptr);
    const GeoPoint origin = At(200, 150);
    struct Step {
        double rangeNm;
        const char* shown;
    };
    // Right after switching on the last value was 0, so a short range keeps the whole-mile form.
    const Step steps[] = {
        {0.05, "RNG    0.05nm"}, {0.2, "RNG   0.200nm"}, {0.05, "RNG  0.0500nm"}, {0.5, "RNG   0.500nm"},
        {2.0, "RNG    2.00nm"},  {0.05, "RNG  0.0500nm"}, {0.09, "RNG  0.0900nm"}, {1.5, "RNG    1.50nm"},
        {0.7, "RNG   0.700nm"},
    };
    // The rows depend on their order, as each text follows from the range before it: 0.05 shows
    // two decimals straight after switching on, but four once 0.2 has been shown.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.rangeNm);
        GeoPoint point{};
        // The point lies due east of the origin, so the bearing to it stays 90 and the bearing
        // from it 270 while only the range changes. DPC returns 0 on failure.
        ASSERT_NE(DPC(origin, &point, 90 * kRad, step.rangeNm), 0);
        Indicators().UpdateReadouts(&point, &origin, 0);
        EXPECT_EQ(Text(Indicators().RangeReadout), step.shown);
        EXPECT_EQ(Text(Indicators().BearingToReadout), "BRG to  : 90.0\xB0");
        EXPECT_EQ(Text(Indicators().BearingFromReadout), "BRG from:270.0\xB0");
    }
    // Without an origin only the position follows.
    const GeoPoint far = At(10, 10);
    // The range text must still be the one of the last step, 0.7 miles, since there is nothing to
    // measure from.
    Indicators().UpdateReadouts(&far, nullptr, 0);
    EXPECT_EQ(Indicators().PositionReadout->GetPosition(), far);
    EXPECT_EQ(Text(Indicators().RangeReadout), "RNG   0.700nm");
    (void)window;
}

TEST_F(CursorIndicators, TheLineStartsAtTheVesselInViewElseAtTheCursor) {
    TMapWindow& window = Window();
    struct Case {
        const char* name;
        bool vessel;
        POINT vesselAt; // client pixels; outside the window for a vessel out of view
        bool atVessel;
    };
    // The vessel, once there, stays: the case without it goes first.
    const Case cases[] = {
        {"no vessel", false, {}, false},
        {"vessel in view", true, {200, 150}, true},
        {"vessel out of view", true, {-600, 150}, false},
    };
    // Each pass switches the line on, moves its origin with a click and switches it off again, so
    // the next case starts without a line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoPoint vessel{};
        if (c.vessel) {
            // A point outside the window, by distance from its west edge.
            if (c.vesselAt.x < 0)
                DPC(At(0, 150), &vessel, 270 * kRad, 3.0);
            else
                vessel = At(c.vesselAt.x, c.vesselAt.y);
            // Published before the command, because the origin is chosen at the moment the line is
            // switched on.
            VesselAt(vessel);
            ASSERT_NE(window.Vessel, nullptr);
        }
        MoveTo(300, 80);
        Command(TIndicators::kErblCommand);
        ASSERT_NE(window.Erbl, nullptr);
        EXPECT_EQ(window.Erbl->Origin(), c.atVessel ? vessel : At(300, 80));
        // The flag tells a line held at a chart point from one tied to the vessel, and must agree
        // with the origin just checked.
        EXPECT_EQ(Indicators().IndicatorFlags & TIndicators::kErblAtPoint, c.atVessel ? 0u : TIndicators::kErblAtPoint);
        EXPECT_TRUE(window.RubberObjects.Contains(window.Erbl));
        EXPECT_EQ(Indicators().IndicatorFlags & TIndicators::kReadouts, TIndicators::kReadouts);
        EXPECT_EQ(window.GetCursor(), Cursor(kMapRingCursor));

        // A left click moves the origin to the clicked point, and back to a vessel.
        MoveTo(120, 200);
        // ClickAt lets a second pass first, so the clicks of successive cases do not join into a
        // double click.
        ClickAt(120, 200);

        // With no vessel the origin goes from one chart point to another. A line that began at the
        // vessel goes to the clicked point, and one that began at the cursor goes to the vessel,
        // even though that is out of view.
        const bool nowAtVessel = c.vessel && !c.atVessel;
        EXPECT_EQ(window.Erbl->Origin(), nowAtVessel ? vessel : At(120, 200));
        // The free end stays under the cursor whichever way the origin went.
        EXPECT_EQ(window.Erbl->NewPoint(), At(120, 200));

        // The same command switches the line off, and must take the band, its three readouts and
        // the ring cursor with it.
        Command(TIndicators::kErblCommand);
        EXPECT_EQ(window.Erbl, nullptr);
        EXPECT_TRUE(window.RubberObjects.IsEmpty());
        EXPECT_EQ(Indicators().RangeReadout, nullptr);
        EXPECT_EQ(Indicators().BearingToReadout, nullptr);
        EXPECT_EQ(Indicators().BearingFromReadout, nullptr);
        EXPECT_EQ(window.GetCursor(), Cursor(kMapMoveCursor));
    }
}

// Has a fixed point and a line at the vessel at once, then moves the vessel twice: first with both
// tied to it, then after a click has freed the line.
TEST_F(CursorIndicators, TheLineAtTheVesselAndTheFixPointsMoveWithTheVessel) {
    TMapWindow& window = Window();
    VesselAt(At(200, 150));
    MoveTo(300, 80);
    Command(TIndicators::kFirstFixPointCommand);
    ClickAt(300, 80);
    MoveTo(100, 200);
    Command(TIndicators::kErblCommand);
    ASSERT_NE(window.Erbl, nullptr);
    // Without this the later check that the origin moved could pass for a line that was never at
    // the vessel.
    ASSERT_EQ(window.Erbl->Origin(), At(200, 150));

    const GeoPoint moved = At(220, 160);
    VesselAt(moved);
    EXPECT_EQ(window.Erbl->Origin(), moved);
    EXPECT_EQ(window.FixPoints[0]->Origin(), moved);
    EXPECT_EQ(window.FixPoints[0]->NewPoint(), At(300, 80)) << "a fixed point stays where it was fixed";
    double range = 0, course = 0;
    // Computes the expected readout independently from the vessel's new position to the unmoved
    // fixed point. The course comes back in radians, the readout holds degrees.
    IPC(moved, At(300, 80), &range, &course);
    EXPECT_FLOAT_EQ(Indicators().FixPointReadouts[0]->GetRange(), static_cast<float>(range));
    EXPECT_FLOAT_EQ(Indicators().FixPointReadouts[0]->GetBearing(), static_cast<float>(course / kRad));

    // Once the origin is a chart point it stays there.
    ClickAt(100, 200);
    // The click took the line off the vessel, so the next position may move the fix point's origin
    // but not the line's.
    ASSERT_TRUE(Indicators().IndicatorFlags & TIndicators::kErblAtPoint);
    VesselAt(At(240, 170));
    EXPECT_EQ(window.Erbl->Origin(), At(100, 200));
    EXPECT_EQ(window.FixPoints[0]->Origin(), At(240, 170));
}

// Follows fix point 2 through its states: refused without a vessel, following the cursor, then
// fixed by a click.
TEST_F(CursorIndicators, AFixPointFollowingTheCursorGreysTheOthersUntilAClickFixesIt) {
    TMapWindow& window = Window();
    Command(TIndicators::kFirstFixPointCommand);
    EXPECT_EQ(Indicators().FixPointReadouts[0], nullptr) << "no fix point without the own vessel";
    EXPECT_EQ(window.FixPoints[0], nullptr);

    const GeoPoint vessel = At(200, 150);
    VesselAt(vessel);
    ASSERT_NE(window.Vessel, nullptr);
    MoveTo(300, 80);
    // Command ids run on from the first fix point, so adding 1 gives array index 1, while the
    // label counts from one and reads "2".
    Command(TIndicators::kFirstFixPointCommand + 1);
    ASSERT_NE(Indicators().FixPointReadouts[1], nullptr);
    TRubberBand* band = window.FixPoints[1];
    ASSERT_NE(band, nullptr);
    EXPECT_STREQ(band->Label(), "2");
    EXPECT_EQ(band->Origin(), vessel);
    // A band is in RubberObjects while it follows the cursor and leaves it when fixed; FixPoints
    // holds it in both states.
    EXPECT_TRUE(window.RubberObjects.Contains(band));
    {
        // The menu is fetched anew for each state, since its marks and greys are those of the
        // moment it is built.
        std::unique_ptr<TPopupMenu> menu = Indicators().GetPopupMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(ItemState(*menu, TIndicators::kErblCommand) & MF_CHECKED);
        EXPECT_TRUE(ItemState(*menu, TIndicators::kFirstFixPointCommand + 1) & MF_CHECKED);
        EXPECT_FALSE(ItemState(*menu, TIndicators::kFirstFixPointCommand + 1) & MF_GRAYED);
        EXPECT_TRUE(ItemState(*menu, TIndicators::kFirstFixPointCommand) & MF_GRAYED);
        EXPECT_TRUE(ItemState(*menu, TIndicators::kFirstFixPointCommand + 2) & MF_GRAYED);
    }
    const GeoPoint centre = window.Painter->Centre;
    ClickAt(300, 80);
    EXPECT_EQ(window.Painter->Centre, centre) << "the click that fixes a point does not re-centre";
    // Comparing the whole mask with 0x20 shows that fix point 2 is fixed and that neither of the
    // others is.
    EXPECT_EQ(Indicators().IndicatorFlags & TIndicators::kFixPointsFixed, 0x20u);
    EXPECT_FALSE(window.RubberObjects.Contains(band));
    EXPECT_EQ(band->Options(), TRubberBand::kLine | TRubberBand::kCircle | TRubberBand::kLabel);
    EXPECT_EQ(band->NewPoint(), At(300, 80));
    double range = 0, course = 0;
    IPC(vessel, At(300, 80), &range, &course);
    EXPECT_FLOAT_EQ(Indicators().FixPointReadouts[1]->GetRange(), static_cast<float>(range));
    {
        std::unique_ptr<TPopupMenu> menu = Indicators().GetPopupMenu();
        for (UINT i = 0; i < 3; ++i)
            EXPECT_FALSE(ItemState(*menu, TIndicators::kFirstFixPointCommand + i) & MF_GRAYED) << i;
        EXPECT_TRUE(ItemState(*menu, TIndicators::kFirstFixPointCommand + 1) & MF_CHECKED);
    }
    // Fix point 1 goes above fix point 2, under the position.
    Command(TIndicators::kFirstFixPointCommand);
    const std::vector<TGadget*>& gadgets = Indicators().Gadgets();
    // The position, fix point 1 still following the cursor, and fix point 2 already fixed.
    ASSERT_EQ(gadgets.size(), 3u);
    EXPECT_EQ(gadgets[0], Indicators().PositionReadout);
    EXPECT_EQ(gadgets[1], Indicators().FixPointReadouts[0]);
    EXPECT_EQ(gadgets[2], Indicators().FixPointReadouts[1]);
}

// Checks both cases of the cursor leaving the map: with nothing fixed the window hides, with a
// fixed point it stays and sets the other readouts aside.
TEST_F(CursorIndicators, AFixedFixPointKeepsTheWindowShownWithOnlyItsReadout) {
    TMapWindow& window = Window();
    HWND indicators = Indicators().GetHandle();
    const POINT outside{600, 450}; // the screen is larger than the window
    // Showing and hiding is done by IdleAction from the cursor's place, so the test sets the
    // cursor and calls it by hand instead of waiting for an idle loop.
    auto idle = [&](POINT cursor) {
        SetCursorPos(cursor.x, cursor.y);
        Indicators().IdleAction(0);
        m_system.PumpUntilIdle();
    };
    idle(outside);
    EXPECT_FALSE(IsWindowVisible(indicators)) << "hidden while the cursor is away";
    idle({200, 100});
    EXPECT_TRUE(IsWindowVisible(indicators));

    VesselAt(At(200, 150));
    MoveTo(300, 80);
    Command(TIndicators::kErblCommand);
    Command(TIndicators::kFirstFixPointCommand);
    ClickAt(300, 80);
    ASSERT_TRUE(Indicators().IndicatorFlags & TIndicators::kFirstFixPointFixed);

    idle(outside);
    EXPECT_TRUE(IsWindowVisible(indicators));
    EXPECT_EQ(Indicators().IndicatorFlags & TIndicators::kReadouts, 0u);
    // The readouts that were on are kept in the upper bits, shifted by kSetAsideShift, so that the
    // cursor's return can restore the same set. The equality also shows that nothing else is
    // stored up there.
    EXPECT_EQ(Indicators().IndicatorFlags >> TIndicators::kSetAsideShift, TIndicators::kReadouts);
    EXPECT_EQ(Indicators().Gadgets().size(), 1u) << "only the fix point's readout";
    EXPECT_EQ(window.Erbl, nullptr);

    idle({200, 100});
    EXPECT_EQ(Indicators().IndicatorFlags & TIndicators::kReadouts, TIndicators::kReadouts);
    EXPECT_EQ(Indicators().IndicatorFlags >> TIndicators::kSetAsideShift, 0u);
    // Position, range, the two bearings and the fix point's readout.
    EXPECT_EQ(Indicators().Gadgets().size(), 5u);
    EXPECT_NE(window.Erbl, nullptr) << "the line comes back with the bearings";
}

TEST_F(CursorIndicators, TheWindowKeepsToTheBottomRightCorner) {
    TMapWindow& window = Window();
    // Adds the client size to the window's top left corner, which gives the client area's corner
    // on the screen as long as that area starts at the window's own edge.
    auto inCorner = [&] {
        const TRect map = window.GetWindowRect();
        const TRect own = Indicators().GetWindowRect();
        return own.right == map.left + window.GetClientRect().right &&
               own.bottom == map.top + window.GetClientRect().bottom;
    };
    EXPECT_TRUE(inCorner());
    const int height = Indicators().GetWindowRect().Height();
    MoveTo(100, 100);
    // More readouts make the window taller, so its top has to move up for the bottom to stay in
    // the corner.
    Command(TIndicators::kErblCommand);
    EXPECT_GT(Indicators().GetWindowRect().Height(), height) << "grown by the range and bearings";
    EXPECT_TRUE(inCorner());
    // A resize of the map alone must move the indicators too, with no command or cursor movement
    // to prompt it.
    window.SetWindowPos(nullptr, 0, 0, 360, 260, SWP_NOMOVE | SWP_NOZORDER);
    m_system.PumpUntilIdle();
    EXPECT_TRUE(inCorner());
}

TEST_F(CursorIndicators, RemovingAFixedPointErasesItsBand) {
    TMapWindow& window = Window();
    VesselAt(At(200, 150));
    MoveTo(300, 60);
    const TRect upper(0, 0, 400, 140); // the band's part of the window, clear of the indicators
    // Taken before the fix point exists, as the picture its removal has to bring back.
    const std::vector<int> before = Pixels(upper);
    Command(TIndicators::kFirstFixPointCommand);
    ClickAt(300, 60);
    ASSERT_TRUE(Indicators().IndicatorFlags & TIndicators::kFirstFixPointFixed);
    // The cursor leaves the fixed spot, so what remains there is the fixed band and not one drawn
    // at the cursor.
    MoveTo(100, 60);
    EXPECT_NE(Pixels(upper), before) << "the fixed band stays on the chart";
    // For a point that is already fixed the same command removes it.
    Command(TIndicators::kFirstFixPointCommand);
    EXPECT_EQ(window.FixPoints[0], nullptr);
    EXPECT_EQ(Indicators().FixPointReadouts[0], nullptr);
    EXPECT_EQ(Indicators().IndicatorFlags & TIndicators::kFixPointsFixed, 0u);
    // The comparison is exact, so a single pixel left from the line, circle or label fails it.
    EXPECT_EQ(Pixels(upper), before);
}

} // namespace
