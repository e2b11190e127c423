/*
 * Exercises the list box by sending it messages and by injecting keys, clicks and wheel turns,
 * then compares its items, selection and scroll position. ControlFixture supplies the parent
 * window, creates the lists and collects the notification codes the parent receives. Injected
 * input takes effect when the message queue is pumped, so tests pump before looking at a result.
 * Notifications pile up from creation onwards, so tests that check them clear the record first.
 */
#include "platform/win32/controls/ListBox.h"
#include "platform/win32/controls/OwnerDraw.h"

#include "tests/platform/win32/controls/EditFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Where a test makes two lists the second gets kId + 1, which keeps their notifications apart.
constexpr int kId = 8301;

// Returns the index at which the item landed, which in a sorted list need not be the end.
LRESULT Add(HWND list, const char* text) { return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

// Reads the texts back in list order. LB_GETTEXTLEN leaves out the terminating zero while
// LB_GETTEXT writes it, so the buffer is one longer and the zero is dropped afterwards: "alpha" is
// read into 6 characters and kept as 5.
std::vector<std::string> Items(HWND list) {
    std::vector<std::string> items;
    auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.pop_back();
        items.push_back(text);
    }
    return items;
}

// The client point in the middle of an item.
POINT ItemCentre(HWND list, int index) {
    // LB_GETITEMRECT answers in client coordinates and follows the scrolling, so the item has to
    // be in view for a click there to reach it. OnScreen turns the middle into the point that the
    // injected mouse functions take.
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return ControlFixture::OnScreen(list, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace

TEST(ListBox, SortedListsInsertInTextOrderWithoutRegardToCase) {
    ControlFixture f;
    HWND sorted = f.Create("LISTBOX", LBS_SORT | LBS_NOTIFY, {10, 10, 150, 150}, kId);
    const char* names[] = {"Delta", "alpha", "Charlie", "bravo", "Alpha", "charlie2"};
    std::vector<LRESULT> indices;
    for (const char* name : names)
        indices.push_back(Add(sorted, name));
    EXPECT_EQ(Items(sorted), (std::vector<std::string>{"alpha", "Alpha", "bravo", "Charlie", "charlie2", "Delta"}));
    // An item goes behind those that compare equal, so "Alpha" lands at 1, after "alpha".
    // "charlie2" then finds alpha, Alpha, bravo and Charlie ahead of it and lands at 4. Earlier
    // answers are not updated when later items push in.
    EXPECT_EQ(indices, (std::vector<LRESULT>{0, 0, 1, 1, 1, 4})) << "each answer is where the item went";

    HWND plain = f.Create("LISTBOX", LBS_NOTIFY, {160, 10, 300, 150}, kId + 1);
    Add(plain, "Watch");
    Add(plain, "Event");
    // LB_INSERTSTRING puts the item where it is told: 1 goes between the two items, -1 means the
    // end and answers 3, and 9 is beyond the end and adds nothing.
    EXPECT_EQ(SendMessageA(plain, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Fixed point")), 1);
    EXPECT_EQ(SendMessageA(plain, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Man over board")), 3);
    EXPECT_EQ(SendMessageA(plain, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(Items(plain), (std::vector<std::string>{"Watch", "Fixed point", "Event", "Man over board"}));
    // Deleting answers with the number of items left, 3, which makes index 3 the first invalid one
    // for the next call.
    EXPECT_EQ(SendMessageA(plain, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessageA(plain, LB_DELETESTRING, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(plain, LB_GETTEXTLEN, 7, 0), LB_ERR);
    SendMessageA(plain, LB_SETITEMDATA, 1, 0x1234);
    EXPECT_EQ(SendMessageA(plain, LB_GETITEMDATA, 1, 0), 0x1234);
    EXPECT_EQ(SendMessageA(plain, LB_GETITEMDATA, 5, 0), LB_ERR);
    SendMessageA(plain, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(plain, LB_GETCOUNT, 0, 0), 0);
}

TEST(ListBox, FindsByPrefixOrExactlyWithoutRegardToCaseAndWraps) {
    ControlFixture f;
    HWND list = f.Create("LISTBOX", 0, {10, 10, 150, 150}, kId);
    for (const char* name : {"Harbor", "harbour entrance", "Approach", "Harbor"})
        Add(list, name);
    // The search begins with the item after start, so -1 covers the list from the top and 0 skips
    // the first item. From 3, the last item, it wraps round to 0. The exact search from 0 passes
    // over "harbour entrance" and finds the other "Harbor" at 3. An empty prefix matches the first
    // item it meets.
    struct Case {
        UINT message;
        long start;
        const char* text;
        LRESULT found;
    } cases[] = {
        {LB_FINDSTRING, -1, "harb", 0},
        {LB_FINDSTRING, 0, "harb", 1},
        {LB_FINDSTRING, 3, "HARB", 0},  // wraps round past the end
        {LB_FINDSTRINGEXACT, -1, "harbor", 0},
        {LB_FINDSTRINGEXACT, 0, "HARBOR", 3},
        {LB_FINDSTRINGEXACT, -1, "harb", LB_ERR}, // a prefix is not the text
        {LB_FINDSTRING, -1, "Plan", LB_ERR},
        {LB_FINDSTRING, -1, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(list, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
            << (c.message == LB_FINDSTRING ? "prefix " : "exact ") << c.text << " after " << c.start;
    // Unlike the find messages, this one also selects what it finds, as the next line confirms.
    EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("app")), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
}

TEST(ListBox, KeysMoveTheSingleSelectionAndTellTheParent) {
    // selChanges counts real changes of the selection and not key presses: VK_UP on the first item
    // changes nothing, so {VK_HOME, VK_UP} gives one notification.
    struct Case {
        const char* name;
        std::vector<int> keys; // virtual keys, or a letter typed when 'a'..'z'
        LRESULT selection;
        int selChanges;
    } cases[] = {
        {"down from nothing takes the first", {VK_DOWN}, 0, 1},
        {"down twice", {VK_DOWN, VK_DOWN}, 1, 2},
        {"end", {VK_END}, 9, 1},
        {"up stops at the top", {VK_HOME, VK_UP}, 0, 1},
        {"page down moves a page", {VK_HOME, VK_NEXT}, 3, 2},
        {"type-ahead", {'t'}, 1, 1},
        {"type-ahead again goes on to the next", {'t', 't'}, 2, 2},
    };
    for (const auto& c : cases) {
        // A new fixture for each case means that neither the selection nor letters typed earlier
        // carry over.
        ControlFixture f;
        // Room for four items: the page keys move three.
        HWND list = f.Create("LISTBOX", LBS_NOTIFY | WS_VSCROLL, {10, 10, 150, 10}, kId);
        for (const char* name : {"one", "two", "three", "ten", "four", "five", "six", "seven", "eight", "nine"})
            Add(list, name);
        int itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        // The item height depends on the font, so the list is created first, measured, and then
        // sized to exactly four items.
        SetWindowPos(list, nullptr, 0, 0, 140, 4 * itemHeight, SWP_NOMOVE | SWP_NOZORDER);
        SetFocus(list);
        f.system.PumpUntilIdle();
        f.notifications.clear();
        for (int key : c.keys) {
            // Lower-case letters are typed as text, everything else is pressed as a virtual key.
            // The codes of 'a' to 'z' are also those of virtual keys from VK_NUMPAD1 to VK_F11, so
            // these cannot be used in the table.
            if (key >= 'a' && key <= 'z')
                Inject::Text(std::string(1, static_cast<char>(key)));
            else
                Inject::KeyPress(key);
            f.system.PumpUntilIdle();
        }
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.selection) << c.name;
        auto codes = f.Codes(kId);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), c.selChanges) << c.name;
        // The caret item is always in view.
        LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
        // With four items in view the selection must lie from top to top + 3.
        EXPECT_LE(top, c.selection) << c.name;
        EXPECT_GT(top + 4, c.selection) << c.name;
    }
}

TEST(ListBox, ProgramChangesAreSilentAndNotifyNeedsTheStyle) {
    ControlFixture f;
    HWND quiet = f.Create("LISTBOX", 0, {10, 10, 150, 150}, kId);
    Add(quiet, "a");
    Add(quiet, "b");
    SetFocus(quiet);
    f.system.PumpUntilIdle();
    f.notifications.clear();
    // The selection is set to 1 so that the key has something to change. Moving up to 0 proves
    // that the key worked, and the empty record then shows that neither the message nor the key
    // told the parent.
    EXPECT_EQ(SendMessageA(quiet, LB_SETCURSEL, 1, 0), 1);
    Inject::KeyPress(VK_UP);
    f.system.PumpUntilIdle();
    EXPECT_EQ(SendMessageA(quiet, LB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(f.Codes(kId).empty()) << "no LBS_NOTIFY: no selection changes told";
    EXPECT_EQ(SendMessageA(quiet, LB_SETCURSEL, 5, 0), LB_ERR);
    // LB_ERR is the answer to -1 even though the call does its work, so it cannot be told from a
    // failure by the return value; the next line looks at the selection instead.
    EXPECT_EQ(SendMessageA(quiet, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageA(quiet, LB_GETCURSEL, 0, 0), LB_ERR) << "-1 clears it";
    // LB_SETSEL and LB_GETSELCOUNT are for lists with multiple selection, and a single-selection
    // list refuses both.
    EXPECT_EQ(SendMessageA(quiet, LB_SETSEL, TRUE, 0), LB_ERR) << "single selection has no LB_SETSEL";
    EXPECT_EQ(SendMessageA(quiet, LB_GETSELCOUNT, 0, 0), LB_ERR);
}

TEST(ListBox, MouseSelectsAndDoubleClickTellsTheParent) {
    ControlFixture f;
    HWND list = f.Create("LISTBOX", LBS_NOTIFY, {10, 10, 150, 150}, kId);
    for (const char* name : {"Route A", "Route B", "Route C"})
        Add(list, name);
    f.notifications.clear();
    POINT b = ItemCentre(list, 1);
    Inject::Click(b.x, b.y);
    f.system.PumpUntilIdle();
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    // No time is let pass between the two clicks, so the second counts as a double click. It hits
    // the item already selected, which is why LBN_SELCHANGE appears once, and LBN_SETFOCUS comes
    // first because the press takes the focus before it selects.
    Inject::Click(b.x, b.y);
    f.system.PumpUntilIdle();
    auto codes = f.Codes(kId);
    EXPECT_EQ(codes, (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}));

    // Dragging carries the selection along.
    POINT a = ItemCentre(list, 0);
    POINT c = ItemCentre(list, 2);
    // Moves the clock past the double-click time, so that the coming press starts a drag and is
    // not paired with the clicks above.
    f.system.Advance(1000);
    Inject::MouseMove(a.x, a.y);
    Inject::MouseDown();
    Inject::MouseMove(c.x, c.y);
    Inject::MouseUp();
    f.system.PumpUntilIdle();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    // The list captures the mouse while dragging and must let it go when the button comes up.
    EXPECT_EQ(GetCapture(), nullptr);

    RECT client;
    GetClientRect(list, &client);
    // The answer packs two values: the low word is the nearest item, here the last one at index 2,
    // and the high word is 1 when the point is not on an item.
    LRESULT below = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, static_cast<WORD>(client.bottom - 2)));
    EXPECT_EQ(HIWORD(below), 1) << "below the last item is outside";
    EXPECT_EQ(LOWORD(below), 2);
}

TEST(ListBox, MultipleAndExtendedSelection) {
    ControlFixture f;
    HWND multiple = f.Create("LISTBOX", LBS_MULTIPLESEL | LBS_NOTIFY, {10, 10, 150, 150}, kId);
    HWND extended = f.Create("LISTBOX", LBS_EXTENDEDSEL | LBS_NOTIFY, {160, 10, 300, 150}, kId + 1);
    for (HWND list : {multiple, extended})
        for (const char* name : {"0", "1", "2", "3", "4"})
            Add(list, name);
    // LB_GETSELITEMS fills the array with the selected indices and returns how many there are. The
    // room for 8 is ample for the five items.
    auto selected = [](HWND list) {
        int items[8] = {};
        auto n = SendMessageA(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items));
        return std::vector<int>(items, items + n);
    };
    // Clicks an item and pumps before returning, so a modifier pressed before the call is still
    // down when the list handles the click.
    auto click = [&](HWND list, int index) {
        POINT pt = ItemCentre(list, index);
        Inject::Click(pt.x, pt.y);
        f.system.PumpUntilIdle();
        f.system.Advance(1000); // no double clicks
    };
    // Item 1 is switched on and off again, and item 3 stays on.
    click(multiple, 1);
    click(multiple, 3);
    click(multiple, 1);
    EXPECT_EQ(selected(multiple), (std::vector<int>{3})) << "each click toggles";
    EXPECT_EQ(SendMessageA(multiple, LB_GETSELCOUNT, 0, 0), 1);

    // The plain click selects item 1 and makes it the anchor; with shift held, the click on 3 then
    // selects the range from 1 to 3.
    click(extended, 1);
    Inject::KeyDown(VK_SHIFT);
    click(extended, 3);
    Inject::KeyUp(VK_SHIFT);
    EXPECT_EQ(selected(extended), (std::vector<int>{1, 2, 3})) << "shift extends from the anchor";
    Inject::KeyDown(VK_CONTROL);
    click(extended, 0);
    Inject::KeyUp(VK_CONTROL);
    EXPECT_EQ(selected(extended), (std::vector<int>{0, 1, 2, 3})) << "control adds one";
    click(extended, 4);
    EXPECT_EQ(selected(extended), (std::vector<int>{4})) << "a plain click selects only it";
    // An index of -1 means all items at once, so the count becomes 5.
    SendMessageA(extended, LB_SETSEL, TRUE, static_cast<LPARAM>(-1));
    EXPECT_EQ(SendMessageA(extended, LB_GETSELCOUNT, 0, 0), 5);
}

TEST(ListBox, OwnerDrawAsksTheParentToMeasureAndDraw) {
    ControlFixture f;
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<ULONG_PTR> deleted;
    // The handler must be in place before the list is created, because a list with items of fixed
    // height asks for that height once, at creation. The answer of 21 is what the drawing
    // positions below are built on.
    SetTestHandler(f.parent, [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 21;
            return TRUE;
        }
        if (message == WM_DRAWITEM) {
            // The structure belongs to the sender and is valid during the message, so a copy is
            // kept for the checks. The device context in that copy is not to be used afterwards.
            drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        if (message == WM_DELETEITEM) {
            deleted.push_back(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->itemData);
            return TRUE;
        }
        return std::nullopt;
    });
    // LBS_NOINTEGRALHEIGHT keeps the height at 50 pixels, which holds two items of 21 and 8 pixels
    // of a third. Without it the list would shrink to whole items and the count of three draws
    // would not hold.
    HWND list = f.Create("LISTBOX", LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 60}, kId);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 21);
    for (LPARAM data : {11, 22, 33, 44})
        SendMessageA(list, LB_ADDSTRING, 0, data); // without LBS_HASSTRINGS the "string" is the item data
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    // Leaves just the drawing that the pump brings about, after the selection has been set.
    drawn.clear();
    f.system.PumpUntilIdle();
    ASSERT_EQ(drawn.size(), 3u) << "50 pixels show two whole items and part of a third";
    EXPECT_EQ(drawn[1].CtlType, ODT_LISTBOX);
    EXPECT_EQ(drawn[1].CtlID, static_cast<UINT>(kId));
    EXPECT_EQ(drawn[1].itemID, 1u);
    EXPECT_EQ(drawn[1].itemData, 22u);
    EXPECT_TRUE(drawn[1].itemState & ODS_SELECTED);
    EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
    EXPECT_EQ(drawn[1].rcItem.top, 21);
    EXPECT_EQ(drawn[1].rcItem.bottom, 42);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 33);
    // The item's data comes back to the parent as the item goes, which is where an owner would
    // free what it stored there.
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{11}));
}

TEST(ListBox, ScrollsByWheelAndTopIndexAndShowsWholeItems) {
    ControlFixture f;
    HWND list = f.Create("LISTBOX", WS_VSCROLL, {10, 10, 150, 105}, kId);
    int itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    // Without LBS_NOINTEGRALHEIGHT the list trims its own height to a whole number of items.
    EXPECT_EQ(client.bottom % itemHeight, 0) << "integral height";
    for (int i = 0; i < 30; ++i)
        Add(list, std::to_string(i).c_str());
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 12, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 12);
    RECT rect{};
    // With item 12 at the top, item 13 starts exactly one item height down.
    SendMessageA(list, LB_GETITEMRECT, 13, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.top, itemHeight);
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 40, 0), LB_ERR);

    SetFocus(list); // the wheel turns the focus window
    // One notch moves three lines, from 12 to 15. Ten notches back would be 30 lines, more than
    // there are above, so the list stops at 0.
    Inject::Wheel(-WHEEL_DELTA);
    f.system.PumpUntilIdle();
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 15);
    Inject::Wheel(10 * WHEEL_DELTA);
    f.system.PumpUntilIdle();
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0) << "never above the first";
    // Item 29 cannot come to the top without leaving blank space under it, so the list stops
    // earlier. With 7 visible items, for instance, the top would be 30 - 7 = 23.
    SendMessageA(list, LB_SETTOPINDEX, 29, 0);
    int visible = static_cast<int>(client.bottom) / itemHeight;
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 30 - visible) << "the last page stays full";
}
