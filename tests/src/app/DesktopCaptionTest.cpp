// The desktop's caption bar: its clocks (the vessel's time in GMT unless an own-ship emulator is
// configured), its palette menu and commands, and the exit command through the frame.
#include "src/DesktopCaption.h"

#include "engine/geo/Angles.h"
#include "platform/owl/TextGadget.h"
#include "src/AppGlobals.h"
#include "src/PaletteManager.h"
#include "src/framework/MessageServer.h"
#include "src/navigation/OwnVessel.h"
#include "src/zev/MapWindow.h"
#include "tests/src/app/DesktopFixture.h"


namespace {

constexpr std::int64_t kNewYear2026 = 1767225600; // 2026-01-01 00:00 UTC

class DesktopCaptionTest : public DesktopFixture {
protected:
    // The palette items checked in the caption's menu.
    std::vector<int> CheckedPalettes() {
        std::unique_ptr<TPopupMenu> menu = desktop->GetCaption()->GetPopupMenu();
        std::vector<int> checked;
        for (int i = 0; i < TECSDesktop::kPaletteCount; ++i)
            if (menu->GetMenuState(TECSDesktop::TCaption::kFirstPaletteCommand + i, MF_BYCOMMAND) & MF_CHECKED)
                checked.push_back(i);
        return checked;
    }
};

} // namespace

TEST_F(DesktopCaptionTest, GmtShowsTheVesselsTimeOnlyWhileItIsValidAndNoEmulatorIsConfigured) {
    // 10:20:30 UTC, an hour ahead on the local clock; the sensor says 03:04:05 of another day.
    windows.Clock().SetUtcMicroseconds((kNewYear2026 + 10 * 3600 + 20 * 60 + 30) * 1000000);
    windows.Clock().SetUtcOffsetSeconds(3600);
    NVS::StartDistribution();
    TOwnVessel* master = TOwnVessel::Master();
    ASSERT_NE(master, nullptr);
    const struct {
        const char* what;
        const char* emulatedVessel;
        bool timeValid;
        const char* gmt;
    } cases[] = {
        {"the sensor's time", "", true, "GMT: 03:04"},
        {"the sensor's time lost: the computer's", "", false, "GMT: 10:20"},
        {"an own-ship emulator: the computer's", "EMUL 44.98, -30.03, 8, 1.5, 90, 1", true, "GMT: 10:20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        workspace.Dir().Write("NAVI.INI", std::string("[EMUL_VESSEL]\n1=") + c.emulatedVessel + "\n");
        master->time.value = static_cast<DWORD>(kNewYear2026 - 3 * 86400 + 3 * 3600 + 4 * 60 + 5);
        const DWORD lost = OV_TIME << OV_LOST_SHIFT;
        master->flags = c.timeValid ? (master->flags | OV_TIME) & ~lost : (master->flags & ~OV_TIME) | lost;
        TECSDesktop& d = OpenDesktop();
        ASSERT_NE(d.GetCaption(), nullptr);
        application->IdleAction(0); // the clocks ask for their texts when the program is idle
        EXPECT_STREQ(d.GetCaption()->GetGmtGadget()->GetText(), c.gmt);
        EXPECT_STREQ(d.GetCaption()->GetLocGadget()->GetText(), "LOC: 11:20");
        CloseDesktop();
    }
    NVS::StopDistribution();
}

TEST_F(DesktopCaptionTest, SitsBelowTheMessageServerAboveTheSensorsWithBothClocksOfOneSize) {
    // The own vessel on the demo chart's approach, so that the whole desktop shows a chart.
    NVS::StartDistribution();
    TOwnVessel* master = TOwnVessel::Master();
    ASSERT_NE(master, nullptr);
    master->position.value = GeoPoint{deg2nrm(-30.03), deg2nrm(44.98)};
    master->flags = (master->flags & ~(OV_POSITION << OV_LOST_SHIFT)) | OV_POSITION;
    TECSDesktop& d = OpenDesktop();
    EXPECT_TRUE(windows.PumpUntil([&] { return d.GetFirstMapWindow()->FrontIndex != 0; }))
        << "the first chart frame was adopted";
    application->IdleAction(0);
    windows.PumpUntilIdle();
    EXPECT_TRUE(windows.Screenshot(Artefact("desktop-full.png")));

    TECSDesktop::TCaption* caption = d.GetCaption();
    ASSERT_NE(caption, nullptr);
    const TRect bar = caption->GetWindowRect();
    EXPECT_LE(TheMessageServer->GetWindowRect().bottom, bar.top);
    EXPECT_LE(bar.bottom, g_navSensorsWindow->GetWindowRect().top);
    EXPECT_GT(bar.Height(), 0);
    const TRect gmt = caption->GetGmtGadget()->GetBounds(), loc = caption->GetLocGadget()->GetBounds();
    EXPECT_LT(gmt.right, loc.left + 1) << "GMT first, then LOC";
    EXPECT_EQ(gmt.Height(), loc.Height());
    EXPECT_EQ(gmt.Width(), loc.Width());
    EXPECT_LE(loc.right, bar.Width()) << "both clocks whole in the bar";
    CloseDesktop();
    NVS::StopDistribution();
}

// Each palette item switches when it differs and the switch succeeds; the menu always checks
// exactly the palette in force.
TEST_F(DesktopCaptionTest, PaletteItemsSwitchOnlyWhenTheyChangeAndChartColoursAreLoaded) {
    TECSDesktop& d = OpenDesktop();
    const HWND bar = d.GetCaption()->GetHandle();
    ASSERT_NE(GetApplicationPalette(), nullptr);
    EXPECT_EQ(CheckedPalettes(), std::vector<int>{kPaletteDay});

    Command(bar, TECSDesktop::TCaption::kFirstPaletteCommand + kPaletteDusk);
    EXPECT_EQ(d.GetPaletteIndex(), kPaletteDusk);
    EXPECT_EQ(GetPaletteScheme(), kPaletteDusk);
    EXPECT_EQ(CheckedPalettes(), std::vector<int>{kPaletteDusk});
    Command(bar, TECSDesktop::TCaption::kFirstPaletteCommand + kPaletteDusk);
    EXPECT_EQ(d.GetPaletteIndex(), kPaletteDusk) << "the palette in force again: nothing changes";

    // Without chart colours the switch fails and the index stays.
    DonePalette();
    Command(bar, TECSDesktop::TCaption::kFirstPaletteCommand + kPaletteNight);
    EXPECT_EQ(d.GetPaletteIndex(), kPaletteDusk);
    EXPECT_EQ(CheckedPalettes(), std::vector<int>{kPaletteDusk});
    InitPalette(".");
}

// The menu is the bar's own: a right click on it, then keys choose "Twilight" from "Palette".
TEST_F(DesktopCaptionTest, ARightClickOffersThePaletteMenu) {
    TECSDesktop& d = OpenDesktop();
    const TRect bar = d.GetCaption()->GetWindowRect();
    Inject::Click(bar.left + 5, (bar.top + bar.bottom) / 2, MouseButton::Right);
    for (int key : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN})
        Inject::KeyPress(key);
    windows.PumpUntilIdle();
    EXPECT_EQ(d.GetPaletteIndex(), kPaletteTwilight);
}

TEST_F(DesktopCaptionTest, ExitClosesTheDesktopAndTheSpareCommandsDoNothing) {
    TECSDesktop& d = OpenDesktop();
    const HWND bar = d.GetCaption()->GetHandle();
    for (WPARAM nothing : {1051, 1052, 1062})
        Command(bar, nothing);
    EXPECT_NE(d.GetHandle(), nullptr);
    EXPECT_TRUE(boxes.empty());
    Command(bar, TECSDesktop::TCaption::kExitCommand);
    EXPECT_EQ(d.GetHandle(), nullptr) << "the frame closed on the exit command";
}
