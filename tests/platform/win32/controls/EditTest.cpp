/*
 * Runs the edit control in a real parent window and checks it from outside: by its text, its
 * selection, its answers to messages and the notifications the parent gets. Input is injected as a
 * user would give it and then pumped, while settings go in as messages. Most tests give the edit
 * the focus first, because keys go to the focused window. Notifications or sounds left from the
 * set-up are cleared where a test depends on those that follow.
 */
#include "platform/win32/controls/Edit.h"

#include "tests/platform/win32/controls/EditFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kId = 100;

// One user action: typed characters, or a key with its modifiers.
struct Step {
    // When text is set the step types it, and vk and the modifiers are not used.
    const char* text = nullptr;
    int vk = 0;
    bool shift = false;
    bool control = false;
};
Step Type(const char* text) { return Step{text}; }
Step Key(int vk, bool shift = false, bool control = false) { return Step{nullptr, vk, shift, control}; }
// The virtual key code of a letter is its upper-case character, so letter must be given in upper
// case.
Step Ctrl(char letter) { return Key(letter, false, true); }

// Pumps after each step, so that the edit has acted on one before the next arrives; a Ctrl+V must
// find what the Ctrl+C before it copied.
void Play(ControlFixture& f, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.text)
            Inject::Text(step.text);
        else
            Inject::KeyPress(step.vk, step.shift, step.control);
        f.system.PumpUntilIdle();
    }
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    // Asks through the pointers because the message's return value has only 16 bits for each
    // position.
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

} // namespace

TEST(Edit, KeysAndCharactersGiveTextAndSelection) {
    struct Case {
        const char* name;
        DWORD style;
        const char* initial;
        std::vector<Step> steps;
        // Enter in a multi-line edit puts in two characters, so "a\rb" ends with the caret at 4,
        // and two backspaces take the b and then the whole break. In the cut case "c" is cut from
        // "abc" and pasted twice, which gives "abcc".
        const char* text;
        // The lower position comes first, whichever way the selection was made: Shift+Up from the
        // end of "ab\r\ncd" moves the caret from 6 to 2 and reads as 2, 6.
        DWORD selStart;
        DWORD selEnd;
    } cases[] = {
        {"typing", ES_AUTOHSCROLL, "", {Type("hello")}, "hello", 5, 5},
        {"backspace", ES_AUTOHSCROLL, "", {Type("hello"), Type("\b\b")}, "hel", 3, 3},
        {"delete at home", ES_AUTOHSCROLL, "abc", {Key(VK_HOME), Key(VK_DELETE)}, "bc", 0, 0},
        {"shift+home selects to the start", ES_AUTOHSCROLL, "", {Type("abc"), Key(VK_HOME, true)}, "abc", 0, 3},
        {"typing replaces the selection", ES_AUTOHSCROLL, "", {Type("abc"), Key(VK_HOME, true), Type("X")}, "X", 1, 1},
        {"ctrl+left goes a word back", ES_AUTOHSCROLL, "", {Type("one two"), Key(VK_LEFT, false, true), Type("X")},
         "one Xtwo", 5, 5},
        {"ctrl+shift+right selects a word", ES_AUTOHSCROLL, "one two", {Key(VK_RIGHT, true, true)}, "one two", 0, 4},
        {"left collapses a selection to its start", ES_AUTOHSCROLL, "abcd",
         {Key(VK_END), Key(VK_LEFT, true), Key(VK_LEFT, true), Key(VK_LEFT)}, "abcd", 2, 2},
        {"upper case", ES_UPPERCASE | ES_AUTOHSCROLL, "", {Type("abc")}, "ABC", 3, 3},
        {"lower case", ES_LOWERCASE | ES_AUTOHSCROLL, "", {Type("AbC")}, "abc", 3, 3},
        {"number refuses letters", ES_NUMBER | ES_AUTOHSCROLL, "", {Type("1a2")}, "12", 2, 2},
        {"read-only takes no typing", ES_READONLY | ES_AUTOHSCROLL, "fix", {Key(VK_END), Type("x\b")}, "fix", 3, 3},
        {"ctrl+a then delete", ES_AUTOHSCROLL, "route", {Ctrl('A'), Key(VK_DELETE)}, "", 0, 0},
        {"ctrl+z undoes a typed run", ES_AUTOHSCROLL, "", {Type("abc"), Ctrl('Z')}, "", 0, 0},
        {"a second undo redoes", ES_AUTOHSCROLL, "", {Type("abc"), Ctrl('Z'), Ctrl('Z')}, "abc", 3, 3},
        {"copy and paste", ES_AUTOHSCROLL, "ab", {Ctrl('A'), Ctrl('C'), Key(VK_END), Ctrl('V')}, "abab", 4, 4},
        {"cut and paste twice", ES_AUTOHSCROLL, "abc",
         {Key(VK_END), Key(VK_LEFT, true), Ctrl('X'), Ctrl('V'), Ctrl('V')}, "abcc", 4, 4},
        {"enter in one line is ignored", ES_AUTOHSCROLL, "", {Type("a\rb")}, "ab", 2, 2},
        {"multi-line enter breaks the line", ES_MULTILINE | ES_AUTOVSCROLL, "", {Type("a\rb")}, "a\r\nb", 4, 4},
        {"backspace takes a line break whole", ES_MULTILINE | ES_AUTOVSCROLL, "", {Type("a\rb\b\b")}, "a", 1, 1},
        {"down keeps the column", ES_MULTILINE | ES_AUTOVSCROLL, "ab\r\ncd",
         {Key(VK_HOME, false, true), Key(VK_RIGHT), Key(VK_DOWN), Type("X")}, "ab\r\ncXd", 6, 6},
        {"ctrl+end and shift+up", ES_MULTILINE | ES_AUTOVSCROLL, "ab\r\ncd",
         {Key(VK_END, false, true), Key(VK_UP, true)}, "ab\r\ncd", 2, 6},
    };
    for (const auto& c : cases) {
        ControlFixture f;
        HWND edit = f.Create("EDIT", c.style, {10, 10, 210, 60}, kId, c.initial);
        // The caret of an edit made with text is at 0, so cases that work at the end press End
        // first.
        SetFocus(edit);
        f.system.PumpUntilIdle();
        Play(f, c.steps);
        EXPECT_EQ(ControlFixture::Text(edit), c.text) << c.name;
        EXPECT_EQ(Selection(edit), std::make_pair(c.selStart, c.selEnd)) << c.name;
    }
}

TEST(Edit, LimitNumberAndWidthRefuseInputTheWayTheUserIsTold) {
    {
        ControlFixture f;
        HWND edit = f.Create("EDIT", ES_AUTOHSCROLL, {10, 10, 210, 40}, kId);
        SendMessageA(edit, EM_LIMITTEXT, 3, 0);
        EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
        SetFocus(edit);
        // Drops what creation and focus reported, so that only the typing is judged.
        f.notifications.clear();
        Play(f, {Type("abcd")});
        EXPECT_EQ(ControlFixture::Text(edit), "abc");
        EXPECT_TRUE(f.Saw(kId, EN_MAXTEXT));
        // A paste is cut to the room left, and says so too.
        SendMessageA(edit, EM_SETSEL, 1, 2);
        f.notifications.clear();
        // One of the three characters is selected, which leaves room for 3 - 2 = 1, so only the X
        // goes in.
        SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
        EXPECT_EQ(ControlFixture::Text(edit), "aXc");
        EXPECT_TRUE(f.Saw(kId, EN_MAXTEXT));
        // The limit bounds what the user enters, not what the program sets.
        SetWindowTextA(edit, "longer than three");
        EXPECT_EQ(ControlFixture::Text(edit), "longer than three");
    }
    {
        ControlFixture f;
        HWND edit = f.Create("EDIT", ES_NUMBER | ES_AUTOHSCROLL, {10, 10, 210, 40}, kId);
        SetFocus(edit);
        // Any earlier sound would spoil the count of one below.
        ClearRecordedSounds();
        Play(f, {Type("4x")});
        EXPECT_EQ(ControlFixture::Text(edit), "4");
        EXPECT_EQ(RecordedSounds().size(), 1u) << "a refused character beeps";
        // The letter was refused for its kind and not for want of room, so the parent hears
        // nothing of a limit.
        EXPECT_FALSE(f.Saw(kId, EN_MAXTEXT));
    }
    {
        // Without horizontal scrolling a line holds what fits in the box.
        ControlFixture f;
        HWND edit = f.Create("EDIT", 0, {10, 10, 50, 40}, kId);
        SetFocus(edit);
        Play(f, {Type("WWWWWWWWWWWWWWWWWWWW")});
        std::string text = ControlFixture::Text(edit);
        // How many fit depends on the font, so the test asks only for some but not all 20 in a box
        // 40 pixels wide.
        EXPECT_LT(text.size(), 20u);
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(f.Saw(kId, EN_MAXTEXT));
    }
}

TEST(Edit, TellsItsParentOfFocusAndChangesInOrder) {
    ControlFixture f;
    HWND edit = f.Create("EDIT", ES_AUTOHSCROLL, {10, 10, 210, 40}, kId);
    HWND other = f.Create("EDIT", ES_AUTOHSCROLL, {10, 50, 210, 80}, kId + 1);
    f.notifications.clear();
    SetFocus(edit);
    Play(f, {Type("a")});
    SetFocus(other);
    f.system.PumpUntilIdle();
    // EN_UPDATE comes before EN_CHANGE, and one typed character gives one of each. The other
    // edit's own EN_SETFOCUS is left out because Codes filters by id.
    EXPECT_EQ(f.Codes(kId), (std::vector<WORD>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS}));
    EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), TRUE);
    SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), FALSE);

    // Moving the caret changes nothing the parent hears of.
    f.notifications.clear();
    // 0 and -1 select the whole text, here the single "a", hence 0 to 1 below.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_TRUE(f.Codes(kId).empty());
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{1}));

    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    HWND multi = f.Create("EDIT", ES_MULTILINE | ES_WANTRETURN, {10, 90, 210, 150}, kId + 2);
    // DLGC_WANTALLKEYS comes on top for this edit, and makes a dialog leave keys such as Enter to
    // it.
    EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

TEST(Edit, ADestroyingParentInsideANotificationIsSafe) {
    ControlFixture f;
    HWND edit = f.Create("EDIT", ES_AUTOHSCROLL, {10, 10, 210, 40}, kId);
    SetTestHandler(f.parent, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // The notification arrives while the edit is still handling the typed character. Its
        // window is gone when the parent returns, so the edit must not go on using its own state
        // after sending. The characters left in "abc" then find no edit.
        if (message == WM_COMMAND && HIWORD(wParam) == EN_UPDATE)
            DestroyWindow(edit);
        return std::nullopt;
    });
    SetFocus(edit);
    Play(f, {Type("abc")});
    EXPECT_FALSE(IsWindow(edit));
}

TEST(Edit, LineMessagesOfAMultiLineText) {
    ControlFixture f;
    HWND edit = f.Create("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {10, 10, 210, 100}, kId,
                         "first\r\n\r\nthird line");
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 2, 0), 9);
    // A line past the last one has no index, which is told by -1.
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 3, 0), -1);
    // The argument is a character position, not a line number: 9 lies in "third line", which has
    // 10 characters, and 7 lies in the empty line.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 9, 0), 10);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 7, 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 12, 0), 2);
    char buffer[16] = {};
    WORD room = 4;
    // EM_GETLINE reads the buffer's capacity from its first WORD. The line is copied over it
    // without a terminating zero, so the check below passes the length itself.
    std::memcpy(buffer, &room, sizeof room);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 4), "thir");
    // -1 asks for the unselected characters of the selection's lines.
    SendMessageA(edit, EM_SETSEL, 1, 11);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 1 + 8);
}

TEST(Edit, WrapsWordsWithoutHorizontalScrolling) {
    ControlFixture f;
    // ES_AUTOHSCROLL is not set, so the text must wrap in a box 100 pixels wide. Where it wraps
    // depends on the font, so the checks below hold for any number of lines above one.
    HWND edit = f.Create("EDIT", ES_MULTILINE | ES_AUTOVSCROLL, {10, 10, 110, 200}, kId,
                         "alpha beta gamma delta epsilon");
    LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 1);
    // Every line but the last starts a word.
    const std::string text = ControlFixture::Text(edit);
    for (LRESULT line = 1; line < lines; ++line) {
        auto start = static_cast<std::size_t>(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
        // Stops the test before text is indexed out of range; an answer of -1 would become a huge
        // number here and fail too.
        ASSERT_LT(start, text.size());
        EXPECT_EQ(text[start - 1], ' ') << "line " << line;
        EXPECT_NE(text[start], ' ') << "line " << line;
    }
    EXPECT_EQ(text, "alpha beta gamma delta epsilon") << "wrapping adds no characters";
}

TEST(Edit, MouseClickDragAndDoubleClickSelect) {
    ControlFixture f;
    HWND edit = f.Create("EDIT", ES_AUTOHSCROLL, {10, 10, 300, 40}, kId, "north east south");
    // The low word of the answer is the x in client pixels. It is read without a sign, which suits
    // characters not scrolled off to the left.
    auto xOf = [&](int pos) { return static_cast<int>(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, pos, 0))); };
    RECT client;
    GetClientRect(edit, &client);
    int y = client.bottom / 2;

    // One pixel into the character at 6, the first of "east", so the nearest caret position is 6.
    POINT at = ControlFixture::OnScreen(edit, xOf(6) + 1, y);
    Inject::Click(at.x, at.y);
    f.system.PumpUntilIdle();
    EXPECT_EQ(GetFocus(), edit) << "a click focuses";
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{6}));

    POINT from = ControlFixture::OnScreen(edit, xOf(0), y);
    POINT to = ControlFixture::OnScreen(edit, xOf(5), y);
    Inject::MouseMove(from.x, from.y);
    Inject::MouseDown();
    Inject::MouseMove(to.x, to.y);
    Inject::MouseUp();
    f.system.PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{5}));

    // Moves the clock on, so that the next click is not paired with the press that began the drag.
    f.system.Advance(1000);
    POINT word = ControlFixture::OnScreen(edit, xOf(13), y);
    Inject::Click(word.x, word.y);
    // Follows with no time let pass, so the two make a double click. Position 13 is inside
    // "south", which runs from 11 to 16.
    Inject::Click(word.x, word.y);
    f.system.PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{11}, DWORD{16}));
}

TEST(Edit, PasswordShowsItsCharacterAndIsNeverCopied) {
    ControlFixture f;
    HWND edit = f.Create("EDIT", ES_PASSWORD | ES_AUTOHSCROLL, {10, 10, 210, 40}, kId, "secret");
    EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    SendMessageA(edit, EM_SETPASSWORDCHAR, '#', 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '#');
    OpenClipboard(nullptr);
    // Emptied first, since text left by someone else would fail the check after the copy.
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // Everything is selected, so an ordinary edit would put its text on the clipboard here.
    SendMessageA(edit, WM_COPY, 0, 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ControlFixture::Text(edit), "secret") << "the program still reads the text";
}

TEST(Edit, ReadOnlyAndDisabledAskTheParentForStaticColours) {
    ControlFixture f;
    std::vector<UINT> asked;
    // Set before the edit is created, so that the question asked at its first painting is recorded
    // too.
    SetTestHandler(f.parent, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC)
            asked.push_back(message);
        return std::nullopt;
    });
    HWND edit = f.Create("EDIT", ES_AUTOHSCROLL, {10, 10, 210, 40}, kId, "x");
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), WM_CTLCOLOREDIT);
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    f.system.PumpUntilIdle();
    EXPECT_EQ(asked.back(), WM_CTLCOLORSTATIC);
    // The message also changes the window's style, where other code can read the state.
    EXPECT_TRUE(GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY);
    // Read-only is taken off before the edit is disabled, so that the last check concerns a
    // disabled edit that is otherwise writable.
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    EnableWindow(edit, FALSE);
    f.system.PumpUntilIdle();
    EXPECT_EQ(asked.back(), WM_CTLCOLORSTATIC);
}
