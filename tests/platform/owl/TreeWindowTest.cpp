/*
 * Checks a tree window whose items hold a pointer to their name instead of a text. The control
 * asks the parent for the text when it needs one, and the parent's response table answers from the
 * item's data. Selection and deletion are written to a shared log. The test builds a small tree,
 * walks its links, selects an item and then deletes a branch and the rest, comparing the log on
 * the way.
 */
#include "platform/owl/TreeWindow.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTreeId = 101;

std::vector<std::string> g_log;

// The message properties dialog's pattern: items carry a record, their text is asked for on
// demand, and deleting an item releases what its record holds.
class TTreeParent : public TWindow {
public:
    using TWindow::TWindow;
    void DisplayText(NMTVDISPINFO& info) {
        if (info.item.mask & TVIF_TEXT) {
            const char* name = reinterpret_cast<const char*>(info.item.lParam);
            std::strncpy(info.item.pszText, name, static_cast<std::size_t>(info.item.cchTextMax));
            // strncpy leaves out the terminator when the name fills the buffer, so the last place
            // is always set. This needs a buffer of at least one character.
            info.item.pszText[info.item.cchTextMax - 1] = '\0';
        }
    }
    void SelectionChanged(NMTREEVIEW& change) {
        g_log.push_back(std::string("selected ") + reinterpret_cast<const char*>(change.itemNew.lParam));
    }
    // A deletion describes the item in itemOld, while a selection change has the new one in
    // itemNew. The data must point to a string for every item, because the log line is built from
    // it.
    void ItemDeleted(NMTREEVIEW& change) {
        g_log.push_back(std::string("deleted ") + reinterpret_cast<const char*>(change.itemOld.lParam));
    }
    DECLARE_RESPONSE_TABLE(TTreeParent);
};
DEFINE_RESPONSE_TABLE1(TTreeParent, TWindow)
EV_TVN_GETDISPINFO(kTreeId, DisplayText),
EV_TVN_SELCHANGED(kTreeId, SelectionChanged),
EV_TVN_DELETEITEM(kTreeId, ItemDeleted),
END_RESPONSE_TABLE;

} // namespace

TEST(FrameworkTreeWindow, ItemsAskTheirTextOfTheParentAndTellItOfSelectionAndDeletion) {
    TestWindowSystem system;
    g_log.clear();
    TTreeParent parent(nullptr, "parent");
    parent.Attr.X = parent.Attr.Y = 0;
    parent.Attr.W = parent.Attr.H = 300;
    auto* tree = new TTreeWindow(&parent, kTreeId, 0, 0, 280, 280);
    parent.Create();

    // Static, because the items keep only addresses and the handlers may still read them while the
    // window is being destroyed.
    static const char* const kNames[] = {"All classes", "Voyage", "NMEA", " (WPApp) WP approached"};
    auto item = [](int name) {
        // The callback value in place of a text makes the control ask the parent each time instead
        // of storing a copy.
        return TTreeItem(LPSTR_TEXTCALLBACK, reinterpret_cast<LPARAM>(kNames[name]));
    };
    HTREEITEM root = tree->InsertItem(TVI_ROOT, TVI_LAST, item(0));
    HTREEITEM voyage = tree->InsertItem(root, TVI_LAST, item(1));
    HTREEITEM nmea = tree->InsertItem(root, TVI_LAST, item(2));
    HTREEITEM kind = tree->InsertItem(voyage, TVI_LAST, item(3));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(tree->GetCount(), 4u);
    EXPECT_EQ(tree->GetRoot(), root);
    EXPECT_EQ(tree->GetChildItem(root), voyage);
    EXPECT_EQ(tree->GetNextSiblingItem(voyage), nmea);
    EXPECT_EQ(tree->GetParentItem(kind), voyage);
    EXPECT_STREQ(reinterpret_cast<const char*>(tree->GetItemData(kind)), kNames[3]);
    EXPECT_EQ(tree->GetItemData(nullptr), 0);

    // A plain text is copied into the control.
    HTREEITEM plain = tree->InsertItem(nmea, TVI_LAST, TTreeItem("COM1", reinterpret_cast<LPARAM>("COM1")));
    // The handle says which item to read, and the buffer must be there before the call for the
    // text to be copied into.
    TTreeItem read;
    read.SetHTreeItem(plain);
    read.SetTextBuffer(16);
    ASSERT_TRUE(tree->GetItem(read));
    EXPECT_STREQ(read.GetText(), "COM1");

    tree->SetIndent(0);
    EXPECT_TRUE(tree->ExpandItem(root));
    EXPECT_TRUE(tree->EnsureVisible(root));
    EXPECT_TRUE(tree->SelectItem(kind));
    EXPECT_EQ(tree->GetSelection(), kind);
    system.PumpUntilIdle(); // painting asks for the callback texts
    // The whole log is compared, so selecting must report exactly once, and inserting or expanding
    // must not report at all.
    EXPECT_EQ(g_log, std::vector<std::string>{"selected  (WPApp) WP approached"});

    g_log.clear();
    EXPECT_TRUE(tree->DeleteItem(voyage));
    // The selection was inside the branch: it moves on to the next item.
    EXPECT_EQ(g_log, (std::vector<std::string>{"deleted  (WPApp) WP approached", "deleted Voyage", "selected NMEA"}));
    EXPECT_TRUE(tree->DeleteAllItems());
    EXPECT_EQ(tree->GetCount(), 0u);
    // The root comes last for the same reason: its remaining children go first.
    EXPECT_EQ(g_log.back(), "deleted All classes");
}
