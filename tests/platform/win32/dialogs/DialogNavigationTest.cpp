/*
 * Checks how the dialog manager moves the focus, picks the default button and turns keys into
 * WM_COMMAND, using the test controls in place of the real ones. The fixture builds one dialog,
 * and its procedure writes command ids into a vector reached through a thread-local pointer. A
 * test sets the focus, clears the vector, injects keys and pumps, then compares the focus and the
 * commands. Without the pump the injected keys would not have been processed.
 */
#include "tests/platform/win32/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

// Apply is 3 because IDOK and IDCANCEL are 1 and 2 and share the dialog with it.
enum : int {
    kLabel = 100,
    kEdit = 101,
    kLock = 102,
    kNorth = 110,
    kSouth = 111,
    kEast = 112,
    kWest = 113,
    kApply = 3,
};

// A dialog procedure is a plain function, so this pointer is its way to the fixture's vector. Null
// means that commands are not recorded.
thread_local std::vector<int>* t_commands = nullptr;

INT_PTR CALLBACK CommandProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && t_commands) {
        t_commands->push_back(LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// The order of the items is the tab order. WS_GROUP splits them into the edit, the four radios,
// the check box and the three push buttons. In the radio group only North is a tab stop, and West
// is disabled so that the arrows have something to skip.
DialogSpec PositionDialog() {
    return SampleDialog(
        {
            DialogItem("ZevTestLabel", "&Name", kLabel, 0, 4, 4, 40, 8),
            DialogItem("ZevTestEdit", "", kEdit, WS_TABSTOP | WS_GROUP, 48, 4, 100, 12),
            DialogItem("ZevTestButton", "&North", kNorth, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 20,
                       40, 10),
            DialogItem("ZevTestButton", "&South", kSouth, BS_AUTORADIOBUTTON, 4, 30, 40, 10),
            DialogItem("ZevTestButton", "&East", kEast, BS_AUTORADIOBUTTON, 4, 40, 40, 10),
            DialogItem("ZevTestButton", "&West", kWest, BS_AUTORADIOBUTTON | WS_DISABLED, 4, 50, 40, 10),
            DialogItem("ZevTestButton", "&Lock", kLock, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 60, 20, 60,
                       10),
            DialogItem("ZevTestButton", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 40, 80, 50, 14),
            DialogItem("ZevTestButton", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 94, 80, 50, 14),
            DialogItem("ZevTestButton", "&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 148, 80, 50, 14),
        },
        WS_POPUP | WS_CAPTION | WS_VISIBLE);
}

struct DialogNavigationTest : ::testing::Test {
    TestWindowSystem system{640, 480};
    std::vector<int> commands;
    std::vector<std::uint8_t> bytes;
    HWND dialog = nullptr;
    // The classes come first, or the template's items could not be created. The command pointer is
    // set before the dialog exists, and the pump settles the opening messages before a test
    // starts.
    DialogNavigationTest() {
        RegisterDialogTestClasses();
        t_commands = &commands;
        bytes = BuildDialogTemplate(PositionDialog());
        dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                            CommandProc, 0);
        PumpDialog(dialog);
    }
    // Runs before the members are destroyed, so a command that arrives while the windows go cannot
    // reach a vector that is gone.
    ~DialogNavigationTest() override { t_commands = nullptr; }
    int FocusId() { return GetDlgCtrlID(GetFocus()); }
    DWORD TypeOf(int id) { return static_cast<DWORD>(GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE)) & BS_TYPEMASK; }
};

// The fields are filled by position in the table below: {VK_TAB, true} is Shift+Tab and {'N',
// false, true} is Alt+N.
struct Key {
    int vk;
    bool shift = false;
    bool alt = false;
};

TEST_F(DialogNavigationTest, KeysMoveTheFocusAndGiveCommands) {
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* what;
        int from;
        std::vector<Key> keys;
        int focus;
        std::vector<int> commands;
    } cases[] = {
        {"Tab to the group's tab stop", kEdit, {{VK_TAB}}, kNorth, {}},
        {"Tab skips the rest of the group", kEdit, {{VK_TAB}, {VK_TAB}}, kLock, {}},
        {"Tab wraps", kApply, {{VK_TAB}}, kEdit, {}},
        {"Shift+Tab wraps back", kEdit, {{VK_TAB, true}}, kApply, {}},
        {"Down clicks the next radio", kNorth, {{VK_DOWN}}, kSouth, {kSouth}},
        {"Down skips a disabled radio and wraps", kEast, {{VK_DOWN}}, kNorth, {kNorth}},
        {"Up wraps within the group", kNorth, {{VK_UP}}, kEast, {kEast}},
        {"an edit keeps the arrows", kEdit, {{VK_DOWN}}, kEdit, {}},
        {"Enter presses the default button", kEdit, {{VK_RETURN}}, kEdit, {IDOK}},
        {"Enter presses the focused push button", kApply, {{VK_RETURN}}, kApply, {kApply}},
        {"Esc cancels", kLock, {{VK_ESCAPE}}, kLock, {IDCANCEL}},
        {"Alt+mnemonic of a label goes to the next tab stop", kLock, {{'N', false, true}}, kEdit, {}},
        {"a plain mnemonic focuses and clicks a radio", kNorth, {{'S'}}, kSouth, {kSouth}},
        {"an edit takes plain letters as text", kEdit, {{'S'}}, kEdit, {}},
        {"Alt+mnemonic from an edit clicks a check box", kEdit, {{'L', false, true}}, kLock, {kLock}},
        {"a push button's mnemonic clicks it where the focus is", kEdit, {{'A', false, true}}, kEdit, {kApply}},
        {"a disabled control's mnemonic does nothing", kNorth, {{'W'}}, kNorth, {}},
    };
    // All cases share one dialog and run in order. Each sets its own starting focus, but the check
    // states carry over from case to case, so adding or moving a case can change the checks after
    // the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(GetDlgItem(dialog, c.from));
        PumpDialog(dialog);
        // Cleared only after the focus change has been pumped, so that just the commands caused by
        // the keys are compared.
        commands.clear();
        for (const Key& key : c.keys)
            Inject::KeyPress(key.vk, key.shift, false, key.alt);
        PumpDialog(dialog);
        EXPECT_EQ(FocusId(), c.focus);
        EXPECT_EQ(commands, c.commands);
    }
    // The radios are clicked in the order South, North, East, South, so South ends up checked.
    // Lock is clicked once, from unchecked to checked.
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSouth), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kNorth), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLock), BST_CHECKED);
}

TEST_F(DialogNavigationTest, TabbingToAnEditSelectsItsText) {
    SetFocus(GetDlgItem(dialog, kApply));
    // The edit is the first tab stop, so opening the dialog may have selected its text already.
    // Only the Tab below should count.
    ControlRecords()[GetDlgItem(dialog, kEdit)].selections = 0;
    Inject::KeyPress(VK_TAB);
    PumpDialog(dialog);
    EXPECT_EQ(ControlRecords()[GetDlgItem(dialog, kEdit)].selections, 1);
}

TEST_F(DialogNavigationTest, TheDefaultLookFollowsTheFocusAndDefIdMovesIt) {
    // DM_GETDEFID puts the id in the low word, and DC_HASDEFID in the high word says that there is
    // one.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    // A focused push button is the default while it has the focus.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
    EXPECT_EQ(TypeOf(IDCANCEL), BS_DEFPUSHBUTTON);
    EXPECT_EQ(TypeOf(IDOK), BS_PUSHBUTTON);
    // Enter goes to the focused Cancel button although the dialog's default id is still OK.
    // CommandProc only records, so the dialog stays open for the next steps.
    Inject::KeyPress(VK_RETURN);
    PumpDialog(dialog);
    EXPECT_EQ(commands, (std::vector<int>{IDCANCEL}));
    // Leaving push buttons gives the look back to the dialog's default.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kEdit)), TRUE);
    EXPECT_EQ(TypeOf(IDCANCEL), BS_PUSHBUTTON);
    EXPECT_EQ(TypeOf(IDOK), BS_DEFPUSHBUTTON);

    // The focus is on the edit, so the new default takes the look at once and OK loses it. The
    // Enter below then presses Apply without moving the focus there.
    SendMessageA(dialog, DM_SETDEFID, kApply, 0);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(kApply, DC_HASDEFID));
    EXPECT_EQ(TypeOf(kApply), BS_DEFPUSHBUTTON);
    EXPECT_EQ(TypeOf(IDOK), BS_PUSHBUTTON);
    commands.clear();
    Inject::KeyPress(VK_RETURN);
    PumpDialog(dialog);
    EXPECT_EQ(commands, (std::vector<int>{kApply}));
    // WM_NEXTDLGCTL by direction.
    SendMessageA(dialog, WM_NEXTDLGCTL, TRUE, FALSE);
    // With lParam FALSE, wParam is a direction: TRUE means the previous tab stop. Going back from
    // the edit, the first one, wraps to Apply, and going forward from there returns to the edit.
    EXPECT_EQ(FocusId(), kApply);
    SendMessageA(dialog, WM_NEXTDLGCTL, FALSE, FALSE);
    EXPECT_EQ(FocusId(), kEdit);
}

TEST_F(DialogNavigationTest, ControlsOfADockedChildDialogJoinItsParentsOrder) {
    // DS_CONTROL makes the child a control parent, which is what lets Tab go into it and not treat
    // it as a single item.
    DialogSpec inner = SampleDialog({DialogItem("ZevTestEdit", "", 201, WS_TABSTOP, 4, 4, 40, 12),
                                     DialogItem("ZevTestEdit", "", 202, WS_TABSTOP, 4, 20, 40, 12)},
                                    WS_CHILD | WS_VISIBLE | DS_CONTROL);
    inner.x = 0;
    inner.y = 60;
    std::vector<std::uint8_t> innerBytes = BuildDialogTemplate(inner);
    HWND child = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(innerBytes.data()), dialog,
                                            CommandProc, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), dialog);
    EXPECT_TRUE(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    // Apply is the outer dialog's last tab stop, and the child was created after it. Four Tabs
    // therefore visit 201 and 202, then wrap round to the edit and North.
    SetFocus(GetDlgItem(dialog, kApply));
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        Inject::KeyPress(VK_TAB);
        PumpDialog(dialog);
        order.push_back(FocusId());
    }
    EXPECT_EQ(order, (std::vector<int>{201, 202, kEdit, kNorth}));
    // Keys in the child go to the outer dialog's commands.
    SetFocus(GetDlgItem(child, 202));
    commands.clear();
    Inject::KeyPress(VK_ESCAPE);
    // The pump is given the child here and not the outer dialog, as in a loop that knows only the
    // window it created.
    PumpDialog(child);
    EXPECT_EQ(commands, (std::vector<int>{IDCANCEL}));
}

TEST_F(DialogNavigationTest, MessagesOfOtherWindowsAreNotTheDialogs) {
    HWND other = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    // Built by hand and never queued. A FALSE answer tells the calling loop to translate and
    // dispatch the message itself.
    MSG msg{other, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageA(dialog, &msg));
    EXPECT_FALSE(IsDialogMessageA(dialog, nullptr));
    EXPECT_FALSE(IsDialogMessageA(reinterpret_cast<HWND>(0x4242), &msg));
    // A null starting control means the ends of the order: forward gives the first tab stop,
    // backward the last. The label comes first in the template but is no tab stop, so the edit is
    // the answer.
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, kEdit));
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, kApply));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, kLock), FALSE), GetDlgItem(dialog, kLock))
        << "a group of one";
}

} // namespace
