/*
 * Covers a dialog's life from template to result: creation from resources or memory, layout in
 * dialog units, fonts, item helpers, failures and the modal loop. The fixture installs a small set
 * of dialog resources and points a thread-local at its Seen record, which RecordingProc fills
 * while messages arrive. Modeless tests create a dialog and inspect it directly. Modal tests have
 * to arrange their input from inside the procedure, because DialogBoxParamA returns only once the
 * dialog has ended.
 */
#include "tests/platform/win32/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

enum : int { kNameLabel = 100, kNameEdit = 101, kOk = IDOK, kCancel = IDCANCEL, kCheck = 102 };

struct Seen {
    int initDialogs = 0;
    LPARAM initParam = 0;
    HWND initFocus = nullptr;
    std::vector<int> commands;
    // Starts as true and is overwritten in WM_DESTROY only when owner is set, so a test that cares
    // has to fill in owner first.
    bool ownerEnabledAtDestroy = true;
    HWND owner = nullptr;
};
thread_local Seen* t_seen = nullptr;
// What RecordingProc answers to WM_INITDIALOG. TRUE lets the dialog manager set the first focus,
// and FALSE leaves the focus alone. The fixture sets it back to TRUE for each test.
thread_local BOOL t_initAnswer = TRUE;

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!t_seen)
        return FALSE; // the fixture is going
    switch (message) {
    case WM_INITDIALOG:
        ++t_seen->initDialogs;
        t_seen->initParam = lParam;
        // In WM_INITDIALOG wParam is the control that is about to get the focus, so this is the
        // dialog manager's choice and not yet the actual focus.
        t_seen->initFocus = reinterpret_cast<HWND>(wParam);
        return t_initAnswer;
    case WM_COMMAND:
        t_seen->commands.push_back(LOWORD(wParam));
        // The results 11 and 22 differ from the ids 1 and 2, so a test can tell the value given to
        // EndDialog from the command that led to it.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam) == IDOK ? 11 : 22);
        return TRUE;
    case WM_DESTROY:
        // Samples the owner at the moment the dialog is destroyed. An owner that was still
        // disabled then could not take the activation back.
        if (t_seen->owner)
            t_seen->ownerEnabledAtDestroy = IsWindowEnabled(t_seen->owner) != FALSE;
        return FALSE;
    default: return FALSE;
    }
}

// Used to build the templates and again as the list of expected positions, so the layout checks
// follow any change made here.
std::vector<DialogItemSpec> WayPointItems() {
    return {
        DialogItem("ZevTestLabel", "&Name", kNameLabel, 0, 4, 4, 40, 8),
        DialogItem("ZevTestEdit", "WP 1", kNameEdit, WS_TABSTOP | WS_GROUP, 48, 4, 100, 12),
        DialogItem("ZevTestButton", "&Lock", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 20, 60, 10),
        DialogItem("ZevTestButton", "OK", kOk, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 96, 80, 50, 14),
        DialogItem("ZevTestButton", "Cancel", kCancel, BS_PUSHBUTTON | WS_TABSTOP, 148, 80, 50, 14),
    };
}

struct DialogTest : ::testing::Test {
    TestWindowSystem system{800, 600};
    Seen seen;
    // Created by its initialiser, after system and seen, since members are initialised in the
    // order they are declared.
    HWND owner = CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 40, 650, 500});
    HINSTANCE module = nullptr;
    DialogTest() {
        RegisterDialogTestClasses();
        t_seen = &seen;
        t_initAnswer = TRUE;
        ResourceTable table;
        // The ids stand for distinct situations: 200 is sound, 201 has an item of an unknown
        // class, 202 adds DS_NOFAILCREATE and a usable item to that, and 203 ends inside its
        // header. 299 is left out on purpose by the tests that ask for it.
        table.Dialog(200, SampleDialog(WayPointItems()));
        DialogSpec broken = SampleDialog({DialogItem("NoSuchClass", "", 1, 0, 0, 0, 10, 10)});
        table.Dialog(201, broken);
        broken.style |= DS_NOFAILCREATE;
        broken.items.push_back(DialogItem("ZevTestEdit", "", 2, WS_TABSTOP, 0, 20, 10, 10));
        table.Dialog(202, broken);
        table.Add(RT_DIALOG, 203, {0x00, 0x00, 0xC8}); // cut short in its header
        module = InstallResources("DIALOGS.DLL", std::move(table));
        system.PumpUntilIdle();
    }
    // Cleared before the members go, so RecordingProc returns at once for the messages sent while
    // the windows are torn down.
    ~DialogTest() override { t_seen = nullptr; }
};

RECT RectInParent(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // A RECT is two POINTs in a row, so a count of 2 converts both corners. The null source window
    // means screen coordinates.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(DialogTest, TemplateBecomesChildrenWithIdsLaidOutInDialogUnitsOfItsFont) {
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCE(200), owner, RecordingProc, 42);
    ASSERT_NE(dialog, nullptr);
    char className[32];
    GetClassNameA(dialog, className, sizeof className);
    EXPECT_STREQ(className, "#32770");
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
    EXPECT_EQ(seen.initDialogs, 1);
    EXPECT_EQ(seen.initParam, 42);
    EXPECT_EQ(seen.initFocus, GetDlgItem(dialog, kNameEdit)); // the first tab stop
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kNameEdit));

    // The font of the template reached the dialog and every control, and the units come from
    // it: measured here on their own from the font's letters and height.
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    HDC dc = GetDC(nullptr);
    SelectObject(dc, font);
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    SIZE letters;
    GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    ReleaseDC(nullptr, dc);
    // The horizontal unit is the average width of the 52 letters, rounded: a total of 312 gives
    // 312 / 26 = 12, then (12 + 1) / 2 = 6. The vertical unit is the font's height.
    int unitX = (letters.cx / 26 + 1) / 2, unitY = metrics.tmHeight;

    std::vector<int> ids;
    // The children are walked in sibling order, which has to match the order of the template. The
    // recorded font shows that each control was sent WM_SETFONT with the same handle as the
    // dialog.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ids.push_back(GetDlgCtrlID(child));
        EXPECT_EQ(ControlRecords()[child].font, font);
    }
    EXPECT_EQ(ids, (std::vector<int>{kNameLabel, kNameEdit, kCheck, kOk, kCancel}));
    for (const DialogItemSpec& item : WayPointItems()) {
        SCOPED_TRACE(item.id);
        // Four horizontal or eight vertical dialog units make one base unit, hence the divisors 4
        // and 8.
        RECT expected{MulDiv(item.x, unitX, 4), MulDiv(item.y, unitY, 8), MulDiv(item.x + item.cx, unitX, 4),
                      MulDiv(item.y + item.cy, unitY, 8)};
        RECT got = RectInParent(GetDlgItem(dialog, static_cast<int>(item.id)));
        EXPECT_EQ(got.left, expected.left);
        EXPECT_EQ(got.top, expected.top);
        // One pixel is allowed because converting the far edge and converting the size can round
        // differently. With a vertical unit of 13, the edit at y 4 and height 12 has its bottom at
        // 26, but 7 plus 20 gives 27.
        EXPECT_NEAR(got.right, expected.right, 1);
        EXPECT_NEAR(got.bottom, expected.bottom, 1);
    }
    RECT client;
    GetClientRect(dialog, &client);
    // The template's 200 by 100 units describe the client area. The caption and frame come on top
    // of that.
    EXPECT_EQ(client.right, MulDiv(200, unitX, 4));
    EXPECT_EQ(client.bottom, MulDiv(100, unitY, 8));
    // The template's position is the client area's, from the owner's client origin.
    POINT clientOrigin{0, 0}, ownerOrigin{0, 0};
    ClientToScreen(dialog, &clientOrigin);
    ClientToScreen(owner, &ownerOrigin);
    EXPECT_EQ(clientOrigin.x - ownerOrigin.x, MulDiv(10, unitX, 4));
    EXPECT_EQ(clientOrigin.y - ownerOrigin.y, MulDiv(10, unitY, 8));
    // Four units across and eight down map to exactly one base unit each, so left and top show the
    // units the dialog itself uses.
    RECT units{4, 8, 8, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    EXPECT_EQ(units.left, unitX);
    EXPECT_EQ(units.top, unitY);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "the template has no WS_VISIBLE";

    // The dialog's own font goes with it; a stale handle is refused afterwards.
    DestroyWindow(dialog);
    // GetObjectType gives 0 for a handle that is no longer a GDI object, so this shows that the
    // font was deleted with the dialog.
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_FALSE(MapDialogRect(dialog, &units));
}

// A program that gives a dialog its own font (the dialog base of the system does) keeps it: the
// dialog manager deletes only the font it made from the template.
TEST_F(DialogTest, AFontHandedToADialogOutlivesIt) {
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCE(200), owner, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    // Fetched before WM_SETFONT, since afterwards the dialog reports only the program's font and
    // this handle could not be asked for.
    auto templateFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONT logFont{};
    logFont.lfHeight = -16;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT programFont = CreateFontIndirect(&logFont);
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(programFont), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), programFont);
    DestroyWindow(dialog);
    EXPECT_EQ(GetObjectType(programFont), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetObjectType(templateFont), 0u) << "the template's font goes with the dialog";
    // The font still belongs to the test after the dialog is gone, so the test has to delete it.
    DeleteObject(programFont);
}

TEST_F(DialogTest, InitDialogAnsweringFalseKeepsTheFocusWhereTheProcedurePutIt) {
    t_initAnswer = FALSE;
    // Gives the focus a known place before the dialog is created. As RecordingProc moves nothing
    // and answers FALSE, it has to be there still.
    SetFocus(owner);
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCE(200), owner, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetFocus(), owner);
}

TEST_F(DialogTest, ItemTextsIntegersAndChecks) {
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCE(200), owner, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    char text[16];
    EXPECT_EQ(GetDlgItemTextA(dialog, kNameEdit, text, sizeof text), 4u);
    EXPECT_STREQ(text, "WP 1");
    // An id without a control gives length 0 and empties the buffer, so the earlier "WP 1" must
    // not remain in it.
    EXPECT_EQ(GetDlgItemTextA(dialog, 999, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);

    // The cases sit on the edges of the two ranges. Signed text may run from -2147483648 to
    // 2147483647 and unsigned text up to 4294967295, and one step further fails. Leading and
    // trailing blanks are accepted, a letter after the digits is not, and each failure gives the
    // value 0.
    struct Case {
        const char* text;
        BOOL isSigned;
        bool translated;
        UINT value;
    } cases[] = {
        {"42", FALSE, true, 42},
        {"  -17 ", TRUE, true, static_cast<UINT>(-17)},
        {"-17", FALSE, false, 0},
        {"2147483647", TRUE, true, 2147483647u},
        {"-2147483648", TRUE, true, 0x80000000u},
        {"2147483648", TRUE, false, 0},
        {"4294967295", FALSE, true, 4294967295u},
        {"4294967296", FALSE, false, 0},
        {"12a", FALSE, false, 0},
        {"", FALSE, false, 0},
        {"-", TRUE, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemTextA(dialog, kNameEdit, c.text);
        // Starts as the opposite of the expected answer, so a call that does not write it fails
        // the check.
        BOOL translated = !c.translated;
        EXPECT_EQ(GetDlgItemInt(dialog, kNameEdit, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated != FALSE, c.translated);
    }
    SetDlgItemInt(dialog, kNameEdit, static_cast<UINT>(-5), TRUE);
    GetDlgItemTextA(dialog, kNameEdit, text, sizeof text);
    EXPECT_STREQ(text, "-5");
    // The same 32 bits are read as unsigned this time: 4294967296 - 5 = 4294967291.
    SetDlgItemInt(dialog, kNameEdit, static_cast<UINT>(-5), FALSE);
    GetDlgItemTextA(dialog, kNameEdit, text, sizeof text);
    EXPECT_STREQ(text, "4294967291");

    EXPECT_TRUE(CheckDlgButton(dialog, kCheck, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Works on the id range 101 to 102 and not on the kind of control. The check box lies in the
    // range and is not the chosen id, so it loses its check.
    EXPECT_TRUE(CheckRadioButton(dialog, kNameEdit, kCheck, kNameEdit));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_UNCHECKED);
}

TEST_F(DialogTest, BadTemplatesFailCleanly) {
    EXPECT_EQ(CreateDialogParamA(module, MAKEINTRESOURCE(201), owner, RecordingProc, 0), nullptr)
        << "an item of an unknown class";
    EXPECT_EQ(CreateDialogParamA(module, MAKEINTRESOURCE(203), owner, RecordingProc, 0), nullptr)
        << "a template cut short";
    EXPECT_EQ(CreateDialogParamA(module, MAKEINTRESOURCE(299), owner, RecordingProc, 0), nullptr);
    // The modal call reports failure as -1, because 0 could also be a result passed to EndDialog.
    // The modeless calls report it as a null window.
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCE(299), owner, RecordingProc, 0), -1);
    // None of the failed attempts may have got as far as WM_INITDIALOG, and the modal one must not
    // leave the owner disabled.
    EXPECT_EQ(seen.initDialogs, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // With DS_NOFAILCREATE the items that can be made are.
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCE(202), owner, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    // Item 1 is the one of unknown class and is left out. Item 2 comes after it in the template,
    // so creation has to go on past the failure.
    EXPECT_EQ(GetDlgItem(dialog, 1), nullptr);
    EXPECT_NE(GetDlgItem(dialog, 2), nullptr);
}

TEST_F(DialogTest, InMemoryExtendedTemplateMakesTheSameDialog) {
    DialogSpec spec = SampleDialog(WayPointItems(), WS_POPUP | WS_CAPTION | WS_VISIBLE);
    // Only the extended template form carries a font weight. The bold check at the end therefore
    // also shows that the extra fields were read.
    spec.extended = true;
    spec.weight = FW_BOLD;
    std::vector<std::uint8_t> bytes = BuildDialogTemplate(spec);
    HWND dialog = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), owner,
                                             RecordingProc, 7);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(seen.initParam, 7);
    for (const DialogItemSpec& item : spec.items)
        EXPECT_NE(GetDlgItem(dialog, static_cast<int>(item.id)), nullptr);
    LOGFONTA lf{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndReturnsTheResult) {
    // Makes RecordingProc look at this window during WM_DESTROY.
    seen.owner = owner;
    bool ownerDisabledWhileRunning = false;
    SetTestHandler(owner, nullptr);
    // Enter presses the default button, OK; Esc cancels.
    struct Case {
        const char* what;
        int key;
        INT_PTR result;
    } cases[] = {{"Enter", VK_RETURN, 11}, {"Esc", VK_ESCAPE, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.commands.clear();
        t_initAnswer = TRUE;
        // The lambda must capture nothing to be usable as a dialog procedure. The key to press
        // goes in as the init parameter, and what it finds out comes back through t_seen.
        INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCE(200), owner,
                                         [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
                                             // Keys go where the focus is once the dialog runs.
                                             if (message == WM_INITDIALOG)
                                                 PostMessageA(dialog, WM_APP, 0, lParam);
                                             // The posted message is handled only when the modal
                                             // loop runs, after the focus has been set. The key
                                             // injected here then goes through that loop like a
                                             // typed one.
                                             if (message == WM_APP) {
                                                 Inject::KeyPress(static_cast<int>(lParam));
                                                 // The field is reused as a report for this test: it
                                                 // becomes the owner if the owner is disabled while
                                                 // the dialog runs, and null if it is enabled.
                                                 t_seen->initFocus = IsWindowEnabled(GetWindow(dialog, GW_OWNER))
                                                                         ? nullptr
                                                                         : GetWindow(dialog, GW_OWNER);
                                             }
                                             return RecordingProc(dialog, message, wParam, lParam);
                                         },
                                         c.key);
        ownerDisabledWhileRunning = seen.initFocus == owner;
        EXPECT_TRUE(ownerDisabledWhileRunning);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seen.commands, (std::vector<int>{c.key == VK_RETURN ? IDOK : IDCANCEL}));
        EXPECT_TRUE(seen.ownerEnabledAtDestroy) << "the owner is enabled before the dialog goes";
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

TEST_F(DialogTest, EndDialogFromANestedHandlerEndsTheOuterDialogOnceTheInnerReturns) {
    // Static because the two procedures below capture nothing and still have to share the outer
    // window and the inner result.
    static HWND s_outer;
    static INT_PTR s_inner;
    INT_PTR result = DialogBoxParamA(
        module, MAKEINTRESOURCE(200), owner,
        [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                s_outer = dialog;
                // Posted so that the nested dialog starts from the outer dialog's running loop and
                // not during its WM_INITDIALOG.
                PostMessageA(dialog, WM_APP, 0, 0);
            }
            if (message == WM_APP) {
                // A nested modal dialog ends its parent and then itself.
                s_inner = DialogBoxParamA(GetModuleHandle("DIALOGS.DLL"), MAKEINTRESOURCE(200), dialog,
                                          [](HWND inner, UINT m, WPARAM, LPARAM) -> INT_PTR {
                                              if (m == WM_INITDIALOG) {
                                                  // Ending the outer dialog here only marks it with
                                                  // the result 5. Its loop can notice that only after
                                                  // the nested DialogBoxParamA call has returned, so
                                                  // the outer window is still there at the check
                                                  // below.
                                                  EndDialog(s_outer, 5);
                                                  EndDialog(inner, 6);
                                              }
                                              return FALSE;
                                          },
                                          0);
                EXPECT_TRUE(IsWindow(dialog)) << "the outer dialog lives until its own loop ends";
                return TRUE;
            }
            return FALSE;
        },
        0);
    // The two results stay apart: the outer call gives the 5 set from the nested procedure, and
    // the nested call gives its own 6.
    EXPECT_EQ(result, 5);
    EXPECT_EQ(s_inner, 6);
    EXPECT_FALSE(IsWindow(s_outer));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, QuitEndsTheModalLoopAndIsPostedAgain) {
    INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCE(200), owner,
                                     [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
                                         if (message == WM_INITDIALOG)
                                             PostQuitMessage(3);
                                         return FALSE;
                                     },
                                     0);
    // No EndDialog was called. The loop ended because it took WM_QUIT from the queue, and the call
    // then returns 0.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg;
    // The modal loop has to put WM_QUIT back with its exit code 3, or the program's main loop
    // would never learn that it should end.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(DialogTest, ModalDialogWithoutOwnerRunsBeforeAnyWindowExists) {
    // Removes the only window the fixture made, so the dialog has to start without an owner and
    // without any other window.
    DestroyWindow(owner);
    INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCE(200), nullptr,
                                     [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
                                         if (message == WM_INITDIALOG)
                                             PostMessageA(dialog, WM_CLOSE, 0, 0);
                                         // The procedure answers FALSE to WM_CLOSE, so the dialog
                                         // manager's default handling sends the IDCANCEL command
                                         // that arrives here and ends the dialog with 9.
                                         if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
                                             EndDialog(dialog, 9);
                                         return FALSE;
                                     },
                                     0);
    EXPECT_EQ(result, 9) << "WM_CLOSE becomes IDCANCEL";
}

} // namespace
