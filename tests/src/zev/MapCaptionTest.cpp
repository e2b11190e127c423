// The map caption on a live map window: zoom stepping over the standard scales, the work modes
// with their saved view words, the popup menu's rules, the display, best-scale and ARPA look
// commands, Enter and Escape, and the caption expanding under the pointer and collapsing on its
// timer.
#include "src/zev/MapCaption.h"

#include "platform/display/Inject.h"
#include "platform/win32/windows.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviRecords.h"
#include "src/navigation/OwnVessel.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/zev/MapWindowFixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace {

// The window is the main map window, whose caption stores its view in the working directory:
// each test has a directory of its own.
class MapCaptionTest : public MapWindowFixture {
protected:
    // The old directory is read before the change. The change comes before Settle makes the
    // window, so the caption finds no view saved by another test.
    MapCaptionTest() : m_previousDirectory(std::filesystem::current_path()) {
        std::filesystem::current_path(m_directory.Path());
    }
    ~MapCaptionTest() override {
        // Stops distribution only where SetRadarRange started it.
        if (m_distribution)
            NVS::StopDistribution();
        std::error_code ignored;
        // Leaves the temporary directory before the member that holds it is destroyed. The form
        // with an error code does not throw, which a destructor must not do.
        std::filesystem::current_path(m_previousDirectory, ignored);
    }

    // The returned caption belongs to the map window and goes with it.
    TMapCaption& Settle(unsigned long scale = 50000) {
        TMapWindow& window = MakeAndSettle(scale);
        return *window.Caption;
    }
    // A command of the caption's own popup menu, shown as the right click shows it.
    void Command(TMapCaption& caption, UINT id) {
        // The owner is set before the command is sent, as it would be if the menu had been opened
        // from the caption.
        TPvUIObj::SetPopupOwner(&caption);
        caption.SendMessage(WM_COMMAND, id, 0);
        m_system.PumpUntilIdle();
    }
    void Button(TMapCaption& caption, int id) {
        // The same message a real button sends its parent: the id with BN_CLICKED in the high
        // word, and the button's handle.
        caption.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(caption.GetDlgItem(id)));
        m_system.PumpUntilIdle();
    }
    std::string ScaleText(TMapCaption& caption) {
        char text[64] = "";
        GetWindowText(caption.GetDlgItem(TMapCaption::kScaleTextId), text, sizeof text);
        return text;
    }
    // The view words as the next frame will show them.
    std::uint32_t Options() const { return m_window->Painter->Options; }
    // The own vessel's radar range, as the navigation server keeps it.
    void SetRadarRange(float rangeNm) {
        // Started on the first call and remembered for the destructor, so tests without a radar
        // range run without distribution.
        if (!m_distribution) {
            NVS::StartDistribution();
            m_distribution = true;
        }
        TOwnVessel* master = TOwnVessel::Master();
        ASSERT_NE(master, nullptr);
        // A range above 0 is flagged as present; otherwise the same bit is set in the lost half of
        // the flags, so 0 means a range that is gone and not one of zero miles.
        master->radarFlags = rangeNm > 0 ? NVS::RP_RANGE : (NVS::RP_RANGE << OV_LOST_SHIFT);
        master->range.value = rangeNm;
    }
    // GetMenuState answers -1 for an item the menu does not have.
    static bool HasItem(TPopupMenu& menu, UINT id) { return menu.GetMenuState(id, MF_BYCOMMAND) != UINT(-1); }
    // For an absent item the -1 has all bits set and this gives true, so ask HasItem first for an
    // item that may be missing.
    static bool Checked(TPopupMenu& menu, UINT id) { return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    void Keep(const char* name) {
        // The path starts from the source directory, since the working directory is the test's
        // temporary one.
        std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
        EXPECT_TRUE(m_system.Screenshot(std::string(ZEV_SOURCE_DIR "/build/artefacts/") + name));
    }

private:
    TempDirectory m_directory;
    std::filesystem::path m_previousDirectory;
    bool m_distribution = false;
};

TEST_F(MapCaptionTest, ZoomButtonsWalkTheStandardScales) {
    struct Case {
        const char* name;
        double from;
        int button;
        double scale; // the painter's afterwards
        int level;
    };
    // A level of -1 means that the level must stay as it was. At either end of the scale list, and
    // below it, the scale must stay as well.
    const Case cases[] = {
        {"in from 1:45,000 takes the next smaller of its level", 45000, TMapCaption::kZoomInId, 40000, 5},
        {"out from 1:45,000 takes the next larger", 45000, TMapCaption::kZoomOutId, 50000, 5},
        {"in from 1:2,000,000 skips the equal entry", 2000000, TMapCaption::kZoomInId, 1500000, 2},
        {"in at 1:1,500 stays", 1500, TMapCaption::kZoomInId, 1500, -1},
        {"in below 1:1,500 stays", 1200, TMapCaption::kZoomInId, 1200, -1},
        {"out at 1:40,000,000 stays", 40000000, TMapCaption::kZoomOutId, 40000000, -1},
    };
    TMapCaption& caption = Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from level 3, which none of the expected results has, so a level set by the step
        // shows.
        m_window->SetScaleLevel(c.from, 3);
        // Read back from the painter, so the unchanged cases compare with what it really held.
        const int levelBefore = m_window->Painter->Level;
        Button(caption, c.button);
        EXPECT_EQ(m_window->Painter->Scale, c.scale);
        EXPECT_EQ(m_window->Painter->Level, c.level < 0 ? levelBefore : c.level);
    }
    // The text follows every scale the caption sets.
    m_window->SetScaleLevel(45000, 5);
    // From 1:45,000 one step in gives 40,000, which the text shows with a space between the
    // thousands.
    Button(caption, TMapCaption::kZoomInId);
    EXPECT_EQ(ScaleText(caption), "1 : 40 000");
    EXPECT_EQ(caption.ShownScale, 40000u);
}

TEST_F(MapCaptionTest, ZoomButtonsAreOffWhileTheScaleFollowsTheChartOrTheRadar) {
    TMapCaption& caption = Settle();
    struct Case {
        const char* name;
        std::uint32_t mode;
        bool enabled;
    };
    const Case cases[] = {
        {"follow only", MapMode::Follow, true},
        {"best scale", MapMode::Follow | MapMode::BestScale, false},
        {"auto scale", MapMode::AutoScale, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written directly, past the window's own setters, so the buttons have to be updated by
        // the call that follows.
        m_window->Mode = c.mode;
        caption.EnableZoomButtons();
        EXPECT_EQ(IsWindowEnabled(caption.GetDlgItem(TMapCaption::kZoomInId)) != FALSE, c.enabled);
        EXPECT_EQ(IsWindowEnabled(caption.GetDlgItem(TMapCaption::kZoomOutId)) != FALSE, c.enabled);
    }
    // The best-scale command turns them off and back on.
    m_window->Mode = MapMode::Follow;
    // Here the command itself must update the buttons, with no call to EnableZoomButtons from the
    // test.
    Command(caption, TMapCaption::CmBestScale);
    EXPECT_TRUE(m_window->Mode & MapMode::BestScale);
    EXPECT_FALSE(IsWindowEnabled(caption.GetDlgItem(TMapCaption::kZoomInId)));
    Command(caption, TMapCaption::CmBestScale);
    EXPECT_FALSE(m_window->Mode & MapMode::BestScale);
    EXPECT_TRUE(IsWindowEnabled(caption.GetDlgItem(TMapCaption::kZoomInId)));
}

// Switches from Navigation to RoutePlanning, to Playback and back, changing the words on the way,
// to show that each work mode keeps its own pair.
TEST_F(MapCaptionTest, EachWorkModeComesBackWithTheViewWordsItWasLeftWith) {
    TMapCaption& caption = Settle();
    HWND home = caption.GetDlgItem(TMapCaption::kHomeId);
    // The user's Navigation view: navigation lines, no track; following, targets, no best scale.
    m_window->SetOptions(0x102);
    // Clearing all other bits and then setting these two leaves exactly 0x201, whatever the window
    // started with.
    m_window->ClearModeBits(~0x201u);
    m_window->SetModeBits(0x201);
    ASSERT_EQ(m_window->Mode, 0x201u);

    // SetWorkMode returns the work mode it leaves, and saves that mode's words before it applies
    // those of the new one.
    EXPECT_EQ(caption.SetWorkMode(TMapCaption::RoutePlanning), TMapCaption::Navigation);
    EXPECT_EQ(caption.WorkMode, TMapCaption::RoutePlanning);
    // Not visited before, so RoutePlanning starts with words of its own and not with Navigation's
    // 0x102 and 0x201.
    EXPECT_EQ(Options(), 0x02u);
    EXPECT_EQ(m_window->Mode, 0u);
    EXPECT_FALSE(IsWindowEnabled(home));
    // What route planning was left with comes back next time.
    m_window->SetOptions(0x42);

    EXPECT_EQ(caption.SetWorkMode(TMapCaption::Playback), TMapCaption::RoutePlanning);
    EXPECT_EQ(Options(), 0xA2u);
    EXPECT_FALSE(IsWindowEnabled(home));

    EXPECT_EQ(caption.SetWorkMode(TMapCaption::Navigation), TMapCaption::Playback);
    // Both words are back although two other work modes have been shown in between.
    EXPECT_EQ(Options(), 0x102u);
    EXPECT_EQ(m_window->Mode, 0x201u);
    EXPECT_TRUE(IsWindowEnabled(home));

    EXPECT_EQ(caption.SetWorkMode(TMapCaption::RoutePlanning), TMapCaption::Navigation);
    EXPECT_EQ(Options(), 0x42u);

    // Words given with the work mode win over the saved ones, also in the same work mode.
    const std::uint32_t options = 0x22, mode = 0x211;
    caption.SetWorkMode(TMapCaption::Navigation, &options, &mode);
    EXPECT_EQ(Options(), 0x22u);
    EXPECT_EQ(m_window->Mode, 0x211u);
    const std::uint32_t followOnly = 0x01;
    // The null leaves the options out, and just the mode goes from 0x211 to 0x01. The work mode
    // returned is Navigation itself, as it was already the current one.
    EXPECT_EQ(caption.SetWorkMode(TMapCaption::Navigation, nullptr, &followOnly), TMapCaption::Navigation);
    EXPECT_EQ(m_window->Mode, 0x01u);
    // The words given for Navigation must not reach what is saved for another work mode.
    EXPECT_EQ(caption.SavedView[TMapCaption::RoutePlanning].Options, 0x42u);
}

TEST_F(MapCaptionTest, ThePopupMenuFollowsTheWorkModeTheMarksAndTheRadar) {
    TMapCaption& caption = Settle();
    struct Case {
        const char* name;
        int workMode;
        std::uint32_t options, mode, contents;
        bool legend;
        float radarNm;
        bool centreOn, navLine, bestScale, arpaItem, arpaMarked;
        UINT displayMarked; // 0: none
    };
    // Contents 1, 3 and 7 mark the base, standard and full display, and 5 marks none. The nav.
    // line mark comes from 0x100 in the options, so 0x102 has it and 0x22 does not.
    const Case cases[] = {
        {"navigation, defaults, no radar", TMapCaption::Navigation, 0x22, 0x211, 3, false, 0, false, false, true,
         false, false, TMapCaption::CmStandardDisplay},
        {"route planning with nav. lines and legend", TMapCaption::RoutePlanning, 0x102, 0, 1, true, 0, true, true,
         false, false, false, TMapCaption::CmBaseDisplay},
        {"a radar range of 0 has no ARPA look", TMapCaption::Navigation, 0x22, 0x01, 7, false, 0.0f, false, false,
         false, false, false, TMapCaption::CmFullDisplay},
        {"radar range, not the ARPA look", TMapCaption::Navigation, 0x22, 0x211, 5, false, 6.0f, false, false, true,
         true, false, 0},
        {"radar range and the ARPA look", TMapCaption::Navigation, 0x22, 0x32B, 3, false, 6.0f, false, false, false,
         true, true, TMapCaption::CmStandardDisplay},
    };
    const UINT displays[] = {TMapCaption::CmBaseDisplay, TMapCaption::CmStandardDisplay, TMapCaption::CmFullDisplay};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t options = c.options, mode = c.mode;
        // Passing both words keeps a case free of what the previous one left saved.
        caption.SetWorkMode(c.workMode, &options, &mode);
        m_window->SetContents(c.contents);
        caption.LegendPick = c.legend;
        // Set before the menu is built, because the ARPA item is there only with a range above 0.
        SetRadarRange(c.radarNm);
        std::unique_ptr<TPopupMenu> menu = caption.GetPopupMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(HasItem(*menu, TMapCaption::CmCentreOn), c.centreOn);
        EXPECT_EQ(Checked(*menu, TMapCaption::CmLegend), c.legend);
        EXPECT_EQ(Checked(*menu, TMapCaption::CmNavLine), c.navLine);
        EXPECT_EQ(Checked(*menu, TMapCaption::CmBestScale), c.bestScale);
        EXPECT_EQ(HasItem(*menu, TMapCaption::CmArpaLook), c.arpaItem);
        // Checked would answer true for an item that is not in the menu.
        if (c.arpaItem) {
            EXPECT_EQ(Checked(*menu, TMapCaption::CmArpaLook), c.arpaMarked);
            // Building the menu brings ArpaLook up to date with the mark, and the ARPA command
            // then goes by it.
            EXPECT_EQ(caption.ArpaLook, c.arpaMarked);
        }
        // A displayMarked of 0 equals none of the three ids, so all of them must be unmarked.
        for (UINT display : displays)
            EXPECT_EQ(Checked(*menu, display), display == c.displayMarked) << display;
        EXPECT_TRUE(HasItem(*menu, TMapCaption::CmMapProperties));
    }
}

TEST_F(MapCaptionTest, ADisplayCommandChangesOnlyWhatTheWindowDoesNotShowAlready) {
    TMapCaption& caption = Settle();
    struct Case {
        const char* name;
        std::uint32_t contents; // before the menu is built
        UINT command;
        std::uint32_t after;
    };
    const Case cases[] = {
        {"the marked item does nothing", 3, TMapCaption::CmStandardDisplay, 3},
        {"another item switches", 3, TMapCaption::CmFullDisplay, 7},
        {"base from full", 7, TMapCaption::CmBaseDisplay, 1},
        // A stored 5 marks no item and leaves the last mark (Standard) remembered: choosing
        // Standard must still switch to it.
        {"after a stored 5 the remembered mark is stale", 5, TMapCaption::CmStandardDisplay, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->SetContents(3);
        // Built only for its effect: the caption now remembers Standard as the marked display,
        // which the last case needs to be out of date.
        caption.GetPopupMenu();
        m_window->SetContents(c.contents);
        // Waits until the frame for the new contents has been taken, so a ViewChanged seen later
        // can come only from the command.
        ASSERT_TRUE(PumpUntil([&] { return !(PainterFlags() & MapFrameFlags::ViewChanged); }));
        caption.GetPopupMenu();
        Command(caption, c.command);
        EXPECT_EQ(m_window->Contents, c.after);
        // The window's own word and the painter's must change together.
        EXPECT_EQ(m_window->Painter->Contents, c.after);
        // True for the first case alone. The last one also ends at 3 but comes from 5, so there a
        // new frame is right.
        if (c.after == c.contents) {
            EXPECT_FALSE(PainterFlags() & MapFrameFlags::ViewChanged) << "no frame asked for";
        }
    }
}

TEST_F(MapCaptionTest, TheArpaLookOnAndOffEndsInNavigationWithTheDefaultMode) {
    TMapCaption& caption = Settle();
    // Without a range the menu has no ARPA item.
    SetRadarRange(6.0f);
    struct Case {
        const char* name;
        std::uint32_t savedNavigationMode;
        std::uint32_t arpaMode;
    };
    // The two ARPA modes differ in 0x04, which is set in the saved 0x20F and not in 0x211: that
    // bit is carried over from the saved Navigation mode.
    const Case cases[] = {
        {"north up", 0x211, 0x32B},
        {"course up saved for navigation", 0x20F, 0x32F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caption.SavedView[TMapCaption::Navigation].Mode = c.savedNavigationMode;
        // Refreshes ArpaLook, which decides whether the next command switches the look on or off.
        caption.GetPopupMenu();
        ASSERT_FALSE(caption.ArpaLook);
        Command(caption, TMapCaption::CmArpaLook);
        EXPECT_EQ(m_window->Mode, c.arpaMode);
        EXPECT_EQ(caption.WorkMode, TMapCaption::Navigation);
        EXPECT_FALSE(IsWindowEnabled(caption.GetDlgItem(TMapCaption::kZoomInId))) << "auto scale";

        caption.GetPopupMenu();
        ASSERT_TRUE(caption.ArpaLook);
        Command(caption, TMapCaption::CmArpaLook);
        // Also in the second case, where 0x20F was saved: switching off gives the default mode and
        // does not bring back the saved one.
        EXPECT_EQ(m_window->Mode, 0x211u);
        EXPECT_EQ(caption.WorkMode, TMapCaption::Navigation);
    }
}

TEST_F(MapCaptionTest, CentreOnVesselAndLegendAndNavLine) {
    TMapCaption& caption = Settle();
    // The centre-on item is offered in route planning and the home button is enabled in
    // navigation, so each is tried in its own work mode.
    caption.SetWorkMode(TMapCaption::RoutePlanning);
    ASSERT_FALSE(m_window->Mode & MapMode::Follow);
    Command(caption, TMapCaption::CmCentreOn);
    EXPECT_TRUE(m_window->Mode & MapMode::Follow);
    m_window->ClearModeBits(MapMode::Follow);
    caption.SetWorkMode(TMapCaption::Navigation);
    // Cleared again after the switch, because the work mode brings its saved mode word with it and
    // Follow could already be on.
    m_window->ClearModeBits(MapMode::Follow);
    Button(caption, TMapCaption::kHomeId);
    EXPECT_TRUE(m_window->Mode & MapMode::Follow);

    Command(caption, TMapCaption::CmLegend);
    EXPECT_TRUE(caption.LegendPick);
    Command(caption, TMapCaption::CmLegend);
    EXPECT_FALSE(caption.LegendPick);

    const std::uint32_t before = Options();
    Command(caption, TMapCaption::CmNavLine);
    // The first command sets the bit and the second clears it, so the starting options must not
    // have it; the other bits stay as they were.
    EXPECT_EQ(Options(), before | 0x100);
    Command(caption, TMapCaption::CmNavLine);
    EXPECT_EQ(Options(), before & ~0x100u);
}

TEST_F(MapCaptionTest, EnterAndEscapeLeaveTheCaptionOpen) {
    TMapCaption& caption = Settle();
    // Puts the focus on a button of the caption, so the injected keys go to the dialog.
    SetFocus(caption.GetDlgItem(TMapCaption::kMaximizeId));
    // The program's loop hands keys to its modeless dialogs first.
    auto pump = [&] {
        // IsDialogMessage turns Enter and Escape into IDOK or the default button and IDCANCEL;
        // what it does not take is dispatched as usual.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(caption.GetHandle(), &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    };
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        Inject::KeyPress(key);
        pump();
        // A dialog can be closed by destroying it or by hiding it, so both are checked.
        EXPECT_TRUE(IsWindow(caption.GetHandle()));
        EXPECT_TRUE(IsWindowVisible(caption.GetHandle()));
    }
    // Sends the two commands directly as well, so the result does not rest on how the keys were
    // translated.
    Command(caption, IDOK);
    Command(caption, IDCANCEL);
    EXPECT_TRUE(IsWindowVisible(caption.GetHandle()));
}

TEST_F(MapCaptionTest, ThePointerExpandsTheCaptionAndItsTimerCollapsesItOnceThePointerLeft) {
    TMapCaption& caption = Settle();
    // Kept to compare with at the end, when the caption must be back in the same place.
    const TRect collapsed = caption.GetWindowRect();
    ASSERT_EQ(collapsed.Height(), caption.CollapsedHeight);
    ASSERT_LT(caption.CollapsedHeight, caption.FullHeight);
    EXPECT_EQ(collapsed.right, m_window->GetWindowRect().right) << "at the map's top right";
    EXPECT_EQ(collapsed.top, m_window->GetWindowRect().top);
    EXPECT_EQ(ScaleText(caption), "1 : 50 000");
    Keep("map-caption-collapsed.png");

    // Three pixels below the top edge, inside the strip that shows while the caption is collapsed.
    const TPoint over{(collapsed.left + collapsed.right) / 2, collapsed.top + 3};
    Inject::MouseMove(over.x, over.y);
    m_system.PumpUntilIdle();
    EXPECT_EQ(caption.GetWindowRect().Height(), caption.FullHeight);
    EXPECT_TRUE(IsWindowVisible(caption.GetDlgItem(TMapCaption::kZoomInId)));
    Keep("map-caption-expanded.png");

    // Staying keeps it open through several ticks; over a button too.
    m_system.AdvanceAndPump(1500, 100);
    EXPECT_EQ(caption.GetWindowRect().Height(), caption.FullHeight);
    RECT button{};
    GetWindowRect(caption.GetDlgItem(TMapCaption::kHomeId), &button);
    // The pointer is now over a child window and not over the caption itself, which must still
    // count as being on it.
    Inject::MouseMove((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    m_system.AdvanceAndPump(600, 100);
    EXPECT_EQ(caption.GetWindowRect().Height(), caption.FullHeight);

    // Gone from it: collapsed at the next tick, and the timer stops.
    Inject::MouseMove(40, 200);
    m_system.PumpUntilIdle();
    EXPECT_EQ(caption.GetWindowRect().Height(), caption.FullHeight) << "not before the tick";
    // Long enough for one tick of the timer after the pointer has gone.
    m_system.AdvanceAndPump(500, 100);
    EXPECT_EQ(caption.GetWindowRect().Height(), caption.CollapsedHeight);
    EXPECT_EQ(caption.GetWindowRect().TopLeft(), collapsed.TopLeft()) << "not moved";
    // KillTimer fails when there is no such timer, which shows that the caption has already
    // stopped it.
    EXPECT_FALSE(KillTimer(caption.GetHandle(), TMapCaption::kCollapseTimer)) << "the timer was stopped";
}

// The popup menu as a right click shows it, kept as a picture; Escape closes it unchosen.
LRESULT CALLBACK WhileTheMenuIsOpen(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A window procedure cannot capture anything, so the test hands it the action through this
// variable.
std::function<void()> s_menuOpen;
WNDPROC s_captionProc = nullptr;

LRESULT CALLBACK WhileTheMenuIsOpen(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The menu's own loop sends WM_ENTERIDLE to the owner when it has nothing to do, so the menu
    // is on the screen by then. The exchange empties the variable before the call, and the action
    // runs once.
    if (message == WM_ENTERIDLE && s_menuOpen)
        std::exchange(s_menuOpen, nullptr)();
    // Everything, WM_ENTERIDLE included, still reaches the caption's own procedure, so it behaves
    // as usual.
    return CallWindowProc(s_captionProc, hwnd, message, wParam, lParam);
}

TEST_F(MapCaptionTest, ARightClickShowsTheMapMenuBesideTheCaption) {
    TMapCaption& caption = Settle();
    caption.SetWorkMode(TMapCaption::RoutePlanning);
    // Set so that a legend item chosen by mistake would turn it off and be noticed.
    caption.LegendPick = true;
    // Puts the hook in front of the caption's procedure and keeps the old one for passing messages
    // on and for restoring it.
    s_captionProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(caption.GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WhileTheMenuIsOpen)));
    bool shown = false;
    // Runs inside the pump below while the menu's loop has control. Escape is what ends that loop;
    // without it the pump would not return.
    s_menuOpen = [&] {
        shown = true;
        Keep("map-caption-popup.png");
        Inject::KeyPress(VK_ESCAPE);
    };
    const TRect area = caption.GetWindowRect();
    Inject::Click(area.left + 4, area.top + 3, MouseButton::Right);
    m_system.PumpUntilIdle();
    // The caption gets its own procedure back before the fixture takes the window down.
    SetWindowLongPtr(caption.GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_captionProc));
    // Without this the checks below would also pass if no menu had opened.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(caption.LegendPick) << "nothing chosen";
    EXPECT_EQ(caption.WorkMode, TMapCaption::RoutePlanning);
}

} // namespace
