/*
 * Drives BUTTON windows with injected mouse and key input or direct messages, then checks what the
 * parent was told and what state the button ended in. The fixture owns a simulated window system
 * and a parent whose handler records the codes; tests needing another reaction replace that
 * handler. Injected input is only queued, so the loop must be pumped before results are read, and
 * the clock advanced where two clicks must not join into a double click.
 */
#include "platform/win32/controls/Button.h"

#include "platform/win32/gdi/Screen.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// A parent recording the button notifications it hears, with buttons 100 x 20 at (10, y).
struct ButtonTest : ::testing::Test {
    // Members are initialised in this order, and it matters: the window system must exist before
    // the parent is created, and the list before the parent's handler can append to it.
    TestWindowSystem system{320, 240};
    std::vector<WORD> codes;
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 220}, nullptr,
                                   [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                       // WM_COMMAND carries the notification code in the high word
                                       // of wParam and the control's id in the low word.
                                       if (message == WM_COMMAND)
                                           codes.push_back(HIWORD(wParam));
                                       return std::nullopt;
                                   });
    HWND Button(DWORD style, int y = 10, int id = 1, LPCSTR text = "&Go") {
        HWND b = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, y, 100, 20, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // Lets the new button handle its pending messages, painting included, before any input.
        // The colour test relies on this, as its questions are asked while painting.
        system.PumpUntilIdle();
        return b;
    }
    UINT Check(HWND b) { return static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0)); }
};

// BmClick is sent straight to the button, while the others pass through the input queue and so
// depend on position, focus and capture.
enum class Input { Click, DoubleClick, Space, BmClick, DragOff };

// `pump` runs the loop where the input must reach the button before more is queued (the
// capture decides where later mouse input goes).
void Apply(Input input, HWND button, const std::function<void()>& pump) {
    RECT r;
    GetWindowRect(button, &r);
    // Injected mouse input uses screen coordinates, hence the window rectangle. The point is
    // halfway down a button 20 high.
    int x = r.left + 30, y = r.top + 10;
    switch (input) {
    case Input::Click: Inject::Click(x, y); break;
    // No time passes between the two clicks and they hit the same point, so the second counts as a
    // double click.
    case Input::DoubleClick:
        Inject::Click(x, y);
        Inject::Click(x, y);
        break;
    case Input::Space:
        // Keys go to the focus window, so the button needs the focus before the key is queued.
        SetFocus(button);
        Inject::KeyPress(VK_SPACE);
        break;
    case Input::BmClick: SendMessageA(button, BM_CLICK, 0, 0); break;
    case Input::DragOff:
        Inject::MouseMove(x, y);
        Inject::MouseDown();
        pump();
        // The release happens 20 pixels below the button, which hears of it only because the press
        // captured the mouse.
        Inject::MouseMove(x, r.bottom + 20);
        Inject::MouseUp();
        break;
    }
}

TEST_F(ButtonTest, EachStyleAnswersItsInputWithNotificationsAndCheckState) {
    // One row gives a style, an input applied `times` times to a fresh button, the codes expected
    // over all rounds in order, and the final check state. An automatic 3-state box steps from
    // unchecked to checked to indeterminate, so two rounds end at BST_INDETERMINATE and three at
    // BST_UNCHECKED.
    struct Case {
        const char* name;
        DWORD style;
        Input input;
        int times;
        std::vector<WORD> codes;
        UINT check;
    } cases[] = {
        {"push button", BS_PUSHBUTTON, Input::Click, 1, {BN_CLICKED}, BST_UNCHECKED},
        {"default push button by Space", BS_DEFPUSHBUTTON, Input::Space, 1, {BN_CLICKED}, BST_UNCHECKED},
        {"released off the button", BS_PUSHBUTTON, Input::DragOff, 1, {}, BST_UNCHECKED},
        {"check box is left to the parent", BS_CHECKBOX, Input::Click, 1, {BN_CLICKED}, BST_UNCHECKED},
        {"auto check box", BS_AUTOCHECKBOX, Input::Click, 1, {BN_CLICKED}, BST_CHECKED},
        {"auto check box twice", BS_AUTOCHECKBOX, Input::BmClick, 2, {BN_CLICKED, BN_CLICKED}, BST_UNCHECKED},
        {"auto check box by Space", BS_AUTOCHECKBOX, Input::Space, 1, {BN_CLICKED}, BST_CHECKED},
        {"push-like auto check box", BS_AUTOCHECKBOX | BS_PUSHLIKE, Input::Click, 1, {BN_CLICKED}, BST_CHECKED},
        {"3-state is left to the parent", BS_3STATE, Input::Click, 1, {BN_CLICKED}, BST_UNCHECKED},
        {"auto 3-state twice", BS_AUTO3STATE, Input::BmClick, 2, {BN_CLICKED, BN_CLICKED}, BST_INDETERMINATE},
        {"auto 3-state comes round", BS_AUTO3STATE, Input::BmClick, 3, {BN_CLICKED, BN_CLICKED, BN_CLICKED},
         BST_UNCHECKED},
        {"radio button is left to the parent", BS_RADIOBUTTON, Input::Click, 1, {BN_CLICKED}, BST_UNCHECKED},
        {"auto radio button", BS_AUTORADIOBUTTON, Input::Click, 1, {BN_CLICKED}, BST_CHECKED},
        {"auto radio button stays checked", BS_AUTORADIOBUTTON, Input::BmClick, 2, {BN_CLICKED, BN_CLICKED},
         BST_CHECKED},
        {"double click without BS_NOTIFY is two clicks", BS_PUSHBUTTON, Input::DoubleClick, 1,
         {BN_CLICKED, BN_CLICKED}, BST_UNCHECKED},
        {"double click with BS_NOTIFY", BS_PUSHBUTTON | BS_NOTIFY, Input::DoubleClick, 1,
         {BN_SETFOCUS, BN_CLICKED, BN_DBLCLK}, BST_UNCHECKED},
        {"group box takes no input", BS_GROUPBOX, Input::Click, 1, {}, BST_UNCHECKED},
        {"disabled", BS_AUTOCHECKBOX | WS_DISABLED, Input::Click, 1, {}, BST_UNCHECKED},
        {"disabled ignores BM_CLICK", BS_AUTOCHECKBOX | WS_DISABLED, Input::BmClick, 1, {}, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        HWND b = Button(c.style);
        // Drops anything heard while the button was being created, so that only the input's own
        // notifications are compared.
        codes.clear();
        for (int i = 0; i < c.times; ++i) {
            Apply(c.input, b, [&] { system.PumpUntilIdle(); });
            system.PumpUntilIdle();
            system.Advance(1000); // apart: no double click
        }
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(Check(b), c.check) << c.name;
        EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.name << ": sprung back";
        // A capture left behind would send later mouse input to this button, wherever the pointer
        // was.
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        // All rows use the same place in the parent, so the old button must go before the next one
        // is clicked.
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, AutoRadioButtonUnchecksTheOthersOfItsGroupOnly) {
    // WS_GROUP opens a group that runs on through the following siblings until the next one with
    // that style. The first four buttons therefore form one group, and `other` starts the second.
    HWND a = Button(BS_AUTORADIOBUTTON | WS_GROUP, 10, 1);
    HWND b = Button(BS_AUTORADIOBUTTON, 35, 2);
    HWND plain = Button(BS_RADIOBUTTON, 60, 3);
    HWND check = Button(BS_AUTOCHECKBOX, 85, 4);
    HWND other = Button(BS_AUTORADIOBUTTON | WS_GROUP, 110, 5);
    // Everything but b starts checked, so a button that the click wrongly spares or wrongly clears
    // will show.
    for (HWND w : {a, plain, check, other})
        SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0);
    Apply(Input::Click, b, [&] { system.PumpUntilIdle(); });
    system.PumpUntilIdle();
    EXPECT_EQ(Check(a), BST_UNCHECKED);
    EXPECT_EQ(Check(b), BST_CHECKED);
    EXPECT_EQ(Check(plain), BST_UNCHECKED) << "every radio button of the group";
    EXPECT_EQ(Check(check), BST_CHECKED) << "check boxes are not radio buttons";
    EXPECT_EQ(Check(other), BST_CHECKED) << "another group";
    // Tab stops at the checked button of the group.
    EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_TABSTOP);
    // None of these buttons was created with WS_TABSTOP, so b's tab stop comes from its being
    // checked, and a must not hold one as well.
    EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonTest, MessagesSetAndReportStateStyleFontAndImage) {
    HWND check = Button(BS_CHECKBOX);
    SendMessageA(check, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(Check(check), BST_CHECKED) << "only 3-state boxes are indeterminate";
    HWND three = Button(BS_3STATE, 35);
    SendMessageA(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(Check(three), BST_INDETERMINATE);
    HWND push = Button(BS_PUSHBUTTON, 60);
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(Check(push), BST_UNCHECKED) << "push buttons have no check";

    SetFocus(push);
    SendMessageA(push, BM_SETSTATE, TRUE, 0);
    // The whole value is compared, so the check bits must be clear too; releasing the button below
    // removes BST_PUSHED and leaves the focus bit alone.
    EXPECT_EQ(SendMessageA(push, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
    SendMessageA(push, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_FOCUS));

    // The answers to WM_GETDLGCODE tell a dialog manager how to treat a control, such as which
    // push button is the default. A group box answers as static because it takes no input.
    struct Code {
        DWORD style;
        LRESULT code;
    } dialogCodes[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},  {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Code& c : dialogCodes) {
        HWND b = Button(c.style, 85);
        EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
    // The dialog manager moves the default look with BM_SETSTYLE.
    SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongA(push, GWL_STYLE) & WS_VISIBLE) << "the high word stays";

    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessageA(push, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageA(push, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));

    HWND bitmapButton = Button(BS_PUSHBUTTON | BS_BITMAP, 110);
    // The bitmaps have no defined pixels, which does not matter here as only their handles are
    // compared.
    HBITMAP first = CreateBitmap(8, 8, 1, 8, nullptr), second = CreateBitmap(8, 8, 1, 8, nullptr);
    // BM_SETIMAGE returns the image it replaces: nothing the first time, then the first bitmap.
    EXPECT_EQ(SendMessageA(bitmapButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessageA(bitmapButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessageA(bitmapButton, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
    // Asking for a kind of image the button does not hold gives null, not the bitmap.
    EXPECT_EQ(SendMessageA(bitmapButton, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    // The button goes before the bitmaps it shows. They remain the caller's to delete, including
    // the one that was replaced.
    DestroyWindow(bitmapButton);
    DeleteObject(first);
    DeleteObject(second);
}

TEST_F(ButtonTest, CheckBoxesAskTheParentForTheirColours) {
    HBRUSH parentBrush = GetSysColorBrush(COLOR_HIGHLIGHT);
    // A set, because each repaint may ask again and the number of questions is of no interest.
    std::set<std::pair<UINT, HWND>> asked;
    // Has to be installed before the buttons are created, since they are painted inside Button().
    // It replaces the recording handler, so `codes` gathers nothing in this test.
    SetTestHandler(parent, [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The range spans all the control colour messages, so a question of the wrong kind would
        // be recorded and fail the comparison. lParam holds the handle of the control that asks.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            asked.insert({message, reinterpret_cast<HWND>(lParam)});
            return reinterpret_cast<LRESULT>(parentBrush);
        }
        return std::nullopt;
    });
    // The empty caption keeps text out of the pixel sampled below.
    HWND check = Button(BS_AUTOCHECKBOX, 10, 1, "");
    HWND push = Button(BS_PUSHBUTTON, 40);
    EXPECT_EQ(asked, (std::set<std::pair<UINT, HWND>>{{WM_CTLCOLORSTATIC, check}, {WM_CTLCOLORBTN, push}}));
    RECT r;
    GetWindowRect(check, &r);
    // PixelAt yields a palette index, which is looked up to get a colour. The sample lies 5 pixels
    // inside the right edge, at (105, 20) on the screen, well away from the check mark's box on
    // the left.
    auto rgb = Screen::Instance().Palette()[static_cast<std::size_t>(system.PixelAt(r.right - 5, r.top + 10))];
    EXPECT_EQ(RGB(rgb.peRed, rgb.peGreen, rgb.peBlue), GetSysColor(COLOR_HIGHLIGHT)) << "the check box's background";
}

} // namespace

namespace {

// A docked dialog's "Done" button ends the dialog, and the button with it, from BN_CLICKED.
TEST_F(ButtonTest, TheParentMayDestroyTheButtonWhenItHearsOfTheClick) {
    // Each of these inputs reaches BN_CLICKED by a different path through the button's code, and
    // on each the window may be gone when the notification returns.
    for (Input input : {Input::Click, Input::Space, Input::BmClick}) {
        HWND done = Button(BS_PUSHBUTTON);
        // The handler refers to this round's `done`, so a new one is installed for every button.
        SetTestHandler(parent, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            // This runs while the button is still handling its own click, so the button's code
            // must not use its window or state after the parent returns.
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
                DestroyWindow(done);
            return std::nullopt;
        });
        Apply(input, done, [&] { system.PumpUntilIdle(); });
        system.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(done)) << static_cast<int>(input);
        // The capture taken by the press must end even though the button no longer exists to
        // release it.
        EXPECT_EQ(GetCapture(), nullptr);
        system.Advance(1000);
    }
}

} // namespace
