/*
 * Drives combo boxes with window messages and injected mouse and keyboard input, then checks the
 * selection, the text, the notification codes and, for painting, the pixels on the screen. Most
 * drop list tests start from DropListFixture, which leaves a closed box with entry 0 selected and
 * an empty notification log. Injected input takes effect when PumpUntilIdle runs, so each test
 * pumps before it reads any result. A dropped list is a top-level window found by its class name,
 * while the list of a CBS_SIMPLE box is a child and has to be looked for among the children.
 */
#include "platform/win32/controls/ComboBox.h"
#include "platform/win32/controls/ListBox.h"

#include "platform/win32/gdi/Screen.h"
#include "tests/platform/win32/controls/EditFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kId = 101;
// The tests count on this order and spelling: index 1 has 8 letters, index 2 has no descender, and
// index 3 is the one entry that starts with N, so typing n must select it.
const char* const kPalettes[] = {"Day", "Twilight", "Dusk", "Night"};

LRESULT Add(HWND combo, const char* text) {
    return SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// The contrast ratio of two colours (1 to 21) by their relative luminance.
double Contrast(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    // Relative luminance runs from 0 for black to 1 for white, with green weighing most. Navy,
    // RGB(0, 0, 128), comes to about 0.016 and dark red, RGB(128, 0, 0), to about 0.046.
    auto luminance = [](const PALETTEENTRY& e) {
        auto linear = [](BYTE c) {
            const double v = c / 255.0;
            // Bytes 0 to 10 take the straight line near black (10 / 255 = 0.0392), and 11 and
            // above take the power curve.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(e.peRed) + 0.7152 * linear(e.peGreen) + 0.0722 * linear(e.peBlue);
    };
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker makes the order of the arguments irrelevant, and the 0.05 keeps the
    // divisor above zero for black. White on navy gives 1.05 / 0.066, about 16; dark red on navy
    // gives only about 1.5.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// FindWindowA looks at top-level windows, shown or hidden, and returns the first match. The tests
// therefore keep to one drop-down box at a time when they use it, and ListShown has to ask for
// visibility as well.
HWND DroppedList() { return FindWindowA("ComboLBox", nullptr); }

bool ListShown() {
    HWND list = DroppedList();
    return list && IsWindowVisible(list);
}

// The screen point in the middle of an item of the dropped list.
POINT DroppedItem(int index) {
    // Needs a list that is already dropped, so callers assert ListShown first. The item's
    // rectangle is in the list's client coordinates, while injected clicks take screen
    // coordinates.
    HWND list = DroppedList();
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return ControlFixture::OnScreen(list, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

struct DropListFixture : ControlFixture {
    DropListFixture() {
        // The rectangle's height makes room for the dropped list; the closed field takes only the
        // height its font needs.
        combo = Create("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {10, 10, 150, 150}, kId);
        for (const char* name : kPalettes)
            Add(combo, name);
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        // Pump first and clear afterwards, so that nothing still on its way from the set-up is
        // counted among a test's notifications.
        system.PumpUntilIdle();
        notifications.clear();
    }
    // Toggles the list: a click opens a closed one and closes an open one, so a caller must know
    // which state it starts from. The point is worked out anew each time and stays right after the
    // box has been moved.
    void ClickField() {
        RECT client;
        GetClientRect(combo, &client);
        POINT pt = OnScreen(combo, 10, client.bottom / 2);
        Inject::Click(pt.x, pt.y);
        system.PumpUntilIdle();
        system.Advance(1000); // the next click is no double click
    }
    HWND combo = nullptr;
};

} // namespace

TEST(ComboBox, SortedEntriesAndFindingByPrefixOrExactly) {
    ControlFixture f;
    HWND combo = f.Create("COMBOBOX", CBS_DROPDOWN | CBS_SORT, {10, 10, 150, 150}, kId);
    for (const char* scale : {"50 000", "10 000", "250 000", "100 000", "1 000 000"})
        Add(combo, scale);
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        char text[32] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        order.emplace_back(text);
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0), static_cast<LRESULT>(order.back().size()));
    }
    // The order is that of text, not of numbers. A space sorts before '0', so "1 000 000" precedes
    // "10 000", which precedes "100 000"; "50 000" comes last because '5' is above '2'.
    EXPECT_EQ(order, (std::vector<std::string>{"1 000 000", "10 000", "100 000", "250 000", "50 000"}));

    // Without CBS_SORT the entries keep the order they were added in: 0 "Noname", 1 "Harbour", 2
    // "harbour approach".
    HWND names = f.Create("COMBOBOX", CBS_DROPDOWNLIST, {160, 10, 300, 150}, kId + 1);
    for (const char* name : {"Noname", "Harbour", "harbour approach"})
        Add(names, name);
    // The search begins with the entry after start, so -1 begins at the top, and case is ignored.
    // From 1, the prefix "harb" meets entry 2 first. The exact "harbour" rejects entry 2 as too
    // long, goes on to 0 and ends at 1 itself.
    struct Case {
        UINT message;
        long start;
        const char* text;
        LRESULT found;
    } cases[] = {
        {CB_FINDSTRINGEXACT, -1, "HARBOUR", 1},
        {CB_FINDSTRINGEXACT, -1, "harb", CB_ERR},
        {CB_FINDSTRING, -1, "harb", 1},
        {CB_FINDSTRING, 1, "harb", 2},
        {CB_FINDSTRINGEXACT, 1, "harbour", 1}, // wraps round to the start
        {CB_FINDSTRING, -1, "Route", CB_ERR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(names, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
            << (c.message == CB_FINDSTRING ? "prefix " : "exact ") << c.text;
    EXPECT_EQ(SendMessageA(names, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("harbour a")), 2);
    EXPECT_EQ(SendMessageA(names, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(names, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")), CB_ERR);
    EXPECT_EQ(SendMessageA(names, CB_GETCURSEL, 0, 0), 2) << "a failed search keeps the selection";
    EXPECT_EQ(ControlFixture::Text(names), "harbour approach");
    SendMessageA(names, CB_SETITEMDATA, 1, 0x5150);
    EXPECT_EQ(SendMessageA(names, CB_GETITEMDATA, 1, 0), 0x5150);
    // With three entries, index 7 is out of range. Unlike a failed CB_SELECTSTRING, this failure
    // also clears the selection, as the next line checks.
    EXPECT_EQ(SendMessageA(names, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(names, CB_GETCURSEL, 0, 0), CB_ERR);
    // The result is the number of entries left: 3 - 1 = 2.
    EXPECT_EQ(SendMessageA(names, CB_DELETESTRING, 0, 0), 2);
    SendMessageA(names, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(names, CB_GETCOUNT, 0, 0), 0);
}

TEST(ComboBox, ArrowKeysChangeTheSelectionOfAClosedList) {
    // selChanges counts real moves, not key presses. Down, down, up goes 0, 1, 2, 1 and tells the
    // parent three times, while up at entry 0 moves nothing and tells nothing.
    struct Case {
        const char* name;
        std::vector<int> keys; // virtual keys, or a letter typed when 'a'..'z'
        LRESULT selection;
        int selChanges;
    } cases[] = {
        {"down", {VK_DOWN}, 1, 1},
        {"down down up", {VK_DOWN, VK_DOWN, VK_UP}, 1, 3},
        {"up at the top changes nothing", {VK_UP}, 0, 0},
        {"end", {VK_END}, 3, 1},
        {"type-ahead", {'n'}, 3, 1},
    };
    for (const auto& c : cases) {
        // A new box for each case, so every row starts from entry 0 with an empty log.
        DropListFixture f;
        SetFocus(f.combo);
        f.system.PumpUntilIdle();
        for (int key : c.keys) {
            // Letters share their numbers with some virtual keys: 0x61 to 0x7A also covers keypad
            // digits and F1 to F11. A key from that range put in this table would be typed as a
            // letter instead.
            if (key >= 'a' && key <= 'z')
                Inject::Text(std::string(1, static_cast<char>(key)));
            else
                Inject::KeyPress(key);
            f.system.PumpUntilIdle();
        }
        EXPECT_EQ(SendMessageA(f.combo, CB_GETCURSEL, 0, 0), c.selection) << c.name;
        auto codes = f.Codes(kId);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), c.selChanges) << c.name;
        EXPECT_FALSE(ListShown()) << c.name << ": the list stays closed";
    }
}

TEST(ComboBox, ADroppedListPicksWithTheMouseAndClosesOnAClickOutside) {
    DropListFixture f;
    f.ClickField();
    ASSERT_TRUE(ListShown());
    EXPECT_EQ(SendMessageA(f.combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    HWND list = DroppedList();
    EXPECT_TRUE(GetWindowLongPtrA(list, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT comboRect;
    RECT listRect;
    GetWindowRect(f.combo, &comboRect);
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.top, comboRect.bottom) << "the list hangs under the field";

    POINT dusk = DroppedItem(2);
    Inject::Click(dusk.x, dusk.y);
    f.system.PumpUntilIdle();
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(SendMessageA(f.combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ControlFixture::Text(f.combo), "Dusk");
    // The order is part of the check: the choice is announced first, then the closing, then the
    // changed selection. CBN_SETFOCUS leads because this first click also gives the box the focus;
    // the second round below has no such code, as the focus is still there.
    EXPECT_EQ(f.Codes(kId), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

    f.notifications.clear();
    f.ClickField();
    ASSERT_TRUE(ListShown());
    POINT night = DroppedItem(3);
    Inject::MouseMove(night.x, night.y); // hovering moves the highlight, nothing is chosen yet
    f.system.PumpUntilIdle();
    Inject::Click(370, 270); // on the parent, far from the list
    f.system.PumpUntilIdle();
    EXPECT_FALSE(ListShown());
    // A capture still held after closing would keep mouse input from reaching the other windows.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageA(f.combo, CB_GETCURSEL, 0, 0), 2) << "an outside click chooses nothing";
    EXPECT_EQ(f.Codes(kId), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST(ComboBox, KeysOpenMoveAcceptAndCancelADroppedList) {
    // The ending code tells an accepted list from a cancelled one. Escape after two downs goes 0,
    // 1, 2 and back to 0, whereas a second F4 keeps the entry reached, 1.
    struct Case {
        const char* name;
        std::vector<int> keys;
        LRESULT selection;
        WORD ending;
    } cases[] = {
        {"F4, down, enter", {VK_F4, VK_DOWN, VK_RETURN}, 1, CBN_SELENDOK},
        {"F4, down, down, escape restores", {VK_F4, VK_DOWN, VK_DOWN, VK_ESCAPE}, 0, CBN_SELENDCANCEL},
        {"F4 twice accepts", {VK_F4, VK_DOWN, VK_F4}, 1, CBN_SELENDOK},
    };
    for (const auto& c : cases) {
        DropListFixture f;
        SetFocus(f.combo);
        f.system.PumpUntilIdle();
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            Inject::KeyPress(c.keys[i]);
            f.system.PumpUntilIdle();
            // The list must be open after the first key. Down also moves the selection of a closed
            // list, so the final selection alone would not prove that F4 had opened anything.
            if (i == 0) {
                EXPECT_TRUE(ListShown()) << c.name;
            }
        }
        EXPECT_FALSE(ListShown()) << c.name;
        EXPECT_EQ(SendMessageA(f.combo, CB_GETCURSEL, 0, 0), c.selection) << c.name;
        EXPECT_TRUE(f.Saw(kId, c.ending)) << c.name;
        EXPECT_TRUE(f.Saw(kId, CBN_CLOSEUP)) << c.name;
    }
    // Alt+Down opens, and losing the focus closes.
    DropListFixture f;
    HWND other = f.Create("EDIT", 0, {200, 10, 300, 40}, kId + 1);
    SetFocus(f.combo);
    // The last flag holds Alt down; a plain Down would step the selection and leave the list
    // closed.
    Inject::KeyPress(VK_DOWN, false, false, true);
    f.system.PumpUntilIdle();
    EXPECT_TRUE(ListShown());
    SetFocus(other);
    f.system.PumpUntilIdle();
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(f.Saw(kId, CBN_KILLFOCUS));
}

TEST(ComboBox, DropDownEditsItsTextAndTellsTheParent) {
    ControlFixture f;
    HWND combo = f.Create("COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL, {10, 10, 150, 150}, kId);
    for (const char* name : kPalettes)
        Add(combo, name);
    SendMessageA(combo, CB_LIMITTEXT, 16, 0);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(ControlFixture::Text(combo), "Twilight");
    EXPECT_TRUE(f.Codes(kId).empty()) << "selecting by program tells nothing";

    SetFocus(combo);
    f.system.PumpUntilIdle();
    // The low word is the start and the high word the end of the selection: "Twilight" has 8
    // letters. With all of it selected, the first character typed below replaces the whole text.
    EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), MAKELRESULT(0, 8)) << "the focus selects the text";
    Inject::Text("1:50000 harbour approach");
    f.system.PumpUntilIdle();
    EXPECT_EQ(ControlFixture::Text(combo), "1:50000 harbour ") << "CB_LIMITTEXT bounds the edit";
    auto codes = f.Codes(kId);
    EXPECT_EQ(codes.front(), CBN_SETFOCUS);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SETFOCUS), 1) << "once, though the edit took it";
    // One code for each character accepted. 24 are typed, the limit lets 16 in, and the 8 letters
    // of "approach" are refused without a notification.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 16);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITUPDATE), 16);

    SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(2, 4));
    EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), MAKELRESULT(2, 4));
    // Down in the edit steps through the list and puts the entry's text in the edit.
    f.notifications.clear();
    // The typed text matches no entry, yet the step goes on from entry 1, selected before the
    // typing: 1 + 1 = 2. Putting "Dusk" in the edit must not raise CBN_EDITCHANGE, hence the
    // single code expected.
    Inject::KeyPress(VK_DOWN);
    f.system.PumpUntilIdle();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ControlFixture::Text(combo), "Dusk");
    EXPECT_EQ(f.Codes(kId), (std::vector<WORD>{CBN_SELCHANGE}));
}

TEST(ComboBox, SimpleShowsItsListAlwaysAndTellsDoubleClicks) {
    ControlFixture f;
    HWND combo = f.Create("COMBOBOX", CBS_SIMPLE, {10, 10, 150, 150}, kId);
    for (const char* name : kPalettes)
        Add(combo, name);
    HWND list = nullptr;
    // The list is one of several possible children here, so it is told apart by its class name;
    // DroppedList would not find a child window.
    for (HWND child = GetWindow(combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "ComboLBox")
            list = child;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rect));
    POINT night = ControlFixture::OnScreen(list, 10, (rect.top + rect.bottom) / 2);
    // No time passes between the clicks, so the second counts as a double click. The first one
    // selects the entry and accounts for CBN_SELCHANGE.
    Inject::Click(night.x, night.y);
    Inject::Click(night.x, night.y);
    f.system.PumpUntilIdle();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(ControlFixture::Text(combo), "Night");
    EXPECT_TRUE(f.Saw(kId, CBN_SELCHANGE));
    EXPECT_TRUE(f.Saw(kId, CBN_DBLCLK));
    EXPECT_EQ(SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0), TRUE);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE) << "a simple combo box never drops";
}

// A dialog that rescales its controls gave the field a height under its font's: the text was cut
// and the focus frame ran through it. The field keeps its font's height whatever it is given,
// and the dropped list keeps the height the box was made with.
TEST(ComboBox, ADropDownFieldKeepsItsFontsHeightWhenResized) {
    DropListFixture f;
    RECT made{};
    GetWindowRect(f.combo, &made);
    // Measured rather than written as a number, so the test holds for whatever font the box is
    // made with.
    const int field = made.bottom - made.top;
    const int itemsHeight = 4 * static_cast<int>(SendMessageA(f.combo, CB_GETITEMHEIGHT, 0, 0));
    for (int height : {field / 2, 3, field + 40}) {
        SCOPED_TRACE(height);
        SetWindowPos(f.combo, nullptr, 12, 14, 120, height, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT now{};
        GetWindowRect(f.combo, &now);
        EXPECT_EQ(now.bottom - now.top, field);
        EXPECT_EQ(now.right - now.left, 120) << "the width is the caller's";
        // An index of -1 asks for the height of the field instead of that of a list entry.
        EXPECT_EQ(SendMessageA(f.combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), field);
        f.ClickField();
        ASSERT_TRUE(ListShown());
        RECT list{};
        GetClientRect(DroppedList(), &list);
        EXPECT_GE(list.bottom - list.top, itemsHeight) << "every entry still in the dropped list";
        // Closes the list again; otherwise the next round's ClickField would close it instead of
        // opening it.
        Inject::KeyPress(VK_ESCAPE);
        f.system.PumpUntilIdle();
    }
}

// The field of a focused drop list is highlighted; its text stays readable on the highlight
// whatever the screen makes of the highlight text colour: the message viewer's class showed dark
// text on navy.
TEST(ComboBox, AFocusedFieldsTextStandsOutFromTheHighlight) {
    // The highlight is navy in every row, so only white would be readable if used as set. Dark red
    // reaches a ratio of about 1.5 and navy on navy exactly 1, so the box has to pick another text
    // colour for both.
    const struct Row {
        const char* name;
        COLORREF highlightText;
    } rows[] = {{"the classic white", RGB(255, 255, 255)},
                {"a dark red", RGB(128, 0, 0)},
                {"the highlight's own navy", RGB(0, 0, 128)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const INT elements[] = {COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
        const COLORREF colours[] = {RGB(0, 0, 128), row.highlightText};
        ASSERT_TRUE(SetSysColors(2, elements, colours));
        DropListFixture f;
        SetFocus(f.combo);
        f.system.PumpUntilIdle();
        RECT client{};
        GetClientRect(f.combo, &client);
        // Inside the focus frame, left of the button: the ground at its right end, the text at
        // its left.
        const POINT ground = ControlFixture::OnScreen(f.combo, client.right - GetSystemMetrics(SM_CXVSCROLL) - 8,
                                                      client.bottom / 2);
        const auto palette = Screen::Instance().Palette();
        // PixelAt gives a palette index, which has to be turned into red, green and blue before a
        // contrast can be worked out.
        const PALETTEENTRY groundColour = palette[static_cast<std::size_t>(f.system.PixelAt(ground.x, ground.y))];
        // 1 is the lowest ratio there can be. The best pixel in the left half decides, since most
        // pixels there are ground; the margins keep the edge and the focus frame from being taken
        // for text.
        double best = 1;
        for (int y = 5; y < client.bottom - 5; ++y)
            for (int x = 6; x < client.right / 2; ++x) {
                const POINT at = ControlFixture::OnScreen(f.combo, x, y);
                best = std::max(best, Contrast(palette[static_cast<std::size_t>(f.system.PixelAt(at.x, at.y))],
                                               groundColour));
            }
        EXPECT_GE(best, 4.5) << "the text against the highlight";
    }
    // The system colours outlive the test's windows and would otherwise carry over into the tests
    // that follow.
    ResetSysColors();
}

// The focus frame of a drop list goes round its highlighted text, not through it: at the small
// font the frame's dots ran over the text's top and bottom rows and cut the descenders.
TEST(ComboBox, TheFocusFrameLiesOutsideTheHighlightedText) {
    DropListFixture f;
    SendMessageA(f.combo, CB_SETCURSEL, 2, 0); // "Dusk": no descender reaches the cell's bottom row
    SetFocus(f.combo);
    f.system.PumpUntilIdle();
    RECT client{};
    GetClientRect(f.combo, &client);
    // The short text stands at the left, so the middle of the field shows plain highlight. Its
    // palette index is the reference for the rows below.
    const int highlight = f.system.PixelAt(ControlFixture::OnScreen(f.combo, client.right / 2, client.bottom / 2).x,
                                           ControlFixture::OnScreen(f.combo, client.right / 2, client.bottom / 2).y);
    // The text's cell: inside the 2-pixel edge and the 1-pixel ring round the highlight.
    const int left = 3, right = client.right - GetSystemMetrics(SM_CXVSCROLL) - 4;
    // The first and the last row of the text's cell. In a client area 21 pixels high, rows 19 and
    // 20 are the edge and 18 is the ring, which leaves 17 = 21 - 4 as the last row.
    for (int y : {3, static_cast<int>(client.bottom) - 4}) {
        SCOPED_TRACE(y);
        int others = 0;
        for (int x = left + 1; x < right; ++x) {
            const POINT at = ControlFixture::OnScreen(f.combo, x, y);
            others += f.system.PixelAt(at.x, at.y) != highlight;
        }
        EXPECT_EQ(others, 0) << "the text cell's edge row is all highlight";
    }
}
