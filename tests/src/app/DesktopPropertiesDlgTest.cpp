// The desktop's configuration dialog: what it shows, what OK applies (the palette, the sector
// switches and their minutes kept within 5 to 60, the sectors window shown or hidden), that
// Cancel changes nothing, and that the caption bar's 1999 and the "Config" button toggle it.
#include "src/DesktopPropertiesDlg.h"

#include "platform/owl/CheckBox.h"
#include "src/AppGlobals.h"
#include "src/DesktopCaption.h"
#include "src/PaletteManager.h"
#include "src/SectorSettings.h"
#include "src/VirtKeyboard.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVLayout.h"
#include "src/safety/SectorsWindow.h"
#include "src/SectorFeeds.h"
#include "src/safety/SafetySectorsThread.h"
#include "tests/src/app/NavigationFixture.h"


namespace {

using TDlg = TECSDesktop::TPropertiesDlg::TZoneDlg;

// Copies the position while holding the thread's lock, because the thread shares its input; the
// lock is gone by the time a caller compares the copy.
GeoPoint FedPosition(const TSectorThread& thread) {
    TCriticalSection::Lock lock(thread.Lock());
    return thread.input.position;
}

class DesktopPropertiesDlgTest : public NavigationFixture {
protected:
    // The sector settings outlive a test, so they go back to their defaults before and after each
    // one; the tests count on the safety sectors starting switched on at 10 minutes.
    DesktopPropertiesDlgTest() { SectorSettings() = {}; }
    ~DesktopPropertiesDlgTest() override { SectorSettings() = {}; }

    // The caption's command toggles, so call this only while the dialog is closed: with it open,
    // the command would close it and leave no configuration to dereference. The reference returned
    // is good until OK, Cancel or another toggle closes the dialog.
    TDlg& OpenDialog() {
        if (desktop == nullptr)
            OpenDesktop();
        Command(desktop->GetCaption()->GetHandle(), TECSDesktop::TCaption::kConfigurationCommand);
        EXPECT_NE(desktop->GetConfiguration(), nullptr);
        return *desktop->GetConfiguration()->GetDialog();
    }
    // Gives at most 63 characters, as the buffer keeps one for the terminator; a longer text comes
    // back cut.
    static std::string Text(TDlg& dlg, int id) {
        char text[64] = "";
        dlg.GetDlgItemText(id, text, sizeof text);
        return text;
    }
    // BM_SETCHECK sets the box without sending a click notification, so the dialog has to read its
    // state when OK is pressed.
    static void Check(TDlg& dlg, int id, bool on) {
        dlg.SendDlgItemMessage(id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
    }
    void Press(TDlg& dlg, int id) { Click(dlg.GetDlgItem(id)); }
    // Other windows may be docked at the bottom too, so tests compare this count before and after
    // instead of expecting a fixed number.
    int DialogZones() const { return static_cast<int>(desktop->GetLayout()->GetZones(pvSideBottom).Count()); }
    // A whole fix east of the last, once every thread is due and ready again.
    GeoPoint FeedAFix() {
        // One millisecond past the spacing makes the next feed due, and the wait lets the thread
        // finish its earlier work. Both come before PostVessel, or a fix could be passed over and
        // look like a feed that was switched off.
        windows.Advance(TSectorFeeds::kSpacingMs + 1);
        g_safetySectorsThread->WaitUntilReady();
        m_east += 1.0;
        SetVessel({.position = DemoPosition(m_east)});
        PostVessel(0);
        return DemoPosition(m_east);
    }

private:
    // Grows by 1.0 with each fix and never goes back within a test, so no two fixes fed share a
    // position.
    double m_east = 0.0;
};

} // namespace

TEST_F(DesktopPropertiesDlgTest, ShowsThePaletteTheSwitchesAndTheirMinutesDockedAtTheBottom) {
    TECSDesktop& d = OpenDesktop();
    // The palette and settings change before the dialog opens, so the values it shows must have
    // been read at opening.
    d.ChoosePalette(kPaletteTwilight);
    SectorSettings().antigroundingOn = false;
    SectorSettings().antigroundingMinutes = 25;
    const int zones = DialogZones();
    TDlg& dlg = OpenDialog();
    EXPECT_EQ(DialogZones(), zones + 1);
    EXPECT_EQ(d.GetLayout()->FindZoneSide(d.GetConfiguration()), pvSideBottom);
    EXPECT_EQ(dlg.SendDlgItemMessage(TDlg::PaletteId, CB_GETCOUNT), TECSDesktop::kPaletteCount);
    EXPECT_EQ(dlg.SendDlgItemMessage(TDlg::PaletteId, CB_GETCURSEL), kPaletteTwilight);
    EXPECT_EQ(dlg.SendDlgItemMessage(TDlg::AntigroundingId, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Text(dlg, TDlg::AntigroundingMinutesId), "25");
    // The safety values were not touched above, so the dialog shows their defaults.
    EXPECT_EQ(dlg.SendDlgItemMessage(TDlg::SafetyId, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(Text(dlg, TDlg::SafetyMinutesId), "10");
    int low = 0, high = 0;
    // This message returns the limits through the two pointers, not as its result.
    dlg.SendDlgItemMessage(TDlg::SafetySpinId, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                           reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 60);
    d.ChoosePalette(kPaletteDay);
    windows.PumpUntilIdle();
    EXPECT_TRUE(windows.Screenshot(Artefact("desktop-config-dialog.png")));

    // The caption bar's command (and the keyboard's "Config") closes it again.
    Click(d.GetKeyboard()->GetButton(TECSDesktop::TVirtKeyboard::ConfigId)->GetHandle());
    EXPECT_EQ(d.GetConfiguration(), nullptr);
    EXPECT_EQ(DialogZones(), zones);
}

TEST_F(DesktopPropertiesDlgTest, OkKeepsTheMinutesWithinFiveToSixty) {
    // Text without a leading number counts as below the range and gives 5; "12min" keeps its
    // leading 12; the twenty-digit number would overflow an int and must end at 60, not wrap
    // round.
    const struct {
        const char* typed;
        int minutes;
    } cases[] = {
        {"", 5}, {"abc", 5}, {"3", 5}, {"25", 25}, {"90", 60}, {"-7", 5}, {"99999999999999999999", 60}, {"12min", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        TDlg& dlg = OpenDialog();
        dlg.SetDlgItemText(TDlg::AntigroundingMinutesId, c.typed);
        dlg.SetDlgItemText(TDlg::SafetyMinutesId, c.typed);
        Press(dlg, IDOK);
        EXPECT_EQ(desktop->GetConfiguration(), nullptr) << "OK closes the dialog";
        EXPECT_EQ(SectorSettings().antigroundingMinutes, c.minutes);
        EXPECT_EQ(SectorSettings().safetyMinutes, c.minutes);
    }
}

TEST_F(DesktopPropertiesDlgTest, OkAppliesThePaletteAndTheSwitchesAndCancelChangesNothing) {
    TECSDesktop& d = OpenDesktop();
    // Edits the controls only. CB_SETCURSEL sends no selection notification either, so nothing may
    // reach the desktop or the settings before OK. The safety sectors, for one, go from on and 10
    // minutes to off and 40, so a Cancel that applied them would show.
    const auto change = [&](TDlg& dlg) {
        dlg.SendDlgItemMessage(TDlg::PaletteId, CB_SETCURSEL, kPaletteNight);
        Check(dlg, TDlg::AntigroundingId, false);
        Check(dlg, TDlg::SafetyId, false);
        dlg.SetDlgItemText(TDlg::AntigroundingMinutesId, "30");
        dlg.SetDlgItemText(TDlg::SafetyMinutesId, "40");
    };
    change(OpenDialog());
    Press(*d.GetConfiguration()->GetDialog(), IDCANCEL);
    EXPECT_EQ(d.GetConfiguration(), nullptr);
    const TSectorSettings defaults;
    EXPECT_EQ(SectorSettings().antigroundingOn, defaults.antigroundingOn);
    EXPECT_EQ(SectorSettings().antigroundingMinutes, defaults.antigroundingMinutes);
    EXPECT_EQ(SectorSettings().safetySectorsShown, defaults.safetySectorsShown);
    EXPECT_EQ(SectorSettings().safetyMinutes, defaults.safetyMinutes);
    EXPECT_EQ(d.GetPaletteIndex(), kPaletteDay);
    EXPECT_TRUE(g_sectorsWindow->IsWindowVisible());

    // The same edits in a new dialog, so the button pressed is the only difference from the Cancel
    // above.
    change(OpenDialog());
    Press(*d.GetConfiguration()->GetDialog(), IDOK);
    EXPECT_EQ(d.GetPaletteIndex(), kPaletteNight);
    EXPECT_EQ(GetPaletteScheme(), kPaletteNight);
    EXPECT_FALSE(SectorSettings().antigroundingOn);
    EXPECT_EQ(SectorSettings().antigroundingMinutes, 30);
    EXPECT_FALSE(SectorSettings().safetySectorsShown);
    EXPECT_EQ(SectorSettings().safetyMinutes, 40);
}

// Off, the sectors window leaves the controls zone and hides, and the safety thread is fed no
// more; on, the window comes back below the sensors window and the feeding goes on.
TEST_F(DesktopPropertiesDlgTest, SafetySectorsOffHidesTheSectorsWindowAndStopsItsFeed) {
    TECSDesktop& d = OpenDesktop();
    ASSERT_NE(g_safetySectorsThread, nullptr);
    // Taken before the first switch, to check that the window returns to exactly this place.
    const TRect shown = g_sectorsWindow->GetWindowRect();
    // The second "off" presses OK with the sectors already hidden, which must change nothing; the
    // last pass brings them back.
    for (bool on : {false, false, true}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        TDlg& dlg = OpenDialog();
        Check(dlg, TDlg::SafetyId, on);
        Press(dlg, IDOK);
        EXPECT_EQ(SectorSettings().safetySectorsShown, on);
        EXPECT_EQ(g_sectorsWindow->IsWindowVisible(), on);
        // Read after OK but before the new fix: switched off, the thread must still hold this
        // position afterwards; switched on, it must hold the new one.
        const GeoPoint before = FedPosition(*g_safetySectorsThread);
        const GeoPoint fix = FeedAFix();
        EXPECT_EQ(FedPosition(*g_safetySectorsThread), on ? fix : before);
        // The removal serves as the question: it succeeds only if the window was in the zone. When
        // it does, the window really is taken out, so it has to be added again below.
        EXPECT_EQ(d.GetControlsZone()->RemoveControl(g_sectorsWindow), on) << "in the zone only while on";
        if (on) {
            d.GetControlsZone()->AddControl(g_sectorsWindow, 0, 10);
            EXPECT_EQ(g_sectorsWindow->GetWindowRect(), shown);
            // Screen coordinates grow downwards, so the sensors window ends at or above the top of
            // the sectors window.
            EXPECT_LE(g_navSensorsWindow->GetWindowRect().bottom, shown.top);
        }
    }
}
