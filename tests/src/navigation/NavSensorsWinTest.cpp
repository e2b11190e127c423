// The navigation sensors window docked in a controls zone of a headless layout: each read-out's
// state and text from own-vessel records, dead reckoning as primary, the correction read-outs.
#include "src/navigation/NavSensorsWin.h"

#include "engine/geo/Angles.h"
#include "src/FontLoader.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/ValueGadgets.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/OwnVessel.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/support/FilledBitmap.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Builds the window as the application would: fonts and state bitmaps first, then a controls zone
// added to the layout, then the window inside it. The bitmaps and fonts are released here, but the
// zone and window are only pointed to and must not be deleted by a test.
struct NavSensorsWinTest : ::testing::Test {
    NavSensorsWinTest() {
        LoadFont(LARGE_FONT, "Arial|-16|FW_BOLD");
        LoadFont(NORMAL_FONT, "Arial|-12");
        // One bitmap for each of the states 0 to 3 that the cases expect.
        for (COLORREF colour : {RGB(128, 128, 128), RGB(0, 160, 0), RGB(255, 0, 0), RGB(255, 200, 0)})
            bitmaps.push_back(FilledBitmap(colour));
        zone = new TPVControlsZone(fixture.layout, 0, 100);
        zone->Create();
        fixture.layout->AddZone(zone, 1);
        window = new TNavSensorsWin(zone, 0, 0, bitmaps);
        fixture.system.PumpUntilIdle();
    }
    ~NavSensorsWinTest() override {
        // The correction is static, so it is put back to zero for the next test.
        TOwnVessel::SetPositionCorrection({0, 0});
        for (HBITMAP bitmap : bitmaps)
            DeleteObject(bitmap);
        FreeFonts();
    }
    // Joins the two texts of a read-out with a slash, or gives the first alone when the second is
    // empty. The cast is unchecked, so the slot must hold a value gadget.
    std::string Text(int slot) {
        TValueTexts texts;
        EXPECT_TRUE(static_cast<TValueGadget*>(window->Gadget(slot))->ShownTexts(texts));
        return texts.Second[0] ? std::string(texts.First) + " / " + texts.Second : texts.First;
    }

    LayoutFixture fixture;
    std::vector<HBITMAP> bitmaps;
    TPVControlsZone* zone = nullptr;
    TNavSensorsWin* window = nullptr;
};

TEST_F(NavSensorsWinTest, StatesAndTextsFollowTheRecord) {
    // Multiplying a flag by this moves it up into the lost bits, so OV_POSITION * kLost equals
    // OV_POSITION << OV_LOST_SHIFT. It also works on several flags joined together.
    constexpr DWORD kLost = 1u << OV_LOST_SHIFT;
    struct Case {
        const char* name;
        bool deadReckoningPrimary;
        DWORD flags;
        float cog;
        NVS::TGeoDelta correction;
        // The slots are position, COG, SOG, heading, log speed and the two corrections. For the
        // first five, 0 is no value, 1 a sensor's value, 2 lost and 3 reckoned; a correction that
        // is not zero shows as 2.
        unsigned states[7];
        const char* cogText;
        const char* dlatText;
    };
    // The texts follow from the radians: -0.5 rad is -28.6 degrees, which plus 360 gives 331.4,
    // and 1.0 rad is 57.3. A course that is missing or lost shows dashes whatever value the record
    // holds.
    const Case cases[] = {
        {"all valid, COG -0.5 rad shows 331.4",
         false,
         OV_POSITION | OV_COURSE | OV_SPEED | OV_HEADING | OV_LOGSPEED,
         -0.5f,
         {0, 0},
         {1, 1, 1, 1, 1, 0, 0},
         "COG 331.4",
         "DLAT 0.00'"},
        {"position lost",
         false,
         (OV_POSITION * kLost) | OV_COURSE | OV_SPEED,
         1.0f,
         {0, 0},
         {2, 1, 1, 0, 0, 0, 0},
         "COG  57.3",
         "DLAT 0.00'"},
        {"nothing at all", false, 0, 1.0f, {0, 0}, {0, 0, 0, 0, 0, 0, 0}, "COG   -.-", "DLAT 0.00'"},
        {"dead reckoning as primary: position, COG and SOG reckoned",
         true,
         OV_POSITION | OV_COURSE | OV_SPEED | OV_LOGSPEED,
         1.0f,
         {0, 0},
         {3, 3, 3, 0, 1, 0, 0},
         "COG  57.3",
         "DLAT 0.00'"},
        {"dead reckoning lost is lost, not a reckoned value",
         true,
         (OV_POSITION | OV_COURSE) * kLost | OV_SPEED,
         1.0f,
         {0, 0},
         {2, 2, 3, 0, 0, 0, 0},
         "COG   -.-",
         "DLAT 0.00'"},
        {"carried by keep-on-moving: reckoned, not a sensor's value",
         false,
         OV_POSITION | OV_COURSE | OV_SPEED,
         1.0f,
         {0, 0},
         {3, 3, 3, 0, 0, 0, 0},
         "COG  57.3",
         "DLAT 0.00'"},
        {"a correction of one minute north",
         false,
         OV_POSITION,
         0.0f,
         {0, min2nrm(1.0)},
         {1, 0, 0, 0, 0, 2, 0},
         "COG   -.-",
         "DLAT 1.00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<NVS::TNaviSource> drk;
        if (c.deadReckoningPrimary) {
            // The source must exist before it can be chosen by name. It lasts for this one case,
            // so the next begins without dead reckoning.
            drk = std::make_unique<NVS::TNaviSource>(NVS::TALKER_DRK, "DRK", true);
            ASSERT_EQ(NVS::SetPrimaryAidByName("DRK"), 0);
        }
        // The correction belongs to the class, not to the record, and has to be set before the
        // window is updated.
        TOwnVessel::SetPositionCorrection(c.correction);
        TOwnVessel record;
        record.flags = c.flags;
        // The case is recognised by the first word of its name, so renaming it would silently
        // switch off the carried flags.
        record.carried = std::string_view(c.name).starts_with("carried") ? OV_POSITION | OV_COURSE | OV_SPEED : 0;
        // Longitude comes first here: 76.5 west, 38.95 north.
        record.position.value = GeoPoint{deg2nrm(-76.5), deg2nrm(38.95)};
        record.course.value = c.cog;
        record.speed.value = 12.3f;
        record.heading.value = 0.5f;
        record.logSpeed.value = 11.0f;
        window->UpdateFromOwnVessel(record);
        for (int slot = 0; slot < 7; ++slot)
            EXPECT_EQ(window->GetGadgetState(slot), c.states[slot]) << "slot " << slot;
        EXPECT_EQ(Text(TNavSensorsWin::CogSlot), c.cogText);
        EXPECT_EQ(Text(TNavSensorsWin::DLatSlot), c.dlatText);
        const auto& position = static_cast<TGeoCoordGadget*>(window->Gadget(0))->GetPosition();
        // A position appears when it is measured or reckoned. In the other states the gadget must
        // hold 0, 0, although the record always carries a real position.
        const bool shown = c.states[0] == 1 || c.states[0] == 3;
        EXPECT_EQ(position, (shown ? record.position.value : GeoPoint{0, 0}));
        // Without a position the read-out shows no number and no 0 N 0 E.
        EXPECT_EQ(Text(TNavSensorsWin::PositionSlot).find_first_of("0123456789NSEW") == std::string::npos, !shown)
            << Text(TNavSensorsWin::PositionSlot);
        drk.reset();
    }
    // Slot 7 lies past the seven that the cases check and reads as state 0.
    EXPECT_EQ(window->GetGadgetState(7), 0u);
}

TEST_F(NavSensorsWinTest, Screenshot) {
    // The second member is the latitude, so a negative value is a correction to the south.
    TOwnVessel::SetPositionCorrection({0, -198841});
    TOwnVessel record;
    // The shift binds tighter than the |, so only the log speed is marked lost and the other four
    // stay valid.
    record.flags = OV_POSITION | OV_COURSE | OV_SPEED | OV_HEADING | OV_LOGSPEED << OV_LOST_SHIFT;
    record.position.value = GeoPoint{deg2nrm(-76.4821), deg2nrm(38.9784)};
    record.course.value = 2.1f;
    record.speed.value = 11.6f;
    record.heading.value = 2.05f;
    window->UpdateFromOwnVessel(record);
    fixture.system.PumpUntilIdle();
    EXPECT_GT(window->GetWindowRect().Height(), 100);
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(fixture.system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/nav-sensors.png"));
}

} // namespace
