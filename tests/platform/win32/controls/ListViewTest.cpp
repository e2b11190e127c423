/*
 * Drives a report list view through window messages and injected input, and checks both its
 * answers and the notifications it sends to its parent. Each test builds a ListViewFixture, which
 * holds the control and a log: OnNotify turns incoming notifications into Notice records, and Take
 * hands them out and empties the log. Where a test counts records, it calls Take before the step
 * it wants to observe, or older ones would be counted too. The switches refuseChanges and
 * skipEachDelete decide what the parent answers, so they are set before the message that triggers
 * the notification. Expected row positions are computed from fontHeight, not written as fixed
 * pixels.
 */
#include "platform/win32/controls/CommonControls.h"
#include "tests/support/NoticeParent.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A flat copy of what a notification carried, taken because the structure behind the NMHDR pointer
// is only good while the message is being handled. Notifications with different structures share
// this one record; parts that a given kind does not carry stay zero.
struct Notice {
    UINT code;
    int item;
    int subItem;
    UINT newState;
    UINT oldState;
    UINT changed;
    LPARAM param;
};

// A dialog-like parent with a report list view of three columns at a known font.
struct ListViewFixture : NoticeParent {
    // The default style keeps the selection drawn without focus and allows one selected row. The
    // control is 300 wide while its three columns take 3 * 80 = 240, which leaves an empty strip
    // on the right that the hit tests use.
    explicit ListViewFixture(DWORD style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, int height = 200)
        : NoticeParent({0, 0, 500, 400}, [this](NMHDR* header) { return OnNotify(header); }) {
        // The handler compares each sender with list, which is null until AddControl returns, so a
        // notification sent to it during creation would fail that check.
        list = AddControl(WC_LISTVIEW, style, {10, 10, 310, 10 + height}, 8201);
        const char* titles[] = {"Type", "Time", "Remark"};
        int formats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_RIGHT};
        for (int c = 0; c < 3; ++c) {
            LVCOLUMNA column{};
            column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
            column.pszText = const_cast<char*>(titles[c]);
            column.fmt = formats[c];
            column.cx = 80;
            // The message returns the index of the new column, so this also proves that the
            // columns were added in order as 0, 1 and 2.
            EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column)), c);
        }
    }
    // Called here and not left to the base class, whose destructor runs after notices, dispTexts
    // and list are gone. A list view being destroyed still reports the items left in it, and
    // OnNotify would then write into dead members.
    ~ListViewFixture() { DestroyParent(); }
    // Answers text callbacks at once without logging them, records the kinds of notification the
    // tests look at, and ignores the rest. The record is pushed before the answer is chosen, so a
    // refused change still appears in the log as LVN_ITEMCHANGING.
    LRESULT OnNotify(NMHDR* header) {
        EXPECT_EQ(header->hwndFrom, list);
        EXPECT_EQ(header->idFrom, 8201u);
        if (header->code == LVN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
            // The control reads the text through the returned pointer after this handler has
            // ended, so the string lives in a member. Each sub-item has its own slot, so answering
            // for column 2 does not overwrite the text given for column 0. Item 0, sub-item 2
            // gives "cb0.2".
            dispTexts[info->item.iSubItem] = "cb" + std::to_string(info->item.iItem) + "." + std::to_string(info->item.iSubItem);
            info->item.pszText = dispTexts[info->item.iSubItem].data();
            return 0;
        }
        // Item -1 means no row, as in a click on empty space, and is the starting value for
        // notifications whose structure is read below.
        Notice n{header->code, -1, 0, 0, 0, 0, 0};
        if (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RCLICK) {
            auto* nm = reinterpret_cast<NMITEMACTIVATE*>(header);
            n = {header->code, nm->iItem, nm->iSubItem, 0, 0, 0, nm->lParam};
        } else if (header->code == LVN_KEYDOWN) {
            // The item field is reused for the virtual key code. LVN_KEYDOWN needs its own branch
            // because its structure is not an NMLISTVIEW; its code also lies outside the range
            // tested next.
            n.item = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
        } else if (header->code <= LVN_FIRST && header->code > LVN_FIRST - 20) {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
            n = {header->code, nm->iItem, nm->iSubItem, nm->uNewState, nm->uOldState, nm->uChanged, nm->lParam};
        } else {
            return 0;
        }
        notices.push_back(n);
        // TRUE in answer to LVN_ITEMCHANGING forbids the change, and the control then sends no
        // LVN_ITEMCHANGED for it.
        if (header->code == LVN_ITEMCHANGING && refuseChanges)
            return TRUE;
        // TRUE here tells the control to leave out the LVN_DELETEITEM for each row while it
        // empties itself; FALSE asks for them.
        if (header->code == LVN_DELETEALLITEMS)
            return skipEachDelete;
        return 0;
    }

    // Returns the index the row really got, which can differ from the one asked for, or -1 on
    // failure. The text may also be LPSTR_TEXTCALLBACK, a marker value and not a readable string,
    // so it must be passed on untouched.
    int Insert(int index, const char* text, LPARAM param = 0) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = const_cast<char*>(text);
        item.lParam = param;
        return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    }
    // No mask is set because LVM_SETITEMTEXT takes the row from its first parameter and looks at
    // the sub-item and text alone.
    void SetText(int index, int subItem, const char* text) {
        LVITEMA item{};
        item.iSubItem = subItem;
        item.pszText = const_cast<char*>(text);
        SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item));
    }
    // Reads at most 63 characters plus the terminator. For a cell set to LPSTR_TEXTCALLBACK the
    // control asks the parent during this call, so OnNotify runs before it returns.
    std::string Text(int index, int subItem) const {
        char buffer[64] = {};
        LVITEMA item{};
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessageA(list, LVM_GETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    // The mask limits the answer to selection and focus, so tests can compare the whole result
    // with those two flags.
    UINT State(int index) const {
        return static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, index, LVIS_SELECTED | LVIS_FOCUSED));
    }
    RECT ItemRect(int index, int part) const {
        // LVM_GETITEMRECT takes the wanted part in the left field and overwrites the whole
        // rectangle with the answer, in client coordinates of the list.
        RECT r{part, 0, 0, 0};
        EXPECT_TRUE(SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    // Takes client coordinates of the list and converts them, since input is injected at screen
    // positions. Pumping until idle means the notifications of the click are in the log when this
    // returns.
    void Click(int x, int y, MouseButton button = MouseButton::Left) {
        POINT pt{x, y};
        ClientToScreen(list, &pt);
        Inject::Click(pt.x, pt.y, button);
        system.PumpUntilIdle();
    }
    // Returns the records in the order they arrived. With a code given, the others are left out of
    // the result but are still thrown away, so one call cannot be followed by another for a second
    // kind.
    std::vector<Notice> Take(UINT only = 0) {
        std::vector<Notice> out;
        for (const Notice& n : notices)
            if (!only || n.code == only)
                out.push_back(n);
        notices.clear();
        return out;
    }

    TestWindowSystem system;
    HWND list = nullptr;
    bool refuseChanges = false;
    // An LRESULT, not a bool, because OnNotify returns it as it stands.
    LRESULT skipEachDelete = FALSE;
    std::vector<Notice> notices;
    std::string dispTexts[8];
};

} // namespace

TEST(ListView, ColumnsItemsAndSubItemsReadBackAsSet) {
    ListViewFixture f;
    ASSERT_NE(f.list, nullptr);
    char title[32] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    ASSERT_TRUE(SendMessageA(f.list, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(title, "Remark");
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(column.cx, 80);
    // With the mask reduced to the format, the title and width of column 0 stay as they were.
    column.mask = LVCF_FMT;
    column.fmt = LVCFMT_CENTER;
    SendMessageA(f.list, LVM_SETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    // An impossible format, so that a read which leaves the field alone cannot pass for a correct
    // one.
    column.fmt = -1;
    SendMessageA(f.list, LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(column.fmt, LVCFMT_LEFT) << "the first column is always left-aligned";

    EXPECT_EQ(f.Insert(0, "Start", 10), 0);
    EXPECT_EQ(f.Insert(5, "Stop", 20), 1) << "an index past the end appends";
    // Inserting at 1 pushes "Stop" from 1 to 2, giving Start, Middle, Stop. The checks below rely
    // on this order, and the parameter 20 must have moved along with "Stop".
    EXPECT_EQ(f.Insert(1, "Middle", 30), 1);
    f.SetText(1, 2, "a remark");
    EXPECT_EQ(SendMessageA(f.list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(f.Text(0, 0), "Start");
    EXPECT_EQ(f.Text(1, 0), "Middle");
    EXPECT_EQ(f.Text(1, 2), "a remark");
    EXPECT_EQ(f.Text(2, 1), "");
    EXPECT_EQ(f.Text(2, 0), "Stop");
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = 2;
    ASSERT_TRUE(SendMessageA(f.list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 20);

    // Texts are cut to the caller's buffer, terminated.
    char small[4] = {'x', 'x', 'x', 'x'};
    LVITEMA cut{};
    cut.pszText = small;
    cut.cchTextMax = sizeof small;
    EXPECT_EQ(SendMessageA(f.list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&cut)), 3);
    EXPECT_STREQ(small, "Mid");

    EXPECT_TRUE(SendMessageA(f.list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(33, 0)));
    EXPECT_EQ(SendMessageA(f.list, LVM_GETCOLUMNWIDTH, 1, 0), 33);
    // LVSCW_AUTOSIZE is negative, so it is cut to a WORD to fit the low half of the parameter. "a
    // remark" is the one text in this column, and the fitted width must exceed the bare text width
    // to leave a margin.
    SendMessageA(f.list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0));
    EXPECT_GT(SendMessageA(f.list, LVM_GETCOLUMNWIDTH, 2, 0), SendMessageA(f.list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("a remark")));
    // Removing a column renumbers those after it, so this comes after the checks that address
    // column 2. Two columns remain, and index 5 is refused.
    EXPECT_TRUE(SendMessageA(f.list, LVM_DELETECOLUMN, 1, 0));
    EXPECT_FALSE(SendMessageA(f.list, LVM_DELETECOLUMN, 5, 0));
    EXPECT_FALSE(SendMessageA(f.list, LVM_GETITEMTEXTA, 7, 0));
}

TEST(ListView, ItemRectanglesAndHitTestsAtAKnownFont) {
    ListViewFixture f;
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLORDDB, 1, 1);
    // Set before the rows are measured, because the 16-pixel images put a lower bound on the row
    // height.
    SendMessageA(f.list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    for (int i = 0; i < 4; ++i)
        f.Insert(i, "row");
    // With a font 13 high, for example, the image wins: rows are 16 + 2 = 18 high, the header is
    // 19, and row 2 starts at 19 + 36 = 55.
    int rowHeight = std::max(f.fontHeight, 16) + 2;
    int header = f.fontHeight + 6;
    RECT bounds = f.ItemRect(2, LVIR_BOUNDS);
    EXPECT_EQ(bounds.top, header + 2 * rowHeight);
    EXPECT_EQ(bounds.bottom - bounds.top, rowHeight);
    EXPECT_EQ(bounds.left, 0);
    // The bounds end with the last column at 240, not at the edge of the control at 300, and the
    // label ends with the first column at 80.
    EXPECT_EQ(bounds.right, 240);
    RECT icon = f.ItemRect(2, LVIR_ICON);
    EXPECT_EQ(icon.right - icon.left, 16);
    RECT label = f.ItemRect(2, LVIR_LABEL);
    EXPECT_GE(label.left, icon.right);
    EXPECT_EQ(label.right, 80);

    // The x values pick the column: 50 lies in the first, 200 in the third (160 to 240), and 260
    // right of all three. The sub-item case uses the very first pixel line of row 3, so the top
    // edge must belong to the row. The icon's left edge comes from row 2 but holds for row 0,
    // since it does not depend on the row.
    struct Case {
        const char* name;
        DWORD exStyle;
        UINT message;
        POINT pt;
        int item;
        UINT flags;
        int subItem;
    } cases[] = {
        {"label of row 1", 0, LVM_HITTEST, {50, header + rowHeight + 2}, 1, LVHT_ONITEMLABEL, 0},
        {"icon of row 0", 0, LVM_HITTEST, {icon.left + 3, header + 3}, 0, LVHT_ONITEMICON, 0},
        {"third column without full-row select", 0, LVM_HITTEST, {200, header + 2}, -1, LVHT_NOWHERE, 0},
        {"third column with full-row select", LVS_EX_FULLROWSELECT, LVM_HITTEST, {200, header + 2}, 0, LVHT_ONITEMLABEL, 0},
        {"sub-item hit test names the column", 0, LVM_SUBITEMHITTEST, {200, header + 3 * rowHeight}, 3, LVHT_ONITEMLABEL, 2},
        {"the header", 0, LVM_HITTEST, {50, 2}, -1, LVHT_NOWHERE, 0},
        {"below the last row", 0, LVM_HITTEST, {50, header + 4 * rowHeight + 1}, -1, LVHT_NOWHERE, 0},
        {"right of the columns", LVS_EX_FULLROWSELECT, LVM_HITTEST, {260, header + 2}, -1, LVHT_NOWHERE, 0},
        {"above the control", 0, LVM_HITTEST, {50, -3}, -1, LVHT_ABOVE, 0},
    };
    for (const Case& c : cases) {
        // The first value is a mask, so a case with no extended style clears the full-row
        // selection that an earlier case turned on.
        SendMessageA(f.list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, c.exStyle);
        // Row and sub-item start at 99, so a miss has to write -1 and 0 itself and cannot leave
        // them untouched.
        LVHITTESTINFO info{c.pt, 0, 99, 99};
        EXPECT_EQ(SendMessageA(f.list, c.message, 0, reinterpret_cast<LPARAM>(&info)), c.item) << c.name;
        EXPECT_EQ(info.iItem, c.item) << c.name;
        EXPECT_EQ(info.flags, c.flags) << c.name;
        EXPECT_EQ(info.iSubItem, c.subItem) << c.name;
    }
    ImageList_Destroy(images);
}

TEST(ListView, ClicksSelectOneItemAndTellTheParentOldAndNewStates) {
    ListViewFixture f;
    for (int i = 0; i < 3; ++i)
        f.Insert(i, "row", 100 + i);
    // Besides counting the insertions, this empties the log, so the click below starts from
    // nothing.
    EXPECT_EQ(f.Take(LVN_INSERTITEM).size(), 3u);
    RECT row2 = f.ItemRect(2, LVIR_BOUNDS);
    f.Click(20, row2.top + 2);
    std::vector<Notice> seen = f.Take();
    // The state change is complete before the click is reported, so a parent handling NM_CLICK
    // already finds the new selection.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].code, LVN_ITEMCHANGING);
    EXPECT_EQ(seen[1].code, LVN_ITEMCHANGED);
    EXPECT_EQ(seen[1].item, 2);
    EXPECT_EQ(seen[1].oldState, 0u);
    EXPECT_EQ(seen[1].newState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(seen[1].changed, LVIF_STATE);
    EXPECT_EQ(seen[1].param, 102);
    EXPECT_EQ(seen[2].code, NM_CLICK);
    EXPECT_EQ(seen[2].item, 2);
    EXPECT_EQ(seen[2].param, 102);

    // Another row: the old one loses focus, then selection; then the new one gains both.
    RECT row0 = f.ItemRect(0, LVIR_BOUNDS);
    f.Click(20, row0.top + 2);
    std::vector<Notice> changed = f.Take(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0].item, 2);
    EXPECT_EQ(changed[0].newState, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(changed[1].item, 2);
    EXPECT_EQ(changed[1].newState, 0u);
    EXPECT_EQ(changed[2].item, 0);
    EXPECT_EQ(changed[2].newState, LVIS_SELECTED | LVIS_FOCUSED);
    // A start of -1 makes the search begin before the first row; starting from 0 would skip row 0,
    // the very one expected.
    EXPECT_EQ(SendMessageA(f.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
    EXPECT_EQ(SendMessageA(f.list, LVM_GETSELECTEDCOUNT, 0, 0), 1);

    // A parent refusing the change keeps the selection where it was.
    f.refuseChanges = true;
    // The click would take the state from row 0 and give it to row 2; with each change refused,
    // row 0 must keep both flags.
    f.Click(20, row2.top + 2);
    EXPECT_EQ(f.State(0), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(f.State(2), 0u);
    EXPECT_TRUE(f.Take(LVN_ITEMCHANGED).empty());
    f.refuseChanges = false;

    // A click in empty space deselects; a double click reports its item.
    f.Click(20, row2.bottom + 30);
    EXPECT_EQ(f.State(0) & LVIS_SELECTED, 0u);
    f.Take();
    POINT pt{20, row2.top + 2};
    ClientToScreen(f.list, &pt);
    // Both clicks are queued before the pump runs, so they arrive together as a double click. The
    // fixture's Click would pump after each one.
    Inject::Click(pt.x, pt.y);
    Inject::Click(pt.x, pt.y);
    f.system.PumpUntilIdle();
    std::vector<Notice> doubles = f.Take(NM_DBLCLK);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].item, 2);
    f.Click(20, row2.top + 2, MouseButton::Right);
    std::vector<Notice> rights = f.Take(NM_RCLICK);
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(rights[0].item, 2);
}

TEST(ListView, KeysMoveTheSelectionAndScrollItIntoView) {
    ListViewFixture f(LVS_REPORT | LVS_SINGLESEL);
    // Room for the header and five rows and a bit.
    RECT window, client;
    GetWindowRect(f.list, &window);
    GetClientRect(f.list, &client);
    // Borders and other non-client parts, so that the client area can be given an exact height
    // below.
    int frame = (window.bottom - window.top) - client.bottom;
    int rowHeight = f.fontHeight + 2;
    // With a font 13 high the client area becomes 19 for the header, 5 * 15 for the rows and 4
    // spare, 98 in all. The spare pixels show part of a sixth row, which must not count as a full
    // one.
    SetWindowPos(f.list, nullptr, 0, 0, 300, frame + f.fontHeight + 6 + 5 * rowHeight + 4, SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 20; ++i)
        f.Insert(i, "row");
    EXPECT_EQ(SendMessageA(f.list, LVM_GETCOUNTPERPAGE, 0, 0), 5);
    SetFocus(f.list);
    // The rows run in sequence, each starting from the state the last one left. The first Down
    // finds no focused row and goes to row 0. End puts row 19 at the bottom, so the top is 20 - 5
    // = 15. A page step is four rows, one fewer than fit: Page Up goes from 18 to 14, Page Down
    // from 4 to 8, which makes rows 4 to 8 visible.
    struct Case {
        int key;
        int focused;
        int top;
    } cases[] = {
        {VK_DOWN, 0, 0}, {VK_DOWN, 1, 0}, {VK_END, 19, 15}, {VK_UP, 18, 15}, {VK_PRIOR, 14, 14},
        {VK_HOME, 0, 0}, {VK_NEXT, 4, 0}, {VK_NEXT, 8, 4},  {VK_UP, 7, 4},
    };
    for (const Case& c : cases) {
        // Drops what earlier keys and the insertions logged, so that exactly one LVN_KEYDOWN can
        // be expected for this key.
        f.Take();
        Inject::KeyPress(c.key);
        f.system.PumpUntilIdle();
        EXPECT_EQ(SendMessageA(f.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), c.focused) << c.key;
        EXPECT_EQ(SendMessageA(f.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), c.focused) << c.key;
        EXPECT_EQ(SendMessageA(f.list, LVM_GETTOPINDEX, 0, 0), c.top) << c.key;
        std::vector<Notice> keys = f.Take(LVN_KEYDOWN);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].item, c.key);
    }
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(f.list, SB_VERT, &info));
    // The scroll bar counts in rows: the last index is 19, the page 5 and the position is the top
    // row, still 4 from the last key. The furthest position is thus 19 - 5 + 1 = 15, the same top
    // row End gave.
    EXPECT_EQ(info.nMax, 19);
    EXPECT_EQ(info.nPage, 5u);
    EXPECT_EQ(info.nPos, 4);
    // One wheel notch towards the user moves three rows, from 4 to 7. The message is sent, not
    // posted, so no pumping is needed.
    SendMessageA(f.list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(SendMessageA(f.list, LVM_GETTOPINDEX, 0, 0), 7);
    // Ensure-visible with a partly shown row accepted leaves the view.
    EXPECT_TRUE(SendMessageA(f.list, LVM_ENSUREVISIBLE, 2, FALSE));
    EXPECT_EQ(SendMessageA(f.list, LVM_GETTOPINDEX, 0, 0), 2);
    EXPECT_TRUE(SendMessageA(f.list, LVM_ENSUREVISIBLE, 19, FALSE));
    EXPECT_EQ(SendMessageA(f.list, LVM_GETTOPINDEX, 0, 0), 15);
}

TEST(ListView, EveryDeletedItemIsReportedOnce) {
    struct Case {
        const char* name;
        LRESULT skipEach;
        std::vector<int> deleted; // LVN_DELETEITEM items after deleting item 1, then all
    } cases[] = {
        {"each item reported", FALSE, {1, 0, 1}},
        {"the parent wants no report per item", TRUE, {1}},
    };
    for (const Case& c : cases) {
        ListViewFixture f;
        // Parameters 10, 11 and 12 tell the rows apart even after a deletion has renumbered them.
        for (int i = 0; i < 3; ++i)
            f.Insert(i, "row", 10 + i);
        f.skipEachDelete = c.skipEach;
        f.Take();
        // After row 1 goes, the rows with 10 and 12 are numbered 0 and 1, which is why index 1 can
        // be reported twice. The refused deletion of row 7 must add no record.
        EXPECT_TRUE(SendMessageA(f.list, LVM_DELETEITEM, 1, 0));
        EXPECT_FALSE(SendMessageA(f.list, LVM_DELETEITEM, 7, 0));
        EXPECT_TRUE(SendMessageA(f.list, LVM_DELETEALLITEMS, 0, 0));
        std::vector<int> deleted;
        std::vector<LPARAM> params;
        int all = 0;
        for (const Notice& n : f.Take()) {
            if (n.code == LVN_DELETEITEM) {
                deleted.push_back(n.item);
                params.push_back(n.param);
            }
            all += n.code == LVN_DELETEALLITEMS;
        }
        EXPECT_EQ(deleted, c.deleted) << c.name;
        EXPECT_EQ(params.front(), 11) << c.name;
        // The announcement that everything goes arrives once in both cases, since the parent's
        // answer to it decides whether reports per row follow.
        EXPECT_EQ(all, 1) << c.name;
        EXPECT_EQ(SendMessageA(f.list, LVM_GETITEMCOUNT, 0, 0), 0);
    }
    // Items left when the control goes are reported too.
    ListViewFixture f;
    f.Insert(0, "a", 1);
    f.Insert(1, "b", 2);
    f.Take();
    DestroyWindow(f.list);
    std::vector<Notice> gone = f.Take(LVN_DELETEITEM);
    ASSERT_EQ(gone.size(), 2u);
    // The sum 1 + 2 accepts either order of the two reports.
    EXPECT_EQ(gone[0].param + gone[1].param, 3);
}

TEST(ListView, CallbackTextsComeFromTheParent) {
    ListViewFixture f;
    // The parent's answer names the row and column asked for, which shows that the control passes
    // the right ones. Column 1 has a text of its own and must be returned without that detour.
    f.Insert(0, LPSTR_TEXTCALLBACK);
    f.SetText(0, 2, LPSTR_TEXTCALLBACK);
    f.SetText(0, 1, "fixed");
    EXPECT_EQ(f.Text(0, 0), "cb0.0");
    EXPECT_EQ(f.Text(0, 1), "fixed");
    EXPECT_EQ(f.Text(0, 2), "cb0.2");
}

TEST(ListView, ColoursDefaultToTheSystemColoursAsTheyAreNow) {
    ListViewFixture f;
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(f.list, LVM_GETBKCOLOR, 0, 0)), GetSysColor(COLOR_WINDOW));
    int index = COLOR_WINDOW;
    COLORREF dark = RGB(20, 20, 40);
    // The control exists before the colour changes, so a value copied at creation would fail the
    // next check.
    SetSysColors(1, &index, &dark);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(f.list, LVM_GETBKCOLOR, 0, 0)), dark);
    COLORREF face = GetSysColor(COLOR_3DFACE);
    EXPECT_TRUE(SendMessageA(f.list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(face)));
    EXPECT_TRUE(SendMessageA(f.list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(face)));
    EXPECT_TRUE(SendMessageA(f.list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_BTNTEXT))));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(f.list, LVM_GETTEXTBKCOLOR, 0, 0)), face);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(f.list, LVM_GETTEXTCOLOR, 0, 0)), GetSysColor(COLOR_BTNTEXT));
    // The changed system colour reaches beyond this control, so it is put back for later tests.
    // The checks above are EXPECT and not ASSERT, so a failure among them still reaches this line.
    ResetSysColors();
}
