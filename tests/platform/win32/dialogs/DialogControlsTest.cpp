/*
 * Creates dialogs from templates built in memory and checks how the platform's own controls and a
 * dialog procedure's answers work with the dialog manager. Keys are injected and then pumped
 * through PumpDialog, so that IsDialogMessage can turn them into focus moves and clicks before the
 * test reads the state back. The second test sends messages directly and compares the two ways a
 * procedure can give a result.
 */
#include "tests/platform/win32/dialogs/DialogFixture.h"

#include "platform/display/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

enum : int { kName = 101, kNorth = 110, kSouth = 111, kLock = 102 };

// Builds the item as DialogItem does and then replaces its class with the ordinal, so the template
// names a predefined class by number.
DialogItemSpec Predefined(WORD ordinal, const char* text, int id, DWORD style, short x, short y, short cx, short cy) {
    DialogItemSpec item = DialogItem("", text, id, style, x, y, cx, cy);
    item.windowClass = {ordinal, ""};
    return item;
}

// Handles nothing, so whatever the test observes is done by the dialog manager and the controls.
INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The platform's own controls named by their template ordinals, driven by keys.
TEST(DialogControls, PlatformControlsFromOrdinalsWorkWithTheDialogsKeys) {
    TestWindowSystem system{420, 260};
    // A group runs from one WS_GROUP item to the next in template order. North opens the radio
    // group and Lock closes it, so the arrow keys move between North and South only. The label
    // comes right before the edit because its mnemonic passes the focus on to the item after it.
    DialogSpec spec = SampleDialog({
        Predefined(kDialogClassStatic, "&Name:", 100, SS_LEFT, 8, 10, 30, 8),
        Predefined(kDialogClassEdit, "WP 12", kName, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 40, 8, 100, 12),
        Predefined(kDialogClassButton, "Hemisphere", 103, BS_GROUPBOX, 8, 26, 80, 40),
        Predefined(kDialogClassButton, "&North", kNorth, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 14, 38, 60, 10),
        Predefined(kDialogClassButton, "&South", kSouth, BS_AUTORADIOBUTTON, 14, 50, 60, 10),
        Predefined(kDialogClassButton, "&Lock", kLock, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 100, 38, 60, 10),
        Predefined(kDialogClassButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 90, 78, 50, 14),
        Predefined(kDialogClassButton, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 144, 78, 50, 14),
    }, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
    spec.cx = 200;
    spec.cy = 98;
    std::vector<std::uint8_t> bytes = BuildDialogTemplate(spec);
    HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, Quiet, 0);
    ASSERT_NE(dialog, nullptr);
    // North is checked first so that Down has a check to move: South gains it and North loses it.
    CheckRadioButton(dialog, kNorth, kSouth, kNorth);
    PumpDialog(dialog);
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(WriteScreenshot("build/artefacts/dialog.png").HasValue());

    char name[16];
    GetClassNameA(GetDlgItem(dialog, kName), name, sizeof name);
    EXPECT_STRCASEEQ(name, "Edit");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
    // The default look of a push button is part of its type bits, so comparing the masked style
    // shows which button is the default now.
    auto typeOf = [&](int id) { return static_cast<DWORD>(GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE)) & BS_TYPEMASK; };

    // Tab to the radio group, Down checks South alone.
    Inject::KeyPress(VK_TAB);
    PumpDialog(dialog);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kNorth);
    Inject::KeyPress(VK_DOWN);
    PumpDialog(dialog);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kSouth);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSouth), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kNorth), BST_UNCHECKED);
    // Alt+L checks the check box.
    Inject::KeyPress('L', false, false, true);
    PumpDialog(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLock), BST_CHECKED);
    // Focus on Cancel makes it the default; back on the edit, OK is again.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
    EXPECT_EQ(typeOf(IDCANCEL), BS_DEFPUSHBUTTON);
    EXPECT_EQ(typeOf(IDOK), BS_PUSHBUTTON);
    Inject::KeyPress('N', false, false, true); // the label's mnemonic: to the edit
    PumpDialog(dialog);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kName);
    EXPECT_EQ(typeOf(IDOK), BS_DEFPUSHBUTTON);
    EXPECT_EQ(typeOf(IDCANCEL), BS_PUSHBUTTON);
    // The edit takes plain letters.
    SendMessageA(GetDlgItem(dialog, kName), EM_SETSEL, 0, -1);
    // The whole of "WP 12" is selected, so the typed text replaces it and is not added to it.
    Inject::Text("WP 7");
    PumpDialog(dialog);
    char text[16];
    GetDlgItemTextA(dialog, kName, text, sizeof text);
    EXPECT_STREQ(text, "WP 7");
}

INT_PTR CALLBACK AnswersThroughMsgResult(HWND dialog, UINT message, WPARAM, LPARAM) {
    // For an ordinary message TRUE only says that it was handled. The sender's result is taken
    // from DWLP_MSGRESULT, so 77 has to be stored before returning.
    if (message == WM_APP) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 77);
        return TRUE;
    }
    // The colour messages are among the few whose return value is itself the result, so the brush
    // is returned without touching DWLP_MSGRESULT.
    if (message == WM_CTLCOLORDLG)
        return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH)); // answered directly
    return FALSE;
}

TEST(DialogControls, AnswersComeFromMsgResultOrDirectlyAsEachMessageWants) {
    TestWindowSystem system{200, 100};
    DialogSpec spec = SampleDialog({}, WS_POPUP | WS_VISIBLE);
    spec.cx = 40;
    spec.cy = 20;
    std::vector<std::uint8_t> bytes = BuildDialogTemplate(spec);
    HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                             AnswersThroughMsgResult, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageA(dialog, WM_APP, 0, 0), 77);
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORDLG, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
    // Lets the dialog paint its background before the pixel is read. The point (5, 5) is in client
    // coordinates and is converted to the screen first.
    system.PumpUntilIdle();
    POINT inside{5, 5};
    ClientToScreen(dialog, &inside);
    EXPECT_EQ(system.PixelAt(inside.x, inside.y), 0) << "the background is the procedure's brush";
}

} // namespace
