/*
 * Checks a tree view through its messages, through injected clicks and keys, and through the
 * notices it sends its parent. The fixture's notice handler plays the application: it supplies
 * texts on demand, can fill or refuse an expansion, can refuse a selection, and records what it
 * heard together with the selection at that moment. Tests act on the tree, take the recorded
 * notices and compare their order, cause and items. Taking also empties the record, so each step
 * of a test is judged by its own notices.
 */
#include "platform/win32/controls/CommonControls.h"
#include "tests/support/NoticeParent.h"
#include "tests/support/WindowTest.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// For TVN_KEYDOWN, action holds the virtual key instead of a cause. The mouse notices leave
// action, the items and the parameter at zero, since their header carries none of these.
struct TreeNotice {
    UINT code;
    UINT action;
    HTREEITEM oldItem;
    HTREEITEM newItem;
    LPARAM oldParam;
    HTREEITEM caretThen; // the selection when the parent heard of it
};

struct TreeViewFixture : NoticeParent {
    explicit TreeViewFixture(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                           TVS_SHOWSELALWAYS)
        : NoticeParent({0, 0, 400, 400}, [this](NMHDR* header) { return OnNotify(header); }) {
        tree = AddControl(WC_TREEVIEW, style, {10, 10, 260, 310}, 301);
    }
    // The parent goes while the members below are still alive. Destroying a tree reports its
    // remaining items, and OnNotify would otherwise write to a vector that is already gone.
    ~TreeViewFixture() { DestroyParent(); }

    // Handles each notice from the tree and returns the answer the control acts on. Texts asked
    // for by callback are answered but not recorded, so painting or reading an item does not
    // disturb the counts the tests make.
    LRESULT OnNotify(NMHDR* header) {
        EXPECT_EQ(header->hwndFrom, tree);
        EXPECT_EQ(header->idFrom, 301u);
        HTREEITEM caret = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        if (header->code == TVN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
            if (info->item.mask & TVIF_TEXT) {
                // The text is kept in a member because the control reads it through the pointer
                // after this handler has returned. It lasts until the next question overwrites it.
                // Parameter 1 gives "item 1".
                dispText = "item " + std::to_string(info->item.lParam);
                info->item.pszText = dispText.data();
            }
            if (info->item.mask & TVIF_CHILDREN)
                info->item.cChildren = 1;
            return 0;
        }
        TreeNotice n{header->code, 0, nullptr, nullptr, 0, caret};
        // Only these codes come with an NMTREEVIEWA; reading one from a plain NMHDR would run past
        // its end. Deletion describes its item in itemOld and expansion in itemNew, so both are
        // kept.
        if (header->code == TVN_SELCHANGINGA || header->code == TVN_SELCHANGEDA || header->code == TVN_ITEMEXPANDINGA ||
            header->code == TVN_ITEMEXPANDEDA || header->code == TVN_DELETEITEMA || header->code == TVN_BEGINDRAGA) {
            auto* nm = reinterpret_cast<NMTREEVIEWA*>(header);
            n = {header->code, nm->action, nm->itemOld.hItem, nm->itemNew.hItem, nm->itemOld.lParam, caret};
        } else if (header->code == TVN_KEYDOWN) {
            n.action = reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey;
        } else if (header->code != NM_CLICK && header->code != NM_DBLCLK && header->code != NM_RCLICK) {
            return 0;
        }
        // Recorded before the hook runs, so that anything the hook sets off comes later in the
        // list.
        notices.push_back(n);
        if (header->code == TVN_ITEMEXPANDINGA && onExpanding)
            return onExpanding(reinterpret_cast<NMTREEVIEWA*>(header));
        // A nonzero answer makes the tree keep its old selection.
        if (header->code == TVN_SELCHANGINGA)
            return refuseSelection;
        return 0;
    }

    // Returns null if the tree refuses the item. The text pointer is passed on unread, which lets
    // LPSTR_TEXTCALLBACK through, as that is a marker value and not a string. With children left
    // at -2 the mask omits TVIF_CHILDREN, and the control ignores the field.
    HTREEITEM Insert(HTREEITEM under, const char* text, LPARAM param = 0, HTREEITEM after = TVI_LAST, int children = -2) {
        TVINSERTSTRUCTA insert{};
        insert.hParent = under;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | (children != -2 ? TVIF_CHILDREN : 0);
        insert.item.pszText = const_cast<char*>(text);
        insert.item.lParam = param;
        insert.item.cChildren = children;
        return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    HTREEITEM Next(HTREEITEM from, UINT relation) const {
        return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
    }
    std::string Text(HTREEITEM item) const {
        char buffer[64] = {};
        TVITEMA info{};
        info.mask = TVIF_TEXT;
        info.hItem = item;
        info.pszText = buffer;
        info.cchTextMax = sizeof buffer;
        if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info)))
            return "<none>";
        return buffer;
    }
    UINT State(HTREEITEM item) const {
        TVITEMA info{};
        info.mask = TVIF_STATE;
        info.hItem = item;
        info.stateMask = 0xFFFFFFFFu;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
        return info.state;
    }
    RECT Rect(HTREEITEM item, BOOL textOnly) const {
        RECT r{};
        // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it is
        // about to fill. Copying the bytes avoids writing a handle through a pointer to another
        // type. The call fails for an item inside a collapsed parent, so this helper is for
        // visible items.
        std::memcpy(&r, &item, sizeof item);
        EXPECT_TRUE(SendMessageA(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    void Click(POINT client, bool twice = false) {
        POINT pt = client;
        ClientToScreen(tree, &pt);
        Inject::Click(pt.x, pt.y);
        if (twice)
            Inject::Click(pt.x, pt.y);
        system.PumpUntilIdle();
    }
    // Returns the notices with the given code, or all of them for 0, but empties the whole list
    // either way. Notices of other codes are lost, so two filtered calls in a row cannot both look
    // at the same step.
    std::vector<TreeNotice> Take(UINT only = 0) {
        std::vector<TreeNotice> out;
        for (const TreeNotice& n : notices)
            if (!only || n.code == only)
                out.push_back(n);
        notices.clear();
        return out;
    }

    TestWindowSystem system;
    HWND tree = nullptr;
    LRESULT refuseSelection = FALSE;
    // While empty, every expansion is allowed, because OnNotify then answers 0.
    std::function<LRESULT(NMTREEVIEWA*)> onExpanding;
    std::string dispText;
    std::vector<TreeNotice> notices;
};

} // namespace

TEST(TreeView, ItemsInsertWhereAskedAndAnswerEveryRelation) {
    TreeViewFixture f;
    ASSERT_NE(f.tree, nullptr);
    HTREEITEM routes = f.Insert(TVI_ROOT, "Routes");
    HTREEITEM tracks = f.Insert(TVI_ROOT, "Tracks");
    HTREEITEM charts = f.Insert(TVI_ROOT, "Charts", 0, TVI_FIRST);
    // TVI_SORT compares without regard to case, so "Alpha" goes before "bravo". "charlie" is then
    // placed by handle rather than sorted, giving Alpha, bravo, charlie, delta.
    HTREEITEM bravo = f.Insert(routes, "bravo", 0, TVI_SORT);
    HTREEITEM alpha = f.Insert(routes, "Alpha", 0, TVI_SORT);
    HTREEITEM delta = f.Insert(routes, "delta", 0, TVI_SORT);
    HTREEITEM charlie = f.Insert(routes, "charlie", 0, bravo);
    ASSERT_TRUE(routes && tracks && charts && alpha && bravo && charlie && delta);
    EXPECT_EQ(SendMessageA(f.tree, TVM_GETCOUNT, 0, 0), 7);
    // The inner call succeeds and leaves "x" as the last root item; only "y" is refused, because
    // alpha belongs to routes. The count of 7 is therefore checked before this line.
    EXPECT_EQ(f.Insert(f.Insert(TVI_ROOT, "x"), "y", 0, alpha), nullptr) << "insert after an item of another parent";
    EXPECT_EQ(f.Insert(reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(0x7777)), "z"), nullptr) << "unknown parent";

    // The visible-neighbour cases below need the children of routes on show.
    SendMessageA(f.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(routes));
    struct Case {
        const char* name;
        HTREEITEM from;
        UINT relation;
        HTREEITEM expected;
    } cases[] = {
        {"root", nullptr, TVGN_ROOT, charts},
        {"child of nothing is the first root", nullptr, TVGN_CHILD, charts},
        {"next root", charts, TVGN_NEXT, routes},
        {"previous of the first", charts, TVGN_PREVIOUS, nullptr},
        {"sorted first child", routes, TVGN_CHILD, alpha},
        {"after a given sibling", bravo, TVGN_NEXT, charlie},
        {"sorted last", charlie, TVGN_NEXT, delta},
        {"parent", delta, TVGN_PARENT, routes},
        {"parent of a root item", routes, TVGN_PARENT, nullptr},
        {"next visible enters an expanded item", routes, TVGN_NEXTVISIBLE, alpha},
        {"next visible leaves it", delta, TVGN_NEXTVISIBLE, tracks},
        {"previous visible", tracks, TVGN_PREVIOUSVISIBLE, delta},
        {"first visible", nullptr, TVGN_FIRSTVISIBLE, charts},
        {"no selection yet", nullptr, TVGN_CARET, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Next(c.from, c.relation), c.expected) << c.name;
    EXPECT_EQ(f.Text(alpha), "Alpha");

    SendMessageA(f.tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(routes));
    EXPECT_EQ(f.Next(routes, TVGN_NEXTVISIBLE), tracks);
    EXPECT_EQ(f.Next(alpha, TVGN_NEXTVISIBLE), nullptr) << "a hidden item has no visible neighbour";
    EXPECT_TRUE(SendMessageA(f.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(routes)));
    // Only routes was deleted by name, but its children went with it.
    EXPECT_EQ(f.Text(alpha), "<none>") << "a deleted item's handle is stale";
    EXPECT_FALSE(SendMessageA(f.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(alpha)));
}

TEST(TreeView, ExpandingAsksTheParentWhichMayFillTheItemThen) {
    TreeViewFixture f;
    // Items with callback texts and children announced but not yet inserted, filled on demand.
    HTREEITEM logbooks = f.Insert(TVI_ROOT, LPSTR_TEXTCALLBACK, 1, TVI_LAST, 1);
    // The tree holds no text for this item; it asks OnNotify, which makes the text from the
    // parameter 1.
    EXPECT_EQ(f.Text(logbooks), "item 1");
    // Fills the item only on expansion and only while it has no child, so opening it again does
    // not insert the two items twice.
    f.onExpanding = [&](NMTREEVIEWA* nm) -> LRESULT {
        if (nm->action == TVE_EXPAND && !f.Next(nm->itemNew.hItem, TVGN_CHILD)) {
            f.Insert(nm->itemNew.hItem, LPSTR_TEXTCALLBACK, 2);
            f.Insert(nm->itemNew.hItem, LPSTR_TEXTCALLBACK, 3);
        }
        return 0;
    };
    EXPECT_TRUE(SendMessageA(f.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(logbooks)));
    std::vector<TreeNotice> seen = f.Take();
    // Exactly two, although the hook inserted items in between: insertions are not recorded, and
    // neither are questions for texts.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].code, TVN_ITEMEXPANDINGA);
    EXPECT_EQ(seen[0].action, TVE_EXPAND);
    EXPECT_EQ(seen[0].newItem, logbooks);
    EXPECT_EQ(seen[1].code, TVN_ITEMEXPANDEDA);
    // TVIS_EXPANDEDONCE outlasts a later collapse; it is what stops the message from asking the
    // parent again.
    EXPECT_EQ(f.State(logbooks) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    HTREEITEM first = f.Next(logbooks, TVGN_CHILD);
    EXPECT_EQ(f.Text(first), "item 2");
    EXPECT_EQ(f.Text(f.Next(first, TVGN_NEXTVISIBLE)), "item 3");

    // Once expanded, the message no longer asks; the user's toggle always does.
    SendMessageA(f.tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(logbooks));
    EXPECT_TRUE(f.Take().empty());
    EXPECT_EQ(f.State(logbooks) & TVIS_EXPANDED, 0u);
    RECT label = f.Rect(logbooks, TRUE);
    int indent = static_cast<int>(SendMessageA(f.tree, TVM_GETINDENT, 0, 0));
    // The button lies in the indent column directly left of the label, so half an indent to the
    // left hits its middle. The rectangle can be used again for the next click, since the first
    // root item does not move when it opens.
    f.Click({label.left - indent / 2, (label.top + label.bottom) / 2}); // its button
    // This filtered call also drops the TVN_ITEMEXPANDED of the same click, so the check for none
    // further down concerns the second click alone.
    EXPECT_EQ(f.Take(TVN_ITEMEXPANDINGA).size(), 1u);
    EXPECT_NE(f.State(logbooks) & TVIS_EXPANDED, 0u);

    // A parent answering TRUE keeps the item as it was.
    f.onExpanding = [](NMTREEVIEWA*) -> LRESULT { return TRUE; };
    // The item is open, so this click asks to collapse it; the refusal leaves it open.
    f.Click({label.left - indent / 2, (label.top + label.bottom) / 2});
    EXPECT_NE(f.State(logbooks) & TVIS_EXPANDED, 0u);
    EXPECT_TRUE(f.Take(TVN_ITEMEXPANDEDA).empty());
    // An item without children cannot expand.
    HTREEITEM leaf = f.Insert(TVI_ROOT, "leaf");
    EXPECT_FALSE(SendMessageA(f.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(leaf)));
}

TEST(TreeView, SelectionChangesAreAskedForAndReportedWithTheirCause) {
    TreeViewFixture f;
    HTREEITEM a = f.Insert(TVI_ROOT, "a", 10);
    HTREEITEM a1 = f.Insert(a, "a1", 11);
    HTREEITEM b = f.Insert(TVI_ROOT, "b", 20);
    EXPECT_TRUE(SendMessageA(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a1)));
    // The item a was never expanded by the test; the tree opens it to bring a1 into view.
    EXPECT_NE(f.State(a) & TVIS_EXPANDED, 0u) << "selecting a hidden item shows it";
    std::vector<TreeNotice> changed = f.Take(TVN_SELCHANGEDA);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].action, TVC_UNKNOWN);
    EXPECT_EQ(changed[0].oldItem, nullptr);
    EXPECT_EQ(changed[0].newItem, a1);
    EXPECT_EQ(f.State(a1) & TVIS_SELECTED, static_cast<UINT>(TVIS_SELECTED));

    // A click reports NM_CLICK while the old item is still selected, then selects by mouse.
    RECT label = f.Rect(b, TRUE);
    // Three pixels in from the label's corner is still on the text, so the click selects and does
    // not toggle.
    f.Click({label.left + 3, label.top + 3});
    std::vector<TreeNotice> seen = f.Take();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].code, NM_CLICK);
    // The selection noted on arrival proves the order: at NM_CLICK it had not yet moved to b.
    EXPECT_EQ(seen[0].caretThen, a1);
    EXPECT_EQ(seen[1].code, TVN_SELCHANGINGA);
    EXPECT_EQ(seen[2].code, TVN_SELCHANGEDA);
    EXPECT_EQ(seen[2].action, TVC_BYMOUSE);
    EXPECT_EQ(seen[2].oldItem, a1);
    EXPECT_EQ(seen[2].newItem, b);
    EXPECT_EQ(f.State(a1) & TVIS_SELECTED, 0u);

    f.refuseSelection = TRUE;
    EXPECT_FALSE(SendMessageA(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a)));
    EXPECT_EQ(f.Next(nullptr, TVGN_CARET), b);
    // Must be lifted again, or the selection of a1 below would be refused and the collapse would
    // have nothing to move.
    f.refuseSelection = FALSE;

    // Collapsing over the selection moves it up to the collapsed item.
    SendMessageA(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a1));
    // The item a is still expanded from the first selection, so this hides a1 while it is
    // selected.
    SendMessageA(f.tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(f.Next(nullptr, TVGN_CARET), a);
}

TEST(TreeView, KeysWalkAndFoldTheTree) {
    TreeViewFixture f;
    HTREEITEM a = f.Insert(TVI_ROOT, "a");
    HTREEITEM a1 = f.Insert(a, "a1");
    HTREEITEM a2 = f.Insert(a, "a2");
    HTREEITEM b = f.Insert(TVI_ROOT, "b");
    SetFocus(f.tree);
    struct Case {
        int key;
        HTREEITEM selected;
        bool aExpanded;
    } cases[] = {
        {VK_DOWN, a, false},  {VK_DOWN, b, false},     {VK_UP, a, false},   {VK_RIGHT, a, true},
        {VK_RIGHT, a1, true}, {VK_DOWN, a2, true},     {VK_LEFT, a, true},  {VK_LEFT, a, false},
        {VK_ADD, a, true},    {VK_END, b, true},       {VK_HOME, a, true},  {VK_SUBTRACT, a, false},
    };
    // A single walk in which each key starts from the state the last one left. Down goes from a to
    // b while a is folded, but Right opens a first and enters it only on the second press. Left
    // does the reverse: from a2 up to a, then it folds a.
    for (const Case& c : cases) {
        // Drops earlier notices so that each key is matched by exactly one TVN_KEYDOWN, sent even
        // for keys the tree handles itself.
        f.Take();
        Inject::KeyPress(c.key);
        f.system.PumpUntilIdle();
        EXPECT_EQ(f.Next(nullptr, TVGN_CARET), c.selected) << c.key;
        EXPECT_EQ((f.State(a) & TVIS_EXPANDED) != 0, c.aExpanded) << c.key;
        std::vector<TreeNotice> keys = f.Take(TVN_KEYDOWN);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].action, static_cast<UINT>(c.key));
    }
    (void)a2;
}

TEST(TreeView, DeletingReportsEveryItemOnceChildrenFirst) {
    TreeViewFixture f;
    HTREEITEM a = f.Insert(TVI_ROOT, "a", 1);
    HTREEITEM a1 = f.Insert(a, "a1", 2);
    f.Insert(a1, "a1x", 3);
    f.Insert(a, "a2", 4);
    HTREEITEM b = f.Insert(TVI_ROOT, "b", 5);
    HTREEITEM c = f.Insert(TVI_ROOT, "c", 6);
    f.Insert(c, "c1", 7);
    // Selects an item inside the branch about to be deleted, so that the selection has to find a
    // new place. The notices this causes are thrown away next.
    SendMessageA(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a1));
    f.Take();
    EXPECT_TRUE(SendMessageA(f.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a)));
    std::vector<LPARAM> order;
    for (const TreeNotice& n : f.Take(TVN_DELETEITEMA))
        order.push_back(n.oldParam);
    // The parameters number the items in order of insertion. Children come before their parent and
    // siblings in order: a1x (3), a1 (2), a2 (4), then a (1).
    EXPECT_EQ(order, (std::vector<LPARAM>{3, 2, 4, 1}));
    EXPECT_EQ(f.Next(nullptr, TVGN_CARET), b) << "the selection passes to the next item";
    // Seven items less the four of the deleted branch.
    EXPECT_EQ(SendMessageA(f.tree, TVM_GETCOUNT, 0, 0), 3);

    // Items left when the control goes are reported too, once each.
    DestroyWindow(f.tree);
    // The list is reused, so the numbers of the first deletion must go. What remains is b (5),
    // then c1 (7) before its parent c (6).
    order.clear();
    for (const TreeNotice& n : f.Take(TVN_DELETEITEMA))
        order.push_back(n.oldParam);
    EXPECT_EQ(order, (std::vector<LPARAM>{5, 7, 6}));
}

TEST(TreeView, RectanglesAndHitTestsAtAKnownFont) {
    TreeViewFixture f;
    HTREEITEM a = f.Insert(TVI_ROOT, "Alpha");
    HTREEITEM a1 = f.Insert(a, "One");
    f.Insert(TVI_ROOT, "Beta");
    SendMessageA(f.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a));
    int row = static_cast<int>(SendMessageA(f.tree, TVM_GETITEMHEIGHT, 0, 0));
    int indent = static_cast<int>(SendMessageA(f.tree, TVM_GETINDENT, 0, 0));
    // A row is the font's height plus 2, so the points below are worked out from measured sizes
    // and hold for whatever font is in use.
    EXPECT_EQ(row, f.fontHeight + 2);
    RECT text = f.Rect(a1, TRUE);
    EXPECT_EQ(text.top, row);
    // One indent for the depth and one for the column that TVS_LINESATROOT adds in front of the
    // root items.
    EXPECT_EQ(text.left, 2 * indent) << "depth 1 with lines at the root";
    RECT whole = f.Rect(a1, FALSE);
    EXPECT_EQ(whole.left, 0);
    EXPECT_GT(whole.right, text.right);

    struct Case {
        const char* name;
        POINT pt;
        HTREEITEM item;
        UINT flags;
    } cases[] = {
        {"label", {text.left + 2, row + 2}, a1, TVHT_ONITEMLABEL},
        {"right of the label", {text.right + 5, row + 2}, a1, TVHT_ONITEMRIGHT},
        {"the indent", {3, row + 2}, a1, TVHT_ONITEMINDENT},
        {"a button", {indent / 2, row / 2}, a, TVHT_ONITEMBUTTON},
        {"below the items", {20, 3 * row + 5}, nullptr, TVHT_NOWHERE},
        {"left of the control", {-2, 3}, nullptr, TVHT_TOLEFT},
    };
    // The rows are Alpha, One and Beta, so row + 2 falls on One, row / 2 on Alpha, and 3 * row + 5
    // below them all. The message returns the item and writes the matching flag into info.
    for (const Case& c : cases) {
        TVHITTESTINFO info{c.pt, 0, nullptr};
        EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(f.tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info))), c.item) << c.name;
        EXPECT_EQ(info.flags, c.flags) << c.name;
    }
    SendMessageA(f.tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(a));
    RECT hidden{};
    // Sent directly and not through Rect, which expects success: a1 still exists but has no
    // rectangle while its parent is folded.
    std::memcpy(&hidden, &a1, sizeof a1);
    EXPECT_FALSE(SendMessageA(f.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&hidden)));
}
