// The own-vessel sprite on a map window: its geometry from speed, course, heading and view
// rotation; the outline or the symbol by scale; the heading line and radar sectors only from a
// good heading; range rings; track sampling; XOR drawing that leaves the frame as it was; the
// properties dialog.
#include "src/navigation/Vessel.h"

#include "engine/geo/Geodesy.h"
#include "platform/owl/CheckBox.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/DC.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/VesselShape.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/VesselPropertiesDlg.h"
#include "tests/src/navigation/NaviSpriteFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The four items a usable fix needs, with none of the lost bits set.
constexpr DWORD kGoodFix = OV_POSITION | OV_COURSE | OV_SPEED | OV_HEADING;

struct VesselTest : NaviSpriteFixture, ::testing::Test {
    // The vessel's live copy as the master would give it (no master runs here, so
    // UpdateFromOwnVessel keeps what is set).
    void Set(TVessel& vessel, float sogKn, float cogRad, float headingRad, DWORD flags = kGoodFix,
             GeoPoint at = kMapCentre) {
        // The shift binds tighter than the or: each item missing from the flags gets its lost bit.
        // For kGoodFix without OV_SPEED the speed is thus both not valid and lost.
        vessel.flags = flags | (~flags & OV_ITEMS) << OV_LOST_SHIFT;
        vessel.position.value = at;
        vessel.speed.value = sogKn;
        vessel.course.value = cogRad;
        vessel.heading.value = headingRad;
    }
    // Draws the vessel alone, returns whether the screen differs near the device point.
    TVessel& NewVessel() {
        // Each vessel is allocated on its own, so references handed out earlier stay good when the
        // vector grows.
        vessels.push_back(std::make_unique<TVessel>(window, owner, &window));
        return *vessels.back();
    }
    std::vector<std::unique_ptr<TVessel>> vessels;
};

TEST_F(VesselTest, GeometryFollowsSpeedHeadingAndRotation) {
    struct Case {
        const char* name;
        float sog, cog, heading;
        DWORD flags;
        float viewRotation;
        DWORD speedClass;
        POINT arrowTip;  // p13
        POINT courseEnd; // p17
        DWORD headingLine;
        POINT headingEnd; // p16, when drawn
    };
    // Points are in pixels from the map centre, x to the right and y upward. The speeds pin the
    // class limits: 6.0 kn is still class 1, 7 and 13.0 kn are class 2, 13.1 kn is class 3, and
    // each class moves the arrow tip out by 30 px (32, 62, 92). The view rotation is subtracted
    // from both angles: in the last case course 90 - 90 = 0 points up and heading 180 - 90 = 90
    // points right.
    const Case cases[] = {
        {"6.0 kn is the slow class", 6.0f, 0, 0, kGoodFix, 0, 1, {0, 32}, {0, 103}, 0, {}},
        {"13.0 kn is the middle class", 13.0f, 0, 0, kGoodFix, 0, 2, {0, 62}, {0, 103}, 0, {}},
        {"above 13 kn the fast class", 13.1f, 0, 0, kGoodFix, 0, 3, {0, 92}, {0, 103}, 0, {}},
        {"a lost speed (-1) is slow", -1.0f, 0, 0, kGoodFix & ~OV_SPEED, 0, 1, {0, 32}, {0, 103}, 0, {}},
        {"heading 0.04 rad off the course: no line", 7, 0, 0.04f, kGoodFix, 0, 2, {0, 62}, {0, 103}, 0, {}},
        {"heading 0.06 rad off the course: a line",
         7,
         0,
         0.06f,
         kGoodFix,
         0,
         2,
         {0, 62},
         {0, 103},
         1,
         {3, 58}},
        {"a valid but lost heading: no line",
         7,
         0,
         1.0f,
         kGoodFix | OV_HEADING << OV_LOST_SHIFT,
         0,
         2,
         {0, 62},
         {0, 103},
         0,
         {}},
        {"course east turns the symbol clockwise",
         0,
         float(kPi / 2),
         float(kPi / 2),
         kGoodFix,
         0,
         1,
         {32, 0},
         {103, 0},
         0,
         {}},
        {"course east in a view turned east points up",
         0,
         float(kPi / 2),
         float(kPi),
         kGoodFix,
         float(kPi / 2),
         1,
         {0, 32},
         {0, 103},
         1,
         {58, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMap(10000, c.viewRotation);
        TVessel& vessel = NewVessel();
        Set(vessel, c.sog, c.cog, c.heading, c.flags);
        vessel.UpdateFromOwnVessel();
        const TVesselGeometry& g = vessel.NewGeometry();
        EXPECT_EQ(g.centre.x, 0);
        EXPECT_EQ(g.centre.y, 0);
        EXPECT_EQ(g.speedClass, c.speedClass);
        // The point numbers in the table count from 1, the array from 0, so p13 is p[12].
        EXPECT_EQ(g.p[12].x, c.arrowTip.x);
        EXPECT_EQ(g.p[12].y, c.arrowTip.y);
        EXPECT_EQ(g.p[16].x, c.courseEnd.x);
        EXPECT_EQ(g.p[16].y, c.courseEnd.y);
        // The line appears when heading and course differ by more than a limit between 0.04 and
        // 0.06 rad. It is 58 px long: at 0.06 rad its end lies at 58 * sin 0.06 = 3.5 and 58 * cos
        // 0.06 = 57.9, stored as 3 and 58.
        EXPECT_EQ(g.headingLine, c.headingLine);
        if (c.headingLine) {
            EXPECT_EQ(g.p[15].x, c.headingEnd.x);
            EXPECT_EQ(g.p[15].y, c.headingEnd.y);
        }
        // This vessel has never been drawn, so its new geometry must count as a change.
        EXPECT_TRUE(vessel.IsChanged());
    }
}

// The outline at scales where the starboard extent is more than two pixels at 1:1 x 5000, the
// symbol (whose outer circle passes 12 px west of the centre) otherwise and always beyond
// 1:500,000; a vessel without a good heading turns its outline by the course.
TEST_F(VesselTest, OutlineOrSymbolByScaleAndTheOutlineTurnsByAGoodHeadingElseTheCourse) {
    const auto shapeFile = std::filesystem::temp_directory_path() / "vessel-test-shape.ini";
    struct Case {
        const char* name;
        long scale;
        float starboardM;
        bool symbol;
    };
    // The pixel figures are metres * 5000 / scale: 7 * 5000 / 10000 = 3.5 gives the outline, 7 *
    // 5000 / 12000 = 2.9 the symbol, which fits a whole part that must exceed 2. The wide vessel
    // would pass with 15.8, so only the limit on the scale makes it a symbol.
    const Case cases[] = {
        {"7 m at 1:10,000 (3.5 px)", 10000, 7, false},
        {"7 m at 1:12,000 (2.9 px)", 12000, 7, true},
        {"a wide vessel beyond 1:500,000", 600000, 1900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(shapeFile) << "[SHAPE]\nStarboard=" << c.starboardM << "\nPort=" << c.starboardM
                                 << "\n";
        InitVesselShape(shapeFile.c_str());
        SetMap(c.scale, 0);
        TVessel& vessel = NewVessel();
        Set(vessel, 3, float(kPi / 2), 0);
        vessel.UpdateFromOwnVessel();
        stack->Add(&vessel);
        // The outline points north here and is only a few pixels wide, and the course runs east,
        // so nothing but the symbol's circle can touch a point 12 px to the west.
        EXPECT_EQ(ChangedNear(ScreenOf({-12, 0})), c.symbol);
        stack->Remove(&vessel);
        EXPECT_EQ(ChangedCount(), 0);
    }
    // The shape is shared by all vessels. A file that does not exist brings back the default one,
    // whose stern the next part measures.
    InitVesselShape("no-such-file.ini");
    std::filesystem::remove(shapeFile);

    // At 1:5,000 the stern (25 m) lies 19 px behind the reference point.
    SetMap(5000, 0);
    // The second value has the heading valid and lost at once, which must count as not good.
    for (DWORD headingFlags : {OV_HEADING, OV_HEADING | OV_HEADING << OV_LOST_SHIFT}) {
        const bool headingGood = !(headingFlags >> OV_LOST_SHIFT);
        SCOPED_TRACE(headingGood ? "good heading north" : "lost heading: by the course east");
        TVessel& vessel = NewVessel();
        Set(vessel, 3, float(kPi / 2), 0, (kGoodFix & ~OV_HEADING) | headingFlags);
        vessel.UpdateFromOwnVessel();
        stack->Add(&vessel);
        // Heading north and course east put the stern on different sides, so the two points tell
        // which angle turned the outline.
        EXPECT_EQ(ChangedNear(ScreenOf({0, -19})), headingGood);  // stern south
        EXPECT_EQ(ChangedNear(ScreenOf({-19, 0})), !headingGood); // stern west
        stack->Remove(&vessel);
    }
}

// Radar sectors hang on the heading; a stale heading draws neither them nor the heading line.
TEST_F(VesselTest, SectorsOnlyFromAGoodHeading) {
    for (bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "heading lost" : "heading good");
        TVessel& vessel = NewVessel();
        // The course points south, so the course line stays away from both points tested, which
        // lie inside the 70 px range on the edges of a sector from north to east.
        Set(vessel, 3, float(kPi), 0.0f, kGoodFix | (lost ? OV_HEADING << OV_LOST_SHIFT : 0));
        vessel.radarFlags = NVS::RP_RANGE | NVS::RP_SECTOR0;
        vessel.range.value = 0.1f; // 70 px at 1:10,000
        vessel.sectors[0] = {0.0f, float(kPi / 2)};
        vessel.SetArpaCircles(true);
        vessel.UpdateFromOwnVessel();
        stack->Add(&vessel);
        EXPECT_EQ(ChangedNear(ScreenOf({40, 0})), !lost) << "the sector's east edge";
        EXPECT_EQ(ChangedNear(ScreenOf({0, 40})), !lost) << "its north edge";
        stack->Remove(&vessel);
        EXPECT_EQ(ChangedCount(), 0);
    }
}

TEST_F(VesselTest, ARingIsDrawnWholeOrNotAtAll) {
    struct Case {
        const char* name;
        float radiusNm;
        bool drawn;
    };
    const Case cases[] = {
        {"inside the window", 0.05f, true},
        {"beyond the outer rectangle on every side", 2.0f, false},
        {"too small to leave the centre", 0.0001f, false},
    };
    TVessel& vessel = NewVessel();
    Set(vessel, 3, 0, 0);
    vessel.UpdateFromOwnVessel();
    vessel.Update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = stack->GetDC();
        {
            TDC wrapped(dc);
            // Inverting the pixels makes drawing its own undoing: the same ring drawn a second
            // time restores the frame.
            SetROP2(dc, R2_NOT);
            vessel.DrawRangeRing(wrapped, c.radiusNm, 12, true);
        }
        EXPECT_EQ(ChangedCount() > 0, c.drawn);
        {
            TDC wrapped(dc);
            // The drawing mode belongs to the device context and not to the wrapper, so the
            // inversion set above still applies.
            vessel.DrawRangeRing(wrapped, c.radiusNm, 12, true);
        }
        EXPECT_EQ(ChangedCount(), 0);
    }
    // A ring of which only the far side leaves the outer rectangle: off centre, nothing drawn.
    Set(vessel, 3, 0, 0, kGoodFix, Offset(0.25, 0));
    vessel.UpdateFromOwnVessel();
    vessel.Update();
    HDC dc = stack->GetDC();
    TDC wrapped(dc);
    SetROP2(dc, R2_NOT);
    // With 70 px for 0.1 nm the centre is 175 px off and the radius is 210 px. The far side lies
    // 385 px out, the near side only 35 px beyond the map centre, and still no part may be drawn.
    vessel.DrawRangeRing(wrapped, 0.3f, 4, false);
    EXPECT_EQ(ChangedCount(), 0);
}

// Random records and view rotations: every image the vessel draws, it takes off again exactly.
TEST_F(VesselTest, DrawnTwiceOverTheFrameEveryPixelIsAsItWas) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(27);
    std::uniform_real_distribution<float> angle(-7.0f, 7.0f), speed(-1.0f, 30.0f), offsetNm(-0.15f, 0.15f);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Every third round uses a scale at which only the symbol is drawn, the others run from
        // 1:5,000 to 1:12,500.
        SetMap(round % 3 == 0 ? 600000 : 5000 + 2500 * (round % 4), angle(random));
        TVessel& vessel = NewVessel();
        // All four items stay valid while random lost bits are laid over them, so good and stale
        // data occur in many mixtures.
        Set(vessel, speed(random), angle(random), angle(random),
            kGoodFix | (random() & 0x7F) << OV_LOST_SHIFT, Offset(offsetNm(random), offsetNm(random)));
        vessel.radarFlags = random() & 0x7F;
        vessel.range.value = std::fabs(offsetNm(random));
        vessel.ring2.value = std::fabs(offsetNm(random));
        vessel.ring3.value = std::fabs(offsetNm(random));
        for (auto& sector : vessel.sectors)
            sector = {angle(random), angle(random)};
        vessel.secondaryId.code = random() & 1;
        vessel.secondary.valid = NVS::NP_POSITION;
        vessel.secondary.position = Offset(offsetNm(random), offsetNm(random));
        vessel.SetArpaCircles(random() & 1);
        vessel.UpdateFromOwnVessel();
        stack->Add(&vessel);
        // Moved once while on the screen, then taken off.
        Set(vessel, speed(random), angle(random), angle(random), kGoodFix, Offset(offsetNm(random), 0));
        vessel.UpdateFromOwnVessel();
        // The move has to take off the old image and draw the new one. Remove then erases with the
        // new geometry, so an error in either step leaves pixels behind.
        stack->UpdateSprite(&vessel);
        stack->Remove(&vessel);
        // Fatal, since leftover pixels would make all later rounds fail too.
        ASSERT_EQ(ChangedCount(), 0);
    }
}

TEST_F(VesselTest, RedrawOnlyWhenTheImageWouldChange) {
    TVessel& vessel = NewVessel();
    Set(vessel, 3, 0, 0);
    vessel.UpdateFromOwnVessel();
    stack->Add(&vessel);
    // The screen with the vessel on it is the reference for both updates below, not the empty map.
    const std::vector<std::uint8_t> drawn = ScreenPixels();

    vessel.UpdateFromOwnVessel(); // the same data
    stack->UpdateSprite(&vessel);
    EXPECT_FALSE(vessel.IsChanged());
    EXPECT_EQ(ScreenPixels(), drawn);

    // A secondary aid that appears moves nothing of the geometry but must reach the screen.
    vessel.secondaryId.code = NVS::TalkerCode("GP");
    vessel.secondary.valid = NVS::NP_POSITION;
    vessel.secondary.position = Offset(0.05, 0.05);
    vessel.UpdateFromOwnVessel();
    stack->UpdateSprite(&vessel);
    EXPECT_NE(ScreenPixels(), drawn);
    stack->Remove(&vessel);
    EXPECT_EQ(ChangedCount(), 0);
}

TEST_F(VesselTest, TrackSamplesByThePositionTickWhetherShownOrNot) {
    TVessel& vessel = NewVessel();
    vessel.SetIntervalIndex(2); // "1m"
    stack->Add(&vessel);
    stack->Add(&vessel.Track());
    // 150 updates over five minutes of position ticks. No real time passes, as sampling goes by
    // the tick set here.
    for (DWORD tick = 2000; tick <= 300000; tick += 2000) {
        Set(vessel, 5, 0, 0, kGoodFix, Offset(tick / 3.6e6, 0));
        vessel.position.tick = tick;
        vessel.UpdateFromOwnVessel();
        // The track is hidden from 150 s to 200 s, and its points must go on being collected
        // meanwhile.
        if (tick == 150000)
            vessel.ShowTrack(false);
        if (tick == 200000)
            vessel.ShowTrack(true);
    }
    EXPECT_EQ(vessel.Track().NewCount(), 5) << "one point a minute, also while switched off";
    EXPECT_EQ(vessel.Track().Stack, stack.get());
    vessel.Release(); // takes the track off too
    // Gives up the pointer without deleting, because the vessel has already been released by the
    // call above and the fixture must not destroy it again.
    vessels.back().release();
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(ChangedCount(), 0);
}

// The dialog is created from a template looked up by name, so the template has to be installed
// before a test opens it.
struct VesselDialogTest : VesselTest {
    VesselDialogTest() {
        ResourceTable table;
        table.Dialog(TVessel::TPropertiesDlg::kTemplateName, TVessel::TPropertiesDlg::Template());
        InstallResources(nullptr, std::move(table));
    }
};

TEST_F(VesselDialogTest, ShowsTheSourceAndSwitchesTheTrackOnlyOnOk) {
    TVessel& vessel = NewVessel();
    Set(vessel, 3, 0, 0);
    vessel.UpdateFromOwnVessel();
    stack->Add(&vessel);
    stack->Add(&vessel.Track());
    {
        TVessel::TPropertiesDlg dialog(&vessel, nullptr, nullptr);
        dialog.Create();
        char text[64] = "";
        GetDlgItemText(dialog.GetHandle(), TVessel::TPropertiesDlg::SourceId, text, sizeof text);
        // No source was ever set for this vessel.
        EXPECT_STREQ(text, "UNKNOWN");
        auto* box = dynamic_cast<TCheckBox*>(dialog.ChildWithId(TVessel::TPropertiesDlg::PastTrackId));
        auto* list = dynamic_cast<TComboBox*>(dialog.ChildWithId(TVessel::TPropertiesDlg::IntervalId));
        ASSERT_TRUE(box && list);
        EXPECT_EQ(list->GetCount(), kTrackIntervalCount);
        EXPECT_EQ(list->GetString(8), "30m");
        box->Uncheck();
        // Unchecking through the control does not run the handler, so the test calls it. The
        // handler is what disables the interval list.
        dialog.OnPastTrack();
        EXPECT_FALSE(IsWindowEnabled(list->GetHandle()));
        list->SetSelIndex(4);
        // Both controls were changed, yet after Cancel the vessel must keep its track and interval
        // 0.
        dialog.Destroy(IDCANCEL); // Cancel
    }
    EXPECT_TRUE(vessel.TrackShown());
    EXPECT_EQ(vessel.IntervalIndex(), 0);
    {
        TVessel::TPropertiesDlg dialog(&vessel, nullptr, nullptr);
        dialog.Create();
        dynamic_cast<TCheckBox*>(dialog.ChildWithId(TVessel::TPropertiesDlg::PastTrackId))->Uncheck();
        dynamic_cast<TComboBox*>(dialog.ChildWithId(TVessel::TPropertiesDlg::IntervalId))->SetSelIndex(4);
        // The OK path: the dialog must agree to close, and after it the vessel has taken over both
        // settings.
        EXPECT_TRUE(dialog.CanClose());
        dialog.Destroy(IDOK);
    }
    EXPECT_FALSE(vessel.TrackShown());
    EXPECT_EQ(vessel.IntervalIndex(), 4);
    // A hidden track is not on the sprite stack, so only the vessel is left to remove.
    EXPECT_EQ(vessel.Track().Stack, nullptr);
    stack->Remove(&vessel);
}

} // namespace
